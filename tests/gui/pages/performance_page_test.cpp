// The performance page on real widgets: what it shows of a profile, what
// each control stores (on release or while dragged), the stage count rule,
// the sensor's slider limits, the lift-off area, the stage colours through
// the picker, and the keyboard.

#include "model/profile_defaults.h"
#include "pages/performance_page.h"
#include "pages_fixture.h"
#include "settings/performance_edit.h"
#include "uikit/controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

namespace mousecfg {
namespace {

using testing::AnswerPicker;
using testing::Drag;

// The page is started with lift-off supported and positions up to 2, then the caller's prepare
// runs.
struct PerformancePage : testing::AttachedPage<CPerformancePage> {
    explicit PerformancePage(std::int32_t sensor = 3335,
                             const std::function<void(testing::FakePageContext&)>& prepare = {})
        : AttachedPage(PageId::Performance, sensor, [&](testing::FakePageContext& c) {
              // The shipped mouse: lift-off positions 0..2.
              c.MutableDescription().lift_off_supported = true;
              // prepare runs after these defaults, so a test can override them, as
              // LiftOffAreaFromTheDescription does with a maximum of 3.
              c.MutableDescription().lift_off_max = 2;
              if (prepare)
                  prepare(c);
          }) {}

    // Stage numbers are one-based. Slider names have no underscore before the number
    // ("mouse_dpi2_slider"), while the edits have one ("mouse_dpi_value_2").
    QAbstractSlider* StageSlider(int k) const {
        return Find<QAbstractSlider>(QStringLiteral("mouse_dpi%1_slider").arg(k));
    }
    QString StageText(int k) const {
        return Find<QLineEdit>(QStringLiteral("mouse_dpi_value_%1").arg(k))->text();
    }
    bool Selected(const QString& name) const { return Find<COptionButton>(name)->IsSelected(); }
    // One-based numbers of the stage rows among the eight that are not hidden.
    std::vector<int> RowsShown() const {
        std::vector<int> shown;
        for (int k = 1; k <= 8; ++k)
            if (!Find(QStringLiteral("dpi_setting_ver_%1").arg(k))->isHidden())
                shown.push_back(k);
        return shown;
    }
    QAbstractSlider* Slider(const char* name) const {
        return Find<QAbstractSlider>(QLatin1String(name));
    }
};

TEST(PerformancePage, ShowsTheProfile) {
    PerformancePage page;
    ProfileRecord& profile = page.Profile();
    // A count of 5 shows as combo index 4, stage index 3 selects button 4, and report rate 0
    // selects prate_1.
    profile.dpi_stage_count = 5;
    profile.dpi_stage_index = 3;
    profile.report_rate_index = 0;
    // Stage 2 is dpi_value[1]: its slider holds 160 and its edit shows "19000". Stage 1's "1000"
    // comes from the value the profile started with.
    profile.dpi_value[1] = 160;
    profile.dpi_color[1] = 0x0080FF;
    profile.pointer_speed = 9;
    profile.scroll_lines = 7;
    profile.double_click_speed = 2;
    profile.enhance_pointer = 1;
    profile.scroll_one_page = 0;
    profile.lift_off_enable = 1;
    profile.lift_off_distance = 1;
    // The key response shows both on its slider and in the label as "12 ms".
    profile.key_response_ms = 12;
    page.page.ReloadFromProfile();

    EXPECT_EQ(page.Find<QComboBox>("max_dpi_combo")->currentIndex(), 4);
    EXPECT_EQ(page.RowsShown(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(page.Selected("prate_1_option"));
    EXPECT_TRUE(page.Selected("mouse_dpi_btn_4"));
    EXPECT_FALSE(page.Selected("mouse_dpi_btn_1"));
    EXPECT_EQ(page.StageSlider(2)->value(), 160);
    EXPECT_EQ(page.StageText(2), "19000");
    EXPECT_EQ(page.StageText(1), "1000");
    EXPECT_EQ(page.Find<CColorButton>("mouse_dpi_color2")->Color(), 0xFFFF8000u);
    EXPECT_EQ(page.Slider("mouse_move_speed_slider")->value(), 9);
    EXPECT_EQ(page.Slider("scroll_speed_slider")->value(), 7);
    EXPECT_EQ(page.Slider("double_click_speed_slider")->value(), 2);
    EXPECT_TRUE(page.Find<QCheckBox>("enhance_pointer_checkbox")->isChecked());
    EXPECT_FALSE(page.Find<QCheckBox>("one_page_checkbox")->isChecked());
    EXPECT_TRUE(page.Find<QCheckBox>("distance_checkbox")->isChecked());
    EXPECT_FALSE(page.Find("distance_slider_ver")->isHidden());
    EXPECT_EQ(page.Slider("lift_of_distance_slider")->value(), 1);
    EXPECT_EQ(page.Slider("key_response_slider")->value(), 12);
    EXPECT_EQ(page.Find<QLabel>("label_key_respsonse")->text(), "12 ms");
}

TEST(PerformancePage, LoadingChangesNothingEvenForValuesOutOfRange) {
    PerformancePage page;
    // All three values are outside what the page offers. memcmp over the whole record proves that
    // loading wrote nothing back, while the page still shows one row, stage 1 and prate_3.
    page.Profile().dpi_stage_index = 9;
    page.Profile().dpi_stage_count = 0;
    page.Profile().report_rate_index = 7;
    const ProfileRecord before = page.Profile();
    page.page.ReloadFromProfile();
    EXPECT_EQ(std::memcmp(&before, &page.Profile(), sizeof before), 0);
    EXPECT_EQ(page.RowsShown(), (std::vector<int>{1}));
    EXPECT_TRUE(page.Selected("mouse_dpi_btn_1"));
    EXPECT_TRUE(page.Selected("prate_3_option")); // the rate the mouse is sent
}

TEST(PerformancePage, StageCountMovesTheActiveStageAndHidesRows) {
    PerformancePage page;
    // Stage 6 is chosen first, so cutting the count to 3 must move the active stage.
    QTest::mouseClick(page.Find("mouse_dpi_btn_6"), Qt::LeftButton);
    ASSERT_EQ(page.Profile().dpi_stage_index, 5);
    auto* combo = page.Find<QComboBox>("max_dpi_combo");
    // Index 2 means 3 stages, and the active index 5 drops to 2, the last stage left. Raising the
    // count to 8 then keeps index 2.
    combo->setCurrentIndex(2);
    EXPECT_EQ(page.Profile().dpi_stage_count, 3);
    EXPECT_EQ(page.Profile().dpi_stage_index, 2);
    EXPECT_TRUE(page.Selected("mouse_dpi_btn_3"));
    EXPECT_EQ(page.RowsShown(), (std::vector<int>{1, 2, 3}));
    combo->setCurrentIndex(7);
    EXPECT_EQ(page.Profile().dpi_stage_count, 8);
    EXPECT_EQ(page.Profile().dpi_stage_index, 2);
    EXPECT_EQ(page.RowsShown(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(PerformancePage, StageSlidersAndKeyResponseFollowTheDragOthersWaitForRelease) {
    PerformancePage page;
    // Stage sliders store during the drag, with no release: 36 is stored and shown as "3600". Key
    // response does the same, with the label showing "9 ms".
    Drag(page.StageSlider(2), {35, 36}, false);
    EXPECT_EQ(page.Profile().dpi_value[1], 36);
    EXPECT_EQ(page.StageText(2), "3600");
    Drag(page.Slider("key_response_slider"), {9}, false);
    EXPECT_EQ(page.Profile().key_response_ms, 9);
    EXPECT_EQ(page.Find<QLabel>("label_key_respsonse")->text(), "9 ms");

    struct Waiting {
        const char* slider;
        std::int32_t ProfileRecord::*field;
        int value;
    };
    // Lift-off is enabled and reloaded so the distance slider is visible before it is dragged.
    page.Profile().lift_off_enable = 1;
    page.page.ReloadFromProfile();
    // Each of these four must keep its old value while held and store only on release.
    const Waiting rows[] = {
        {"mouse_move_speed_slider", &ProfileRecord::pointer_speed, 10},
        {"scroll_speed_slider", &ProfileRecord::scroll_lines, 12},
        {"double_click_speed_slider", &ProfileRecord::double_click_speed, 11},
        {"lift_of_distance_slider", &ProfileRecord::lift_off_distance, 1},
    };
    for (const Waiting& row : rows) {
        SCOPED_TRACE(row.slider);
        const std::int32_t before = page.Profile().*row.field;
        Drag(page.Slider(row.slider), {row.value}, false);
        EXPECT_EQ(page.Profile().*row.field, before);
        page.Slider(row.slider)->setSliderDown(false);
        EXPECT_EQ(page.Profile().*row.field, row.value);
    }
}

TEST(PerformancePage, OptionsAndCheckBoxesStoreWhatTheUserChose) {
    PerformancePage page;
    // prate_4 stores 3 and mouse_dpi_btn_2 stores 1: the options are one-based, the stored values
    // zero-based.
    QTest::mouseClick(page.Find("prate_4_option"), Qt::LeftButton);
    EXPECT_EQ(page.Profile().report_rate_index, 3);
    QTest::mouseClick(page.Find("mouse_dpi_btn_2"), Qt::LeftButton);
    EXPECT_EQ(page.Profile().dpi_stage_index, 1);
    auto* enhance = page.Find<QCheckBox>("enhance_pointer_checkbox");
    // Clicks 8 pixels in at half height, not at the centre QTest uses by default. Each click is
    // expected to leave its field at 1.
    QTest::mouseClick(enhance, Qt::LeftButton, {}, QPoint(8, enhance->height() / 2));
    EXPECT_EQ(page.Profile().enhance_pointer, 1);
    auto* onePage = page.Find<QCheckBox>("one_page_checkbox");
    QTest::mouseClick(onePage, Qt::LeftButton, {}, QPoint(8, onePage->height() / 2));
    EXPECT_EQ(page.Profile().scroll_one_page, 1);
}

TEST(PerformancePage, SliderLimitsFollowTheSensor) {
    struct Row {
        std::int32_t sensor;
        int minimum, maximum;
        const char *left, *right;
    };
    // For each sensor, all eight stage sliders must have these bounds and end labels. Sensor -1
    // falls back to the skin's limits.
    const Row rows[] = {
        {3104, 16, 212, "640", "8480"},
        {5050, 1, 17, "125", "2750"},
        {-1, 1, 160, "100", "16000"}, // unknown: the skin's
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.sensor);
        PerformancePage page(row.sensor);
        for (int k = 1; k <= 8; ++k) {
            EXPECT_EQ(page.StageSlider(k)->minimum(), row.minimum);
            EXPECT_EQ(page.StageSlider(k)->maximum(), row.maximum);
            EXPECT_EQ(page.Find<QLabel>(QStringLiteral("label_dpi_left_%1").arg(k))->text(),
                      row.left);
            EXPECT_EQ(page.Find<QLabel>(QStringLiteral("label_dpi_right_%1").arg(k))->text(),
                      row.right);
        }
    }
}

TEST(PerformancePage, LiftOffAreaFromTheDescription) {
    // Without lift-off support, the whole lift-off area is hidden.
    PerformancePage without(3335, [](testing::FakePageContext& c) {
        c.MutableDescription().lift_off_supported = false;
    });
    EXPECT_TRUE(without.Find("lift_of_distance_ver")->isHidden());

    // lift_off_min and lift_off_max become the slider bounds. With lift_off_enable at 0, the
    // distance slider area starts hidden.
    PerformancePage page(3335, [](testing::FakePageContext& c) {
        c.MutableDescription().lift_off_supported = true;
        c.MutableDescription().lift_off_min = 1;
        c.MutableDescription().lift_off_max = 3;
    });
    EXPECT_FALSE(page.Find("lift_of_distance_ver")->isHidden());
    EXPECT_EQ(page.Slider("lift_of_distance_slider")->minimum(), 1);
    EXPECT_EQ(page.Slider("lift_of_distance_slider")->maximum(), 3);
    EXPECT_TRUE(page.Find("distance_slider_ver")->isHidden());
    // A stored distance of 16 cannot show on a 1..3 slider, which shows 3. Checking the box stores
    // that shown 3, not the 16.
    ASSERT_EQ(page.Profile().lift_off_distance, 16);
    auto* check = page.Find<QCheckBox>("distance_checkbox");
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
    EXPECT_EQ(page.Profile().lift_off_enable, 1);
    EXPECT_EQ(page.Profile().lift_off_distance, 3); // what the slider shows
    EXPECT_FALSE(page.Find("distance_slider_ver")->isHidden());
    // The second click clears lift_off_enable and hides the distance slider area again.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
    EXPECT_EQ(page.Profile().lift_off_enable, 0);
    EXPECT_TRUE(page.Find("distance_slider_ver")->isHidden());
}

TEST(PerformancePage, StageColourThroughThePicker) {
    // exit_btn is also tried here and must behave like cancel_btn.
    for (const char* button : {"ok_btn", "cancel_btn", "exit_btn"}) {
        SCOPED_TRACE(button);
        PerformancePage page;
        const bool ok = std::string(button) == "ok_btn";
        AnswerPicker(button, 0xFF00FF7F);
        QTest::mouseClick(page.Find("mouse_dpi_color3"), Qt::LeftButton);
        // Button mouse_dpi_color3 maps to dpi_color[2]. OK stores 0xFF00FF7F as 0x7FFF00; any
        // other way out keeps the default.
        EXPECT_EQ(page.Profile().dpi_color[2], ok ? 0x7FFF00u : kDefaultColors[2]);
        EXPECT_EQ(page.Find<CColorButton>("mouse_dpi_color3")->Color(),
                  ok ? 0xFF00FF7Fu : StoredColorToUi(kDefaultColors[2]));
        EXPECT_FALSE(page.context->CoverShown());
    }
}

TEST(PerformancePage, TypedDpiSnapsToTheSensorAndShowsWhatItStored) {
    PerformancePage page;
    auto* edit = page.Find<QLineEdit>("mouse_dpi_value_2");
    struct Row {
        const char* typed;
        std::int32_t value;
        const char* shown;
    };
    // Rows run in order on one edit, each committed with Return. "1649" and "1650" both store 16,
    // shown as "1600". "99999" clamps to 160, shown as "19000". "abc" and "" leave 160 unchanged.
    // "-40" stores 1, shown as "100".
    const Row rows[] = {
        {"1649", 16, "1600"},  {"1650", 16, "1600"}, {"99999", 160, "19000"},
        {"abc", 160, "19000"}, {"", 160, "19000"},   {"-40", 1, "100"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(row.typed));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(page.Profile().dpi_value[1], row.value);
        EXPECT_EQ(page.StageSlider(2)->value(), row.value);
        EXPECT_EQ(page.StageText(2), row.shown);
    }
    // The window is activated so Tab really moves focus. Leaving the edit with Tab commits "3200"
    // as 32, and focus lands on stage 2's slider.
    page.context->Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page.context->Window()));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("3200")); // then left with Tab
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), page.StageSlider(2));
    EXPECT_EQ(page.Profile().dpi_value[1], 32);

