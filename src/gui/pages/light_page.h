#pragma once
// The lighting page: the effect, its brightness, speed and length, the colour
// mode, the fixed colour (palette, red/green/blue edits, picker) and the
// eight cycle colours of the current profile. It binds the controls of
// lightpage.ui to the rules in settings/light_edit.h and
// settings/color_edit.h; the profile fields are its only state.

#include "pagekit/setting_page.h"

#include <cstdint>

namespace mousecfg {

class CLightPage final : public CSettingPage {
  public:
    CLightPage();

    void InitPage() override;
    void ReloadFromProfile() override;

  private:
    // Handlers run only for what the user does, never while the page loads.
    void Handle(NotifyType type, void (CLightPage::*handler)(const Notification&));

    void OnSelectChanged(const Notification& n);
    void OnValueChanged(const Notification& n);
    void OnPaletteDragged(const Notification& n);
    void OnPaletteReleased(const Notification& n);
    void OnComponentEdited(const Notification& n);
    void OnClick(const Notification& n);

    // The animated drawing of the effect, in "light_preview_ver".
    void AddPreview();
    void ApplyVisibility();
    // Shows a fixed colour (0xAARRGGBB) in the preview, and in the palette,
    // the edits and the fixed-colour button where asked.
    void ShowFixedColor(std::uint32_t argb, bool palette, bool edits, bool button);
    void StoreFixedColor(std::uint32_t argb);
    void ShowCycleColor(int slot);
    void PickFixedColor();
    void PickCycleColor(int slot);

    ProfileRecord& Profile() const { return Context().CurrentProfile(); }

    bool loading_ = false;
};

} // namespace mousecfg
