/*
 * Runs the dialog that picks a library item for a button, together with a repeat mode and a
 * colour. The LibraryChoice in choice_ holds the folder and row state: choosing a folder, choosing
 * a row and the preselection all go through it, and the window mirrors that state in the combo and
 * the list. RunModal creates the window, starts a timer on the list and shows it modally; when the
 * timer fires, Preselect chooses the button's folder and then its row. The colour is kept in the
 * stored form and is converted to the UI form only for the button and the picker.
 */
#include "pagekit/select_item_wnd.h"

#include "common/trace.h"
#include "model/profile_defaults.h"
#include "pagekit/select_color_wnd.h"
#include "settings/button_dialog_rules.h"
#include "uikit/controls.h"
#include "uikit/skin_list.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <algorithm>

namespace mousecfg {
namespace {

// Option names are 1-based: mode 0 is "repeat_1" and mode 2 is "repeat_3".
constexpr char kRepeatPrefix[] = "repeat_";

QString RepeatName(int mode) {
    return QLatin1String(kRepeatPrefix) + QString::number(mode + 1);
}

} // namespace

// The lambda holds a reference to context, so the picker must not be called after that context is
// gone.
ColorPicker ContextColorPicker(PageContext& context) {
    return [&context](std::uint32_t& ui_color) { return mousecfg::PickColor(context, ui_color); };
}

// A stored repeat mode out of range is shown as the nearest one.
CSelectItemWnd::CSelectItemWnd(QWidget* owner, Names names, LibraryChoice choice, std::int32_t mode,
                               std::uint32_t color, ColorPicker pick_color)
    : WindowImplBase(owner), names_(names), choice_(std::move(choice)),
      mode_(std::clamp(mode, 0, kRepeatModeCount - 1)), color_(color),
      pick_color_(std::move(pick_color)) {}

// Needs the list control, so it does nothing before Create or when the skin lacks the list.
void CSelectItemWnd::StartPreselection() {
    if (QWidget* list = FindControl(QLatin1String(names_.list)))
        SetTimer(list, kPreselectTimerId, kPreselectDelayMs);
}

bool CSelectItemWnd::RunModal() {
    // A failed create is only traced, and the dialog then counts as cancelled.
    if (Status created = Create(GetWindowClassName()); !created) {
        DebugTrace("%s\r\n", created.error().c_str());
        return false;
    }
    StartPreselection();
    return ShowModal(true) == 1;
}

void CSelectItemWnd::InitWindow() {
    // mode_ is clamped by the constructor and only set to in-range values by SelectChanged, so it
    // always names one of the options.
    if (auto* option = FindControl<COptionButton>(RepeatName(mode_)))
        option->Selected(true);
    FillFolders();
    if (auto* button = FindControl<CColorButton>(QStringLiteral("btn_gun_color")))
        button->SetColor(StoredColorToUi(color_));
}

// Rows 25 pixels high (a plain delegate keeps them), none chosen yet.
void CSelectItemWnd::FillFolders() {
    auto* combo = FindControl<QComboBox>(QLatin1String(names_.combo));
    if (!combo)
        return;
    // Signals are blocked while the combo is cleared and filled, so adding rows reports no
    // selection. setCurrentIndex(-1) then leaves no folder chosen until Preselect or the user
    // picks one.
    const QSignalBlocker quiet(combo);
    combo->setItemDelegate(new QStyledItemDelegate(combo));
    combo->clear();
    for (const std::u16string& folder : choice_.Folders()) {
        combo->addItem(QString::fromStdU16String(folder));
        // The row height is only set when the combo's model is a QStandardItemModel; otherwise
        // rows keep their default height.
        if (auto* model = qobject_cast<QStandardItemModel*>(combo->model()))
            model->item(combo->count() - 1)->setSizeHint(QSize(0, kFolderRowHeight));
    }
    combo->setCurrentIndex(-1);
}

void CSelectItemWnd::ShowFolder(int row) {
    // The choice is told first, so Rows() below reflects the new folder. This happens even when
    // the list control is missing.
    choice_.ChooseFolder(row);
    auto* list = FindControl<CList>(QLatin1String(names_.list));
    if (!list)
        return;
    // Blocked so that clearing and refilling the list raises no ItemSelect, which would otherwise
    // reach ChooseRow.
    const QSignalBlocker quiet(list);
    list->RemoveAll();
    for (const LibraryChoice::Row& item : choice_.Rows()) {
        const int added = list->AddTextRow(QString::fromStdU16String(item.name), kItemRowHeight);
        if (item.locked)
            list->SetRowImage(added, QLatin1String(kLockedRowImage));
    }
}

// The button's item: its folder chosen (which fills the list), then its row.
void CSelectItemWnd::Preselect() {
    // With no start folder nothing is selected. FinishPreselection still runs either way.
    if (const auto folder = choice_.StartFolderRow()) {
        if (auto* combo = FindControl<QComboBox>(QLatin1String(names_.combo)))
            combo->setCurrentIndex(*folder); // reports "itemselect"
        // The row is selected in the list that was just filled for that folder.
        if (const auto row = choice_.SelectedRow())
            if (auto* list = FindControl<CList>(QLatin1String(names_.list)))
                list->SelectRow(*row);
    }
    choice_.FinishPreselection();
}

void CSelectItemWnd::Notify(const Notification& notification) {
    switch (notification.type) {
    case NotifyType::ItemSelect:
        if (notification.name == QLatin1String(names_.combo))
            ShowFolder(static_cast<int>(notification.wParam));
        else if (notification.name == QLatin1String(names_.list))
            choice_.ChooseRow(static_cast<int>(notification.wParam));
        break;
    case NotifyType::SelectChanged:
        // Each option reports its own name, and mode_ becomes that option's suffix minus one, so
        // "repeat_2" sets mode 1. Names that match no option leave mode_ unchanged.
        for (int mode = 0; mode < kRepeatModeCount; ++mode)
            if (notification.name == RepeatName(mode))
                mode_ = mode;
        break;
    case NotifyType::Timer:
        if (notification.wParam == kPreselectTimerId &&
            notification.name == QLatin1String(names_.list)) {
            // The timer is killed first so the preselection runs only once. It is matched by both
            // its id and the list's name.
            KillTimer(notification.sender, kPreselectTimerId);
            Preselect();
        }
        break;
    default:
        WindowImplBase::Notify(notification);
    }
}

void CSelectItemWnd::OnClick(const Notification& notification) {
    if (notification.name == u"ok_btn")
        Close(1);
    else if (notification.name == u"cancel_btn" || notification.name == u"exit_btn")
        Close(0);
    else if (notification.name == u"btn_gun_color")
        PickColor();
}

void CSelectItemWnd::PickColor() {
    std::uint32_t ui_color = StoredColorToUi(color_);
    // With no picker, or when the picker is cancelled, color_ stays as it was.
    if (!pick_color_ || !pick_color_(ui_color))
        return;
    // The result is converted back to the stored form, and the button is re-shown from that stored
    // value.
    color_ = UiColorToStored(ui_color);
    if (auto* button = FindControl<CColorButton>(QStringLiteral("btn_gun_color")))
        button->SetColor(StoredColorToUi(color_));
}

} // namespace mousecfg
