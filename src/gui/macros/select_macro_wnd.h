#pragma once
// The macro selection dialog ("selectmacro.xml"): a folder and a macro of the
// macro library, the repeat mode, and the colour macro option with its
// colour ("check_left_macro" switches "tab_macro" to its colour page). It
// reads the library and never changes it; the button page applies the choice.

#include "pagekit/select_item_wnd.h"
#include "settings/button_dialog_rules.h"

#include <vector>

namespace mousecfg {

class CSelectMacroWnd : public CSelectItemWnd {
    Q_OBJECT

  public:
    CSelectMacroWnd(QWidget* owner, LibraryChoice choice, const MacroChoice& start,
                    ColorPicker pick_color);

    MacroChoice Choice() const;

    // Runs the dialog over the context's window; true on OK, `choice` then
    // holds the result.
    static bool Run(PageContext& context, MacroChoice& choice);

  protected:
    QString GetSkinFile() const override { return QStringLiteral("selectmacro.xml"); }
    QString GetWindowClassName() const override { return QStringLiteral("SelectMacroWnd"); }
    void InitWindow() override;
    void Notify(const Notification& notification) override;

  private:
    void ShowLeftMacro();

    bool left_macro_;
};

} // namespace mousecfg
