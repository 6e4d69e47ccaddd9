/*
 * Binds the lighting page's controls to the current profile in both directions. Every notification
 * goes through Handle, which drops it while loading_ is set, so ReloadFromProfile can fill
 * sliders, options and edits without writing them back. InitPage must run before a reload: it
 * loads the skin, sets the slider ranges and adds the preview. User handlers write a profile
 * field, converting colours between the stored and the 0xAARRGGBB screen form, then refresh only
 * the controls the change did not come from.
 */
#include "pages/light_page.h"

#include "common/trace.h"
#include "model/profile_defaults.h"
#include "pagekit/select_color_wnd.h"
#include "pages/light_preview.h"
#include "pages/page_controls.h"
#include "settings/color_edit.h"
#include "settings/light_edit.h"
#include "uikit/color_palette.h"
#include "uikit/controls.h"

#include <QAbstractSlider>
#include <QLayout>
#include <QLineEdit>
#include <array>
#include <utility>

namespace mousecfg {
namespace {

// Family patterns are numbered from 1 while the profile counts from 0: light_mode 2 selects
// "light_mode_option_3", and a notification from that option stores 2 again.
constexpr char kEffectOption[] = "light_mode_option_%1";
constexpr char kColorModeOption[] = "option_color_mode_%1";
constexpr char kCycleButton[] = "btn_cycle_color_%1";
constexpr char kFixedButton[] = "btn_fix_color";
constexpr char kPalette[] = "select_color_Pallet";
constexpr char kPreview[] = "current_color_control";
constexpr char kPreviewArea[] = "light_preview_ver";

// The parameter sliders, stored on release only.
struct ParameterSlider {
    const char* name;
    // A pointer to the profile member lets one loop set the range, show the value and store the
    // release for every slider.
    std::int32_t ProfileRecord::*field;
    ValueRange range;
};
constexpr std::array<ParameterSlider, 3> kSliders = {{
    {"brightness_slider", &ProfileRecord::light_brightness, kBrightnessRange},
    {"frequency_slider", &ProfileRecord::light_speed, kLightSpeedRange},
    {"length_slider", &ProfileRecord::light_length, kLightLengthRange},
}};

constexpr std::array<std::pair<const char*, ColorComponent>, 3> kEdits = {{
    {"r_edit", ColorComponent::Red},
    {"g_edit", ColorComponent::Green},
    {"b_edit", ColorComponent::Blue},
}};

// The areas of the parameter panel, each shown by one flag of the effect's row.
struct ParameterArea {
    const char* name;
    bool LightVisibility::*shown;
};
// Read by ApplyVisibility; an area the skin does not contain is skipped.
constexpr std::array<ParameterArea, 5> kAreas = {{
    {"label_light_parameter", &LightVisibility::caption},
    {"brightness_ver", &LightVisibility::brightness},
    {"breathing_ver", &LightVisibility::speed},
    {"color_ver", &LightVisibility::color},
    {"length_ver", &LightVisibility::length},
}};

} // namespace

CLightPage::CLightPage() {
    Handle(NotifyType::SelectChanged, &CLightPage::OnSelectChanged);
    Handle(NotifyType::ValueChanged, &CLightPage::OnValueChanged);
    Handle(NotifyType::ColorChanged, &CLightPage::OnPaletteDragged);
    Handle(NotifyType::ColorChangedButtonUp, &CLightPage::OnPaletteReleased);
    Handle(NotifyType::TextChanged, &CLightPage::OnComponentEdited);
    Handle(NotifyType::Click, &CLightPage::OnClick);
}

// The lambda checks loading_ when a notification arrives, not at registration, so the guard
// ReloadFromProfile sets later still applies.
void CLightPage::Handle(NotifyType type, void (CLightPage::*handler)(const Notification&)) {
    On(type, [this, handler](const Notification& n) {
        if (!loading_)
            (this->*handler)(n);
    });
}

void CLightPage::InitPage() {
    if (Status loaded = LoadPageSkin(QStringLiteral("lightpage.xml")); !loaded) {
        DebugTrace("lighting page: %s\r\n", loaded.error().c_str());
        return;
    }
    // Ranges go in before any value: a slider clamps setValue to its current range, so a profile
    // value outside the skin's default range would be cut.
    for (const ParameterSlider& slider : kSliders)
        if (auto* control = Control<QAbstractSlider>(QLatin1String(slider.name)))
            control->setRange(slider.range.minimum, slider.range.maximum);
    AddPreview();
}

void CLightPage::AddPreview() {
    QWidget* area = Control(QLatin1String(kPreviewArea));
    if (!area || !area->layout())
        return;
    // The lambda calls Profile() anew on each frame, so the preview follows later edits rather
    // than a snapshot; the area, as Qt parent, owns the widget.
    auto* preview = new CLightPreview([this]() -> const ProfileRecord& { return Profile(); }, area);
    preview->setObjectName(QStringLiteral("light_preview"));
    area->layout()->addWidget(preview);
}

void CLightPage::ReloadFromProfile() {
    if (!Container())
        return;
    // Setting controls below raises the same notifications a user would; with loading_ set the
    // handlers ignore them, so filling the edits stores nothing.
    loading_ = true;
    const ProfileRecord& profile = Profile();
    if (auto* effect = Control<COptionButton>(NumberedName(kEffectOption, profile.light_mode + 1)))
        effect->Selected(true);
    for (const ParameterSlider& slider : kSliders)
        if (auto* control = Control<QAbstractSlider>(QLatin1String(slider.name)))
            control->setValue(profile.*slider.field);
    ShowFixedColor(StoredColorToUi(profile.light_color), true, true, true);
    if (auto* mode = Control<COptionButton>(NumberedName(kColorModeOption, profile.color_mode + 1)))
        mode->Selected(true);
    for (int slot = 0; slot < kCycleColorCount; ++slot)
        ShowCycleColor(slot);
    ApplyVisibility();
    loading_ = false;
}

void CLightPage::ApplyVisibility() {
    const LightVisibility visibility = LightVisibilityFor(Profile().light_mode);
    for (const ParameterArea& area : kAreas)
        if (QWidget* control = Control(QLatin1String(area.name)))
            control->setVisible(visibility.*area.shown);
}

// The flags let each caller skip the control the change came from: a palette drag leaves the
// palette alone, and typing does not overwrite the edit being typed in.
void CLightPage::ShowFixedColor(std::uint32_t argb, bool palette, bool edits, bool button) {
    if (auto* preview = Control<CColorButton>(QLatin1String(kPreview)))
        preview->SetColor(argb);
    if (auto* pal = Control<CColorPalette>(QLatin1String(kPalette)); pal && palette)
        pal->SetSelectColor(argb);
    if (auto* fixed = Control<CColorButton>(QLatin1String(kFixedButton)); fixed && button)
        fixed->SetColor(argb);
    if (!edits)
        return;
    for (const auto& [name, component] : kEdits)
        if (auto* edit = Control<QLineEdit>(QLatin1String(name)))
            edit->setText(QString::number(ColorComponentOf(argb, component)));
}

void CLightPage::StoreFixedColor(std::uint32_t argb) {
    Profile().light_color = UiColorToStored(argb);
}

void CLightPage::ShowCycleColor(int slot) {
    // Slot is 0-based and the button name 1-based: slot 0 is "btn_cycle_color_1".
    if (auto* button = Control<CColorButton>(NumberedName(kCycleButton, slot + 1)))
        button->SetColor(StoredColorToUi(Profile().cycle_color[slot]));
}

void CLightPage::OnSelectChanged(const Notification& n) {
    if (const auto k = NumberOf(n, kEffectOption, kLightEffectCount)) {
        Profile().light_mode = *k - 1;
        // The new effect changes which parameter areas apply, so visibility is redone at once.
        ApplyVisibility();
    } else if (const auto mode = NumberOf(n, kColorModeOption, kColorModeCount)) {
        Profile().color_mode = *mode - 1;
    }
}

void CLightPage::OnValueChanged(const Notification& n) {
    // wParam carries the slider's value; a name outside the table is ignored.
    for (const ParameterSlider& slider : kSliders)
        if (n.name == QLatin1String(slider.name))
            Profile().*slider.field = static_cast<std::int32_t>(n.wParam);
}

void CLightPage::OnPaletteDragged(const Notification& n) {
    // While dragging, only the preview and edits follow; nothing is stored, so the fixed-colour
    // button, which shows light_color, waits for the release.
    if (n.name == QLatin1String(kPalette))
        ShowFixedColor(static_cast<std::uint32_t>(n.wParam), false, true, false);
}

// The fixed-colour button shows light_color, so it follows every change of it.
void CLightPage::OnPaletteReleased(const Notification& n) {
    if (n.name != QLatin1String(kPalette))
        return;
    const auto argb = static_cast<std::uint32_t>(n.wParam);
    StoreFixedColor(argb);
    // The palette already shows this colour, so it is not set again.
    ShowFixedColor(argb, false, true, true);
}

void CLightPage::OnComponentEdited(const Notification& n) {
    auto* edit = qobject_cast<QLineEdit*>(n.sender.data());
    if (!edit)
        return;
    for (const auto& [name, component] : kEdits) {
        if (n.name != QLatin1String(name))
            continue;
        // When the parse asks for a rewrite, the edit is set to the parsed value so its text
        // matches what is stored.
        const ColorComponentEdit typed = ParseColorComponent(edit->text().toStdU16String());
        if (typed.rewrite)
            edit->setText(QString::number(typed.value));
        // Only the edited component changes; the others come from the current light_color.
        const std::uint32_t argb =
            WithColorComponent(StoredColorToUi(Profile().light_color), component, typed.value);
        StoreFixedColor(argb);
        ShowFixedColor(argb, true, false, true);
    }
}

void CLightPage::OnClick(const Notification& n) {
    if (n.name == QLatin1String(kFixedButton))
        PickFixedColor();
    else if (const auto k = NumberOf(n, kCycleButton, kCycleColorCount))
        PickCycleColor(*k - 1);
}

// The palette, preview and edits show the picked colour at once, like the
// button, rather than only after the next profile load.
void CLightPage::PickFixedColor() {
    std::uint32_t argb = StoredColorToUi(Profile().light_color);
    // PickColor takes the current colour in and returns the picked one in the same variable; on
    // cancel nothing is stored or shown.
    if (!PickColor(Context(), argb))
        return;
    StoreFixedColor(argb);
    ShowFixedColor(argb, true, true, true);
}

void CLightPage::PickCycleColor(int slot) {
    std::uint32_t argb = StoredColorToUi(Profile().cycle_color[slot]);
    if (!PickColor(Context(), argb))
        return;
    Profile().cycle_color[slot] = UiColorToStored(argb);
    ShowCycleColor(slot);
}

} // namespace mousecfg
