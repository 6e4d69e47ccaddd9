/*
 * Runs the button-assignment page: one push button per slot showing its action's caption, left and
 * right pictures for each layer, and highlight pictures for the hovered slot. A click on a slot
 * opens the action menu and records the slot in menu_slot_. The window later hands the chosen item
 * to HandleMenuCommand, and ApplyMenuCommand turns it into a plain assignment, a refusal or one of
 * the dialogs in dialogs_. After a change only the slots that changed are re-captioned. A profile
 * reload or the refresh message re-shows the mode and every caption.
 */
#include "pages/button_page.h"

#include "common/messages.h"
#include "common/trace.h"
#include "model/action_catalogue.h"
#include "pagekit/user_dialogs.h"
#include "settings/button_rules.h"
#include "uikit/controls.h"
#include "uikit/language.h"
#include "uikit/menu_wnd.h"
#include "uikit/msg_wnd.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <utility>

namespace mousecfg {
namespace {

// Pictures 1..16 each light one slot position; picture 0 is shown when no slot is hovered.
// ShowHighlight therefore loops from 0 to 16 inclusive.
constexpr int kHighlightCount = 16;
// Room the slot control's frame and padding take from its text.
constexpr int kCaptionMargin = 26;
// Gap kept between a menu moved above its slot and the slot.
constexpr int kMenuLift = 4;

// Rows are layers (0 is office, 1 is game) and columns are the left and right picture.
// ShowButtonMode shows one row and hides the other.
constexpr const char* kLayerPictures[2][2] = {{"office_mode_left", "office_mode_right"},
                                              {"game_mode_left", "game_mode_right"}};

// Slots are 0-based and control names 1-based: slot 0 is "button1_btn".
QString SlotControlName(int slot) {
    return QStringLiteral("button%1_btn").arg(slot + 1);
}

QString PictureName(int picture) {
    return QStringLiteral("control_button_pic_%1").arg(picture);
}

// Lets ActionCaption look up its std::string keys in the language table.
std::string LanguageText(std::string_view key) {
    return LangText(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())))
        .toStdString();
}

// Shows `text` whole when it fits, else elided with the whole text as the
// tooltip; the whole caption stays in the property "caption".
void ShowCaption(QPushButton* control, const QString& text) {
    control->setProperty("caption", text);
    // For example, a control 150 px wide leaves 124 px of room for the text.
    const int room = control->width() - kCaptionMargin;
    const QFontMetrics metrics(control->font());
    // When the text fits, the tooltip is cleared so none is left over from a longer caption. The
    // text the caller set is kept as it is.
    if (metrics.horizontalAdvance(text) <= room) {
        control->setToolTip({});
        return;
    }
    SetPlainText(control, metrics.elidedText(text, Qt::ElideRight, room));
    control->setToolTip(text);
}

} // namespace

// Turns a one- or two-digit control name into a 0-based slot: "button3_btn" gives 2. "button0_btn"
// gives -1 because slot -1 fails IsSlot, and any number beyond the slots also gives -1.
int SlotOfControl(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^button([0-9]{1,2})_btn$"));
    const auto match = pattern.match(name);
    if (!match.hasMatch())
        return -1;
    const int slot = match.captured(1).toInt() - 1;
    return IsSlot(slot) ? slot : -1;
}

// When dialogs is null, the page falls back to MakeButtonPageDialogs().
CButtonPage::CButtonPage(std::unique_ptr<ButtonPageDialogs> dialogs)
    : dialogs_(dialogs ? std::move(dialogs) : MakeButtonPageDialogs()) {
    On(NotifyType::Click, &CButtonPage::OnClick);
    On(NotifyType::SelectChanged, &CButtonPage::OnSelectChanged);
    On(NotifyType::MouseEnter, &CButtonPage::OnMouseEnter);
    On(NotifyType::MouseLeave, &CButtonPage::OnMouseLeave);
}

void CButtonPage::InitPage() {
    // A failed load is only traced. The page then finds none of its controls, and the methods that
    // need them return early.
    if (Status loaded = LoadPageSkin(QStringLiteral("buttonpage.xml")); !loaded)
        DebugTrace("%s\r\n", loaded.error().c_str());
}

