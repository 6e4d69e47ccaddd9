/*
 * Keeps one colour in color_ and makes the preview, the palette and the red, green and blue edits
 * show it. A palette change or an edited component first updates color_. ShowColor then repaints
 * the views, skipping the kind of view the change came from: the palette after a palette change,
 * the edits after an edit. PickColor runs the window modally and copies color_ back only when the
 * window closed with 1.
 */
#include "pagekit/select_color_wnd.h"

#include "pagekit/page_context.h"
#include "settings/color_edit.h"
#include "uikit/color_palette.h"
#include "uikit/controls.h"

#include <QLineEdit>
#include <array>
#include <utility>

namespace mousecfg {
namespace {

// Pairs each edit's skin name with the component it shows. ShowColor and OnComponentEdited both
// walk this table, so an edit is matched by its name alone.
constexpr std::array<std::pair<const char*, ColorComponent>, 3> kEdits = {{
    {"r_edit", ColorComponent::Red},
    {"g_edit", ColorComponent::Green},
    {"b_edit", ColorComponent::Blue},
}};

} // namespace

CSelectColorWnd::CSelectColorWnd(QWidget* owner, std::uint32_t color)
    : WindowImplBase(owner), color_(color) {}

void CSelectColorWnd::InitWindow() {
    ShowColor(true, true);
}

void CSelectColorWnd::ShowColor(bool palette, bool edits) {
    if (auto* preview = FindControl<CColorButton>(QStringLiteral("current_color_control")))
        preview->SetColor(color_);
    if (auto* pal = FindControl<CColorPalette>(QStringLiteral("color_Pallet")); pal && palette)
        pal->SetSelectColor(color_);
    if (!edits)
        return;
    for (const auto& [name, component] : kEdits) {
        if (auto* edit = FindControl<QLineEdit>(QLatin1String(name)))
            edit->setText(QString::number(ColorComponentOf(color_, component)));
    }
}

void CSelectColorWnd::Notify(const Notification& notification) {
    switch (notification.type) {
    case NotifyType::ColorChanged:
    case NotifyType::ColorChangedButtonUp:
        if (notification.name == u"color_Pallet") {
            // The palette sends its new colour in wParam. The edits are refreshed from it, but the
            // palette is not, since it already shows that colour.
            color_ = static_cast<std::uint32_t>(notification.wParam);
            ShowColor(false, true);
        }
        break;
    case NotifyType::TextChanged:
        OnComponentEdited(notification);
        break;
    default:
        WindowImplBase::Notify(notification);
    }
}

void CSelectColorWnd::OnComponentEdited(const Notification& notification) {
    auto* edit = qobject_cast<QLineEdit*>(notification.sender.data());
    if (!edit)
        return;
    for (const auto& [name, component] : kEdits) {
        if (notification.name != QLatin1String(name))
            continue;
        // ParseColorComponent gives the value that is used and says whether the typed text differs
        // from it. When it does, the edit is rewritten to show the value that was actually
        // applied.
        const ColorComponentEdit typed = ParseColorComponent(edit->text().toStdU16String());
        if (typed.rewrite)
            edit->setText(QString::number(typed.value));
        color_ = WithColorComponent(color_, component, typed.value);
        // The edits are skipped so the edit being typed in is not overwritten by ShowColor.
        ShowColor(true, false);
    }
}

void CSelectColorWnd::OnClick(const Notification& notification) {
    if (notification.name == u"ok_btn")
        Close(1);
    else if (notification.name == u"cancel_btn" || notification.name == u"exit_btn")
        Close(0);
}

bool PickColor(PageContext& context, std::uint32_t& color) {
    CSelectColorWnd picker(context.DialogOwner(), color);
    // Only a close code of 1, which ok_btn gives, counts. Any other result leaves the caller's
    // colour untouched.
    if (picker.CreateAndShowModal(QStringLiteral("SelectColorWnd"), true) != 1)
        return false;
    color = picker.Color();
    return true;
}

} // namespace mousecfg
