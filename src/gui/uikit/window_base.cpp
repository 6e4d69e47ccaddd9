/*
 * Implements the base of every skinned window. Create loads the skin into root_, fills and sizes
 * the window with it, and wires its controls to the NotifyHub. The hub's notifications, and those
 * from SendNotify, all pass through Dispatch, which hands them to the pump of the nearest
 * registered page container or else to the window's own Notify. ShowModal runs a nested QEventLoop
 * kept in loop_, and Close stores result_ and quits it. A Close that comes before the loop starts,
 * such as one from InitWindow, sets close_requested_ so ShowModal returns at once. The key, mouse,
 * close and custom-message events give dialogs Enter, Escape and dragging by the caption strip.
 */
#include "uikit/window_base.h"

#include "common/trace.h"
#include "uikit/language.h"
#include "uikit/notify_hub.h"
#include "uikit/skin_loader.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <optional>

namespace mousecfg {

namespace {

// Screen readers see a skinned window with the role it claims, not as the
// plain filler a QWidget would be.
QAccessibleInterface* SkinnedWindowAccessible(const QString&, QObject* object) {
    // Returning null for any other object leaves it to Qt's other factories and default
    // interfaces.
    if (auto* window = qobject_cast<WindowImplBase*>(object))
        return new QAccessibleWidget(window, window->AccessibleRole());
    return nullptr;
}

} // namespace

WindowImplBase::WindowImplBase(QWidget* owner) : QWidget(owner) {
    // A function-local static initializer runs once, so the first window constructed installs the
    // factory for the whole process.
    static const bool factory_installed = [] {
        QAccessible::installFactory(SkinnedWindowAccessible);
        return true;
    }();
    (void)factory_installed;
    // Every notification the hub raises is routed through Dispatch, so page routing applies to it.
    hub_ = new NotifyHub([this](QWidget* sender, NotifyType type, intptr_t w,
                                intptr_t l) { Dispatch(sender, type, w, l); },
                         this);
    // A click on the window's background takes the focus from an edit box, so
    // the edit reports "killfocus" as it would on any other click.
    setFocusPolicy(Qt::ClickFocus);
}

WindowImplBase::~WindowImplBase() {
    ReleaseAppMessageWindow(this);
    // Quitting a running loop lets ShowModal's exec return, and its QPointer then sees the window
    // is gone.
    if (loop_)
        loop_->quit();
}

Status WindowImplBase::Create(const QString& window_name) {
    setWindowFlags(GetWindowFlags());
    auto root = LoadSkin(GetSkinFile(), this);
    // On failure root_ stays null and neither wiring nor InitWindow runs, so FindControl returns
    // null.
    if (!root)
        return Error{root.error()};
    root_ = *root;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(root_);
    setFixedSize(root_->size());
    // The title comes from the skin root first, then the name passed in, then the subclass's class
    // name; with an empty skin title and window_name "Settings", the title is "Settings".
    setWindowTitle(!root_->windowTitle().isEmpty() ? root_->windowTitle()
                   : !window_name.isEmpty()        ? window_name
                                                   : GetWindowClassName());
    // Controls are wired before InitWindow runs, so anything it sets up can already raise
    // notifications.
    hub_->Wire(root_);
    InitWindow();
    return {};
}

int WindowImplBase::ShowModal(bool cover_owner) {
    // The flag is reset so that a later ShowModal call runs normally.
    if (close_requested_) { // closed during InitWindow
        close_requested_ = false;
        return result_;
    }
    // The cover stays up for the whole loop and is hidden when the optional is destroyed, on
    // either return path.
    std::optional<ScopedCover> cover;
    if (cover_owner)
        cover.emplace(parentWidget());
    // A dialog closed by Escape or by the window's close button reports 0 because of this reset.
    result_ = 0;
    setWindowModality(Qt::ApplicationModal);
    NameForScreenReaders();
    CenterWindow();
    show();
    raise();
    activateWindow();
    FocusFirstControl();
    QEventLoop loop;
    loop_ = &loop;
    // If the window is deleted while the loop runs, no member may be touched afterwards, so 0 is
    // returned.
    QPointer<WindowImplBase> alive(this);
    loop.exec(QEventLoop::DialogExec);
    if (!alive)
        return 0;
    // loop_ pointed at a local that is about to go out of scope.
    loop_ = nullptr;
    return result_;
}

int WindowImplBase::CreateAndShowModal(const QString& window_name, bool cover_owner) {
    if (Status created = Create(window_name); !created) {
        DebugTrace("%s\r\n", created.error().c_str());
        return 0;
    }
    return ShowModal(cover_owner);
}

void WindowImplBase::Close(int result) {
    result_ = result;
    hide();
    // With the loop running, quitting it makes ShowModal return result_; before any loop exists,
    // the request is only remembered.
    if (loop_)
        loop_->quit();
    else
        close_requested_ = true;
}

bool WindowImplBase::PrepareWindowStep() {
    // Each call does at most one step and returns true while a step was done: the first call
    // polishes, the second creates the window, and the third returns false.
    if (!testAttribute(Qt::WA_WState_Polished)) {
        ensurePolished();
        return true;
    }
    if (!testAttribute(Qt::WA_WState_Created)) {
        // Not winId(): that marks the window native, and Qt then gives every
        // child of the owner a window of its own, which covers the owner's
        // content and takes the pointer from it.
        create();
        return true;
    }
    return false;
}

void WindowImplBase::CenterWindow() {
    QWidget* owner = parentWidget();
    QRect area;
    // The window is centred over the owner's frame only while the owner is visible and not
    // minimized; otherwise it uses the available area of the owner's screen or the primary screen,
    // or 1024x768 when there is no screen.
    if (owner && owner->isVisible() && !owner->isMinimized()) {
        area = owner->frameGeometry();
    } else {
        QScreen* screen =
            owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
        area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    }
    // With an area of (0,0,1024,768), the centre is (511,383), so a 400x300 window moves to
    // (311,233).
    move(area.center() - QPoint(width() / 2, height() / 2));
}

QWidget* WindowImplBase::FindControl(const QString& name) const {
    if (!root_ || name.isEmpty())
        return nullptr;
    // The root is checked by name first because findChild searches only descendants.
    if (root_->objectName() == name)
        return root_;
    return root_->findChild<QWidget*>(name);
}

void WindowImplBase::AddVirtualWnd(const QString& page_name, CNotifyPump* pump) {
    // A second pump under the same name replaces the first, and only the raw pointer is kept, so
    // the pump must be removed before it is destroyed.
    pages_.insert(page_name, pump);
}

void WindowImplBase::RemoveVirtualWnd(const QString& page_name) {
    pages_.remove(page_name);
}

void WindowImplBase::WireControls(QWidget* root) {
    hub_->Wire(root);
}

void WindowImplBase::SetTimer(QWidget* control, int id, int ms) {
    hub_->SetTimer(control, id, ms);
}

void WindowImplBase::KillTimer(QWidget* control, int id) {
    hub_->KillTimer(control, id);
}

void WindowImplBase::SendNotify(QWidget* control, NotifyType type, intptr_t wParam,
                                intptr_t lParam) {
    Dispatch(control, type, wParam, lParam);
}

QString WindowImplBase::PageOf(const QWidget* control) const {
    // The walk starts at the control itself and stops before the window, so the nearest registered
    // ancestor wins; a null control or one outside any page gives an empty string.
    for (const QWidget* w = control; w && w != this; w = w->parentWidget())
        if (pages_.contains(w->objectName()))
            return w->objectName();
    return {};
}

void WindowImplBase::Dispatch(QWidget* sender, NotifyType type, intptr_t wParam, intptr_t lParam) {
    Notification notification;
    notification.type = type;
    notification.sender = sender;
    notification.name = sender ? sender->objectName() : QString();
    notification.page = PageOf(sender);
    notification.wParam = wParam;
    notification.lParam = lParam;
    if (!notification.page.isEmpty()) {
        pages_.value(notification.page)->NotifyPump(notification);
        return;
    }
    Notify(notification);
}

void WindowImplBase::Notify(const Notification& notification) {
    // By default only click notifications are forwarded.
    if (notification.type == NotifyType::Click)
        OnClick(notification);
}

intptr_t WindowImplBase::HandleCustomMessage(const WindowMessage&, bool& handled) {
    handled = false;
    return 0;
}

bool WindowImplBase::event(QEvent* event) {
    // Application messages are answered synchronously: the result and the handled flag are written
    // back into the event, and the event is consumed whether or not it was handled.
    if (event->type() == AppMessageEvent::EventType()) {
        auto* message = static_cast<AppMessageEvent*>(event);
        bool handled = false;
        message->result = HandleCustomMessage(message->message(), handled);
        message->handled = handled;
        return true;
    }
    return QWidget::event(event);
}

void WindowImplBase::closeEvent(QCloseEvent* event) {
    // During a modal loop, a close from the window system becomes Close(0): ShowModal returns 0
    // and the window is only hidden.
    if (loop_) {
        Close(0);
        event->accept();
        return;
    }
    QWidget::closeEvent(event);
}

// Every window: Enter presses the button that has the focus. A dialog also
// takes Enter for its default button and Escape for "not confirmed".
void WindowImplBase::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Escape counts only without modifiers and only while the window is modal.
    if (loop_ && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Close(0);
        return;
    }
    if (enter) {
        // When no button is usable, Enter falls through to QWidget's default handling.
        if (QAbstractButton* button = EnterButton()) {
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void WindowImplBase::NameForScreenReaders() {
    // A name already set, for example by InitWindow, is kept.
    if (!accessibleName().isEmpty())
        return;
    const QString skin_name = root_ ? root_->accessibleName() : QString();
    setAccessibleName(
        !skin_name.isEmpty() ? skin_name : ControlText(FindControl(QStringLiteral("label_title"))));
}

QAbstractButton* WindowImplBase::EnterButton() const {
    // A button counts only when it is visible, enabled and in this window rather than in a child
    // window.
    const auto usable = [this](const QAbstractButton* button) {
        return button && button->isVisible() && button->isEnabled() && button->window() == this;
    };
    if (auto* focused = qobject_cast<QPushButton*>(focusWidget()); usable(focused))
        return focused;
    // Outside a modal loop only the focused button counts, and default buttons are ignored.
    if (!loop_ || !root_)
        return nullptr;
    for (QPushButton* button : root_->findChildren<QPushButton*>())
        if (button->isDefault() && usable(button))
            return button;
    return nullptr;
}

// A dialog opens with the focus where its skin or InitWindow put it, else on
// its default button, else on its first control, so the focus mark shows at
// once and Enter and Tab work without a click.
void WindowImplBase::FocusFirstControl() {
    // Focus on the window itself does not count, since its ClickFocus policy lets it hold focus.
    if (QWidget* focused = focusWidget(); focused && focused != this)
        return;
    if (root_)
        for (QPushButton* button : root_->findChildren<QPushButton*>())
            if (button->isDefault() && button->isVisibleTo(this) && button->isEnabled()) {
                button->setFocus(Qt::ActiveWindowFocusReason);
                return;
            }
    focusNextChild();
}

// The skin's "captionHeight" (a property of its root) is the strip at the top
// by which the frameless window is dragged.
void WindowImplBase::mousePressEvent(QMouseEvent* event) {
    // Without a captionHeight property the strip is 0 high, so no drag starts.
    const int caption = root_ ? root_->property("captionHeight").toInt() : 0;
    if (event->button() == Qt::LeftButton && event->position().y() < caption && windowHandle()) {
        // The window system carries out the move, which is why a native window handle is required.
        windowHandle()->startSystemMove();
        return;
    }
    QWidget::mousePressEvent(event);
}

ScopedCover::ScopedCover(QWidget* window) {
    if (!window)
        return;
    // The cover is found by name among all descendants; without one, the object does nothing. The
    // QPointer clears itself if the cover is deleted first.
    cover_ = window->findChild<QWidget*>(QString::fromLatin1(kCoverControlName));
    if (cover_) {
        cover_->show();
        cover_->raise();
    }
}

ScopedCover::~ScopedCover() {
    if (cover_)
        cover_->hide();
}

} // namespace mousecfg
