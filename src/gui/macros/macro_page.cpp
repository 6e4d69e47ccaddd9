/*
 * Runs the macro page. It lists the macro library's folders and macros, edits the selected macro's
 * actions and loop count, and records keyboard and mouse input into it through system hooks. Skin
 * notifications reach handlers registered by type in the constructor, which route them by control
 * name; each edit of an open macro ends in StoreMacro, which writes it through the library, and
 * Took asks for a button refresh when the current profile was touched. HookCallback stamps each
 * hook report and posts it as a message; HandleMessage later hands it to OnHookReport. ApplyHooks
 * keeps the installed hooks in line with the recorder, key capture and the pointer on the record
 * button.
 */
#include "macros/macro_page.h"

#include "common/name_text.h"
#include "common/trace.h"
#include "macros/macro_name_wnd.h"
#include "macros/macro_timeline_view.h"
#include "model/key_codes.h"
#include "pagekit/user_dialogs.h"
#include "uikit/controls.h"
#include "uikit/language.h"
#include "uikit/menu_wnd.h"
#include "uikit/msg_wnd.h"
#include "uikit/skin_image.h"
#include "uikit/skin_list.h"
#include "uikit/skin_loader.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QIcon>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace mousecfg {
namespace {

// Skin of each action row; FillActionRow fills its key, action and delay controls.
constexpr char kItemSkin[] = "macrolistitem.xml";
constexpr int kFolderRowHeight = 25;
constexpr int kMacroRowHeight = 30;
constexpr int kActionRowHeight = 30;
constexpr int kLockWidth = 30;
constexpr int kScrollDelayMs = 50; // the list has laid out its new rows by then

// Background images that FillActionRow passes to SetBkImage for the key and action controls of a
// row.
constexpr char kKeyImage[] = "res='skins/keyboard_key_action.png' dest='5,6,35,24'";
constexpr char kButtonImage[] = "res='skins/mouse.png' dest='2,2,28,28'";
constexpr char kMoveImage[] = "res='skins/move.png' dest='2,2,28,28'";
constexpr char kDownImage[] = "res='skins/macro_key_down.png' dest='5,6,21,24'";
constexpr char kUpImage[] = "res='skins/macro_key_up.png' dest='5,6,21,24'";

// The three delay options, in delay-mode order.
constexpr std::array<const char*, 3> kDelayOptions = {
    "macro_delay_option_1", "macro_delay_option_2", "macro_delay_option_3"};

// Fields whose text is a number, and what typing into them keeps.
constexpr std::array<const char*, 4> kCoordinateFields = {
    "edit_macro_action_x", "edit_macro_action_y", "edit_insert_x", "edit_insert_y"};
// Fields filtered with FilterNumeric while typed; the coordinate fields above go through
// FilterCoordinateText. CommitField corrects both kinds when they are left.
constexpr std::array<const char*, 3> kCountFields = {"edit_macro_delay", "edit_loop_time",
                                                     "edit_default_delay"};

// Built once on first use; the file dialogs take it by reference.
const FileFilter& MacroFileFilter() {
    static const FileFilter filter{QStringLiteral("Macro Data"), QStringLiteral("*.mbin;*.MBIN"),
                                   QStringLiteral("mbin")};
    return filter;
}

const FileFilter& FolderFileFilter() {
    static const FileFilter filter{QStringLiteral("Macro Data"), QStringLiteral("*.mbins;*.MBINS"),
                                   QStringLiteral("mbins")};
    return filter;
}

QString Text(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

// KeyName gives either plain text or a language key, and only a language key is translated.
QString KeyText(std::uint8_t code) {
    const LabelText name = KeyName(code);
    const QString text = QString::fromStdString(name.text);
    return name.is_language_key ? LangText(text) : text;
}

// Case-sensitive match of a control name against a list of names.
bool IsOneOf(const QString& name, const auto& names) {
    return std::any_of(std::begin(names), std::end(names),
                       [&](const char* n) { return name == QLatin1String(n); });
}

// Accepts null, and leaves an edit whose text is already equal untouched, so its cursor is not
// moved.
void SetText(QLineEdit* edit, const QString& text) {
    if (edit && edit->text() != text)
        edit->setText(text);
}

void SetVisible(QWidget* widget, bool visible) {
    if (widget)
        widget->setVisible(visible);
}

std::filesystem::path PathOf(const QString& file) {
    return std::filesystem::path(file.toStdString());
}

} // namespace

// Stops a recording when the page's container is hidden by the program (the
// page left, the window hidden to the tray or going), not when the window is
// only minimised: a user may record into another program meanwhile.
class CMacroPage::HideWatcher : public QObject {
  public:
    HideWatcher(CMacroPage& page, QObject* parent) : QObject(parent), page_(page) {}

  protected:
    // Returns false, so the hide still reaches the container.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide && !event->spontaneous() && page_.Recording())
            page_.StopRecording();
        return false;
    }

  private:
    CMacroPage& page_;
};

// Each handler is registered by notification type, and each handler then routes by control name.
CMacroPage::CMacroPage(HookLoader load_hook, MicrosecondClock clock)
    : load_hook_(std::move(load_hook)), clock_(std::move(clock)), recorder_(clock_) {
    On(NotifyType::Click, &CMacroPage::OnClick);
    On(NotifyType::ItemSelect, &CMacroPage::OnItemSelect);
    On(NotifyType::SelectChanged, &CMacroPage::OnSelectChanged);
    On(NotifyType::CheckClick, &CMacroPage::OnCheckClick);
    On(NotifyType::MouseEnter, &CMacroPage::OnMouseEnter);
    On(NotifyType::MouseLeave, &CMacroPage::OnMouseLeave);
    On(NotifyType::SetFocus, &CMacroPage::OnSetFocus);
    On(NotifyType::KillFocus, &CMacroPage::OnKillFocus);
    On(NotifyType::TextChanged, &CMacroPage::OnTextChanged);
}

