// Every kind of control in a skin reports exactly the notification its
// interaction means, and it reaches the page whose container holds it (or the
// window itself).

#include "support/kit_fixture.h"
#include "uikit/color_palette.h"
#include "uikit/controls.h"
#include "uikit/skin_list.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTest>
#include <climits>
#include <gtest/gtest.h>
#include <memory>

namespace mousecfg {
namespace {

using testing::SkinWindow;

// Page names, in the order their recording pumps are created and registered; each must name a
// container in the skin for its controls' notifications to be routed there.
constexpr const char* kPages[] = {"ButtonPage", "PerformancePage", "LightPage", "MacroPage",
                                  "GunPage"};

// Pump that answers every notification type by appending the notification to a shared log, so a
// test sees everything a page was sent, in arrival order.
class RecordingPump : public CNotifyPump {
  public:
    explicit RecordingPump(std::vector<Notification>* log) {
        // Registers one handler per type index from 0 up to kNotifyTypeCount - 1, so no type slips
        // past the log unrecorded.
        for (std::size_t i = 0; i < kNotifyTypeCount; ++i)
            On(static_cast<NotifyType>(i), [log](const Notification& n) { log->push_back(n); });
    }
};

struct Fixture {
    // Builds a fresh shown and active window whose pages all log into window.own, so a single
    // vector holds every page's notifications and the page field tells them apart.
    Fixture() : window(QStringLiteral("kitdemo.xml")) {
        // Test skins must be selected before Create, which loads kitdemo.xml.
        testing::UseTestSkins();
        for (const char* page : kPages) {
            // Each pump is owned by the fixture and outlives the registration, because the window
            // keeps only the raw pointer passed below.
            pumps.push_back(std::make_unique<RecordingPump>(&window.own));
            // Pages are registered before Create so notifications raised while the skin is built
            // already have a receiver.
            window.AddVirtualWnd(QLatin1String(page), pumps.back().get());
        }
        Status created = window.Create();
        EXPECT_TRUE(created) << created.error();
        // The rows can only be added after Create has built macro_list; the list cases select and
        // click rows 0 and 1.
        auto* list = window.FindControl<CList>(QStringLiteral("macro_list"));
        list->AddTextRow(QStringLiteral("Reload"));
        list->AddTextRow(QStringLiteral("Burst"));
        // Showing, activating and waiting for activation lets the QTest mouse and key events reach
        // the controls; an inactive window would not take keyboard focus.
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QWidget* Control(const char* name) const { return window.FindControl(QLatin1String(name)); }
    // Rests the pointer on a background point of the root, away from any control; the
    // pointer-enter and leave cases start from here.
    void Park() const { QTest::mouseMove(window.Root(), QPoint(5, 478)); }

    SkinWindow window;
    std::vector<std::unique_ptr<RecordingPump>> pumps;
};

// Pressing, moving through the midpoint and then to the end gives the control at least one move
// while the button is held, e.g. (10,10) to (150,20) passes (80,15).
void Drag(QWidget* w, QPoint from, QPoint to) {
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    QTest::mouseMove(w, (from + to) / 2);
    QTest::mouseMove(w, to);
    QTest::mouseRelease(w, Qt::LeftButton, {}, to);
}

// Asks the slider's own style for the handle's rectangle, using an option filled from the slider's
// current range and position, so a drag starts on the handle rather than on the groove.
QPoint SliderHandle(QSlider* slider) {
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.subControls = QStyle::SC_All;
    return slider->style()
        ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
        .center();
}

// One interaction: prep runs and its notifications are flushed before logging starts, then only
// what act causes is compared.
struct Case {
    const char* what;
    const char* control;
    std::function<void(Fixture&, QWidget*)> prep; // before recording starts
    std::function<void(Fixture&, QWidget*)> act;
    // Consecutive duplicates are merged before comparison, so a drag that sends many moves matches
    // a single "movevaluechanged".
    std::vector<const char*> expect; // types in order, repeats collapsed
    // An empty page means the control belongs to the window itself rather than to a page
    // container.
    const char* page;
    intptr_t last_wparam = INT_MIN; // INT_MIN: not checked
};

void Hover(Fixture&, QWidget* w) {
    QTest::mouseMove(w);
}
// Puts the pointer over the control and gives it focus as a mouse would, so key presses in act go
// to it.
void FocusEdit(Fixture& f, QWidget* w) {
    QTest::mouseMove(w);
    w->setFocus(Qt::MouseFocusReason);
    (void)f;
}
void Click(Fixture&, QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton);
}

// The last wParam values below follow each control's rule: for lists and combos it is the newly
// selected row, and for options and check boxes it is 1.
const Case kCases[] = {
    {"button click", "button1_btn", Hover, Click, {"click"}, "ButtonPage"},
    {"window's own button", "btn_apply", Hover, Click, {"click"}, ""},
    {"caption button", "exit_btn", Hover, Click, {"click"}, ""},
    {"option clicked", "prate_2_option", Hover, Click, {"selectchanged"}, "PerformancePage", 1},
    {"option selected by code",
     "prate_3_option",
     nullptr,
     [](Fixture&, QWidget* w) { static_cast<COptionButton*>(w)->Selected(true); },
     {"selectchanged"},
     "PerformancePage",
     1},
    {"selected option clicked again", "prate_4_option", Hover, Click, {}, ""},
    {"option of another group",
     "button_mode_option_2",
     Hover,
     Click,
     {"selectchanged"},
     "ButtonPage",
     1},
    {"check box", "enhance_pointer_checkbox", Hover, Click, {"checkclick"}, "PerformancePage", 1},
    {"record check box", "btn_record", Hover, Click, {"checkclick"}, "MacroPage", 1},
    {"combo row by code",
     "max_dpi_combo",
     nullptr,
     [](Fixture&, QWidget* w) { static_cast<QComboBox*>(w)->setCurrentIndex(2); },
     {"itemselect"},
     "PerformancePage",
     2},
    {"combo row by keyboard",
     "max_dpi_combo",
     FocusEdit,
     [](Fixture&, QWidget* w) { QTest::keyClick(w, Qt::Key_Down); },
     {"itemselect"},
     "PerformancePage",
     1},
    {"list row by code",
     "macro_list",
     nullptr,
     [](Fixture&, QWidget* w) { static_cast<CList*>(w)->SelectRow(1); },
     {"itemselect"},
     "MacroPage",
     1},
    {"list row clicked",
     "macro_list",
     nullptr,
     [](Fixture&, QWidget* w) {
         // Clicks the centre of row 0 on the viewport, because an item view takes its mouse events
         // there, not on itself.
         auto* list = static_cast<CList*>(w);
         QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                           list->visualItemRect(list->item(0)).center());
     },
     {"itemselect"},
     "MacroPage",
     0},
    {"slider set by code",
     "mouse_dpi1_slider",
     nullptr,
     [](Fixture&, QWidget* w) { static_cast<QSlider*>(w)->setValue(50); },
     {},
     ""},
    {"slider by keyboard",
     "mouse_dpi1_slider",
     FocusEdit,
     [](Fixture&, QWidget* w) { QTest::keyClick(w, Qt::Key_Right); },
     {"valuechanged"},
     "PerformancePage",
     17},
    {"slider dragged",
     "mouse_dpi1_slider",
     Hover,
     [](Fixture&, QWidget* w) {
         // Starting on the handle's centre makes the press grab the handle, so the 80 px move
         // drags the value.
         auto* slider = static_cast<QSlider*>(w);
         const QPoint handle = SliderHandle(slider);
         Drag(w, handle, handle + QPoint(80, 0));
     },
     {"movevaluechanged", "valuechanged"},
     "PerformancePage"},
    {"typing",
     "edit_zidan_x_1",
     FocusEdit,
     [](Fixture&, QWidget* w) { QTest::keyClicks(w, "12"); },
     {"textchanged"},
     "GunPage"},
    {"text set by code",
     "edit_zidan_x_1",
     nullptr,
     [](Fixture&, QWidget* w) { static_cast<QLineEdit*>(w)->setText(QStringLiteral("7")); },
     {},
     ""},
    {"edit gains focus",
     "edit_zidan_x_1",
     Hover,
     [](Fixture&, QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); },
     {"setfocus"},
     "GunPage"},
    {"edit loses focus to a background click",
     "edit_zidan_x_1",
     FocusEdit,
     [](Fixture& f, QWidget*) {
         // Clicks the same background point Park uses, so focus leaves the edit without landing on
         // another control.
         QTest::mouseClick(f.window.Root(), Qt::LeftButton, {}, QPoint(5, 478));
     },
     {"killfocus"},
     "GunPage"},
    {"pointer enters",
     "button1_btn",
     [](Fixture& f, QWidget*) { f.Park(); },
     Hover,
     {"mouseenter"},
     "ButtonPage"},
    {"pointer leaves",
     "button1_btn",
     [](Fixture& f, QWidget* w) {
         // Parking first and then hovering makes sure the button is entered before logging begins;
         // act then parks again to leave it.
         f.Park();
         QTest::mouseMove(w);
     },
     [](Fixture& f, QWidget*) { f.Park(); },
     {"mouseleave"},
     "ButtonPage"},
    {"palette dragged and released",
     "select_color_Pallet",
     Hover,
     [](Fixture&, QWidget* w) { Drag(w, QPoint(40, 40), QPoint(120, 90)); },
     {"colorchanged", "colorchangedbuttonup"},
     "LightPage"},
    {"control timer",
     "macro_list",
     nullptr,
     [](Fixture& f, QWidget* w) {
         // Timer id 3 must come back as the notification's wParam; waiting until something is
         // logged and killing the timer right away keeps the repeated ticks down to one collapsed
         // "timer".
         f.window.SetTimer(w, 3, 5);
         testing::WaitFor([&] { return !f.window.own.empty(); });
         f.window.KillTimer(w, 3);
     },
     {"timer"},
     "MacroPage",
     3},
};

