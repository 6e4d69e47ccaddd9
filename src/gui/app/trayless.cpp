/*
 * Adds an Exit menu to a window's caption for desktops without a tray. InstallCaptionMenu hooks a
 * right click on the caption and an Alt+Space shortcut on the window. Both lead to
 * OpenCaptionMenu, which checks DesktopHasTray again at that moment, so the menu only appears
 * while no tray is present.
 */
#include "app/trayless.h"

#include "common/trace.h"
#include "uikit/menu_wnd.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QShortcut>
#include <QSystemTrayIcon>
#include <QWidget>

namespace mousecfg {
namespace {

// Opens the menu at the global point `at`. An open failure is traced and otherwise ignored.
void OpenCaptionMenu(QWidget* window, QPoint at) {
    // The shortcut reaches here without any tray check of its own, so the check is made here.
    if (DesktopHasTray())
        return;
    auto menu = CMenuWnd::Open(QLatin1String(kCaptionMenuLayout), window, at);
    if (!menu)
        DebugTrace("%s\r\n", menu.error().c_str());
}

// Right clicks on the caption (and its children: the title, the logo).
class CaptionMenuFilter : public QObject {
  public:
    CaptionMenuFilter(QWidget* window, QObject* parent) : QObject(parent), window_(window) {}

  protected:
    // Returns true to consume the context menu event. With a tray it returns false, so the
    // caption's usual handling still runs.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ContextMenu || DesktopHasTray())
            return false;
        OpenCaptionMenu(window_, static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }

  private:
    QWidget* window_;
};

} // namespace

// Only the exact values "on" and "off" count. Unset, empty or any other value falls through to
// Qt's own tray query.
bool DesktopHasTray() {
    const QByteArray forced = qgetenv("MOUSECFG_TRAY");
    if (forced == "on")
        return true;
    if (forced == "off")
        return false;
    return QSystemTrayIcon::isSystemTrayAvailable();
}

// CAPTION may be null. Then only the shortcut is installed, and the menu opens under the window's
// top-left corner.
void InstallCaptionMenu(QWidget* window, QWidget* caption) {
    if (caption) {
        caption->setContextMenuPolicy(Qt::DefaultContextMenu);
        // The filter is parented to the caption, so it is deleted with it.
        caption->installEventFilter(new CaptionMenuFilter(window, caption));
    }
    // The shortcut is parented to the window and lives as long as the window.
    auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), window);
    QObject::connect(shortcut, &QShortcut::activated, window, [window, caption] {
        QWidget* anchor = caption ? caption : window;
        // The point is the bottom-left corner of the anchor, so the menu drops down below the
        // caption.
        OpenCaptionMenu(window, anchor->mapToGlobal(QPoint(0, anchor->height())));
    });
}

} // namespace mousecfg
