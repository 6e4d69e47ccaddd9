/*
 * Implements the gun page: a folder combo, the list of guns in the selected folder, a name edit, a
 * bullet count combo and up to kGunBulletCount bullet rows, each with X, Y and delay fields and
 * step arrows, plus a pattern plot. Skin notifications arrive through the On handlers registered
 * in the constructor. Field edits go through the GunEditor, are written with Store, and every
 * library change is checked by Apply, which resyncs the page on failure. rows_ maps each list row
 * to an index into the stores' guns and must stay aligned with the list widget. The Watcher
 * forwards hover, arrow keys and list resizes from the controls.
 */
#include "guns/gun_page.h"

#include "common/name_text.h"
#include "common/trace.h"
#include "guns/gun_name_wnd.h"
#include "guns/gun_plot.h"
#include "model/edit_filters.h"
#include "pagekit/user_dialogs.h"
#include "uikit/language.h"
#include "uikit/menu_wnd.h"
#include "uikit/msg_wnd.h"
#include "uikit/skin_list.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace mousecfg {
namespace {

// Item heights in pixels for the folder combo and the gun list; kLockWidth is the lock picture's
// width at a row's right end.
constexpr int kFolderItemHeight = 25;
constexpr int kGunRowHeight = 30;
constexpr int kLockWidth = 30;
// Dynamic properties on bullet controls: the 0-based row, and the index into kFields of the field
// a line edit holds.
constexpr char kRowProperty[] = "mousecfgGunRow";
constexpr char kFieldProperty[] = "mousecfgGunField";
constexpr char kImportFailedKey[] = "import_gun_failed_text";
constexpr char kExportFailedKey[] = "export_gun_failed_text";

struct FieldName {
    const char* prefix;
    BulletField field;
    // For X the pairing is crossed: Up steps like the X down arrow and Down like the X up arrow. Y
    // and delay pair directly.
    BulletArrow plus;  // the arrow Up steps with
    BulletArrow minus; // and Down
};
// Order must match BulletField's values, because a field's index here is stored in kFieldProperty
// and used to index row.fields.
constexpr std::array<FieldName, 3> kFields = {{
    {"edit_zidan_x_", BulletField::kX, BulletArrow::kXDown, BulletArrow::kXUp},
    {"edit_zidan_y_", BulletField::kY, BulletArrow::kYUp, BulletArrow::kYDown},
    {"edit_zidan_delay_", BulletField::kDelay, BulletArrow::kDelayUp, BulletArrow::kDelayDown},
}};

struct ArrowName {
    const char* prefix;
    BulletArrow arrow;
};
constexpr std::array<ArrowName, 6> kArrows = {{
    {"zidan_x_up_btn_", BulletArrow::kXUp},
    {"zidan_x_down_btn_", BulletArrow::kXDown},
    {"zidan_y_up_btn_", BulletArrow::kYUp},
    {"zidan_y_down_btn_", BulletArrow::kYDown},
    {"zidan_delay_up_btn_", BulletArrow::kDelayUp},
    {"zidan_delay_down_btn_", BulletArrow::kDelayDown},
}};

// The row number (1..30) after `prefix`, as 0-based row; nothing for another name.
std::optional<int> RowAfter(const QString& name, const char* prefix) {
    const QLatin1String start(prefix);
    if (!name.startsWith(start))
        return std::nullopt;
    bool ok = false;
    // Everything after the prefix must parse as a whole number. For example, "edit_zidan_x_12"
    // gives row 11, while "edit_zidan_x_0", "edit_zidan_x_31" or "edit_zidan_x_3a" give nothing.
    const int number = QStringView(name).mid(start.size()).toInt(&ok);
    if (!ok || number < 1 || number > kGunBulletCount)
        return std::nullopt;
    return number - 1;
}

QString Number(int value) {
    return QString::number(value);
}

QString Text(std::u16string_view text) {
    return QString::fromStdU16String(std::u16string(text));
}

std::filesystem::path FilePath(const QString& file) {
    return std::filesystem::path(file.toStdU16String());
}

// `folder` picks the folder exchange files (.gbins) over single gun files (.gbin); both cases of
// the extension are listed.
FileFilter GunFilter(bool folder) {
    return folder ? FileFilter{QStringLiteral("Gun Data"), QStringLiteral("*.gbins;*.GBINS"),
                               QStringLiteral("gbins")}
                  : FileFilter{QStringLiteral("Gun Data"), QStringLiteral("*.gbin;*.GBIN"),
                               QStringLiteral("gbin")};
}

// Style sheet rules keyed on a dynamic property are only re-evaluated on a re-polish. Children are
// included because their rules may depend on the row's "hot" property.
void Repolish(QWidget* widget) {
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        child->style()->unpolish(child);
        child->style()->polish(child);
    }
}

} // namespace

