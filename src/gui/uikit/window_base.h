#pragma once
// The window base every skinned window derives from: it loads the window's
// skin, finds controls by name, turns their signals into notifications, routes
// a notification from inside a registered page container to that page's
// handler table and every other one to the window's own handler, receives
// application messages, and runs dialogs modally (result 1 = OK, 0 = not).
//
// Use: construct, Create(), then show() (main window) or ShowModal().

#include "common/result.h"
#include "uikit/app_message.h"
#include "uikit/notify.h"

#include <QAccessible>
#include <QEventLoop>
#include <QHash>
#include <QPointer>
#include <QWidget>

class QAbstractButton;

namespace mousecfg {

class NotifyHub;

// The main window's covering layer, shown while a dialog opened from a page
// is up.
inline constexpr char kCoverControlName[] = "disable_window_ver";

class WindowImplBase : public QWidget {
    Q_OBJECT

  public:
    // `owner` owns the window (a dialog's owner is the main window).
    explicit WindowImplBase(QWidget* owner = nullptr);
    ~WindowImplBase() override;

    // Loads the skin and runs InitWindow. The error names the skin file.
    Status Create(const QString& window_name = {});

    // Centres the window over its owner (or the screen), shows it and waits
    // until Close(). With `cover_owner` the owner's covering layer is shown
    // meanwhile. Returns the result given to Close(). While it runs, Enter
    // presses the focused button or else the default one, Escape closes with 0.
    int ShowModal(bool cover_owner = false);
    // Create, then ShowModal: the result, or 0 when the skin cannot be
    // loaded (the reason goes to the debug trace).
    int CreateAndShowModal(const QString& window_name, bool cover_owner = false);
    void Close(int result = 0);
    bool IsModalRunning() const { return loop_ != nullptr; }
    void CenterWindow();
    // One step of making the window ready, hidden, before it is first shown:
    // its styles, then its window on the desktop. False once it is ready.
    bool PrepareWindowStep();

    QWidget* FindControl(const QString& name) const;
    template <class T> T* FindControl(const QString& name) const {
        return qobject_cast<T*>(FindControl(name));
    }
    QWidget* Root() const { return root_; }

    // Notifications from controls inside the container named `page_name` go to
    // `pump` (the pump stays owned by the caller).
    void AddVirtualWnd(const QString& page_name, CNotifyPump* pump);
    void RemoveVirtualWnd(const QString& page_name);

    // For controls built after the skin was loaded (list rows and the like).
    void WireControls(QWidget* root);
    // A control timer: "timer" notifications with wParam = id every `ms`.
    void SetTimer(QWidget* control, int id, int ms);
    void KillTimer(QWidget* control, int id);

    // Delivers a notification as if the control had raised it.
    void SendNotify(QWidget* control, NotifyType type, intptr_t wParam = 0, intptr_t lParam = 0);

    // What screen readers take the window for: a dialog unless overridden
    // (the main window is a window, the message box an alert).
    virtual QAccessible::Role AccessibleRole() const { return QAccessible::Dialog; }

  protected:
    virtual QString GetSkinFile() const = 0;
    virtual QString GetWindowClassName() const = 0;
    // Dialogs are frameless tool windows; the main window overrides this.
    virtual Qt::WindowFlags GetWindowFlags() const { return Qt::Tool | Qt::FramelessWindowHint; }
    virtual void InitWindow() {}
    virtual void OnClick(const Notification&) {}
    // The window's own notifications (those of no page). Default: "click"
    // goes to OnClick.
    virtual void Notify(const Notification& notification);
    // Application messages sent or posted to this window.
    virtual intptr_t HandleCustomMessage(const WindowMessage& message, bool& handled);

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

    // Where the focus goes when a dialog opens (see ShowModal).
    void FocusFirstControl();
    // A dialog's name for screen readers: its skin's, else its title's text.
    void NameForScreenReaders();

  private:
    QAbstractButton* EnterButton() const;
    void Dispatch(QWidget* sender, NotifyType type, intptr_t wParam, intptr_t lParam);
    QString PageOf(const QWidget* control) const;

    NotifyHub* hub_ = nullptr;
    QWidget* root_ = nullptr;
    QHash<QString, CNotifyPump*> pages_;
    QEventLoop* loop_ = nullptr;
    int result_ = 0;
    bool close_requested_ = false;
};

// Shows a window's covering layer for its lifetime (no-op when the window has
// none).
class ScopedCover {
  public:
    explicit ScopedCover(QWidget* window);
    ~ScopedCover();
    ScopedCover(const ScopedCover&) = delete;
    ScopedCover& operator=(const ScopedCover&) = delete;

  private:
    QPointer<QWidget> cover_;
};

} // namespace mousecfg
