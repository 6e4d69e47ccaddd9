#pragma once
// The message and confirmation box ("msg.xml" -> msg.ui). The caller gives a
// title key and a message key; "ok_btn" closes with 1, "cancel_btn" and
// "exit_btn" with 0. A skin without "cancel_btn" works the same.

#include "uikit/window_base.h"

#include <QStringList>
#include <QVariant>
#include <memory>

namespace mousecfg {

inline constexpr char kNoDeviceMessageKey[] = "no_connect_device_text";
inline constexpr char kWarningTitleKey[] = "warning_title_text";

// What a message box says: a title key, a message key whose text takes
// `args` for %1, %2, ... (names, sizes, versions), and the verb on the
// confirming button. A question that destroys something makes Cancel the
// button Enter presses.
struct MessageText {
    QString title_key = {};
    QString message_key = {};
    QStringList args = {};
    QString confirm_key = {}; // the text of "ok_btn"; empty: the skin's own
    bool cancel_is_default = false;

    bool operator==(const MessageText&) const = default;
};

class CMsgWnd : public WindowImplBase {
    Q_OBJECT

  public:
    // What MessageBox returns when the one-at-a-time no-device box is
    // already open.
    static constexpr int kRefused = -1;

    explicit CMsgWnd(QWidget* owner = nullptr);

    void SetTitle(const QString& title_key) { message_.title_key = title_key; }
    void SetMsg(const QString& message_key) { message_.message_key = message_key; }
    void SetMessage(MessageText message) { message_ = std::move(message); }

    // Builds, centres and runs the box; 1 = confirmed. Only one
    // "no_connect_device_text" box is up at a time: another request while it
    // is open returns kRefused without showing anything. A skin that cannot
    // be loaded is reported and counts as not confirmed. A box with an owner
    // is kept, hidden, for the owner's next message: building one (its skin,
    // its window) is most of what opening it costs.
    static int MessageBox(QWidget* owner, const MessageText& message, bool cover_owner = false);
    static int MessageBox(QWidget* owner, const QString& title_key, const QString& message_key,
                          bool cover_owner = false);
    // A message the user only acknowledges: the box without "cancel_btn".
    static void Inform(QWidget* owner, const MessageText& message);
    static void Inform(QWidget* owner, const QString& title_key, const QString& message_key);
    // Makes the box `owner`'s messages will use ready ahead of the first
    // one, a step at a time (its skin, its styles, its window on the
    // desktop, a first paint off the screen): each call takes the next step.
    // False once it is ready.
    static bool PrepareStep(QWidget* owner);
    static bool NoDeviceMessageOpen();

    QAccessible::Role AccessibleRole() const override { return QAccessible::AlertMessage; }

  protected:
    QString GetSkinFile() const override { return QStringLiteral("msg.xml"); }
    QString GetWindowClassName() const override { return QStringLiteral("MsgWnd"); }
    void InitWindow() override;
    void OnClick(const Notification& notification) override;

  private:
    static int Run(QWidget* owner, const MessageText& message, bool cover_owner, bool inform_only);
    static CMsgWnd* KeptBoxOf(QWidget* owner);
    // A box for MESSAGE built from its skin; null (the reason traced) when
    // the skin cannot be loaded.
    static std::unique_ptr<CMsgWnd> Build(QWidget* owner, const MessageText& message,
                                          bool inform_only);
    // Built from the skin folders and the language now in force.
    bool BuiltFromWhatIsInForce() const;
    // Shows message_ as a box freshly built from the skin would.
    void ShowMessage();

    MessageText message_;
    bool inform_only_ = false;
    bool kept_ = false;
    bool warmed_ = false;
    QStringList built_from_skins_;
    quint64 built_in_language_ = 0;
    // The skin's own confirming button and default, put back for each message.
    QVariant ok_text_key_;
    QString ok_text_;
    bool ok_default_ = false;
    bool cancel_default_ = false;
};

} // namespace mousecfg