void CButtonPage::ReloadFromProfile() {
    RefreshAll();
}

void CButtonPage::OnDeviceChange(const DeviceEventOutcome& outcome) {
    if (outcome.kind == DeviceEventKind::kButtonMode)
        ShowButtonMode(outcome.value);
}

bool CButtonPage::HandleMessage(const WindowMessage& message) {
    if (message.msg != kMsgButtonRefresh)
        return false;
    RefreshAll();
    return true;
}

bool CButtonPage::HandleMenuCommand(const QString& item) {
    // ApplyMenuCommand resets menu_slot_ to -1. While no slot is recorded the item is left to
    // other handlers.
    if (!IsSlot(menu_slot_))
        return false; // no action menu was opened
    ApplyMenuCommand(item);
    return true;
}

void CButtonPage::RefreshAll() {
    ShowButtonMode(Context().CurrentProfile().button_mode);
    for (int slot = 0; slot < kButtonCount; ++slot)
        RefreshButtonCaption(slot);
}

void CButtonPage::RefreshButtonCaption(int slot) {
    auto* control = Control<QPushButton>(SlotControlName(slot));
    if (!control || !IsSlot(slot))
        return;
    const LabelText caption =
        ActionCaption(Context().CurrentProfile().buttons[slot], &LanguageText);
    const QString text = QString::fromStdString(caption.text);
    if (caption.is_language_key)
        SetTextKey(control, text);
    else
        SetPlainText(control, text);
    ShowCaption(control, ControlText(control));
}

void CButtonPage::RefreshSlots(const std::vector<int>& changed) {
    for (const int slot : changed)
        RefreshButtonCaption(slot);
}

void CButtonPage::ShowButtonMode(int mode) {
    // Any nonzero mode shows the game layer: mode 0 gives layer 0 and mode 2 gives layer 1. Option
    // names are 1-based, so layer 1 selects "button_mode_option_2".
    const int shown = mode == 0 ? 0 : 1;
    for (int layer = 0; layer < 2; ++layer)
        for (const char* name : kLayerPictures[layer])
            if (QWidget* picture = Control(QLatin1String(name)))
                picture->setVisible(layer == shown);
    if (auto* option =
            Control<COptionButton>(QStringLiteral("button_mode_option_%1").arg(shown + 1)))
        option->Selected(true);
    // Shows picture 0, the one for no hovered slot.
    ShowHighlight(0);
}

void CButtonPage::ShowHighlight(int picture) {
    for (int n = 0; n <= kHighlightCount; ++n)
        if (QWidget* control = Control(PictureName(n)))
            control->setVisible(n == picture);
}

// Notifications ---------------------------------------------------------------

void CButtonPage::OnClick(const Notification& notification) {
    const int slot = SlotOfControl(notification.name);
    if (slot >= 0)
        OpenActionMenu(slot);
}

void CButtonPage::OnSelectChanged(const Notification& notification) {
    static const QString kOption = QStringLiteral("button_mode_option_");
    if (!notification.name.startsWith(kOption))
        return;
    // The text after the prefix is the option number. toInt gives 0 for anything that is not a
    // number, and that, like any value other than 1 or 2, is ignored.
    const int option = notification.name.mid(kOption.size()).toInt();
    if (option != 1 && option != 2)
        return;
    // The profile is changed first, and the page is then shown from the new layer.
    SetButtonMode(Context().CurrentProfile(), static_cast<ButtonLayer>(option - 1));
    ShowButtonMode(option - 1);
}

void CButtonPage::OnMouseEnter(const Notification& notification) {
    const int slot = SlotOfControl(notification.name);
    if (slot >= 0)
        ShowHighlight(slot % kButtonsPerLayer + 1);
}

void CButtonPage::OnMouseLeave(const Notification& notification) {
    if (SlotOfControl(notification.name) >= 0)
        ShowHighlight(0);
}

// The action menu --------------------------------------------------------------

