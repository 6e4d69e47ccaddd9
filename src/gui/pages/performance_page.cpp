/*
 * Binds the performance page's controls to the current profile: report rate, DPI stages with their
 * count, values and colours, key response, lift-off distance and the desktop's pointer settings.
 * Every notification goes through Handle, which drops it while loading_ is set, so
 * ReloadFromProfile and OnItemSelect can set controls without writing back. InitPage must come
 * first: it sets slider ranges from constants, the sensor and the device, wires the DPI edits and
 * greys out pointer controls the desktop lacks. ReloadFromProfile then fills in values, also on
 * each device change. Stage and key-response sliders store while dragging, the others only on
 * release.
 */
#include "pages/performance_page.h"

#include "common/trace.h"
#include "model/dpi_text.h"
#include "model/profile_defaults.h"
#include "pagekit/select_color_wnd.h"
#include "pages/page_controls.h"
#include "settings/performance_edit.h"
#include "uikit/controls.h"
#include "uikit/language.h"

#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <array>

namespace mousecfg {
namespace {

// Numbered from 1: report_rate_index 0 is "prate_1_option".
constexpr char kRateOption[] = "prate_%1_option";
constexpr int kRateOptions = 4;
// Each stage family is numbered 1..kDpiStageCount; stage index s uses number s + 1.
constexpr char kStageButton[] = "mouse_dpi_btn_%1";
constexpr char kStageValue[] = "mouse_dpi_value_%1";
constexpr char kStageSlider[] = "mouse_dpi%1_slider";
constexpr char kStageRow[] = "dpi_setting_ver_%1";
constexpr char kStageLeft[] = "label_dpi_left_%1";
constexpr char kStageRight[] = "label_dpi_right_%1";
constexpr char kStageColor[] = "mouse_dpi_color%1";

constexpr char kStageCountCombo[] = "max_dpi_combo";
constexpr char kKeyResponseSlider[] = "key_response_slider";
constexpr char kKeyResponseLabel[] = "label_key_respsonse";
constexpr char kLiftOffSlider[] = "lift_of_distance_slider";
constexpr char kLiftOffArea[] = "lift_of_distance_ver";
constexpr char kLiftOffSwitch[] = "distance_checkbox";
constexpr char kLiftOffSliderArea[] = "distance_slider_ver";

// The host pointer sliders: stored on release only, each in its own field.
struct PointerSlider {
    const char* name;
    std::int32_t ProfileRecord::*field;
    ValueRange range;
};
constexpr std::array<PointerSlider, 3> kPointerSliders = {{
    {"mouse_move_speed_slider", &ProfileRecord::pointer_speed, kPointerSpeedRange},
    {"scroll_speed_slider", &ProfileRecord::scroll_lines, kScrollLinesRange},
    {"double_click_speed_slider", &ProfileRecord::double_click_speed, kDoubleClickRange},
}};

// The check boxes that are plain 1/0 fields.
struct PointerSwitch {
    const char* name;
    std::int32_t ProfileRecord::*field;
};
constexpr std::array<PointerSwitch, 2> kPointerSwitches = {{
    {"enhance_pointer_checkbox", &ProfileRecord::enhance_pointer},
    {"one_page_checkbox", &ProfileRecord::scroll_one_page},
}};

// The controls of each host pointer setting, greyed out where the desktop
// does not have it.
struct PointerControl {
    const char* name;
    PointerSetting setting;
};
// A setting can own several controls, so its caption is greyed along with its slider or check box.
constexpr std::array<PointerControl, 8> kPointerControls = {{
    {"mouse_move_speed_slider", kPointerMotion},
    {"mouse_move_speed_slider_caption", kPointerMotion},
    {"enhance_pointer_checkbox", kPointerMotion},
    {"scroll_speed_slider", kPointerWheelLines},
    {"scroll_speed_slider_caption", kPointerWheelLines},
    {"one_page_checkbox", kPointerWheelPage},
    {"double_click_speed_slider", kPointerDoubleClick},
    {"double_click_speed_slider_caption", kPointerDoubleClick},
}};

// As rich text, which tooltips wrap.
QString MissingPointerSettingTip(const PointerHost& host) {
    // An empty host name selects the no-desktop text; otherwise the desktop's name fills the
    // unsupported text.
    const QString text = host.name.empty()
                             ? LangText(QStringLiteral("pointer_no_desktop_tip_text"))
                             : LangText(QStringLiteral("pointer_unsupported_tip_text"))
                                   .arg(QString::fromStdString(host.name));
    // The text is escaped before it goes into the paragraph, so a desktop name is never read as
    // markup.
    return QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped());
}

// These setters skip a null widget, so a control missing from the skin is just not set.
void SetRange(QAbstractSlider* slider, const ValueRange& range) {
    if (slider)
        slider->setRange(range.minimum, range.maximum);
}

void SetValue(QAbstractSlider* slider, int value) {
    if (slider)
        slider->setValue(value);
}

void SetVisible(QWidget* widget, bool visible) {
    if (widget)
        widget->setVisible(visible);
}

QString KeyResponseText(int ms) {
    // For example 8 gives "8 ms".
    return QString::asprintf("%d ms", ms);
}

} // namespace