// Pointer and keys on the bullet rows: the row under the pointer is marked
// on the pattern, Up and Down in a field step it like its arrows, and the
// list's lock marks follow its width.
class CGunPage::Watcher : public QObject {
  public:
    explicit Watcher(CGunPage& page) : page_(page) {}

    // Events are never swallowed except an Up or Down key that StepField handles, which keeps the
    // line edit from acting on it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QVariant row = watched->property(kRowProperty);
        switch (event->type()) {
        case QEvent::Enter:
            if (row.isValid())
                page_.OnRowHover(row.toInt());
            break;
        case QEvent::Leave:
            if (row.isValid())
                page_.OnRowHover(-1);
            break;
        case QEvent::KeyPress:
            return row.isValid() &&
                   StepField(watched, row.toInt(), *static_cast<QKeyEvent*>(event));
        case QEvent::Resize:
            // Only the list's viewport is watched for resizes. Lock marks are placed in viewport
            // pixels, so they are redrawn when its width changes.
            if (page_.list_ && watched == page_.list_->viewport())
                page_.RefreshLockMarks();
            break;
        default:
            break;
        }
        return false;
    }

  private:
    bool StepField(QObject* watched, int row, const QKeyEvent& key) {
        const QVariant field = watched->property(kFieldProperty);
        if (!field.isValid() || (key.key() != Qt::Key_Up && key.key() != Qt::Key_Down))
            return false;
        // The field property is the index stored by LookUpControls, so it is within kFields.
        const FieldName& names = kFields[static_cast<std::size_t>(field.toInt())];
        page_.OnArrow({row, key.key() == Qt::Key_Up ? names.plus : names.minus});
        return true;
    }

    CGunPage& page_;
};

CGunPage::CGunPage() {
    On(NotifyType::Click, &CGunPage::OnClick);
    On(NotifyType::ItemSelect, &CGunPage::OnItemSelect);
    On(NotifyType::KillFocus, &CGunPage::OnKillFocus);
    On(NotifyType::TextChanged, &CGunPage::OnTextChanged);
}

// Disconnecting drops the HotRowChanged connection whose lambda captures this page, so the plot
// cannot call into a destroyed page.
CGunPage::~CGunPage() {
    if (plot_)
        plot_->disconnect();
}

// Built on every call from the current stores and profile index, so it always sees the latest
// data.
GunLibrary CGunPage::Library() {
    LoadedStores& stores = Context().Stores();
    return GunLibrary(stores.guns, stores.profiles, stores.index.current_profile_index,
                      Context().Store());
}

// Exchange files are the user's: their dialogs start in the documents folder.
QString CGunPage::ExchangeFolder() const {
    return DocumentsFolder();
}

// Start-up ----------------------------------------------------------------

void CGunPage::InitPage() {
    // Without the skin, no controls are looked up and every control pointer stays null; the
    // handlers check for that.
    if (Status loaded = LoadPageSkin(QStringLiteral("gunpage.xml")); !loaded) {
        DebugTrace("%s\r\n", loaded.error().c_str());
        return;
    }
    LookUpControls();
}

