#pragma once
// The performance page: DPI stages (value, colour, how many are in use, the
// active one), report rate, lift-off, key response and the host's pointer
// settings of the current profile. It binds the controls of
// performancepage.ui to the rules in settings/performance_edit.h; the profile
// fields are its only state.

#include "pagekit/setting_page.h"

#include <QString>

class QAbstractSlider;

namespace mousecfg {

class CPerformancePage final : public CSettingPage {
  public:
    CPerformancePage();

    void InitPage() override;
    void ReloadFromProfile() override;
    void OnDeviceChange(const DeviceEventOutcome& outcome) override;

  private:
    // Handlers run only for what the user does, never while the page loads.
    void Handle(NotifyType type, void (CPerformancePage::*handler)(const Notification&));

    void OnSelectChanged(const Notification& n);
    void OnItemSelect(const Notification& n);
    void OnCheckClick(const Notification& n);
    void OnClick(const Notification& n);
    // Released sliders store every setting; dragged ones only the stages and
    // the key response.
    void OnSliderReleased(const Notification& n);
    void OnSliderDragged(const Notification& n);
    bool OnSliderFollowed(const Notification& n);

    void ApplySensorLimits();
    void WireDpiEntries();
    void ApplyLiftOffArea();
    void ApplyHostPointer();
    void ShowStageRows(int in_use);
    void SelectStage(int stage);
    void ShowStage(int stage);
    void ShowKeyResponse();
    void ShowLiftOffSwitch();

    void StoreStageValue(int stage, int value);
    void OnStageDpiTyped(int stage);
    void PickStageColor(int stage);

    ProfileRecord& Profile() const { return Context().CurrentProfile(); }
    std::int32_t SensorId() const { return Context().Description().sensor_id; }
    QAbstractSlider* Slider(const QString& name) const;

    bool loading_ = false;
};

} // namespace mousecfg
