// uikit-demo: the kit's test skin as a live window. Every notification is
// printed; "Warning" opens the message box, "Profile" the profile menu.
//   uikit-demo            the demo window
//   uikit-demo --msg      only the message box (as for a screenshot)
//   uikit-demo --menu     the window with the profile menu open

#include "uikit/color_palette.h"
#include "uikit/controls.h"
#include "uikit/language.h"
#include "uikit/menu_wnd.h"
#include "uikit/msg_wnd.h"
#include "uikit/skin_image.h"
#include "uikit/skin_list.h"
#include "uikit/skin_loader.h"
#include "uikit/window_base.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <vector>

namespace mousecfg {
namespace {

// Shows the kit's test skin as a live window that prints everything it receives. main points the
// kit at the skin folders, loads language and theme (a failure is printed and the demo goes on),
// then either shows only a message box for --msg or creates DemoWindow. DemoWindow registers one
// PrintingPump for each of five page names, so notifications routed to those pages are printed.
// Its own Notify sends clicks through OnClick, which prints them and may quit, open the message
// box or open the profile menu. Custom window messages are printed and reported as handled.
void Print(const Notification& n) {
    // wParam and lParam are cast to long long so that they match %lld whatever their declared
    // width; the padded fields keep the lines in columns.
    std::printf("notify %-20s %-26s page=%-16s w=%lld l=%lld\n", n.typeName(), qPrintable(n.name),
                qPrintable(n.page), static_cast<long long>(n.wParam),
                static_cast<long long>(n.lParam));
    // Flushes at once so that printed lines appear in order even when stdout is a pipe.
    std::fflush(stdout);
}

class PrintingPump : public CNotifyPump {
  public:
    // Registers Print for every NotifyType from 0 to kNotifyTypeCount − 1. This relies on the enum
    // values running contiguously from 0.
    PrintingPump() {
        for (std::size_t i = 0; i < kNotifyTypeCount; ++i)
            On(static_cast<NotifyType>(i), Print);
    }
};

class DemoWindow : public WindowImplBase {
  public:
    DemoWindow() {
        // One pump per page name; pumps_ owns them, so each pump stays alive as long as the window
        // that refers to it.
        for (const char* page :
             {"ButtonPage", "PerformancePage", "LightPage", "MacroPage", "GunPage"}) {
            pumps_.push_back(std::make_unique<PrintingPump>());
            AddVirtualWnd(QLatin1String(page), pumps_.back().get());
        }
    }

    void OpenProfileMenu() {
        // Opens the menu 4 px below the button's bottom-left corner, in global coordinates.
        QWidget* button = FindControl(QStringLiteral("btn_menu_profile"));
        (void)CMenuWnd::Open(QStringLiteral("profilemenu.xml"), this,
                             button->mapToGlobal(QPoint(0, button->height() + 4)));
    }

  protected:
    QString GetSkinFile() const override { return QStringLiteral("kitdemo.xml"); }
    QString GetWindowClassName() const override { return QStringLiteral("KitDemo"); }
    Qt::WindowFlags GetWindowFlags() const override { return Qt::Window | Qt::FramelessWindowHint; }

    // Fills the demo controls once the skin is built: three list rows, a lock picture on row 1 at
    // the given rectangle, the first row selected, and ARGB colours on the palette and swatches.
    void InitWindow() override {
        auto* list = FindControl<CList>(QStringLiteral("macro_list"));
        for (const char* name : {"Reload", "Burst fire", "Quick build"})
            list->AddTextRow(QLatin1String(name));
        list->SetRowImage(1, QStringLiteral("res='skins/lock.png' dest='160,0,190,30'"));
        list->SelectRow(0);
        FindControl<CColorPalette>(QStringLiteral("select_color_Pallet"))
            ->SetSelectColor(0xFFFF3D57);
        SetBkColor(FindControl(QStringLiteral("current_color_control")), 0xFFFF3D57);
        SetBkColor(FindControl(QStringLiteral("btn_fix_color")), 0xFF36C6FF);
        SetBkColor(FindControl(QStringLiteral("mouse_dpi_color1")), 0xFF7CFF4F);
        FindControl(QStringLiteral("ring_ver"))->show();
    }

    void OnClick(const Notification& n) override {
        Print(n);
        if (n.name == u"exit_btn") {
            qApp->quit();
        } else if (n.name == u"btn_msg") {
            // The result from the message box is printed, so each button's code can be seen.
            const int result = CMsgWnd::MessageBox(this, QLatin1String(kWarningTitleKey),
                                                   QStringLiteral("reset_profile_text"),
                                                   /*cover_owner=*/true);
            std::printf("message box result %d\n", result);
        } else if (n.name == u"btn_menu_profile") {
            OpenProfileMenu();
        }
    }

    // Clicks are printed inside OnClick, and every other notification is printed here, so each one
    // is printed exactly once.
    void Notify(const Notification& n) override {
        if (n.type == NotifyType::Click)
            OnClick(n);
        else
            Print(n);
    }

    // Every custom message counts as handled, with result 0.
    intptr_t HandleCustomMessage(const WindowMessage& m, bool& handled) override {
        std::printf("message %u w=%llu l=%lld text=%s\n", m.msg,
                    static_cast<unsigned long long>(m.wParam), static_cast<long long>(m.lParam),
                    qPrintable(m.text));
        std::fflush(stdout);
        handled = true;
        return 0;
    }

  private:
    // Owning storage for the pumps registered in the constructor.
    std::vector<std::unique_ptr<PrintingPump>> pumps_;
};

} // namespace
} // namespace mousecfg

int main(int argc, char** argv) {
    using namespace mousecfg;
    QApplication app(argc, argv);
    SetSkinFolders(
        {QStringLiteral(MOUSECFG_TEST_DATA "/skin"), QStringLiteral(MOUSECFG_SOURCE_DIR "/res")});
    if (Status status = LoadLanguage(QStringLiteral(MOUSECFG_SOURCE_DIR "/Language")); !status)
        std::fprintf(stderr, "%s\n", status.error().c_str());
    if (Status status = ApplyTheme(app); !status)
        std::fprintf(stderr, "%s\n", status.error().c_str());

    const QStringList args = app.arguments();
    // Only the message box is shown and no window is created; the exit code is 0 when the box
    // returns 1, and 1 otherwise.
    if (args.contains(QStringLiteral("--msg")))
        return CMsgWnd::MessageBox(nullptr, QLatin1String(kWarningTitleKey),
                                   QLatin1String(kNoDeviceMessageKey)) == 1
                   ? 0
                   : 1;

    DemoWindow window;
    // A skin that fails to build is reported and ends the program with code 1 before anything is
    // shown.
    if (Status created = window.Create(); !created) {
        ReportFatalSkinError(QString::fromStdString(created.error()));
        return 1;
    }
    window.CenterWindow();
    window.show();
    if (args.contains(QStringLiteral("--menu")))
        QTimer::singleShot(300, &window, [&] { window.OpenProfileMenu(); });
    return app.exec();
}