void CGunPage::LookUpControls() {
    // The watcher is owned by the page and installed on the list viewport and every bullet row and
    // field below.
    watcher_ = std::make_unique<Watcher>(*this);
    folder_combo_ = Control<QComboBox>(QStringLiteral("gun_combo"));
    list_ = Control<CList>(QStringLiteral("gun_list"));
    name_edit_ = Control<QLineEdit>(QStringLiteral("edit_gun_name"));
    count_combo_ = Control<QComboBox>(QStringLiteral("zidan_combo"));
    if (list_)
        list_->viewport()->installEventFilter(watcher_.get());
    // The combos' own menu-style rows ignore the rows' height; a plain item
    // delegate keeps it.
    for (QComboBox* combo : {folder_combo_.data(), count_combo_.data()})
        if (combo)
            combo->setItemDelegate(new QStyledItemDelegate(combo));
    // Signals are blocked so filling the combo does not post item selections; index -1 leaves it
    // blank until a gun is shown.
    if (count_combo_) {
        const QSignalBlocker quiet(count_combo_);
        for (int n = 1; n <= kGunBulletCount; ++n)
            count_combo_->addItem(Number(n));
        count_combo_->setCurrentIndex(-1);
    }
    // The plot is created inside the skin's holder widget, and the holder gets a layout if the
    // skin gave it none.
    if (QWidget* holder = Control(QStringLiteral("gun_plot_ver"))) {
        plot_ = new CGunPlot(holder);
        plot_->setObjectName(QStringLiteral("gun_plot"));
        auto* layout = holder->layout() ? holder->layout() : new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(plot_);
        QObject::connect(plot_, &CGunPlot::HotRowChanged, plot_,
                         [this](int row) { OnPlotHover(row); });
    }
    // Row controls are named with 1-based suffixes, such as "ver_zidan_num_1", and stored at index
    // i = number − 1.
    for (int i = 0; i < kGunBulletCount; ++i) {
        const QString n = Number(i + 1);
        BulletRow& row = bullet_rows_[static_cast<std::size_t>(i)];
        row.row = Control(QStringLiteral("ver_zidan_num_") + n);
        for (std::size_t f = 0; f < kFields.size(); ++f) {
            row.fields[f] = Control<QLineEdit>(QLatin1String(kFields[f].prefix) + n);
            if (row.fields[f]) {
                row.fields[f]->setProperty(kRowProperty, i);
                row.fields[f]->setProperty(kFieldProperty, static_cast<int>(f));
                row.fields[f]->installEventFilter(watcher_.get());
            }
        }
        if (row.row) {
            row.row->setProperty(kRowProperty, i);
            row.row->installEventFilter(watcher_.get());
        }
    }
    // The editor starts empty here, so the page shows no gun until ReloadFromProfile fills the
    // folders.
    ShowEditor();
}

void CGunPage::ReloadFromProfile() {
    // Only the first call fills the page; later calls keep the current selection.
    if (filled_)
        return;
    filled_ = true;
    FillFolders(0);
}

// Folders and guns ----------------------------------------------------------

void CGunPage::FillFolders(int select) {
    folders_ = Library().FolderNames();
    if (folder_combo_) {
        const QSignalBlocker quiet(folder_combo_);
        folder_combo_->clear();
        for (const std::u16string& name : folders_)
            AddFolderItem(name);
    }
    // `select` is clamped into range: 5 with three folders selects 2, and no folders selects -1.
    SelectFolder(folders_.empty() ? -1 : std::clamp(select, 0, int(folders_.size()) - 1));
}

void CGunPage::AddFolderItem(const std::u16string& name) {
    if (!folder_combo_)
        return;
    const QSignalBlocker quiet(folder_combo_);
    folder_combo_->addItem(Text(name));
    folder_combo_->setItemData(folder_combo_->count() - 1, QSize(0, kFolderItemHeight),
                               Qt::SizeHintRole);
}

// Rebuilds the list and rows_ for the folder and unloads any gun. An index of -1 leaves both
// empty.
void CGunPage::SelectFolder(int index) {
    folder_ = index;
    if (folder_combo_) {
        const QSignalBlocker quiet(folder_combo_);
        folder_combo_->setCurrentIndex(index);
    }
    rows_.clear();
    if (list_) {
        const QSignalBlocker quiet(list_);
        list_->RemoveAll();
    }
    if (index >= 0) {
        for (std::size_t gun : Library().ItemIndices(folders_[static_cast<std::size_t>(index)]))
            AddListRow(gun);
    }
    // No gun is selected after a folder change; the editor shows the empty state.
    editor_.Load(Context().Stores().guns, std::nullopt);
    ShowEditor();
}

void CGunPage::AddListRow(std::size_t index) {
    // rows_ grows even without a list widget, so row numbers stay aligned with the stores.
    rows_.push_back(index);
    if (!list_)
        return;
    const GunRecord& gun = Context().Stores().guns[index];
    const QSignalBlocker quiet(list_);
    const int row = list_->AddTextRow(Text(ReadName(gun.gun_name)), kGunRowHeight);
    // An unlocked row's image is cleared with an empty string.
    list_->SetRowImage(row, gun.locked != 0 ? LockMark() : QString());
}

