#pragma once
// The shortcut dialog ("shortcut.xml"): four modifier check boxes and a key
// field that captures the next key pressed while it has the focus. OK closes
// with 1; the button page then stores the choice.

#include "macros/shortcut_wnd_keys.h"
#include "settings/button_dialog_rules.h"
#include "uikit/window_base.h"

#include <memory>

class QLineEdit;

namespace mousecfg {

class PageContext;

class CShortcutWnd : public WindowImplBase {
    Q_OBJECT

  public:
    CShortcutWnd(QWidget* owner, ShortcutChoice start, std::unique_ptr<ShortcutKeySource> keys);
    ~CShortcutWnd() override;

    ShortcutChoice Choice() const { return choice_; }

    // Runs the dialog over the context's window (covered meanwhile), with the
    // hook plug-in when it can start. True on OK; `choice` then holds the
    // result.
    static bool Run(PageContext& context, ShortcutChoice& choice);

  protected:
    QString GetSkinFile() const override { return QStringLiteral("shortcut.xml"); }
    QString GetWindowClassName() const override { return QStringLiteral("ShortcutWnd"); }
    void InitWindow() override;
    void Notify(const Notification& notification) override;
    void OnClick(const Notification& notification) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ShowKey();
    void OnKey(std::uint8_t key_code);

    ShortcutChoice choice_;
    std::unique_ptr<ShortcutKeySource> keys_;
    QLineEdit* edit_key_ = nullptr;
};

} // namespace mousecfg
