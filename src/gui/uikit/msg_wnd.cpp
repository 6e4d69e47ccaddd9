/*
 * Shows message boxes built from the msg.xml skin and keeps one hidden box per owner so later
 * messages reuse it. Run takes the owner's kept box when it is idle and was built from the current
 * skin folders and language generation. Otherwise it builds one with Build. ShowMessage then puts
 * the message's texts and button states into the box, putting back the skin's own ok text and
 * defaults that InitWindow recorded. A process-wide flag lets only one no-device message run at a
 * time, and PrepareStep builds and warms the kept box ahead of the first message.
 */
#include "uikit/msg_wnd.h"

#include "common/trace.h"
#include "uikit/language.h"
#include "uikit/skin_loader.h"

#include <QPointer>
#include <QPushButton>
#include <memory>

namespace mousecfg {
namespace {

// True only while Run waits in ShowModal for a kNoDeviceMessageKey message.
bool g_no_device_open = false;

} // namespace

CMsgWnd::CMsgWnd(QWidget* owner) : WindowImplBase(owner) {}

// Records what the box was built from, and the skin's own ok and cancel state before any message
// changes it, so ShowMessage can put that state back.
void CMsgWnd::InitWindow() {
    built_from_skins_ = SkinFolders();
    built_in_language_ = LanguageGeneration();
    if (auto* ok = FindControl<QPushButton>(QStringLiteral("ok_btn"))) {
        ok_text_key_ = ok->property("textKey");
        ok_text_ = ok->text();
        ok_default_ = ok->isDefault();
    }
    if (auto* cancel = FindControl<QPushButton>(QStringLiteral("cancel_btn")))
        cancel_default_ = cancel->isDefault();
    ShowMessage();
}

void CMsgWnd::ShowMessage() {
    SetTextKey(FindControl(QStringLiteral("label_title")), message_.title_key);
    // The args are put in one pass, so an argument holding "%2" stays as it is.
    const QString text = LangText(message_.message_key, message_.args);
    if (QWidget* label = FindControl(QStringLiteral("label_string"))) {
        SetPlainText(label, text);
        label->setProperty("textKey", message_.message_key);
    }
    // A screen reader says the title and then the message.
    setAccessibleName(LangText(message_.title_key));
    setAccessibleDescription(text);
    auto* ok = FindControl<QPushButton>(QStringLiteral("ok_btn"));
    auto* cancel = FindControl<QPushButton>(QStringLiteral("cancel_btn"));
    // A confirm_key changes the ok text; without one, the skin's text and key come back, so the
    // verb of an earlier message on a reused box does not linger.
    if (ok && !message_.confirm_key.isEmpty()) {
        SetTextKey(ok, message_.confirm_key);
    } else if (ok) {
        ok->setText(ok_text_);
        ok->setProperty("textKey", ok_text_key_);
    }
    if (cancel)
        cancel->setVisible(!inform_only_);
    // Cancel becomes the default only when both buttons exist and cancel is shown. An inform-only
    // box therefore ignores cancel_is_default.
    const bool cancel_first = ok && cancel && !inform_only_ && message_.cancel_is_default;
    if (ok)
        ok->setDefault(cancel_first ? false : ok_default_);
    if (cancel)
        cancel->setDefault(cancel_first ? true : cancel_default_);
    // The focus goes where a new box puts it (see ShowModal), and no button
    // still looks as if the pointer were on it, as it was when the box went:
    // the desktop tells of the pointer again once the box is shown.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    for (QWidget* widget : findChildren<QWidget*>())
        widget->setAttribute(Qt::WA_UnderMouse, false);
    setAttribute(Qt::WA_UnderMouse, false);
}

// Other notification names are ignored, so the box stays open.
void CMsgWnd::OnClick(const Notification& notification) {
    if (notification.name == u"ok_btn")
        Close(1);
    else if (notification.name == u"cancel_btn" || notification.name == u"exit_btn")
        Close(0);
}

bool CMsgWnd::NoDeviceMessageOpen() {
    return g_no_device_open;
}

int CMsgWnd::MessageBox(QWidget* owner, const MessageText& message, bool cover_owner) {
    return Run(owner, message, cover_owner, false);
}

int CMsgWnd::MessageBox(QWidget* owner, const QString& title_key, const QString& message_key,
                        bool cover_owner) {
    return Run(owner, {title_key, message_key}, cover_owner, false);
}

void CMsgWnd::Inform(QWidget* owner, const MessageText& message) {
    Run(owner, message, false, true);
}

void CMsgWnd::Inform(QWidget* owner, const QString& title_key, const QString& message_key) {
    Run(owner, {title_key, message_key}, false, true);
}

// Looks only at direct children marked kept_; a null owner has none.
CMsgWnd* CMsgWnd::KeptBoxOf(QWidget* owner) {
    if (owner)
        for (CMsgWnd* box : owner->findChildren<CMsgWnd*>(Qt::FindDirectChildrenOnly))
            if (box->kept_)
                return box;
    return nullptr;
}

std::unique_ptr<CMsgWnd> CMsgWnd::Build(QWidget* owner, const MessageText& message,
                                        bool inform_only) {
    auto box = std::make_unique<CMsgWnd>(owner);
    box->message_ = message;
    box->inform_only_ = inform_only;
    if (Status created = box->Create(QStringLiteral("MsgWnd")); !created) {
        DebugTrace("%s\r\n", created.error().c_str());
        return nullptr;
    }
    return box;
}

// Each call takes one step. The first call builds the box and marks it kept, then
// PrepareWindowStep runs until it returns false, then one off-screen grab follows, and only then
// does the call return false. A null owner returns false at once.
bool CMsgWnd::PrepareStep(QWidget* owner) {
    if (!owner)
        return false;
    CMsgWnd* box = KeptBoxOf(owner);
    if (!box) {
        std::unique_ptr<CMsgWnd> made = Build(owner, {}, false);
        if (!made)
            return false;
        made.release()->kept_ = true; // the owner's
        return true;
    }
    if (box->PrepareWindowStep())
        return true;
    if (!box->warmed_) { // laid out and painted once, off the screen
        box->warmed_ = true;
        (void)box->grab();
        return true;
    }
    return false;
}

bool CMsgWnd::BuiltFromWhatIsInForce() const {
    return built_from_skins_ == SkinFolders() && built_in_language_ == LanguageGeneration();
}

int CMsgWnd::Run(QWidget* owner, const MessageText& message, bool cover_owner, bool inform_only) {
    // Set before ShowModal and cleared after it, so a second request made during the modal loop
    // returns kRefused.
    const bool guarded = message.message_key == QLatin1String(kNoDeviceMessageKey);
    if (guarded && g_no_device_open)
        return kRefused;

    CMsgWnd* kept = KeptBoxOf(owner);
    // A kept box that is up (for example, a message asked for while one is showing) cannot be
    // reused, so that request gets a temporary box.
    const bool kept_free = kept && !kept->IsModalRunning() && !kept->isVisible();
    // A box built under other skin folders or another language is dropped, so that changes show.
    if (kept_free && !kept->BuiltFromWhatIsInForce()) {
        delete kept;
        kept = nullptr;
    }
    CMsgWnd* box = kept && kept_free ? kept : nullptr;
    std::unique_ptr<CMsgWnd> temporary; // without an owner, or while the kept one is up
    if (box) {
        box->message_ = message;
        box->inform_only_ = inform_only;
        box->ShowMessage();
    } else {
        temporary = Build(owner, message, inform_only);
        if (!temporary)
            return 0;
        box = temporary.get();
        // A new box becomes the owner's kept box only when the owner has none. If a busy kept box
        // exists, the temporary is deleted when Run returns.
        if (owner && !kept)
            temporary.release()->kept_ = true; // the owner's from now on
    }
    if (guarded)
        g_no_device_open = true;
    const QPointer<CMsgWnd> alive(box);
    const int result = box->ShowModal(cover_owner);
    if (guarded)
        g_no_device_open = false;
    if (!alive)
        (void)temporary.release(); // went with its owner meanwhile
    return result;
}

} // namespace mousecfg