CPerformancePage::CPerformancePage() {
    Handle(NotifyType::SelectChanged, &CPerformancePage::OnSelectChanged);
    Handle(NotifyType::ItemSelect, &CPerformancePage::OnItemSelect);
    Handle(NotifyType::CheckClick, &CPerformancePage::OnCheckClick);
    Handle(NotifyType::Click, &CPerformancePage::OnClick);
    Handle(NotifyType::ValueChanged, &CPerformancePage::OnSliderReleased);
    Handle(NotifyType::MoveValueChanged, &CPerformancePage::OnSliderDragged);
}

void CPerformancePage::Handle(NotifyType type,
                              void (CPerformancePage::*handler)(const Notification&)) {
    // The guard is checked when the notification arrives, so loading_ set later still suppresses
    // the handler.
    On(type, [this, handler](const Notification& n) {
        if (!loading_)
            (this->*handler)(n);
    });
}

void CPerformancePage::InitPage() {
    // On a skin failure nothing below runs, so no ranges, edits or greying are set.
    if (Status loaded = LoadPageSkin(QStringLiteral("performancepage.xml")); !loaded) {
        DebugTrace("performance page: %s\r\n", loaded.error().c_str());
        return;
    }
    for (const PointerSlider& slider : kPointerSliders)
        SetRange(Slider(QLatin1String(slider.name)), slider.range);
    // Constant ranges come first; the stage sliders' ranges and labels come from the sensor, the
    // lift-off range from the device.
    SetRange(Slider(QLatin1String(kKeyResponseSlider)), kKeyResponseRange);
    ApplySensorLimits();
    WireDpiEntries();
    ApplyLiftOffArea();
    ApplyHostPointer();
}

// The profile keeps every value; what the desktop lacks is only not editable
// here, and its tooltip says why.
void CPerformancePage::ApplyHostPointer() {
    const PointerHost host = Context().HostPointer();
    for (const PointerControl& control : kPointerControls) {
        QWidget* widget = Control(QLatin1String(control.name));
        // host.supported is a bit mask of settings; a control stays enabled when its setting's bit
        // is set.
        if (!widget || (host.supported & control.setting) != 0)
            continue;
        widget->setEnabled(false);
        widget->setToolTip(MissingPointerSettingTip(host));
    }
}

// A DPI can be typed where the sensor's stages show one; Enter or leaving
// the field stores it.
void CPerformancePage::WireDpiEntries() {
    const bool typed = StagesShowDpi(SensorId());
    for (int k = 1; k <= kDpiStageCount; ++k) {
        if (auto* edit = Control<QLineEdit>(NumberedName(kStageValue, k))) {
            // Read-only when the sensor's stages show no DPI; the handler is connected either way.
            edit->setReadOnly(!typed);
            // The edit is the connection's context, so the connection ends with the edit; k is
            // captured by value and passed as the 0-based stage.
            QObject::connect(edit, &QLineEdit::editingFinished, edit,
                             [this, k] { OnStageDpiTyped(k - 1); });
        }
    }
}

void CPerformancePage::ApplySensorLimits() {
    const auto limits = StageSliderLimits(SensorId());
    if (!limits)
        return; // the skin's limits stay
    for (int k = 1; k <= kDpiStageCount; ++k) {
        SetRange(Slider(NumberedName(kStageSlider, k)), {limits->minimum, limits->maximum});
        // The same left and right end labels go on every stage slider.
        SetPlainText(
            Control(NumberedName(kStageLeft, k)),
            QString::fromUtf8(limits->left_text.data(), qsizetype(limits->left_text.size())));
        SetPlainText(
            Control(NumberedName(kStageRight, k)),
            QString::fromUtf8(limits->right_text.data(), qsizetype(limits->right_text.size())));
    }
}

