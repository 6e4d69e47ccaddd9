#pragma once
// The gun selection dialog ("selectgun.xml"): a folder and a recoil pattern
// of the gun library, the repeat mode and the button's colour. It reads the
// library and never changes it; the button page applies the choice.

#include "pagekit/select_item_wnd.h"
#include "settings/button_dialog_rules.h"

namespace mousecfg {

class CSelectGunWnd : public CSelectItemWnd {
    Q_OBJECT

  public:
    CSelectGunWnd(QWidget* owner, LibraryChoice choice, const GunChoice& start,
                  ColorPicker pick_color);

    GunChoice Choice() const { return {SelectedItem(), Mode(), Color()}; }

    // Runs the dialog over the context's window; true on OK, `choice` then
    // holds the result.
    static bool Run(PageContext& context, GunChoice& choice);

  protected:
    QString GetSkinFile() const override { return QStringLiteral("selectgun.xml"); }
    QString GetWindowClassName() const override { return QStringLiteral("SelectGunWnd"); }
};

} // namespace mousecfg
