#pragma once
// Shared pieces of the ui kit tests: the skin and language folders, a window
// on any skin, and a receiver that records application messages.

#include "uikit/app_message.h"
#include "uikit/language.h"
#include "uikit/msg_wnd.h"
#include "uikit/skin_loader.h"
#include "uikit/window_base.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace mousecfg::testing {

// Test skins first, then the shipped ones; the shipped English texts.
inline void UseTestSkins(const QString& extra_folder = {}) {
    QStringList folders;
    if (!extra_folder.isEmpty())
        folders << extra_folder;
    folders << QStringLiteral(MOUSECFG_TEST_DATA "/skin")
            << QStringLiteral(MOUSECFG_SOURCE_DIR "/res");
    SetSkinFolders(folders);
    qunsetenv("MOUSECFG_LANG");
    (void)LoadLanguage(QStringLiteral(MOUSECFG_SOURCE_DIR "/Language"));
}

// A window on any skin that records its own notifications.
class SkinWindow : public WindowImplBase {
  public:
    explicit SkinWindow(QString skin, QWidget* owner = nullptr)
        : WindowImplBase(owner), skin_(std::move(skin)) {}
    std::vector<Notification> own;
    std::function<void()> on_init;

  protected:
    QString GetSkinFile() const override { return skin_; }
    QString GetWindowClassName() const override { return QStringLiteral("SkinWindow"); }
    void InitWindow() override {
        if (on_init)
            on_init();
    }
    void Notify(const Notification& n) override { own.push_back(n); }

  private:
    QString skin_;
};

// Receives application messages (posted or sent) and keeps them.
class MessageSink : public QObject {
  public:
    QList<WindowMessage> messages;
    intptr_t reply = 0;

    bool event(QEvent* e) override {
        if (e->type() != AppMessageEvent::EventType())
            return QObject::event(e);
        auto* m = static_cast<AppMessageEvent*>(e);
        messages.append(m->message());
        m->result = reply;
        m->handled = true;
        return true;
    }
};

// Spins the event loop until `done` or the time is up.
inline bool WaitFor(const std::function<bool()>& done, int ms = 3000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A window of class Window that is up now; null when none is.
template <class Window> Window* VisibleWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<Window*>(w); window && window->isVisible())
            return window;
    return nullptr;
}

// The window of class Window that is up, once one is; null when none comes
// in time.
template <class Window> Window* ShownWindow() {
    Window* shown = nullptr;
    WaitFor([&] { return (shown = VisibleWindow<Window>()) != nullptr; });
    return shown;
}

// Calls ACT with the window of class Window once one is up. It looks from
// the event loop, a little at a time, so it also finds a window that shows
// only after the loop that made it has turned again (Qt's file dialog).
// When none comes in time the test fails and every waiting loop ends.
template <class Window> void WhenShown(std::function<void(Window&)> act, int ms = 3000) {
    auto* poll = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, [poll, clock, ms, act = std::move(act)] {
        if (Window* window = VisibleWindow<Window>()) {
            poll->stop();
            poll->deleteLater();
            act(*window);
        } else if (clock->elapsed() > ms) {
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "no window came up";
            QCoreApplication::exit();
        }
    });
    poll->start(10);
}

// The message box that is up, once one is; null when none comes in time.
inline CMsgWnd* ShownMessageBox() {
    return ShownWindow<CMsgWnd>();
}

} // namespace mousecfg::testing
