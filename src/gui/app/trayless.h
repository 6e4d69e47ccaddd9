#pragma once
// Desktops without a system tray. There the program cannot sit in the tray:
// a start that would be hidden shows the window, closing the window ends the
// program, and the caption's menu (right click on the title bar, or
// Alt+Space) offers Exit. With a tray none of this applies.

#include <QString>

class QWidget;

namespace mousecfg {

// Whether the desktop shows tray icons now. MOUSECFG_TRAY=on or off
// overrides the answer (a tray that says it is there but shows nothing).
bool DesktopHasTray();

// The caption menu's layout file: "exit" and nothing else.
inline constexpr char kCaptionMenuLayout[] = "captionmenu.xml";

// Opens the caption menu of WINDOW on a right click on CAPTION or Alt+Space
// in the window, when the desktop has no tray; its items post 1027 to
// WINDOW like every menu's.
void InstallCaptionMenu(QWidget* window, QWidget* caption);

} // namespace mousecfg
