// The lighting page on real widgets: what it shows of a profile, the
// parameter areas per effect, the palette (dragged and released), the typed
// red/green/blue components, the colour picker, and the keyboard.

#include "model/profile_defaults.h"
#include "pages/light_page.h"
#include "pages/light_preview.h"
#include "pages_fixture.h"
#include "settings/light_edit.h"
#include "uikit/color_palette.h"
#include "uikit/controls.h"
#include "uikit/language.h"

#include <QImage>
#include <QLineEdit>
#include <QSlider>
#include <gtest/gtest.h>

namespace mousecfg {
namespace {

using testing::AnswerPicker;
using testing::Drag;

// Lighting-page helpers on top of AttachedPage; every lookup goes by the control's object name in
// the page's window.
struct LightPage : testing::AttachedPage<CLightPage> {
    LightPage() : AttachedPage(PageId::Light) {}

    // Red, green, blue edit texts, in that order.
    QStringList Edits() const {
        return {Find<QLineEdit>("r_edit")->text(), Find<QLineEdit>("g_edit")->text(),
                Find<QLineEdit>("b_edit")->text()};
    }
    std::uint32_t Shown(const char* name) const { return Find<CColorButton>(name)->Color(); }
    std::uint32_t PaletteColor() const {
        return Find<CColorPalette>("select_color_Pallet")->SelectColor();
    }
    // Checks each parameter area's own hidden flag, so the result does not depend on whether the
    // window is on screen. Names come back in this fixed order.
    QStringList AreasShown() const {
        QStringList shown;
        for (const char* area : {"label_light_parameter", "brightness_ver", "breathing_ver",
                                 "color_ver", "length_ver"})
            if (!Find(area)->isHidden())
                shown << area;
        return shown;
    }
    // Selects all first, so the typed text replaces the edit's contents instead of being added to
    // them.
    void Type(const char* edit, const QString& text) {
        auto* box = Find<QLineEdit>(edit);
        box->selectAll();
        QTest::keyClicks(box, text);
    }
};

TEST(LightPage, ShowsTheProfile) {
    LightPage page;
    ProfileRecord& profile = page.Profile();
    // The profile's light_mode is zero-based and the option names are one-based, so mode 9 selects
    // option 10. Likewise color_mode 0 selects option_color_mode_1.
    profile.light_mode = 9;
    profile.light_brightness = 128;
    profile.light_speed = 1;
    profile.light_length = 4;
    profile.color_mode = 0;
    // Shown colours are the three stored bytes reversed with alpha 0xFF added. Stored 0x0080FF
    // shows as 0xFFFF8000, and cycle_color[5] = 0x123456 shows on button 6 as 0xFF563412.
    profile.light_color = 0x0080FF; // orange
    profile.cycle_color[5] = 0x123456;
    page.page.ReloadFromProfile();

    EXPECT_TRUE(page.Find<COptionButton>("light_mode_option_10")->IsSelected());
    EXPECT_TRUE(page.Find<COptionButton>("option_color_mode_1")->IsSelected());
    EXPECT_EQ(page.Find<QSlider>("brightness_slider")->value(), 128);
    EXPECT_EQ(page.Find<QSlider>("frequency_slider")->value(), 1);
    EXPECT_EQ(page.Find<QSlider>("length_slider")->value(), 4);
    EXPECT_EQ(page.Edits(), (QStringList{"255", "128", "0"}));
    for (const char* shown : {"current_color_control", "btn_fix_color"})
        EXPECT_EQ(page.Shown(shown), 0xFFFF8000u) << shown;
    EXPECT_EQ(page.PaletteColor(), 0xFFFF8000u);
    EXPECT_EQ(page.Shown("btn_cycle_color_6"), 0xFF563412u);
    // With mode 9, every parameter area shows except the length area.
    EXPECT_EQ(page.AreasShown(), (QStringList{"label_light_parameter", "brightness_ver",
                                              "breathing_ver", "color_ver"}));
}

TEST(LightPage, EffectChoosesTheParameterAreas) {
    LightPage page;
    struct Row {
        int option;
        QStringList shown;
    };
    // Each row gives a one-based option to click and the areas expected afterwards. The rows run
    // in order on one page, so areas must both hide and reappear.
    const Row rows[] = {
        {8, {"label_light_parameter", "color_ver", "length_ver"}},
        {1, {}},
        {4, {"label_light_parameter", "brightness_ver", "breathing_ver"}},
        {2, {"color_ver"}},
    };
    for (const Row& row : rows) {
        QTest::mouseClick(page.Find(QStringLiteral("light_mode_option_%1").arg(row.option)),
                          Qt::LeftButton);
        EXPECT_EQ(page.Profile().light_mode, row.option - 1);
        EXPECT_EQ(page.AreasShown(), row.shown) << row.option;
    }
}

TEST(LightPage, OptionsShowTheEffectNamesTheCoreKnows) {
    LightPage page;
    // Option k+1 is checked against name k, both on its textKey property and on the English text
    // it shows.
    for (int mode = 0; mode < kLightEffectCount; ++mode) {
        const LightName& name = LightEffectNames()[std::size_t(mode)];
        auto* option = page.Find(QStringLiteral("light_mode_option_%1").arg(mode + 1));
        EXPECT_EQ(option->property("textKey").toString().toStdString(), name.language_key);
        EXPECT_EQ(ControlText(option).toStdString(), name.english);
    }
}

TEST(LightPage, TypedComponentsAreClampedAndStored) {
    // Rows run in order, and each starts from the colour the row before it left.
    LightPage page; // light_color starts red: 255, 0, 0
    struct Row {
        const char* edit;
        const char* typed;
        const char* shown;
        std::uint32_t stored;
    };
    // Red starts stored as 0x0000FF. Green 300 is clamped to 255, giving 0x00FFFF. Green -5 is
    // clamped to 0, giving 0x0000FF. Blue 64 gives 0x4000FF. An unreadable red stays shown as
    // typed but counts as 0, giving 0x400000.
    const Row rows[] = {
        {"g_edit", "300", "255", 0x00FFFF},
        {"g_edit", "-5", "0", 0x0000FF},
        {"b_edit", "64", "64", 0x4000FF},
        {"r_edit", "x", "x", 0x400000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        page.Type(row.edit, QString::fromLatin1(row.typed));
        EXPECT_EQ(page.Find<QLineEdit>(row.edit)->text(), row.shown);
        EXPECT_EQ(page.Profile().light_color, row.stored);
        // After every typed value, the preview, the fixed-colour button and the palette all show
        // the stored colour converted back to ARGB.
        const std::uint32_t argb = StoredColorToUi(row.stored);
        EXPECT_EQ(page.Shown("current_color_control"), argb);
        EXPECT_EQ(page.Shown("btn_fix_color"), argb);
        EXPECT_EQ(page.PaletteColor(), argb);
    }
}

TEST(LightPage, PaletteDragShowsReleaseStores) {
    LightPage page;
    auto* palette = page.Find<CColorPalette>("select_color_Pallet");
    // ColorChanged, sent while dragging, updates the edits and the preview but leaves the profile
    // at 0x0000FF. Only ColorChangedButtonUp stores: 0xFF102030 becomes stored 0x302010, with
    // edits 16, 32 and 48.
    page.context->Window().SendNotify(palette, NotifyType::ColorChanged, 0xFF00FF7F);
    EXPECT_EQ(page.Edits(), (QStringList{"0", "255", "127"}));
    EXPECT_EQ(page.Shown("current_color_control"), 0xFF00FF7Fu);
    EXPECT_EQ(page.Profile().light_color, 0x0000FFu);
    page.context->Window().SendNotify(palette, NotifyType::ColorChangedButtonUp, 0xFF102030);
    EXPECT_EQ(page.Profile().light_color, 0x302010u);
    EXPECT_EQ(page.Edits(), (QStringList{"16", "32", "48"}));
    EXPECT_EQ(page.Shown("btn_fix_color"), 0xFF102030u);
}

TEST(LightPage, SlidersAndColourModeStoreOnRelease) {
    LightPage page;
    struct Row {
        const char* slider;
        std::int32_t ProfileRecord::*field;
        int value;
    };
    // Member pointers let one loop check every slider against its own profile field.
    const Row rows[] = {
        {"brightness_slider", &ProfileRecord::light_brightness, 100},
        {"frequency_slider", &ProfileRecord::light_speed, 1},
        {"length_slider", &ProfileRecord::light_length, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.slider);
        const std::int32_t before = page.Profile().*row.field;
        // The handle is held with no release, so the field must stay as it was until
        // setSliderDown(false).
        Drag(page.Find<QSlider>(row.slider), {row.value}, false);
        EXPECT_EQ(page.Profile().*row.field, before);
        page.Find<QSlider>(row.slider)->setSliderDown(false);
        EXPECT_EQ(page.Profile().*row.field, row.value);
    }
    // The one-based option_color_mode_1 stores the zero-based color_mode 0.
    QTest::mouseClick(page.Find("option_color_mode_1"), Qt::LeftButton);
    EXPECT_EQ(page.Profile().color_mode, 0);
}

TEST(LightPage, ColoursThroughThePicker) {
    // A fresh page for each button, so the cancel run starts from the page's own starting colours.
    for (const char* button : {"ok_btn", "cancel_btn"}) {
        SCOPED_TRACE(button);
        LightPage page;
        const bool ok = std::string(button) == "ok_btn";
        // Queued before the click that opens the picker, because that click only returns once the
        // picker is answered.
        AnswerPicker(button, 0xFF00FF7F);
        QTest::mouseClick(page.Find("btn_cycle_color_4"), Qt::LeftButton);
        // Button 4 maps to index 3. OK stores 0xFF00FF7F as 0x7FFF00; cancel leaves
        // kDefaultColors[3].
        EXPECT_EQ(page.Profile().cycle_color[3], ok ? 0x7FFF00u : kDefaultColors[3]);
        EXPECT_EQ(page.Shown("btn_cycle_color_4"),
                  ok ? 0xFF00FF7Fu : StoredColorToUi(kDefaultColors[3]));

        AnswerPicker(button, 0xFF102030);
        QTest::mouseClick(page.Find("btn_fix_color"), Qt::LeftButton);
        // On cancel, light_color stays at its starting 0x0000FF, and the edits keep showing 255, 0
        // and 0.
        EXPECT_EQ(page.Profile().light_color, ok ? 0x302010u : 0x0000FFu);
        const QStringList edits = ok ? QStringList{"16", "32", "48"} : QStringList{"255", "0", "0"};
        EXPECT_EQ(page.Edits(), edits);
        // Whichever button closed the picker, the covering layer must be gone.
        EXPECT_FALSE(page.context->CoverShown());
    }
}

// Whether the preview's drawing holds a pixel of exactly ARGB.
bool Draws(CLightPreview* preview, QRgb argb) {
    // Renders the widget and scans every pixel until it finds an exact match. Colours that are
    // blended or anti-aliased away from ARGB do not count.
    const QImage image = preview->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == argb)
                return true;
    return false;
}

TEST(LightPage, PreviewPlaysTheEffectOnlyWhileVisible) {
    LightPage page;
    auto* preview = page.Find<CLightPreview>("light_preview");
    ASSERT_NE(preview, nullptr);
    // The preview animates as soon as the page is attached and its window shown.
    EXPECT_TRUE(preview->IsAnimating());
    // Set straight on the profile without a reload; the test expects the following mode click to
    // make the preview draw in this colour.
    page.Profile().light_color = 0x0080FF;
    page.Profile().color_mode = 0;
    QTest::mouseClick(page.Find("light_mode_option_2"), Qt::LeftButton); // steady
    EXPECT_TRUE(Draws(preview, 0xFFFF8000));
    QTest::mouseClick(page.Find("light_mode_option_1"), Qt::LeftButton); // off
    EXPECT_FALSE(Draws(preview, 0xFFFF8000));

    // The preview stops animating when the page container is hidden and again when the whole
    // window is hidden.
    QWidget* container = page.Find("LightPage");
    container->hide(); // another page chosen
    EXPECT_FALSE(preview->IsAnimating());
    container->show();
    EXPECT_TRUE(preview->IsAnimating());
    page.context->Window().hide(); // the window went to the tray
    EXPECT_FALSE(preview->IsAnimating());
}

TEST(LightPage, KeyboardReachesEveryControl) {
    LightPage page;
    // Option 10 shows every area except length, so the length slider is not in the expected order.
    QTest::mouseClick(page.Find("light_mode_option_10"),
                      Qt::LeftButton); // shows every area but length
    QWidget* first = page.Find("light_mode_option_1");
    QStringList order;
    // Walks the focus chain once round, starting after option 1, and keeps only widgets that are
    // visible, take Tab focus and have a name.
    for (QWidget* w = first->nextInFocusChain(); w != first; w = w->nextInFocusChain())
        if (w->isVisible() && (w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty())
            order << w->objectName();
    QStringList expected;
    for (int k = 2; k <= 12; ++k)
        expected << QStringLiteral("light_mode_option_%1").arg(k);
    expected << "brightness_slider"
             << "frequency_slider"
             << "option_color_mode_1"
             << "option_color_mode_2"
             << "btn_fix_color"
             << "r_edit"
             << "g_edit"
             << "b_edit";
    for (int k = 1; k <= 8; ++k)
        expected << QStringLiteral("btn_cycle_color_%1").arg(k);
    EXPECT_EQ(order.join(u' ').toStdString(), expected.join(u' ').toStdString());
    // A key press stores at once, with no release step; the test expects 254.
    QTest::keyClick(page.Find("brightness_slider"), Qt::Key_Left);
    EXPECT_EQ(page.Profile().light_brightness, 254);
}

} // namespace
} // namespace mousecfg