// Reduces the log to its type names with consecutive repeats dropped, e.g. move, move, value
// becomes movevaluechanged, valuechanged.
std::vector<std::string> Collapsed(const std::vector<Notification>& log) {
    std::vector<std::string> types;
    for (const Notification& n : log)
        if (types.empty() || types.back() != n.typeName())
            types.emplace_back(n.typeName());
    return types;
}

TEST(Notifications, EachInteractionReportsItsNotificationToItsPage) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // A new window per case keeps one case's selection, focus or text from changing the next
        // case's outcome.
        Fixture f;
        QWidget* control = f.Control(c.control);
        ASSERT_NE(control, nullptr) << c.control;
        if (c.prep)
            c.prep(f, control);
        // Flushes queued events from prep so they are cleared with the log rather than counted
        // against act.
        QCoreApplication::processEvents();
        f.window.own.clear();

        c.act(f, control);
        QCoreApplication::processEvents();

        std::vector<std::string> expected(c.expect.begin(), c.expect.end());
        EXPECT_EQ(Collapsed(f.window.own), expected);
        // Every notification, not just the first, must name and point to the acted-on control and
        // arrive at the expected page.
        for (const Notification& n : f.window.own) {
            EXPECT_EQ(n.name, QLatin1String(c.control));
            EXPECT_EQ(n.sender, control);
            EXPECT_EQ(n.page, QLatin1String(c.page));
        }
        // With an empty log the type comparison above has already reported any mismatch, so the
        // wParam check is skipped.
        if (c.last_wparam != INT_MIN && !f.window.own.empty()) {
            EXPECT_EQ(f.window.own.back().wParam, c.last_wparam);
        }
    }
}

