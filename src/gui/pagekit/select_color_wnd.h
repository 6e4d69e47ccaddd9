#pragma once
// The colour picker: one colour chosen with the palette or typed as red, green
// and blue. The performance page uses it for the stage colours, the lighting
// page for its fixed and cycle colours, the selection dialogs for a button's
// colour. Colours are in the UI form 0xAARRGGBB.

#include "uikit/window_base.h"

#include <cstdint>

namespace mousecfg {

class PageContext;

class CSelectColorWnd : public WindowImplBase {
    Q_OBJECT

  public:
    CSelectColorWnd(QWidget* owner, std::uint32_t color);

    // The starting colour until the user changes it; then the last one shown.
    std::uint32_t Color() const { return color_; }

  protected:
    QString GetSkinFile() const override { return QStringLiteral("selectcolor.xml"); }
    QString GetWindowClassName() const override { return QStringLiteral("SelectColorWnd"); }
    void InitWindow() override;
    void Notify(const Notification& notification) override;
    void OnClick(const Notification& notification) override;

  private:
    void OnComponentEdited(const Notification& notification);
    // Shows `color` in the preview, and in the palette and the edits unless
    // they are where it came from.
    void ShowColor(bool palette, bool edits);

    std::uint32_t color_;
};

// Runs the picker over the context's window (its covering layer shown
// meanwhile). True when the user chose OK; `color` then holds the choice and
// is left alone otherwise.
bool PickColor(PageContext& context, std::uint32_t& color);

} // namespace mousecfg
