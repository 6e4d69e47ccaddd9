#pragma once
// Scripted answers to the program's questions and file dialogs, for tests of
// the window and of single pages.

#include "pagekit/user_dialogs.h"

#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace mousecfg::testing {

// Answers from a script, and a record of what was asked.
class ScriptedDialogs final : public UserDialogs {
  public:
    struct Shared {
        std::vector<QString> asked;      // message keys, Ask and Tell alike
        std::vector<MessageText> said;   // the whole messages, in the same order
        std::deque<int> answers;         // next Ask results; then unscripted_answer
        int unscripted_answer = 0;       // 0: cancel, 1: the confirming button
        std::deque<QString> files;       // next file names; cancel when empty
        std::vector<FileFilter> filters; // what each file dialog offered
        std::vector<QString> folders;    // and where it started
        // Runs while a message is open, as events reach the window while a
        // real message box runs its own loop.
        std::function<void(const QString& message_key)> while_told;
    };
    explicit ScriptedDialogs(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

    using UserDialogs::Ask;
    using UserDialogs::Tell;
    int Ask(QWidget*, const MessageText& message, bool) override {
        Record(message);
        if (shared_->answers.empty())
            return shared_->unscripted_answer;
        const int answer = shared_->answers.front();
        shared_->answers.pop_front();
        return answer;
    }
    void Tell(QWidget*, const MessageText& message) override {
        Record(message);
        if (shared_->while_told)
            shared_->while_told(message.message_key);
    }
    QString OpenFileName(QWidget*, const FileFilter& filter, const QString& folder) override {
        return NextFile(filter, folder);
    }
    QString SaveFileName(QWidget*, const FileFilter& filter, const QString& folder) override {
        return NextFile(filter, folder);
    }

  private:
    void Record(const MessageText& message) {
        shared_->asked.push_back(message.message_key);
        shared_->said.push_back(message);
    }
    QString NextFile(const FileFilter& filter, const QString& folder) {
        shared_->filters.push_back(filter);
        shared_->folders.push_back(folder);
        if (shared_->files.empty())
            return {};
        QString file = shared_->files.front();
        shared_->files.pop_front();
        return file;
    }
    std::shared_ptr<Shared> shared_;
};

} // namespace mousecfg::testing