void CPerformancePage::ApplyLiftOffArea() {
    // Both visibility and range come from the device description, not from the profile.
    const LiftOffSlider slider = LiftOffSliderFor(Context().Description());
    SetVisible(Control(QLatin1String(kLiftOffArea)), slider.visible);
    SetRange(Slider(QLatin1String(kLiftOffSlider)), slider.range);
}

void CPerformancePage::ReloadFromProfile() {
    if (!Container())
        return;
    loading_ = true;
    const ProfileRecord& profile = Profile();
    const int in_use = StagesInUse(profile);
    // The combo lists counts from 1: three stages in use select index 2.
    if (auto* combo = Control<QComboBox>(QLatin1String(kStageCountCombo)))
        combo->setCurrentIndex(in_use - 1);
    // Rows 1..in_use show; in_use 3 hides row 4 and up.
    ShowStageRows(in_use);
    if (auto* rate =
            Control<COptionButton>(NumberedName(kRateOption, ShownReportRate(profile) + 1)))
        rate->Selected(true);
    SelectStage(ActiveStage(profile));
    // Every stage is filled, hidden rows too, so raising the count later shows current values.
    for (int i = 0; i < kDpiStageCount; ++i)
        ShowStage(i);
    for (const PointerSlider& slider : kPointerSliders)
        SetValue(Slider(QLatin1String(slider.name)), profile.*slider.field);
    for (const PointerSwitch& box : kPointerSwitches)
        if (auto* check = Control<QCheckBox>(QLatin1String(box.name)))
            check->setChecked(profile.*box.field != 0);
    SetValue(Slider(QLatin1String(kLiftOffSlider)), profile.lift_off_distance);
    // Also shows or hides the distance slider area to match the switch.
    ShowLiftOffSwitch();
    ShowKeyResponse();
    loading_ = false;
}

void CPerformancePage::OnDeviceChange(const DeviceEventOutcome&) {
    // The mouse changed the stage or the rate; show the profile as it is now.
    ReloadFromProfile();
}

void CPerformancePage::ShowStageRows(int in_use) {
    for (int k = 1; k <= kDpiStageCount; ++k)
        SetVisible(Control(NumberedName(kStageRow, k)), k <= in_use);
}

void CPerformancePage::SelectStage(int stage) {
    if (auto* button = Control<COptionButton>(NumberedName(kStageButton, stage + 1)))
        button->Selected(true);
}

void CPerformancePage::ShowStage(int stage) {
    const ProfileRecord& profile = Profile();
    const int k = stage + 1;
    // The slider takes the raw stored value; DpiText turns it into the sensor's DPI text.
    const std::int32_t value = profile.dpi_value[stage];
    SetValue(Slider(NumberedName(kStageSlider, k)), value);
    SetPlainText(Control(NumberedName(kStageValue, k)),
                 QString::fromStdString(DpiText(SensorId(), value)));
    if (auto* color = Control<CColorButton>(NumberedName(kStageColor, k)))
        color->SetColor(StoredColorToUi(profile.dpi_color[stage]));
}

void CPerformancePage::ShowKeyResponse() {
    const int ms = Profile().key_response_ms;
    SetValue(Slider(QLatin1String(kKeyResponseSlider)), ms);
    SetPlainText(Control(QLatin1String(kKeyResponseLabel)), KeyResponseText(ms));
}

void CPerformancePage::ShowLiftOffSwitch() {
    // The distance slider area shows only while lift-off is enabled.
    const bool on = Profile().lift_off_enable != 0;
    if (auto* check = Control<QCheckBox>(QLatin1String(kLiftOffSwitch)))
        check->setChecked(on);
    SetVisible(Control(QLatin1String(kLiftOffSliderArea)), on);
}

void CPerformancePage::OnSelectChanged(const Notification& n) {
    if (const auto k = NumberOf(n, kRateOption, kRateOptions))
        Profile().report_rate_index = *k - 1;
    else if (const auto stage = NumberOf(n, kStageButton, kDpiStageCount))
        Profile().dpi_stage_index = *stage - 1;
}

void CPerformancePage::OnItemSelect(const Notification& n) {
    if (n.name != QLatin1String(kStageCountCombo))
        return;
    ProfileRecord& profile = Profile();
    // SetStageCount gets the new count (combo index + 1); when it returns true, the active stage's
    // button is re-selected from the profile.
    if (SetStageCount(profile, int(n.wParam) + 1)) {
        loading_ = true; // selecting the button only shows the moved stage
        SelectStage(profile.dpi_stage_index);
        loading_ = false;
    }
    // Rows follow the count the profile ended up with, whether or not the stage moved.
    ShowStageRows(StagesInUse(profile));
}