// The hooks go before the plug-in does (HookLibrary's own order). Nothing is
// stored here: the program's stores may be gone already; a recording still
// running was stopped and stored when the window hid.
CMacroPage::~CMacroPage() {
    recorder_.Stop();
    delete hide_watcher_;
}

void CMacroPage::InitPage() {
    // Without its skin the page stays empty: no controls, watcher or hooks are set up.
    if (Status loaded = LoadPageSkin(QStringLiteral("macropage.xml")); !loaded) {
        DebugTrace("macro page: %s\r\n", loaded.error().c_str());
        return;
    }
    folder_combo_ = Control<QComboBox>(QStringLiteral("macro_combo"));
    macro_list_ = Control<CList>(QStringLiteral("macro_list"));
    action_list_ = Control<CList>(QStringLiteral("macro_action_list"));
    mouse_combo_ = Control<QComboBox>(QStringLiteral("macro_mouse_action_combo"));
    record_ = Control<QAbstractButton>(QStringLiteral("btn_record"));
    // The timeline view is created inside the skin's placeholder and fills it with no margins.
    if (QWidget* slot = Control(QStringLiteral("macro_timeline"))) {
        timeline_ = new CMacroTimelineView(slot);
        auto* layout = new QVBoxLayout(slot);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(timeline_);
    }
    // Item i is the key name of code 240 + i; OnItemSelect and ShowDetail rely on this to map
    // between rows and codes. Signals are blocked so filling the combo is not reported as a
    // selection.
    if (mouse_combo_) {
        const QSignalBlocker quiet(mouse_combo_);
        mouse_combo_->clear();
        for (int code = 240; code <= 244; ++code)
            mouse_combo_->addItem(KeyText(static_cast<std::uint8_t>(code)));
    }
    // The page starts with the second delay option selected.
    if (auto* option = Control<COptionButton>(QLatin1String(kDelayOptions[1])))
        option->Selected(true);
    SetText(Edit("edit_default_delay"), QString::number(kMinTypedDelayMs));
    SetText(Edit("edit_insert_x"), QStringLiteral("0"));
    SetText(Edit("edit_insert_y"), QStringLiteral("0"));
    // Parented to the container, so the watcher follows that container's lifetime.
    if (Container()) {
        hide_watcher_ = new HideWatcher(*this, Container());
        Container()->installEventFilter(hide_watcher_);
    }

    // A loader given to the constructor replaces the default load from the program folder.
    hook_ = load_hook_ ? load_hook_() : HookLibrary::LoadFromProgramFolder();
    // Without hooks the page still works, but the record button is disabled and both it and the
    // key field explain why in their tool tips.
    if (!hook_.available())
        DebugTrace("macro page: recording unavailable: %s\r\n", hook_.unavailable_reason().c_str());
    // Read-only: the key field's value changes only by key capture in OnHookReport.
    if (QLineEdit* key = Edit("edit_macro_action")) {
        key->setReadOnly(true);
        key->setToolTip(LangText(hook_.available()
                                     ? QStringLiteral("key_capture_tip_text")
                                     : QStringLiteral("key_capture_unavailable_tip_text")));
    }
    ShowRecordButton();
    ClearEditor();
}

// The library is listed once the stores are loaded: the first profile
// selection after start reloads the pages.
void CMacroPage::ReloadFromProfile() {
    // Only the first call fills the lists; later reloads keep the shown folder and macro. The
    // first folder is shown, or none when the library has no folder.
    if (listed_)
        return;
    listed_ = true;
    RefillFolders();
    ShowFolder(folders_.empty() ? -1 : 0);
}

// Only the two hook messages are taken; any other message returns false and is left to other
// handlers.
bool CMacroPage::HandleMessage(const WindowMessage& message) {
    if (message.msg != kMsgHookKey && message.msg != kMsgHookMouse)
        return false;
    // wParam and lParam carry the value and detail that HookCallback posted.
    OnHookReport(message.msg, {message.wParam, message.lParam});
    return true;
}

// Menu item names match without regard to case; the first match runs and the command counts as
// handled.
bool CMacroPage::HandleMenuCommand(const QString& name) {
    struct Command {
        const char* name;
        std::function<void()> run;
    };
    const Command commands[] = {
        {"rename_macro", [this] { RenameMacro(); }},
        {"import_macro", [this] { ImportMacro(); }},
        {"export_macro", [this] { ExportMacro(false); }},
        {"export_pw_macro", [this] { ExportMacro(true); }},
        {"rename_macro_dir", [this] { RenameFolder(); }},
        {"import_macro_dir", [this] { ImportFolder(); }},
        {"export_macro_dir", [this] { ExportFolder(false); }},
        {"export_pw_macro_dir", [this] { ExportFolder(true); }},
    };
    for (const Command& command : commands) {
        if (name.compare(QLatin1String(command.name), Qt::CaseInsensitive) == 0) {
            command.run();
            return true;
        }
    }
    return false;
}

// Notifications -------------------------------------------------------------