TEST(Notifications, SliderAndPaletteCarryTheirValues) {
    Fixture f;
    auto* slider = f.window.FindControl<QSlider>(QStringLiteral("mouse_dpi1_slider"));
    const QPoint handle = SliderHandle(slider);
    // A 60 px drag to the right of the handle must raise the value above 16.
    Drag(slider, handle, handle + QPoint(60, 0));
    ASSERT_FALSE(f.window.own.empty());
    EXPECT_EQ(f.window.own.back().wParam, slider->value());
    EXPECT_GT(slider->value(), 16);
    // The value reported while dragging is already the slider's value.
    for (const Notification& n : f.window.own) {
        if (n.type == NotifyType::MoveValueChanged) {
            EXPECT_GT(n.wParam, 16);
        }
    }

    f.window.own.clear();
    auto* palette = f.window.FindControl<CColorPalette>(QStringLiteral("select_color_Pallet"));
    Drag(palette, QPoint(10, 10), QPoint(150, 20));
    ASSERT_FALSE(f.window.own.empty());
    // The colour travels in wParam as a QRgb and must equal the palette's final selection;
    // shifting right by 24 keeps the alpha byte, which must be fully opaque.
    EXPECT_EQ(QRgb(f.window.own.back().wParam), palette->SelectColor());
    EXPECT_EQ(palette->SelectColor() >> 24, 0xFFu);
}

TEST(Notifications, OptionsOfAGroupAreExclusive) {
    Fixture f;
    auto* second = f.window.FindControl<COptionButton>(QStringLiteral("prate_2_option"));
    auto* fourth = f.window.FindControl<COptionButton>(QStringLiteral("prate_4_option"));
    auto* office = f.window.FindControl<COptionButton>(QStringLiteral("button_mode_option_1"));
    // prate_4_option starts selected in the skin, so selecting prate_2_option has something to
    // take over from.
    ASSERT_TRUE(fourth->IsSelected());
    second->Selected(true);
    EXPECT_TRUE(second->IsSelected());
    EXPECT_FALSE(fourth->IsSelected());
    // button_mode_option_1 belongs to another group, so its selection must survive.
    EXPECT_TRUE(office->IsSelected()) << "another group is untouched";
}

TEST(Notifications, MissingControlsAndPagesAreHarmless) {
    Fixture f;
    EXPECT_EQ(f.window.FindControl(QStringLiteral("no_such_control")), nullptr);
    // A typed lookup also fails when the name exists but the widget is of another kind.
    EXPECT_EQ(f.window.FindControl<QSlider>(QStringLiteral("btn_apply")), nullptr)
        << "wrong kind is not found either";
    // A page registered for a container the skin lacks never hears anything.
    std::vector<Notification> ghost_log;
    // ghost is registered after Create for a container the skin lacks, so nothing is ever routed
    // to it.
    RecordingPump ghost(&ghost_log);
    f.window.AddVirtualWnd(QStringLiteral("NoSuchPage"), &ghost);
    QTest::mouseClick(f.Control("button1_btn"), Qt::LeftButton);
    EXPECT_TRUE(ghost_log.empty());
    // A page whose table lacks a type ignores it.
    CNotifyPump empty;
    // Registering an empty pump under ButtonPage must take the place of the recording one, or the
    // click below would still be logged.
    f.window.AddVirtualWnd(QStringLiteral("ButtonPage"), &empty);
    // Drops the click logged by the ghost check so only the second click is tested.
    f.window.own.clear();
    QTest::mouseClick(f.Control("button1_btn"), Qt::LeftButton);
    EXPECT_TRUE(f.window.own.empty());
}

} // namespace
} // namespace mousecfg