// The lock picture at the right end of a row.
QString CGunPage::LockMark() const {
    // Without a list, 280 is used as the right edge. With a 400-pixel viewport the mark gets dest
    // '370,0,400,30'.
    const int right = list_ ? std::max(list_->viewport()->width(), kLockWidth) : 280;
    return QStringLiteral("res='skins/lock.png' dest='%1,0,%2,%3'")
        .arg(right - kLockWidth)
        .arg(right)
        .arg(kGunRowHeight);
}

void CGunPage::RefreshLockMarks() {
    // List row r shows gun rows_[r]; only locked rows get a mark. The caller ensures list_ is not
    // null.
    for (std::size_t r = 0; r < rows_.size(); ++r)
        if (Context().Stores().guns[rows_[r]].locked != 0)
            list_->SetRowImage(static_cast<int>(r), LockMark());
}

void CGunPage::SelectListRow(int row) {
    if (list_) {
        // Signals are blocked, so the selection change does not come back as ItemSelect; SelectGun
        // is called directly instead.
        const QSignalBlocker quiet(list_);
        list_->setCurrentRow(row);
        if (QListWidgetItem* item = list_->item(row))
            list_->scrollToItem(item);
    }
    SelectGun(row);
}

void CGunPage::SelectGun(int row) {
    // Out-of-range rows, including -1 from a cleared list, are ignored and keep the current gun.
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    editor_.Load(Context().Stores().guns, rows_[static_cast<std::size_t>(row)]);
    ShowEditor();
}

