/*
 * Keeps the profile combo and the name box in step with the loaded profile list, and sends the
 * bar's buttons to the model's list operations. Fill rebuilds the combo rows from the list.
 * SelectItem sets a combo row with its signals blocked, and then Select changes the current index,
 * refreshes the name box and reloads the pages. Add, Delete, Import and the rename check change
 * the list first, handing it the context's store, and touch the combo only when that succeeds; a
 * failure they return is reported as a failed save. The force_reselect_ flag lets Select run again
 * for an index equal to the current one after the list under it has changed.
 */
#include "app/profile_bar.h"

#include "common/name_text.h"
#include "common/trace.h"
#include "library/name_checks.h"
#include "model/export_target.h"
#include "model/profile_ops.h"
#include "pagekit/page_context.h"
#include "pagekit/user_dialogs.h"
#include "uikit/language.h"
#include "uikit/menu_wnd.h"
#include "uikit/msg_wnd.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <optional>

namespace mousecfg {
namespace {

// A file as a message names it: its name, not its whole path.
QString FileShownName(const QString& path) {
    return QFileInfo(path).fileName();
}

// Every message here goes under the warning title; the args fill the text's %1, %2 and so on in
// order, as the keys in the header list them.
MessageText Warning(const char* message_key, QStringList args = {}) {
    return {QLatin1String(kWarningTitleKey), QLatin1String(message_key), std::move(args)};
}

// A question whose OK destroys something: the button says what it does and
// Enter chooses Cancel.
MessageText Destructive(const char* message_key, const QString& name, const char* verb_key) {
    MessageText question = Warning(message_key, {name});
    question.confirm_key = QLatin1String(verb_key);
    question.cancel_is_default = true;
    return question;
}

} // namespace

// ReadName turns the record's fixed span of kNameUnits UTF-16 units into the shown string.
QString ProfileName(const ProfileRecord& profile) {
    return QString::fromStdU16String(
        ReadName(std::span<const char16_t, kNameUnits>(profile.profile_name)));
}

FileFilter ProfileFileFilter() {
    return {QStringLiteral("Profile Data"), QStringLiteral("*.pbin;*.PBIN"),
            QStringLiteral("pbin")};
}

// The combo and the name box are looked up by object name under bar and either may be missing, so
// each use below checks its pointer first.
CProfileBar::CProfileBar(PageContext& context, QWidget* bar)
    : context_(context), bar_(bar),
      combo_(bar->findChild<QComboBox*>(QStringLiteral("profile_combo"))),
      name_edit_(bar->findChild<QLineEdit*>(QStringLiteral("edit_profile_name"))) {
    if (name_edit_) {
        // The box itself stops input at kMaxNameLength, and that refusal is what raises
        // inputRejected below.
        name_edit_->setMaxLength(kMaxNameLength);
        // Enter commits the name as leaving the box does.
        QObject::connect(name_edit_, &QLineEdit::returnPressed, name_edit_,
                         [this] { CheckRename(QStringLiteral("edit_profile_name")); });
        // Typing or pasting past the limit is cut, and the box says so.
        QObject::connect(name_edit_, &QLineEdit::inputRejected, name_edit_, [this] {
            // inputRejected also fires for other refusals, so the tooltip appears only when the
            // text already stands at the limit.
            if (name_edit_->text().size() >= name_edit_->maxLength())
                QToolTip::showText(name_edit_->mapToGlobal(QPoint(0, name_edit_->height())),
                                   LangText(QLatin1String(kNameTooLongKey),
                                            {QString::number(name_edit_->maxLength())}),
                                   name_edit_);
        });
    }
    // The combo's own menu-style rows ignore the rows' height; a plain item
    // delegate keeps the 25 pixels each row asks for.
    if (combo_)
        combo_->setItemDelegate(new QStyledItemDelegate(combo_));
}

// Rows are rebuilt in list order so that row i is profile i; every index-based call below relies
// on that.
void CProfileBar::Fill() {
    if (combo_) {
        // Clearing would otherwise report an index change; blocked, only the explicit SelectItem
        // below selects a row.
        const QSignalBlocker quiet(combo_);
        combo_->clear();
    }
    for (const ProfileRecord& profile : context_.Stores().profiles)
        AddItem(ProfileName(profile));
    // After a refill the stored index may equal the current one, yet the name box and pages still
    // need refreshing; the flag makes Select go through once.
    force_reselect_ = true;
    SelectItem(context_.Stores().index.current_profile_index);
}

void CProfileBar::AddItem(const QString& name) {
    if (!combo_)
        return;
    const QSignalBlocker quiet(combo_);
    combo_->addItem(name);
    // The tooltip repeats the name, so a name cut off by the combo's width can still be read in
    // full.
    combo_->setItemData(combo_->count() - 1, name, Qt::ToolTipRole);
    // Only a standard item model holds a size hint per row; with another model the row keeps its
    // default height.
    if (auto* model = qobject_cast<QStandardItemModel*>(combo_->model()))
        model->item(combo_->count() - 1)->setSizeHint(QSize(0, kProfileItemHeight));
}

// The row is set silently and Select is then called directly, so the change runs exactly once
// whether or not the combo would have signalled it.
void CProfileBar::SelectItem(int index) {
    if (combo_) {
        const QSignalBlocker quiet(combo_);
        combo_->setCurrentIndex(index);
    }
    Select(index);
}

void CProfileBar::Select(int index) {
    LoadedStores& stores = context_.Stores();
    // Out-of-range indexes are ignored, including the -1 an empty combo reports.
    if (index < 0 || static_cast<std::size_t>(index) >= stores.profiles.size())
        return;
    // Choosing the current row again does nothing unless Fill or Delete set force_reselect_.
    if (index == stores.index.current_profile_index && !force_reselect_)
        return;
    // Cleared here so that each request forces only one reload.
    force_reselect_ = false;
    stores.index.current_profile_index = index;
    if (name_edit_)
        name_edit_->setText(CurrentName());
    // The pages read the newly current profile, which is why the index is set before this reload.
    context_.ReloadPages();
}

QString CProfileBar::CurrentName() const {
    return ProfileName(context_.CurrentProfile());
}

void CProfileBar::OnClick(const QString& name) {
    if (name == u"btn_add_profile")
        Add();
    else if (name == u"btn_delete_profile")
        Delete();
    else if (name == u"btn_reset_profile")
        Reset();
    else if (name == u"btn_menu_profile")
        OpenMenu();
}

void CProfileBar::Add() {
    LoadedStores& stores = context_.Stores();
    // The new profile starts from the description's default and is given the localized
    // profile_text; on success the call returns the new profile's index.
    const auto added =
        AddProfile(stores.profiles, context_.Description().DefaultProfile(),
                   LangText(QStringLiteral("profile_text")).toStdU16String(), context_.Store());
    if (!added) {
        context_.ReportSaveFailure(Error{added.error()});
        return;
    }
    // The row is appended only after the list has changed, and then selected, which reloads the
    // pages for the new profile.
    AddItem(ProfileName(stores.profiles[*added]));
    SelectItem(static_cast<int>(*added));
}

void CProfileBar::Delete() {
    LoadedStores& stores = context_.Stores();
    // When the list refuses a delete, nothing is asked.
    if (!CanDeleteProfile(stores.profiles))
        return;
    // Only an answer of 1 goes on; any other answer, such as Cancel, which Enter picks here,
    // leaves the profile in place.
    if (context_.Dialogs().Ask(context_.DialogOwner(),
                               Destructive(kDeleteQuestionKey, CurrentName(), "delete_text"),
                               true) != 1)
        return;
    // Taken before DeleteProfile runs, because the combo row to remove is the old current one.
    const auto index = static_cast<std::size_t>(stores.index.current_profile_index);
    // On success DeleteProfile returns the index to select next.
    const auto next = DeleteProfile(stores.profiles, index, context_.Store());
    if (!next) {
        context_.ReportSaveFailure(Error{next.error()});
        return;
    }
    // Forced because the next index can equal the deleted one (next 2 after deleting row 2), which
    // Select would otherwise skip as unchanged.
    force_reselect_ = true;
    // The index may now be past the end; Select puts it right.
    stores.index.current_profile_index = static_cast<int>(*next);
    if (combo_) {
        const QSignalBlocker quiet(combo_);
        // Removing a row shifts the combo's current row; with signals blocked that shift is not
        // reported.
        combo_->removeItem(static_cast<int>(index));
    }
    SelectItem(static_cast<int>(*next));
}

void CProfileBar::CheckRename(const QString& control) {
    // Only the name box's own loss of focus counts; calls for other controls do nothing.
    if (control != u"edit_profile_name" || !name_edit_)
        return;
    LoadedStores& stores = context_.Stores();
    const auto index = static_cast<std::size_t>(stores.index.current_profile_index);
    // RenameProfile checks and stores the typed name and returns which outcome came of it; an
    // error is reported as a failed save.
    const auto renamed = RenameProfile(stores.profiles, index, name_edit_->text().toStdU16String(),
                                       context_.Store());
    if (!renamed) {
        // The box goes back to the stored name, so it never shows a name the list did not keep.
        name_edit_->setText(CurrentName());
        context_.ReportSaveFailure(Error{renamed.error()});
        return;
    }
    switch (*renamed) {
    case RenameOutcome::kRenamed:
        if (combo_) {
            // The text is read back from the record, not from the box, so the row shows what was
            // actually stored.
            combo_->setItemText(static_cast<int>(index), CurrentName());
            combo_->setItemData(static_cast<int>(index), CurrentName(), Qt::ToolTipRole);
        }
        break;
    case RenameOutcome::kUnchanged:
        break;
    case RenameOutcome::kRefusedEmpty:
    case RenameOutcome::kRefusedInvalid:
    case RenameOutcome::kRefusedTaken:
        // The box shows the name kept before the message takes the focus, so
        // leaving the box meanwhile finds nothing more to check.
        name_edit_->setText(CurrentName());
        // Each refusal picks its own text (empty, invalid or taken), and the name is not passed to
        // the message.
        context_.Dialogs().Tell(context_.DialogOwner(),
                                Warning(*renamed == RenameOutcome::kRefusedEmpty ? kNoNameKey
                                        : *renamed == RenameOutcome::kRefusedInvalid
                                            ? kNameInvalidKey
                                            : kNameTakenKey));
        break;
    }
}

void CProfileBar::Reset() {
    if (context_.Dialogs().Ask(context_.DialogOwner(),
                               Destructive(kResetQuestionKey, CurrentName(), "reset_text"),
                               true) != 1)
        return;
    // The current record is overwritten in place from the description's default, with no store
    // passed; the pages then show it and a download is requested.
    ResetProfile(context_.CurrentProfile(), context_.Description().DefaultProfile());
    context_.ReloadPages();
    context_.RequestDownload();
}

void CProfileBar::OpenMenu() {
    auto* button = bar_->findChild<QPushButton*>(QStringLiteral("btn_menu_profile"));
    if (!button)
        return;
    // The menu opens at the button's lower left corner, in screen coordinates.
    const QPoint at = button->mapToGlobal(QPoint(0, button->height()));
    // A menu that fails to open is only traced; the user sees nothing.
    if (auto menu = CMenuWnd::Open(QStringLiteral("profilemenu.xml"), context_.DialogOwner(), at);
        !menu)
        DebugTrace("%s\r\n", menu.error().c_str());
}

void CProfileBar::Import() {
    const QString file = context_.Dialogs().OpenFileName(context_.DialogOwner(),
                                                         ProfileFileFilter(), DocumentsFolder());
    // An empty name means the file dialog was cancelled.
    if (file.isEmpty())
        return;
    LoadedStores& stores = context_.Stores();
    // ImportProfile sets fault to say why it failed; it starts at kNone.
    ImportFault fault = ImportFault::kNone;
    const auto imported =
        ImportProfile(stores.profiles, file.toStdU16String(), context_.Store(), &fault);
    if (!imported) {
        // kNotSaved goes to the shared save-failure report; the other faults concern the file and
        // get a message naming it.
        if (fault == ImportFault::kNotSaved) {
            context_.ReportSaveFailure(Error{imported.error()});
            return;
        }
        DebugTrace("%s\r\n", imported.error().c_str());
        context_.Dialogs().Tell(context_.DialogOwner(), ImportFailure(file, fault));
        return;
    }
    AddItem(ProfileName(stores.profiles[*imported]));
    SelectItem(static_cast<int>(*imported));
}

void CProfileBar::Export() {
    // The offered file is the profile's name with the filter's extension, in the documents folder.
    const QString offered =
        QDir(DocumentsFolder()).filePath(FileNameFor(CurrentName(), ProfileFileFilter()));
    const QString file =
        context_.Dialogs().SaveFileName(context_.DialogOwner(), ProfileFileFilter(), offered);
    if (file.isEmpty())
        return;
    const ProfileRecord& profile = context_.CurrentProfile();
    // A store file or another kind's extension is refused before anything is
    // written; a write that fails is another message.
    const auto target = ExportTarget(file.toStdU16String(), kProfileFile,
                                     ReadName(profile.profile_name), context_.Store());
    // A refused target becomes the status itself, so one failure path handles both cases; whether
    // target succeeded picks between the two messages.
    const Status written =
        target ? ExportProfile(profile, *target, context_.Store()) : Status(Error{target.error()});
    if (!written) {
        DebugTrace("%s\r\n", written.error().c_str());
        context_.Dialogs().Tell(
            context_.DialogOwner(),
            Warning(target ? kExportFailedKey : kExportRefusedKey, {FileShownName(file)}));
    }
}

// What went wrong with a file that was not imported: its size when that is
// not a profile's, else that it could not be read.
MessageText CProfileBar::ImportFailure(const QString& file, ImportFault fault) {
    const QFileInfo info(file);
    // Both sizes are formatted in the user's locale, and the expected size is that of
    // ProfileRecord.
    if (fault == ImportFault::kNotAProfile)
        return Warning(kImportFailedKey, {FileShownName(file), QLocale().toString(info.size()),
                                          QLocale().toString(sizeof(ProfileRecord))});
    return Warning(kImportUnreadableKey, {FileShownName(file)});
}

} // namespace mousecfg