void CPerformancePage::OnCheckClick(const Notification& n) {
    // wParam is nonzero when checked; a switch stores exactly 1 or 0.
    const bool on = n.wParam != 0;
    for (const PointerSwitch& box : kPointerSwitches)
        if (n.name == QLatin1String(box.name))
            Profile().*box.field = on ? 1 : 0;
    if (n.name == QLatin1String(kLiftOffSwitch)) {
        // SetLiftOffEnabled applies the device's rule to the profile; slider and switch are then
        // re-read from the profile so they show what the rule stored.
        SetLiftOffEnabled(Profile(), Context().Description(), on);
        SetValue(Slider(QLatin1String(kLiftOffSlider)), Profile().lift_off_distance);
        ShowLiftOffSwitch();
    }
}

void CPerformancePage::OnClick(const Notification& n) {
    if (const auto k = NumberOf(n, kStageColor, kDpiStageCount))
        PickStageColor(*k - 1);
}

void CPerformancePage::OnSliderDragged(const Notification& n) {
    OnSliderFollowed(n);
}

// Returns true for a stage or key-response slider, so a release does not also run the pointer and
// lift-off stores.
bool CPerformancePage::OnSliderFollowed(const Notification& n) {
    const int value = int(n.wParam);
    if (const auto k = NumberOf(n, kStageSlider, kDpiStageCount)) {
        StoreStageValue(*k - 1, value);
        return true;
    }
    if (n.name == QLatin1String(kKeyResponseSlider)) {
        // Stored as an 8-bit value; the label follows every step.
        Profile().key_response_ms = static_cast<std::uint8_t>(value);
        SetPlainText(Control(QLatin1String(kKeyResponseLabel)), KeyResponseText(value));
        return true;
    }
    return false;
}

void CPerformancePage::OnSliderReleased(const Notification& n) {
    // Stage and key-response sliders store the same way on release as while dragging.
    if (OnSliderFollowed(n))
        return;
    const auto value = static_cast<std::int32_t>(n.wParam);
    for (const PointerSlider& slider : kPointerSliders)
        if (n.name == QLatin1String(slider.name))
            Profile().*slider.field = value;
    if (n.name == QLatin1String(kLiftOffSlider))
        Profile().lift_off_distance = value;
}

void CPerformancePage::StoreStageValue(int stage, int value) {
    // The raw value is stored; the edit shows the sensor's DPI text for it.
    Profile().dpi_value[stage] = value;
    SetPlainText(Control(NumberedName(kStageValue, stage + 1)),
                 QString::fromStdString(DpiText(SensorId(), value)));
}

// Typed text becomes the nearest value the sensor has, and shows the DPI
// stored; text that is no number puts the stored DPI back.
void CPerformancePage::OnStageDpiTyped(int stage) {
    auto* edit = Control<QLineEdit>(NumberedName(kStageValue, stage + 1));
    // editingFinished also fires when focus leaves an unchanged edit, which is ignored; this is a
    // direct Qt connection rather than a Handle route, so loading_ is checked here.
    if (!edit || !edit->isModified() || loading_)
        return;
    bool number = false;
    // Surrounding spaces are ignored: "1600 " parses, "16k" does not and puts the stored DPI back.
    const qlonglong dpi = edit->text().trimmed().toLongLong(&number);
    // NearestStageValue may also reject a number, which likewise restores the stage.
    const auto value = number ? NearestStageValue(SensorId(), dpi) : std::nullopt;
    if (!value) {
        ShowStage(stage);
        return;
    }
    StoreStageValue(stage, *value);
    // The slider is moved to the stored value too, since typing bypasses it.
    SetValue(Slider(NumberedName(kStageSlider, stage + 1)), *value);
}

void CPerformancePage::PickStageColor(int stage) {
    std::uint32_t color = StoredColorToUi(Profile().dpi_color[stage]);
    if (!PickColor(Context(), color))
        return;
    // The button gets the picked screen colour, then the stored form is written.
    if (auto* button = Control<CColorButton>(NumberedName(kStageColor, stage + 1)))
        button->SetColor(color);
    Profile().dpi_color[stage] = UiColorToStored(color);
}

QAbstractSlider* CPerformancePage::Slider(const QString& name) const {
    // A null result is passed on, and SetRange and SetValue skip it.
    return Control<QAbstractSlider>(name);
}

} // namespace mousecfg