int CGunPage::ListRowOf(std::size_t index) const {
    const auto found = std::find(rows_.begin(), rows_.end(), index);
    // Returns -1 when the gun is not in the current folder's list.
    return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

// The editor ------------------------------------------------------------------

std::u16string CGunPage::ShownName() const {
    // A gun that is not Open (locked) shows an empty name.
    if (!editor_.Open())
        return {};
    return ReadName(Context().Stores().guns[*editor_.Gun()].gun_name);
}

void CGunPage::ShowEditor() {
    // The combo's item n−1 stands for n bullets, so a count of 0 leaves it blank.
    const int count = editor_.BulletCount();
    if (count_combo_) {
        const QSignalBlocker quiet(count_combo_);
        count_combo_->setCurrentIndex(count > 0 ? count - 1 : -1);
    }
    ShowBulletRows();
    for (int row = 0; row < kGunBulletCount; ++row) {
        for (const FieldName& names : kFields) {
            // With no open gun, the fields show 0 and the delay shows its minimum instead of stale
            // values.
            const int value = editor_.Open() ? BulletValue(editor_.Bullet(row), names.field)
                              : names.field == BulletField::kDelay ? kBulletDelayMin
                                                                   : 0;
            ShowField(row, names.field, value);
        }
    }
    if (name_edit_)
        name_edit_->setText(Text(ShownName()));
    UpdatePlot();
}

void CGunPage::ShowBulletRows() {
    // Only the first BulletCount rows are visible; the hidden ones keep their values.
    for (int row = 0; row < kGunBulletCount; ++row)
        if (QWidget* widget = bullet_rows_[static_cast<std::size_t>(row)].row)
            widget->setVisible(row < editor_.BulletCount());
}

void CGunPage::ShowField(int row, BulletField field, int value) {
    if (QLineEdit* edit =
            bullet_rows_[static_cast<std::size_t>(row)].fields[static_cast<std::size_t>(field)])
        edit->setText(Number(value));
}

void CGunPage::UpdatePlot(std::optional<FieldRef> typed, int typed_value) {
    if (!plot_)
        return;
    // Three states: no gun, a gun that is not Open (shown as locked), or its working copy.
    if (!editor_.Gun()) {
        plot_->ShowNothing(CGunPlot::Shows::kNothing);
    } else if (!editor_.Open()) {
        plot_->ShowNothing(CGunPlot::Shows::kLocked);
    } else {
        GunEditor::Bullets bullets = editor_.WorkingCopy();
        // A value still being typed is overlaid on a copy for the plot only; the editor is not
        // changed until the field is left.
        if (typed)
            SetBulletValue(bullets[static_cast<std::size_t>(typed->row)], typed->field,
                           typed_value);
        plot_->SetPattern(bullets, editor_.BulletCount());
    }
}

// After a failed change the page shows what the library holds, keeping the
// folder and the gun that were selected where they are still there.
void CGunPage::Resync() {
    // The gun index and folder name are taken before reloading, because FillFolders resets both.
    const std::optional<std::size_t> gun = editor_.Gun();
    const std::u16string folder =
        folder_ >= 0 ? folders_[static_cast<std::size_t>(folder_)] : std::u16string();
    folders_ = Library().FolderNames();
    const auto same = std::find_if(folders_.begin(), folders_.end(), [&](const auto& name) {
        return EqualIgnoringCase(name, folder);
    });
    // The folder is found again by name, ignoring case. If it is gone, the same position is kept,
    // and FillFolders clamps it.
    FillFolders(same != folders_.end() ? static_cast<int>(same - folders_.begin()) : folder_);
    const auto& guns = Context().Stores().guns;
    // The gun is reselected only if its index is still valid and listed in the restored folder;
    // otherwise no gun stays loaded.
    if (gun && *gun < guns.size() && ListRowOf(*gun) >= 0)
        SelectListRow(ListRowOf(*gun));
}

void CGunPage::Store() {
    // The editor's working copy is written through a fresh library view, and Apply handles the
    // outcome.
    auto library = Library();
    Apply(editor_.Store(library));
}

// `failure_key` names a message shown on failure. Without one, the failure is reported as a save
// failure. Returns whether the change succeeded.
bool CGunPage::Apply(const Result<LibraryChange>& change, const char* failure_key) {
    if (!change) {
        DebugTrace("%s\r\n", change.error().c_str());
        Resync();
        if (failure_key)
            Context().Dialogs().Tell(Context().DialogOwner(), QLatin1String(kWarningTitleKey),
                                     QLatin1String(failure_key));
        else
            Context().ReportSaveFailure(Status(Error{change.error()}));
        return false;
    }
    // Changes touching the current profile ask for a button refresh, and profile changes not yet
    // on disk are saved now.
    if (change->current_profile_touched)
        Context().RequestButtonRefresh();
    if (change->profiles_unsaved)
        (void)Context().SaveProfiles(); // a failure is told by the window
    return true;
}

// Notifications ---------------------------------------------------------------

std::optional<CGunPage::FieldRef> CGunPage::FieldOfControl(const QString& name) const {
    // The first prefix that matches wins; the three prefixes cannot match the same name.
    for (const FieldName& names : kFields)
        if (auto row = RowAfter(name, names.prefix))
            return FieldRef{*row, names.field};
    return std::nullopt;
}

std::optional<CGunPage::ArrowRef> CGunPage::ArrowOfControl(const QString& name) const {
    for (const ArrowName& names : kArrows)
        if (auto row = RowAfter(name, names.prefix))
            return ArrowRef{*row, names.arrow};
    return std::nullopt;
}

void CGunPage::OnClick(const Notification& n) {
    using Handler = void (CGunPage::*)();
    // Button names are matched exactly; any other click is tried as a bullet arrow.
    static constexpr std::array<std::pair<const char*, Handler>, 6> kClicks = {{
        {"btn_add_gun_floder", &CGunPage::AddFolder},
        {"btn_delete_gun_floder", &CGunPage::DeleteFolder},
        {"btn_menu_gun_floder", &CGunPage::OpenFolderMenu},
        {"btn_add_gun", &CGunPage::AddGun},
        {"btn_delete_gun", &CGunPage::DeleteGun},
        {"btn_menu_gun", &CGunPage::OpenGunMenu},
    }};
    for (const auto& [name, handler] : kClicks) {
        if (n.name == QLatin1String(name)) {
            (this->*handler)();
            return;
        }
    }
    if (auto arrow = ArrowOfControl(n.name))
        OnArrow(*arrow);
}

void CGunPage::OnItemSelect(const Notification& n) {
    // For all three controls, wParam is the selected item's index.
    const int row = static_cast<int>(n.wParam);
    if (n.name == u"gun_combo")
        SelectFolder(row);
    else if (n.name == u"gun_list")
        SelectGun(row);
    else if (n.name == u"zidan_combo")
        ChooseBulletCount(row);
}

void CGunPage::ChooseBulletCount(int item) {
    // `item` is the combo index, which is the bullet count minus one. The change is applied to the
    // rows and plot, then stored at once.
    editor_.ChooseBulletCount(item);
    ShowBulletRows();
    UpdatePlot();
    Store();
}

void CGunPage::OnKillFocus(const Notification& n) {
    if (n.name == u"edit_gun_name") {
        // `renaming_` keeps a focus loss caused while the rename dialog is open from starting a
        // second dialog. Unchanged text starts none.
        if (!renaming_ && editor_.Gun() && name_edit_ &&
            name_edit_->text().toStdU16String() != ShownName())
            RenameGun(name_edit_->text().toStdU16String());
        return;
    }
    const auto field = FieldOfControl(n.name);
    auto* edit = qobject_cast<QLineEdit*>(n.sender.data());
    if (!field || !edit)
        return;
    // LeaveField returns the corrected value, which is written back so the field shows what is
    // stored.
    const int value = editor_.LeaveField(field->row, field->field, edit->text().toStdU16String());
    edit->setText(Number(value));
    UpdatePlot();
    Store();
}

// Filters typing as it happens. The name drops spaces, and bullet fields keep numbers and are
// pulled to a bound when typing goes past it. Nothing is stored here.
void CGunPage::OnTextChanged(const Notification& n) {
    auto* edit = qobject_cast<QLineEdit*>(n.sender.data());
    if (!edit)
        return;
    const bool is_name = n.name == u"edit_gun_name";
    const auto field = FieldOfControl(n.name);
    if (!is_name && !field)
        return;
    const std::u16string typed = edit->text().toStdU16String();
    FilteredText filtered = is_name ? FilterSpaces(typed) : FilterNumeric(typed);
    if (field) {
        if (auto bound = TypingCorrection(field->field, filtered.text)) {
            filtered.text = Number(*bound).toStdU16String();
            filtered.changed = true;
        }
    }
    if (filtered.changed) {
        edit->setText(Text(filtered.text));
        // setText puts the cursor back at the end, so typing continues after the corrected text.
        edit->setCursorPosition(static_cast<int>(edit->text().size()));
    }
    if (field)
        UpdatePlot(field, CorrectedFieldValue(field->field, filtered.text));
}

void CGunPage::OnArrow(ArrowRef arrow) {
    // The arrow steps its own field, and the current text is used so a value not yet stored is
    // stepped from what is shown.
    QLineEdit* edit = bullet_rows_[static_cast<std::size_t>(arrow.row)]
                          .fields[static_cast<std::size_t>(FieldOf(arrow.arrow))];
    if (!edit)
        return;
    const int value = editor_.PressArrow(arrow.row, arrow.arrow, edit->text().toStdU16String());
    edit->setText(Number(value));
    UpdatePlot();
    Store();
}

// The row under the pointer and its point on the pattern mark each other.
void CGunPage::OnRowHover(int row) {
    MarkRow(row);
    if (plot_)
        plot_->SetHotRow(row);
}

// Hover on the plot marks the bullet row and scrolls it into view, with 4 pixels of vertical
// margin.
void CGunPage::OnPlotHover(int row) {
    MarkRow(row);
    if (row < 0)
        return;
    if (auto* scroll = Control<QScrollArea>(QStringLiteral("zidan_scroll")))
        if (QWidget* widget = bullet_rows_[static_cast<std::size_t>(row)].row)
            scroll->ensureWidgetVisible(widget, 0, 4);
}

// Unmarks the old row and marks the new one through the "hot" style property. Row -1 only unmarks,
// and repeated calls for the same row do nothing.
void CGunPage::MarkRow(int row) {
    if (marked_row_ == row)
        return;
    for (int r : {marked_row_, row}) {
        if (r < 0 || r >= kGunBulletCount)
            continue;
        if (QWidget* widget = bullet_rows_[static_cast<std::size_t>(r)].row) {
            widget->setProperty("hot", r == row);
            Repolish(widget);
        }
    }
    marked_row_ = row;
}

// Menus -------------------------------------------------------------------------

bool CGunPage::HandleMenuCommand(const QString& name) {
    using Handler = std::function<void(CGunPage&)>;
    // std::function lets the table hold lambdas that pass arguments. Returning false leaves
    // unknown command names to the caller.
    static const std::array<std::pair<const char*, Handler>, 8> kCommands = {{
        {"rename_gun", [](CGunPage& p) { p.RenameGun(std::nullopt); }},
        {"import_gun", [](CGunPage& p) { p.ImportGun(); }},
        {"export_gun", [](CGunPage& p) { p.ExportGun(false); }},
        {"export_pw_gun", [](CGunPage& p) { p.ExportGun(true); }},
        {"rename_gun_dir", [](CGunPage& p) { p.RenameFolder(); }},
        {"import_gun_dir", [](CGunPage& p) { p.ImportFolder(); }},
        {"export_gun_dir", [](CGunPage& p) { p.ExportFolder(false); }},
        {"export_pw_gun_dir", [](CGunPage& p) { p.ExportFolder(true); }},
    }};
    for (const auto& [command, handler] : kCommands) {
        if (name == QLatin1String(command)) {
            handler(*this);
            return true;
        }
    }
    return false;
}

void CGunPage::OpenGunMenu() {
    OpenMenu(QStringLiteral("gunmenu.xml"), QStringLiteral("btn_menu_gun"));
}

void CGunPage::OpenFolderMenu() {
    OpenMenu(QStringLiteral("gundirmenu.xml"), QStringLiteral("btn_menu_gun_floder"));
}

// Below the button, left-aligned; a menu still open is closed first.
void CGunPage::OpenMenu(const QString& layout, const QString& button_name) {
    QWidget* button = Control(button_name);
    if (!button)
        return;
    const QPoint at = button->mapToGlobal(QPoint(0, button->height()));
    if (auto menu = CMenuWnd::Open(layout, Context().DialogOwner(), at); !menu)
        DebugTrace("%s\r\n", menu.error().c_str());
}

// Operations ----------------------------------------------------------------------

std::optional<std::u16string> CGunPage::AskName(NameDialogMode mode, std::u16string folder,
                                                std::u16string name,
                                                std::optional<std::u16string> text) {
    // The library view is taken before the dialog so the name check sees the current data.
    const GunLibrary library = Library();
    return CGunNameWnd::Ask(Context().DialogOwner(), library, Context().Dialogs(),
                            {mode, std::move(folder), std::move(name), std::move(text)});
}

bool CGunPage::Confirm(const char* message_key) {
    // A result of 1 counts as yes; any other answer is treated as no.
    return Context().Dialogs().Ask(Context().DialogOwner(), QLatin1String(kWarningTitleKey),
                                   QLatin1String(message_key), true) == 1;
}

// The new folder is appended to the combo and selected, which loads its guns into the list.
void CGunPage::AfterNewFolder(const LibraryChange& change) {
    folders_.push_back(change.folder);
    AddFolderItem(change.folder);
    SelectFolder(static_cast<int>(folders_.size()) - 1);
}

void CGunPage::AddFolder() {
    const auto name = AskName(NameDialogMode::kAddFolder, {}, {});
    if (!name)
        return;
    const auto change = Library().AddFolder(*name);
    if (Apply(change))
        AfterNewFolder(*change);
}

void CGunPage::DeleteFolder() {
    if (folder_ < 0 || folders_.empty() || !Confirm("delete_gun_dir_text"))
        return;
    // The folder is deleted by name, and on success the page removes its own entry instead of
    // refilling.
    const auto change = Library().DeleteFolder(folders_[static_cast<std::size_t>(folder_)]);
    if (!Apply(change))
        return;
    const int deleted = folder_;
    folders_.erase(folders_.begin() + deleted);
    if (folder_combo_) {
        const QSignalBlocker quiet(folder_combo_);
        folder_combo_->removeItem(deleted);
    }
    // The folder that moved into the deleted position is selected, or the last one if the deleted
    // folder was last.
    SelectFolder(folders_.empty() ? -1 : std::min(deleted, int(folders_.size()) - 1));
}

void CGunPage::RenameFolder() {
    if (folder_ < 0)
        return;
    const std::u16string old_name = folders_[static_cast<std::size_t>(folder_)];
    const auto name = AskName(NameDialogMode::kRenameFolder, {}, old_name);
    if (!name)
        return;
    const auto change = Library().RenameFolder(old_name, *name);
    if (!Apply(change))
        return;
    // The library returns the stored name, which is shown in place of what was typed.
    folders_[static_cast<std::size_t>(folder_)] = change->folder;
    if (folder_combo_)
        folder_combo_->setItemText(folder_, Text(change->folder));
}

void CGunPage::AddGun() {
    if (folder_ < 0)
        return;
    const std::u16string folder = folders_[static_cast<std::size_t>(folder_)];
    const auto name = AskName(NameDialogMode::kAddItem, folder, {});
    if (!name)
        return;
    const auto change = Library().AddItem(folder, *name);
    if (!Apply(change))
        return;
    // The new gun's index from the library is appended and selected as the last row.
    AddListRow(*change->index);
    SelectListRow(static_cast<int>(rows_.size()) - 1);
}

void CGunPage::DeleteGun() {
    // The gun to delete is the list's current row, not the editor's gun.
    const int row = list_ ? list_->currentRow() : -1;
    if (row < 0 || row >= static_cast<int>(rows_.size()) || !Confirm("delete_gun_text"))
        return;
    const std::size_t index = rows_[static_cast<std::size_t>(row)];
    if (!Apply(Library().DeleteItem(index)))
        return;
    rows_.erase(rows_.begin() + row);
    // Later guns shift down in the stores, so stored indices above the deleted one drop by one.
    // For example, rows_ {2,5,9} minus row 1 becomes {2,8}.
    for (std::size_t& later : rows_)
        if (later > index)
            --later;
    if (list_) {
        const QSignalBlocker quiet(list_);
        list_->RemoveRow(row);
    }
    if (rows_.empty()) {
        editor_.Load(Context().Stores().guns, std::nullopt);
        ShowEditor();
        return;
    }
    // The next gun takes the deleted row's place; the last row is used when the deleted one was
    // last.
    SelectListRow(std::min(row, static_cast<int>(rows_.size()) - 1));
}

// `typed`: what the user typed into the name field, else the dialog starts
// with the gun's name.
void CGunPage::RenameGun(std::optional<std::u16string> typed) {
    const auto index = editor_.Gun();
    if (!index || renaming_)
        return;
    // Set before the dialog and cleared after it, so focus changes while it runs do not start
    // another rename.
    renaming_ = true;
    const GunRecord& gun = Context().Stores().guns[*index];
    const auto name = AskName(NameDialogMode::kRenameItem, ReadName(gun.folder_name),
                              ReadName(gun.gun_name), std::move(typed));
    if (name) {
        const auto change = Library().RenameItem(*index, *name);
        if (Apply(change) && list_ && ListRowOf(*index) >= 0)
            list_->SetRowText(ListRowOf(*index), Text(change->name));
    }
    // The shown name is restored after a cancel or a failure as well, discarding text the user
    // typed.
    if (name_edit_)
        name_edit_->setText(Text(ShownName()));
    renaming_ = false;
}

void CGunPage::ImportGun() {
    const QString file = Context().Dialogs().OpenFileName(Context().DialogOwner(), GunFilter(false),
                                                          ExchangeFolder());
    if (file.isEmpty())
        return;
    std::optional<std::u16string_view> selected;
    // The gun goes into the selected folder when there is one; otherwise the library decides.
    if (folder_ >= 0)
        selected = folders_[static_cast<std::size_t>(folder_)];
    const auto change = Library().ImportItemFile(FilePath(file), selected);
    if (!Apply(change, kImportFailedKey))
        return;
    // An import that created a folder shows that folder and selects its first gun.
    if (change->folder_added) {
        AfterNewFolder(*change);
        SelectListRow(0);
        return;
    }
    AddListRow(*change->index);
    SelectListRow(static_cast<int>(rows_.size()) - 1);
}

void CGunPage::ImportFolder() {
    const QString file = Context().Dialogs().OpenFileName(Context().DialogOwner(), GunFilter(true),
                                                          ExchangeFolder());
    if (file.isEmpty())
        return;
    const auto change = Library().ImportFolderFile(FilePath(file));
    if (Apply(change, kImportFailedKey))
        AfterNewFolder(*change);
}

void CGunPage::ExportGun(bool protect) {
    const auto index = editor_.Gun();
    if (!index)
        return;
    const QString file = Context().Dialogs().SaveFileName(Context().DialogOwner(), GunFilter(false),
                                                          ExchangeFolder());
    if (file.isEmpty())
        return;
    // Export is only reported on failure; it changes nothing on the page.
    ReportExport(Library().ExportItem(*index, FilePath(file), protect));
}

void CGunPage::ExportFolder(bool protect) {
    if (folder_ < 0)
        return;
    const QString file = Context().Dialogs().SaveFileName(Context().DialogOwner(), GunFilter(true),
                                                          ExchangeFolder());
    if (file.isEmpty())
        return;
    ReportExport(Library().ExportFolder(folders_[static_cast<std::size_t>(folder_)], FilePath(file),
                                        protect));
}

// A failed export is traced and told to the user with the export failure text; success is silent.
void CGunPage::ReportExport(const Status& written) {
    if (written)
        return;
    DebugTrace("%s\r\n", written.error().c_str());
    Context().Dialogs().Tell(Context().DialogOwner(), QLatin1String(kWarningTitleKey),
                             QLatin1String(kExportFailedKey));
}

} // namespace mousecfg