void CMacroPage::OnClick(const Notification& n) {
    // Routes by exact control name; a click on any other control is ignored.
    struct Route {
        const char* name;
        std::function<void()> run;
    };
    const Route routes[] = {
        {"btn_add_macro_floder", [this] { AddFolder(); }},
        {"btn_delete_macro_floder", [this] { DeleteFolder(); }},
        {"btn_menu_macro_floder",
         [this] {
             OpenMenu(QStringLiteral("btn_menu_macro_floder"), QStringLiteral("macrodirmenu.xml"));
         }},
        {"btn_add_macro", [this] { AddMacro(); }},
        {"btn_delete_macro", [this] { DeleteMacro(); }},
        {"btn_menu_macro",
         [this] { OpenMenu(QStringLiteral("btn_menu_macro"), QStringLiteral("macromenu.xml")); }},
        {"btn_macro_move_up", [this] { MoveAction(true); }},
        {"btn_macro_move_down", [this] { MoveAction(false); }},
        {"btn_macro_action_delete", [this] { DeleteSelectedAction(); }},
        {"btn_macro_clear_all", [this] { ClearActions(); }},
        {"btn_insert_move", [this] { InsertMove(); }},
    };
    for (const Route& route : routes) {
        if (n.name == QLatin1String(route.name)) {
            route.run();
            return;
        }
    }
}

void CMacroPage::OnItemSelect(const Notification& n) {
    // For each of these controls, wParam carries the selected row.
    const int row = static_cast<int>(n.wParam);
    if (n.name == u"macro_combo") {
        ShowFolder(row);
    } else if (n.name == u"macro_list") {
        SelectMacroRow(row);
    } else if (n.name == u"macro_action_list") {
        SelectAction(row);
    } else if (n.name == u"macro_mouse_action_combo") {
        // Row i stands for code 240 + i. Only an action that already has a button code takes the
        // new code, and the same code counts as no change, so EditSelected then stores nothing.
        const auto code = static_cast<std::uint8_t>(240 + row);
        EditSelected([code](MacroAction& entry) {
            if (!IsButtonCode(entry.code) || entry.code == code)
                return false;
            entry.code = code;
            return true;
        });
    }
}

void CMacroPage::OnSelectChanged(const Notification& n) {
    // The option's index in kDelayOptions is the DelayMode value given to the recorder.
    for (std::size_t mode = 0; mode < kDelayOptions.size(); ++mode)
        if (n.name == QLatin1String(kDelayOptions[mode]))
            recorder_.SetDelayMode(static_cast<DelayMode>(mode));
}

void CMacroPage::OnCheckClick(const Notification& n) {
    // The record button toggles recording. ShowRecordButton then sets its checked state to the
    // recorder's state, even when starting fails.
    if (n.name != u"btn_record")
        return;
    if (recorder_.recording())
        StopRecording();
    else
        StartRecording();
}

void CMacroPage::OnMouseEnter(const Notification& n) {
    // While the pointer rests on the record button, ApplyHooks switches mouse reports off, so the
    // click that stops a recording is not recorded.
    if (n.name == u"btn_record") {
        pointer_on_record_ = true;
        ApplyHooks();
    }
}

void CMacroPage::OnMouseLeave(const Notification& n) {
    if (n.name == u"btn_record") {
        pointer_on_record_ = false;
        ApplyHooks();
    }
}

void CMacroPage::OnSetFocus(const Notification& n) {
    // Focusing the key field starts key capture: the keyboard hook goes in, and the next key
    // reported becomes the selected action's key.
    if (n.name == u"edit_macro_action") {
        capturing_key_ = true;
        ApplyHooks();
    }
}