CMenuWnd* CButtonPage::OpenActionMenu(int slot) {
    // Recorded before anything can fail. An earlier menu is closed so only one is open.
    menu_slot_ = slot;
    if (menu_)
        menu_->close();
    QWidget* control = Control(SlotControlName(slot));
    if (!control)
        return nullptr;
    auto menu = CMenuWnd::Create(QLatin1String(kButtonMenuFile), Context().DialogOwner());
    if (!menu) {
        DebugTrace("%s\r\n", menu.error().c_str());
        return nullptr;
    }
    menu_ = *menu;
    // Under the slot; above it when the menu would reach the screen's bottom.
    QPoint anchor = control->mapToGlobal(QPoint(0, control->height()));
    const int height = menu_->sizeHint().height();
    const QScreen* screen =
        control->screen() ? control->screen() : QGuiApplication::primaryScreen();
    if (screen && anchor.y() + height >= screen->geometry().bottom())
        anchor.setY(control->mapToGlobal(QPoint(0, 0)).y() - height - kMenuLift);
    menu_->Popup(anchor);
    return menu_;
}

void CButtonPage::ApplyMenuCommand(const QString& item) {
    const int slot = std::exchange(menu_slot_, -1); // one command per menu opened
    if (!IsSlot(slot))
        return;
    ProfileRecord& profile = Context().CurrentProfile();
    const ButtonCommand command = StartButtonCommand(profile, slot, item.toStdString());
    // This is the one refusal the user is told about; the others are only traced.
    if (command.refusal == ButtonRefusal::kNoLeftClick) {
        Context().Dialogs().Tell(Context().DialogOwner(), QLatin1String(kWarningTitleKey),
                                 QLatin1String(kOneLeftClickKey));
        return;
    }
    if (command.refusal != ButtonRefusal::kNone) {
        DebugTrace("button %d: %s\r\n", slot + 1, RefusalText(command.refusal).data());
        return;
    }
    if (command.dialog == ButtonDialog::kNone) {
        // AssignPlainAction returns the slots it changed, and only those are re-captioned.
        RefreshSlots(AssignPlainAction(profile, slot, command.action_id));
        return;
    }
    RunDialogCommand(slot, command.dialog);
}

// Each dialog starts from the entry, runs, and only an accepted result is
// written (the profile is looked up again: the dialog ran an event loop).
void CButtonPage::RunDialogCommand(int slot, ButtonDialog dialog) {
    // start is only read before the dialog runs. After the dialog, the entry is looked up afresh
    // by slot.
    const ButtonEntry& start = Context().CurrentProfile().buttons[slot];
    ButtonRefusal refusal = ButtonRefusal::kNone;
    switch (dialog) {
    case ButtonDialog::kShortcut: {
        ShortcutChoice choice = ShortcutStart(start);
        if (!dialogs_->EditShortcut(Context(), choice))
            return;
        ApplyShortcut(Context().CurrentProfile().buttons[slot], choice);
        break;
    }
    case ButtonDialog::kFireClick: {
        FireClickChoice choice = FireClickStart(start);
        if (!dialogs_->EditFireClick(Context(), choice))
            return;
        ApplyFireClick(Context().CurrentProfile().buttons[slot], choice);
        break;
    }
    case ButtonDialog::kSelectMacro: {
        MacroChoice choice = MacroSelectionStart(start);
        if (!dialogs_->SelectMacro(Context(), choice))
            return;
        // Only the macro and gun selections report a refusal here; they are checked against the
        // stored libraries.
        refusal = ApplyMacroSelection(Context().CurrentProfile(), slot, Context().Stores().macros,
                                      choice);
        break;
    }
    case ButtonDialog::kSelectGun: {
        GunChoice choice = GunSelectionStart(start);
        if (!dialogs_->SelectGun(Context(), choice))
            return;
        refusal =
            ApplyGunSelection(Context().CurrentProfile(), slot, Context().Stores().guns, choice);
        break;
    }
    case ButtonDialog::kNone:
        return;
    }
    if (refusal != ButtonRefusal::kNone) {
        DebugTrace("button %d: %s\r\n", slot + 1, RefusalText(refusal).data());
        return;
    }
    // Only this slot is re-captioned after a dialog.
    RefreshButtonCaption(slot);
}

} // namespace mousecfg