    PerformancePage noDpi(5050);
    // For sensor 5050, the stage edits are read-only.
    EXPECT_TRUE(noDpi.Find<QLineEdit>("mouse_dpi_value_1")->isReadOnly());
}

TEST(PerformancePage, MouseButtonsChangesShowAtOnce) {
    PerformancePage page;
    page.Profile().dpi_stage_index = 4;
    page.Profile().report_rate_index = 1;
    // The stage index and rate are changed in the profile with no reload. OnDeviceChange alone
    // must make them show.
    page.page.OnDeviceChange({});
    EXPECT_TRUE(page.Selected("mouse_dpi_btn_5"));
    EXPECT_TRUE(page.Selected("prate_2_option"));
}

TEST(PerformancePage, KeyboardReachesEveryControlAndMovesSliders) {
    PerformancePage page;
    // Two stages and lift-off enabled, so the chain holds two stage rows and the distance slider.
    SetStageCount(page.Profile(), 2);
    page.Profile().lift_off_enable = 1;
    page.page.ReloadFromProfile();
    page.context->Window().activateWindow();
    QWidget* first = page.Find("max_dpi_combo");
    first->setFocus();
    QStringList order;
    // Same walk as on the lighting page: once round from the combo, keeping named, visible,
    // Tab-focusable widgets.
    for (QWidget* w = first->nextInFocusChain(); w != first; w = w->nextInFocusChain())
        if (w->isVisible() && (w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty())
            order << w->objectName();
    EXPECT_EQ(
        order.join(u' ').toStdString(),
        "mouse_dpi_btn_1 mouse_dpi_value_1 mouse_dpi1_slider mouse_dpi_color1 mouse_dpi_btn_2 "
        "mouse_dpi_value_2 mouse_dpi2_slider mouse_dpi_color2 prate_1_option prate_2_option "
        "prate_3_option prate_4_option "
        "key_response_slider distance_checkbox lift_of_distance_slider "
        "mouse_move_speed_slider enhance_pointer_checkbox scroll_speed_slider "
        "one_page_checkbox double_click_speed_slider");
    // Arrow keys store at once: Right on stage 1 gives 11 and "1100", and Left on the pointer
    // speed gives 5.
    QTest::keyClick(page.StageSlider(1), Qt::Key_Right);
    EXPECT_EQ(page.Profile().dpi_value[0], 11);
    EXPECT_EQ(page.StageText(1), "1100");
    QTest::keyClick(page.Slider("mouse_move_speed_slider"), Qt::Key_Left);
    EXPECT_EQ(page.Profile().pointer_speed, 5);
}

TEST(PerformancePage, SettingsTheDesktopLacksAreGreyedOutWithTheReason) {
    struct Case {
        unsigned supported;
        const char* host_name;
        std::vector<const char*> greyed;
        const char* tip;
    };
    // Each case gives the desktop's supported flags, its name, the controls expected greyed out
    // and the tip they must carry. Captions appear only in the greyed lists, so only their tips
    // are checked.
    const Case cases[] = {
        {kPointerDoubleClick | kPointerMotion,
         "GNOME",
         {"scroll_speed_slider", "scroll_speed_slider_caption", "one_page_checkbox"},
         "GNOME has no such setting"},
        {kPointerMotion,
         "X11",
         {"scroll_speed_slider", "one_page_checkbox", "double_click_speed_slider",
          "double_click_speed_slider_caption"},
         "X11 has no such setting"},
        {0,
         "",
         {"mouse_move_speed_slider", "enhance_pointer_checkbox", "scroll_speed_slider",
          "one_page_checkbox", "double_click_speed_slider"},
         "No desktop settings were found"},
    };
    // The five settings whose enabled state is checked in every case.
    const char* const all[] = {"mouse_move_speed_slider", "enhance_pointer_checkbox",
                               "scroll_speed_slider", "one_page_checkbox",
                               "double_click_speed_slider"};
    for (const Case& c : cases) {
        // pointer_host is set in prepare, so the page starts against that desktop.
        PerformancePage page(3335, [&](testing::FakePageContext& context) {
            context.pointer_host = PointerHost{c.supported, c.host_name};
        });
        for (const char* name : all) {
            // A name counts as greyed when it matches an entry in the case's list by strcmp, since
            // the pointers themselves differ.
            const bool greyed = std::find_if(c.greyed.begin(), c.greyed.end(), [&](const char* g) {
                                    return std::strcmp(g, name) == 0;
                                }) != c.greyed.end();
            EXPECT_EQ(page.Find(QLatin1String(name))->isEnabled(), !greyed)
                << c.host_name << " " << name;
        }
        for (const char* name : c.greyed)
            EXPECT_TRUE(page.Find(QLatin1String(name))->toolTip().contains(QLatin1String(c.tip)))
                << name << ": " << page.Find(QLatin1String(name))->toolTip().toStdString();
        // The profile still loads into a greyed control.
        page.Profile().scroll_lines = 9;
        // A greyed slider must still take the profile's value on reload.
        page.page.ReloadFromProfile();
        EXPECT_EQ(page.Slider("scroll_speed_slider")->value(), 9);
    }
}

} // namespace
} // namespace mousecfg