void CMacroPage::OnKillFocus(const Notification& n) {
    if (n.name == u"edit_macro_action") {
        capturing_key_ = false;
        ApplyHooks();
    } else if (n.name == u"edit_macro_name") {
        // Leaving the name field with a non-empty name that differs from the stored one starts a
        // rename; RenameMacro then writes the resulting name back into the field.
        QLineEdit* edit = Edit("edit_macro_name");
        const std::u16string typed = edit ? edit->text().toStdU16String() : std::u16string();
        // The dialog opens once the focus has settled, not inside its change.
        if (current_ && !typed.empty() &&
            typed != ReadName(Library().records()[*current_].macro_name))
            QTimer::singleShot(0, Container(), [this, typed] { RenameMacro(typed); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(n.sender.data())) {
        // Any other line edit that loses focus has its number corrected and applied by
        // CommitField.
        CommitField(edit);
    }
}

void CMacroPage::OnTextChanged(const Notification& n) {
    auto* edit = qobject_cast<QLineEdit*>(n.sender.data());
    if (!edit)
        return;
    FilteredText filtered;
    if (IsOneOf(n.name, kCoordinateFields))
        filtered = FilterCoordinateText(edit->text().toStdU16String());
    else if (IsOneOf(n.name, kCountFields))
        filtered = FilterNumeric(edit->text().toStdU16String());
    // The text is replaced only when the filter changed it, and the cursor then goes to the end
    // without a selection.
    if (filtered.changed) {
        edit->setText(Text(filtered.text));
        edit->end(false);
    }
}

// Folders and macros ----------------------------------------------------------

MacroLibrary CMacroPage::Library() {
    // A new view over the loaded stores on each call, so every use sees the current profile index.
    LoadedStores& stores = Context().Stores();
    return MacroLibrary(stores.macros, stores.profiles, stores.index.current_profile_index,
                        Context().Store());
}

std::optional<std::u16string> CMacroPage::CurrentFolder() const {
    // The name at folder_index_, or nothing when no folder is shown.
    if (folder_index_ < 0 || folder_index_ >= static_cast<int>(folders_.size()))
        return std::nullopt;
    return folders_[static_cast<std::size_t>(folder_index_)];
}

int CMacroPage::FolderRow(std::u16string_view name) const {
    // Compares names with EqualIgnoringCase; -1 when absent, which ShowFolder treats as no folder.
    for (std::size_t i = 0; i < folders_.size(); ++i)
        if (EqualIgnoringCase(folders_[i], name))
            return static_cast<int>(i);
    return -1;
}

void CMacroPage::RefillFolders() {
    // folders_ is refilled even without the combo, so folder indices keep matching the library.
    folders_ = Library().FolderNames();
    if (!folder_combo_)
        return;
    const QSignalBlocker quiet(folder_combo_);
    folder_combo_->clear();
    for (const std::u16string& name : folders_) {
        folder_combo_->addItem(Text(name));
        // Each item gets the folder row height through the combo's standard item model.
        if (auto* model = qobject_cast<QStandardItemModel*>(folder_combo_->model()))
            model->item(folder_combo_->count() - 1)->setSizeHint(QSize(0, kFolderRowHeight));
    }
}

// Selecting a folder lists its macros; no macro is selected then.
void CMacroPage::ShowFolder(int row) {
    if (recorder_.recording())
        StopRecording();
    // Any row out of range, -1 included, means no folder, and setting index -1 also clears the
    // combo's selection.
    folder_index_ = row >= 0 && row < static_cast<int>(folders_.size()) ? row : -1;
    if (folder_combo_) {
        const QSignalBlocker quiet(folder_combo_);
        folder_combo_->setCurrentIndex(folder_index_);
    }
    FillMacroList();
    ClearEditor();
}

void CMacroPage::FillMacroList() {
    // macro_rows_ maps each list row to an index into the library's records; with no folder shown
    // the list is empty.
    const std::optional<std::u16string> folder = CurrentFolder();
    MacroLibrary library = Library();
    macro_rows_ = folder ? library.ItemIndices(*folder) : std::vector<std::size_t>{};
    if (!macro_list_)
        return;
    const QSignalBlocker quiet(macro_list_);
    macro_list_->RemoveAll();
    // The lock image occupies the last kLockWidth pixels before that edge: a 300-pixel list gives
    // right = 288 and an image from x 258 to 288.
    const int right = macro_list_->width() - 12; // clear of a scroll bar
    const QString lock =
        QStringLiteral("res='skins/lock.png' dest='%1,0,%2,30'").arg(right - kLockWidth).arg(right);
    for (const std::size_t index : macro_rows_) {
        const MacroRecord& macro = library.records()[index];
        const int row = macro_list_->AddTextRow(Text(ReadName(macro.macro_name)), kMacroRowHeight);
        if (macro.locked != 0)
            macro_list_->SetRowImage(row, lock);
    }
}

int CMacroPage::MacroRow(std::optional<std::size_t> index) const {
    // An empty index becomes SIZE_MAX, so it finds no row; the result is -1 then and whenever the
    // record is not listed.
    const auto found = std::find(macro_rows_.begin(), macro_rows_.end(), index.value_or(SIZE_MAX));
    return found == macro_rows_.end() ? -1 : static_cast<int>(found - macro_rows_.begin());
}

void CMacroPage::SelectMacroRow(int row) {
    // A row out of range clears the editor; otherwise the list selection is set silently and the
    // macro is loaded.
    if (row < 0 || row >= static_cast<int>(macro_rows_.size())) {
        ClearEditor();
        return;
    }
    if (macro_list_) {
        const QSignalBlocker quiet(macro_list_);
        macro_list_->SelectRow(row);
    }
    LoadMacro(macro_rows_[static_cast<std::size_t>(row)]);
}

void CMacroPage::LoadMacro(std::size_t index) {
    if (recorder_.recording())
        StopRecording();
    const MacroRecord& macro = Library().records()[index];
    current_ = index;
    locked_ = macro.locked != 0;
    // A locked macro's actions are neither shown nor changed.
    actions_ = locked_ ? MacroActions{} : MacroActions::FromRecord(macro);
    // The loop count is clamped into kMinLoopCount..kMaxLoopCount on load; a locked macro shows 1.
    loop_count_ = locked_ ? std::uint16_t{1}
                          : static_cast<std::uint16_t>(
                                std::clamp<int>(macro.loop_count, kMinLoopCount, kMaxLoopCount));
    SetText(Edit("edit_macro_name"), locked_ ? QString() : Text(ReadName(macro.macro_name)));
    SetText(Edit("edit_loop_time"), QString::number(loop_count_));
    // The last action is selected; with no actions, count - 1 is -1 and nothing is selected.
    RebuildActions(actions_.count - 1);
}

void CMacroPage::ClearEditor() {
    if (recorder_.recording())
        StopRecording();
    // With current_ empty, Editable() is false, so edits and recording are refused until a macro
    // is loaded.
    current_.reset();
    locked_ = false;
    actions_ = MacroActions{};
    loop_count_ = 1;
    if (macro_list_) {
        const QSignalBlocker quiet(macro_list_);
        macro_list_->setCurrentRow(-1);
    }
    SetText(Edit("edit_macro_name"), QString());
    SetText(Edit("edit_loop_time"), QStringLiteral("1"));
    RebuildActions(-1);
}

std::optional<std::u16string> CMacroPage::AskName(LibraryNameRequest request) {
    // The dialog checks the typed name against a library view taken now.
    MacroLibrary library = Library();
    return CMacroNameWnd::Ask(Context().DialogOwner(), library, Context().Dialogs(),
                              std::move(request));
}

void CMacroPage::AddFolder() {
    const auto name = AskName({NameDialogMode::kAddFolder, {}, {}, {}});
    if (!name)
        return;
    auto change = Library().AddFolder(*name);
    if (!Took(change))
        return;
    // The folder list is re-read and the new folder is shown under the name the library gave it.
    RefillFolders();
    ShowFolder(FolderRow(change->folder));
}

void CMacroPage::DeleteFolder() {
    const std::optional<std::u16string> folder = CurrentFolder();
    if (!folder || !Ask("delete_macro_dir_text"))
        return;
    if (recorder_.recording())
        StopRecording();
    // The row is kept from before the delete, so the folder now in its place, or the new last one,
    // is shown; with no folder left, min gives -1 and none is shown.
    const int row = folder_index_;
    if (!Took(Library().DeleteFolder(*folder)))
        return;
    RefillFolders();
    ShowFolder(std::min(row, static_cast<int>(folders_.size()) - 1));
}

void CMacroPage::RenameFolder() {
    const std::optional<std::u16string> folder = CurrentFolder();
    if (!folder)
        return;
    const auto name = AskName({NameDialogMode::kRenameFolder, {}, *folder, {}});
    if (!name)
        return;
    auto change = Library().RenameFolder(*folder, *name);
    if (!Took(change))
        return;
    // Only this entry is renamed in place, with the library's spelling of the new name; the combo
    // is not refilled.
    folders_[static_cast<std::size_t>(folder_index_)] = change->folder;
    if (folder_combo_)
        folder_combo_->setItemText(folder_index_, Text(change->folder));
}

void CMacroPage::AddMacro() {
    const std::optional<std::u16string> folder = CurrentFolder();
    if (!folder)
        return;
    const auto name = AskName({NameDialogMode::kAddItem, *folder, {}, {}});
    if (!name)
        return;
    auto change = Library().AddItem(*folder, *name);
    if (!Took(change))
        return;
    // The new macro is found by its record index once the list has been refilled.
    FillMacroList();
    SelectMacroRow(MacroRow(change->index));
}

void CMacroPage::DeleteMacro() {
    // The row is found before the delete because the list is refilled afterwards. With no macro
    // left, min gives -1 and the editor is cleared.
    const int row = MacroRow(current_);
    if (row < 0 || !Ask("delete_macro_text"))
        return;
    if (recorder_.recording())
        StopRecording();
    if (!Took(Library().DeleteItem(macro_rows_[static_cast<std::size_t>(row)])))
        return;
    FillMacroList();
    // The macro now at its place, or the new last, is shown.
    SelectMacroRow(std::min(row, static_cast<int>(macro_rows_.size()) - 1));
}

// `typed`: what was typed into the name field, offered in the dialog.
void CMacroPage::RenameMacro(const std::u16string& typed) {
    // On cancel or a failed rename the old name goes back into the list row and the name field; a
    // locked macro's field stays empty.
    const int row = MacroRow(current_);
    if (row < 0)
        return;
    const std::u16string old_name = ReadName(Library().records()[*current_].macro_name);
    const auto name = AskName({NameDialogMode::kRenameItem, *CurrentFolder(), old_name, typed});
    auto change = name ? Library().RenameItem(*current_, *name) : Result<LibraryChange>(Error{});
    const bool renamed = name && Took(change);
    const std::u16string shown = renamed ? change->name : old_name;
    if (macro_list_)
        macro_list_->SetRowText(row, Text(shown));
    SetText(Edit("edit_macro_name"), locked_ ? QString() : Text(shown));
}

void CMacroPage::OpenMenu(const QString& button, const QString& layout) {
    QWidget* anchor = Control(button);
    if (!anchor)
        return;
    // Any open menu is closed first, and the new one opens at the button's lower left corner; a
    // failure to open is only traced.
    CMenuWnd::CloseCurrent();
    auto menu = CMenuWnd::Open(layout, Context().DialogOwner(),
                               anchor->mapToGlobal(QPoint(0, anchor->height())));
    if (!menu)
        DebugTrace("%s\r\n", menu.error().c_str());
}

void CMacroPage::ImportMacro() {
    const QString file = Context().Dialogs().OpenFileName(
        Context().DialogOwner(), MacroFileFilter(), Text(Context().Store().folder().u16string()));
    if (file.isEmpty())
        return;
    const std::optional<std::u16string> folder = CurrentFolder();
    // With no folder shown the import gets no target folder. When the library adds a folder for
    // it, the folder list is re-read and that folder shown.
    std::optional<std::u16string_view> into;
    if (folder)
        into = *folder;
    auto change = Library().ImportItemFile(PathOf(file), into);
    if (!Took(change, "import_macro_failed_text"))
        return;
    if (change->folder_added) {
        RefillFolders();
        ShowFolder(FolderRow(change->folder));
    } else {
        FillMacroList();
    }
    SelectMacroRow(MacroRow(change->index));
}

void CMacroPage::ImportFolder() {
    const QString file = Context().Dialogs().OpenFileName(
        Context().DialogOwner(), FolderFileFilter(), Text(Context().Store().folder().u16string()));
    if (file.isEmpty())
        return;
    auto change = Library().ImportFolderFile(PathOf(file));
    if (!Took(change, "import_macro_failed_text"))
        return;
    RefillFolders();
    ShowFolder(FolderRow(change->folder));
}

void CMacroPage::ExportMacro(bool protect) {
    if (!current_)
        return;
    const QString file = Context().Dialogs().SaveFileName(
        Context().DialogOwner(), MacroFileFilter(), Text(Context().Store().folder().u16string()));
    if (file.isEmpty())
        return;
    // protect is true for the export_pw menu commands; a failed write is traced and told to the
    // user.
    if (Status saved = Library().ExportItem(*current_, PathOf(file), protect); !saved)
        Failed(saved.error(), "export_macro_failed_text");
}

void CMacroPage::ExportFolder(bool protect) {
    const std::optional<std::u16string> folder = CurrentFolder();
    if (!folder)
        return;
    const QString file = Context().Dialogs().SaveFileName(
        Context().DialogOwner(), FolderFileFilter(), Text(Context().Store().folder().u16string()));
    if (file.isEmpty())
        return;
    if (Status saved = Library().ExportFolder(*folder, PathOf(file), protect); !saved)
        Failed(saved.error(), "export_macro_failed_text");
}

bool CMacroPage::Ask(const char* message_key) {
    // Only an answer of 1 counts as yes.
    return Context().Dialogs().Ask(Context().DialogOwner(), QLatin1String(kWarningTitleKey),
                                   QLatin1String(message_key), true) == 1;
}

void CMacroPage::Failed(const std::string& error, const char* message_key) {
    // The error text goes only to the trace; the user sees the text of message_key.
    DebugTrace("macro page: %s\r\n", error.c_str());
    Context().Dialogs().Tell(Context().DialogOwner(), QLatin1String(kWarningTitleKey),
                             QLatin1String(message_key));
}

bool CMacroPage::Took(const Result<LibraryChange>& change, const char* failure_key) {
    // A failure is reported with failure_key, or as a failed save when none is given, and returns
    // false. A success that touched the current profile asks for the buttons to be redrawn.
    if (!change.ok()) {
        if (failure_key)
            Failed(change.error(), failure_key);
        else
            Context().ReportSaveFailure(Status(Error{change.error()}));
        return false;
    }
    if (change->current_profile_touched)
        Context().RequestButtonRefresh();
    return true;
}

// The action list and the detail panel ------------------------------------------

void CMacroPage::RebuildActions(int select) {
    // Rows are rebuilt from scratch with signals blocked; when a row's skin fails to load, filling
    // stops there.
    if (action_list_) {
        const QSignalBlocker quiet(action_list_);
        action_list_->RemoveAll();
        for (int row = 0; row < actions_.count; ++row) {
            if (auto added = action_list_->AddSkinRow(QLatin1String(kItemSkin), kActionRowHeight);
                !added) {
                DebugTrace("macro page: %s\r\n", added.error().c_str());
                break;
            }
            FillActionRow(row);
        }
    }
    // The timeline always gets the same actions as the list.
    if (timeline_)
        timeline_->SetActions(actions_);
    SelectAction(select);
    // The scroll is repeated once the list has laid out its rows; the QPointer and the item check
    // cover a list that has changed or gone by then.
    if (action_list_ && selected_action_ >= 0) {
        QPointer<CList> list = action_list_;
        const int row = selected_action_;
        QTimer::singleShot(kScrollDelayMs, list, [list, row] {
            if (list && list->item(row))
                list->scrollToItem(list->item(row));
        });
    }
}

void CMacroPage::FillActionRow(int row) {
    // Fills the row skin's key, action and delay controls; a row missing any of them is left
    // unchanged.
    if (!action_list_ || !actions_.HasRow(row))
        return;
    const MacroAction& entry = actions_.entries[static_cast<std::size_t>(row)];
    QWidget* key = action_list_->RowControl(row, QStringLiteral("key"));
    QWidget* action = action_list_->RowControl(row, QStringLiteral("action"));
    QWidget* delay = action_list_->RowControl(row, QStringLiteral("delay"));
    if (!key || !action || !delay)
        return;
    SetPlainText(delay, QString::number(entry.delay_ms));
    // Press and release show the key name with a button or key image and differ only in text and
    // arrow image; a pointer move shows its x and y.
    switch (static_cast<ActionKind>(entry.kind)) {
    case ActionKind::kPress:
    case ActionKind::kRelease: {
        const bool press = entry.kind == static_cast<std::uint8_t>(ActionKind::kPress);
        SetPlainText(key, KeyText(entry.code));
        SetBkImage(key, QLatin1String(IsButtonCode(entry.code) ? kButtonImage : kKeyImage));
        SetTextKey(action,
                   press ? QStringLiteral("key_down_action") : QStringLiteral("key_up_action"));
        SetBkImage(action, QLatin1String(press ? kDownImage : kUpImage));
        break;
    }
    case ActionKind::kPointerMove:
        SetTextKey(key, QStringLiteral("mouse_move_text"));
        SetBkImage(key, QLatin1String(kMoveImage));
        SetPlainText(action, QStringLiteral("X: %1 Y: %2").arg(entry.x).arg(entry.y));
        SetBkImage(action, QString());
        break;
    default: // an entry of no known kind is listed empty
        SetPlainText(key, QString());
        SetPlainText(action, QString());
        SetPlainText(delay, QString());
        break;
    }
}

void CMacroPage::SelectAction(int row) {
    // An invalid row selects nothing, and ShowDetail then hides the detail panel.
    selected_action_ = actions_.HasRow(row) ? row : -1;
    if (action_list_) {
        const QSignalBlocker quiet(action_list_);
        action_list_->setCurrentRow(selected_action_);
        if (QListWidgetItem* item = action_list_->item(selected_action_))
            action_list_->scrollToItem(item);
    }
    ShowDetail();
}

void CMacroPage::ShowDetail() {
    // A pointer move shows x and y, a button code shows the mouse combo, and any other code shows
    // the key field; with no selection, only the fields bound to a selection are hidden.
    const bool any = actions_.HasRow(selected_action_);
    const MacroAction entry =
        any ? actions_.entries[static_cast<std::size_t>(selected_action_)] : MacroAction{};
    const bool move = any && entry.code == static_cast<std::uint8_t>(MouseKeyCode::kPointerMove);
    const bool button = any && IsButtonCode(entry.code);
    SetVisible(Control(QStringLiteral("macro_key_hor")), any && !move);
    SetVisible(Control(QStringLiteral("macro_delay_hor")), any);
    SetVisible(Control(QStringLiteral("macro_mouse_move_hor")), move);
    SetVisible(Edit("edit_macro_action"), any && !move && !button);
    SetVisible(mouse_combo_, button);
    SetText(Edit("edit_macro_action"), any && !move && !button ? KeyText(entry.code) : QString());
    SetText(Edit("edit_macro_delay"), any ? QString::number(entry.delay_ms) : QString());
    if (move) {
        SetText(Edit("edit_macro_action_x"), QString::number(entry.x));
        SetText(Edit("edit_macro_action_y"), QString::number(entry.y));
    }
    if (mouse_combo_) {
        const QSignalBlocker quiet(mouse_combo_);
        // Combo row is code - 240, the reverse of OnItemSelect; for any other entry the combo
        // rests at row 0.
        mouse_combo_->setCurrentIndex(button ? entry.code - 240 : 0);
    }
}

// Applies `edit` to the selected action of an editable macro; when it
// changed the entry, the row is redrawn and the macro stored.
void CMacroPage::EditSelected(const std::function<bool(MacroAction&)>& edit) {
    if (!Editable() || !actions_.HasRow(selected_action_))
        return;
    // A running recording stops even when the edit then changes nothing.
    StopRecordingForEdit();
    if (!edit(actions_.entries[static_cast<std::size_t>(selected_action_)]))
        return;
    FillActionRow(selected_action_);
    StoreMacro();
}

void CMacroPage::MoveAction(bool up) {
    if (!Editable())
        return;
    StopRecordingForEdit();
    const int from = selected_action_;
    // Each helper gives the action's new row, or nothing when it cannot move; only the two rows
    // involved are redrawn.
    const std::optional<int> to =
        up ? MoveActionUp(actions_, from) : MoveActionDown(actions_, from);
    if (!to)
        return;
    FillActionRow(from);
    FillActionRow(*to);
    SelectAction(*to);
    StoreMacro();
}

void CMacroPage::DeleteSelectedAction() {
    if (!Editable())
        return;
    StopRecordingForEdit();
    // DeleteAction gives the row to select next, or nothing when no action was deleted.
    const std::optional<int> next = DeleteAction(actions_, selected_action_);
    if (!next)
        return;
    RebuildActions(*next);
    StoreMacro();
}

void CMacroPage::ClearActions() {
    // Needs only a loaded macro; StoreMacro itself skips a locked one.
    if (!current_)
        return;
    StopRecordingForEdit();
    actions_ = MacroActions{};
    StoreMacro();
    RebuildActions(-1);
}

void CMacroPage::InsertMove() {
    if (!Editable())
        return;
    StopRecordingForEdit();
    // The insert fields are read with the same correction as when they are left; InsertPointerMove
    // places the move by the selected action and gives its row.
    const auto coordinate = [this](const char* field) {
        QLineEdit* edit = Edit(field);
        return CorrectCoordinate(edit ? edit->text().toStdU16String() : std::u16string());
    };
    const std::optional<int> row = InsertPointerMove(
        actions_, selected_action_, coordinate("edit_insert_x"), coordinate("edit_insert_y"));
    if (!row)
        return;
    StoreMacro();
    RebuildActions(*row);
}

// A number field was left: its value is corrected, shown and taken.
void CMacroPage::CommitField(QLineEdit* edit) {
    const QString name = edit->objectName();
    const std::u16string text = edit->text().toStdU16String();
    if (name == u"edit_macro_delay") {
        const std::uint16_t delay = CorrectDelay(text);
        // The delay field is rewritten only when an action is selected, so an empty panel stays
        // empty.
        if (actions_.HasRow(selected_action_))
            SetText(edit, QString::number(delay));
        EditSelected(
            [delay](MacroAction& entry) { return std::exchange(entry.delay_ms, delay) != delay; });
    } else if (name == u"edit_macro_action_x" || name == u"edit_macro_action_y") {
        const std::int32_t value = CorrectCoordinate(text);
        SetText(edit, QString::number(value));
        // A pointer to member picks x or y, so one edit serves both fields; an entry that is not a
        // pointer move is left unchanged.
        const auto field = name == u"edit_macro_action_x" ? &MacroAction::x : &MacroAction::y;
        EditSelected([value, field](MacroAction& entry) {
            if (entry.kind != static_cast<std::uint8_t>(ActionKind::kPointerMove))
                return false;
            return std::exchange(entry.*field, value) != value;
        });
    } else if (name == u"edit_loop_time") {
        // The loop count belongs to the macro, not an action: it is stored only when the macro is
        // editable and the value changed.
        const std::uint16_t loops = CorrectLoopCount(text);
        SetText(edit, QString::number(loops));
        if (Editable() && std::exchange(loop_count_, loops) != loops)
            StoreMacro();
    } else if (name == u"edit_default_delay") {
        // These fields are only corrected here; they are read when recording starts or a move is
        // inserted.
        SetText(edit, QString::number(CorrectDelay(text)));
    } else if (name == u"edit_insert_x" || name == u"edit_insert_y") {
        SetText(edit, QString::number(CorrectCoordinate(text)));
    }
}

void CMacroPage::StoreMacro() {
    // The timeline is updated even for a locked or unloaded macro, so it always shows actions_.
    if (timeline_)
        timeline_->SetActions(actions_);
    if (!current_ || locked_)
        return;
    MacroLibrary library = Library();
    Took(StoreEditedMacro(library, *current_, actions_.entries, actions_.count, loop_count_));
}

bool CMacroPage::Editable() const {
    return current_.has_value() && !locked_;
}

// Recording and key capture ------------------------------------------------------

void CMacroPage::StartRecording() {
    QLineEdit* default_delay = Edit("edit_default_delay");
    const std::u16string delay_text =
        default_delay ? default_delay->text().toStdU16String() : std::u16string();
    // Starting fails without hooks, without an editable macro, or when the recorder refuses the
    // start; the button is then reset to match.
    if (!hook_.available() || !Editable() ||
        !recorder_.Start(actions_, selected_action_, delay_text)) {
        ShowRecordButton();
        return;
    }
    // The field shows the default delay the recorder took from its text.
    SetText(default_delay, QString::number(recorder_.default_delay()));
    // Started from the keyboard the pointer may be anywhere: clicks are
    // recorded unless it rests on this button.
    pointer_on_record_ = record_ && (record_->underMouse() || pointer_on_record_);
    ApplyHooks();
    ShowRecordButton();
    // Outside insert mode the list is rebuilt with no action selected.
    if (!recorder_.insert_mode())
        RebuildActions(-1);
    DebugTrace("macro page: recording%s\r\n", recorder_.insert_mode() ? " (inserting)" : "");
}

// An edit by hand ends a recording first: the recording's insertion point
// would no longer be where the user left it.
void CMacroPage::StopRecordingForEdit() {
    if (recorder_.recording())
        StopRecording();
}

void CMacroPage::StopRecording() {
    // ApplyHooks reads the recorder's state, so it must follow Stop for the hooks to come off.
    recorder_.Stop();
    ApplyHooks();
    ShowRecordButton();
    StoreMacro();
}

void CMacroPage::HookCallback(void* ctx, unsigned msg, uintptr_t value, intptr_t detail) {
    // Static so it can be installed as a plain callback; ctx is the page given at install. The
    // time is taken when the hook reports and kept in stamps_ until OnHookReport picks it up.
    auto* page = static_cast<CMacroPage*>(ctx);
    page->stamps_.Push(msg, {value, detail}, page->clock_());
    PostAppMessage(msg, value, detail);
}

void CMacroPage::OnHookReport(unsigned msg, const HookReport& report) {
    // The stamp is taken for every report, even one the repeat filter then drops.
    const std::optional<std::int64_t> seen_at = stamps_.Take(msg, report);
    if (!repeats_.Accept(report))
        return;
    const std::optional<RecordedInput> input = TranslateHookReport(report, hook_.ScanCodes());
    if (!input)
        return;
    // While recording, each input may become a step: the list is rebuilt at the step's row, and a
    // step that ends the recording stops it, which also stores the macro.
    if (recorder_.recording()) {
        const std::optional<RecordStep> step = recorder_.Record(actions_, *input, seen_at);
        if (!step)
            return;
        RebuildActions(step->row);
        if (step->stopped)
            StopRecording();
        return;
    }
    // Key capture: the key field's action takes the key pressed.
    if (capturing_key_) {
        const std::uint8_t code = input->code;
        EditSelected(
            [this, code](MacroAction&) { return SetActionCode(actions_, selected_action_, code); });
        // ShowDetail refreshes the key field, which EditSelected leaves alone.
        ShowDetail();
    }
}

// Installs or removes the hooks as recording and key capture need them.
void CMacroPage::ApplyHooks() {
    // The keyboard is hooked for recording or key capture, the mouse only for recording.
    const bool keyboard = recorder_.recording() || capturing_key_;
    const bool mouse = recorder_.recording();
    if (keyboard && !hook_.keyboard_installed())
        hook_.InstallKeyboard(&CMacroPage::HookCallback, this);
    else if (!keyboard && hook_.keyboard_installed())
        hook_.RemoveKeyboard();
    if (mouse && !hook_.mouse_installed())
        hook_.InstallMouse(&CMacroPage::HookCallback, this);
    else if (!mouse && hook_.mouse_installed())
        hook_.RemoveMouse();
    // Mouse reports are off while the pointer rests on the record button, even with the mouse hook
    // installed.
    hook_.EnableMouse(mouse && !pointer_on_record_);
}

void CMacroPage::ShowRecordButton() {
    if (!record_)
        return;
    // The checked state is set with signals blocked, so it is not reported as a click.
    const bool recording = recorder_.recording();
    {
        const QSignalBlocker quiet(record_);
        record_->setChecked(recording);
    }
    SetTextKey(record_, recording ? QStringLiteral("stop_recording_text")
                                  : QStringLiteral("start_recording_text"));
    const QString icon = FindSkinFile(recording ? QStringLiteral("macros/stop.svg")
                                                : QStringLiteral("macros/record.svg"));
    if (!icon.isEmpty())
        record_->setIcon(QIcon(icon));
    // The button stays disabled whenever no hook library is available.
    record_->setEnabled(hook_.available());
    record_->setToolTip(hook_.available()
                            ? LangText(QStringLiteral("record_tip_text"))
                            : LangText(QStringLiteral("record_unavailable_tip_text")));
}

QLineEdit* CMacroPage::Edit(const char* name) const {
    // Null when the skin has no line edit of that name; SetText and SetVisible accept null.
    return Control<QLineEdit>(QLatin1String(name));
}

} // namespace mousecfg
