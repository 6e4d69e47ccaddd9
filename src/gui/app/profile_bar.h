#pragma once
// The profile bar of the main window: the profile combo, the name box, add,
// delete, reset, and the menu with import and export of .pbin files. The
// list operations themselves are the model's (profile_ops.h); this class asks
// the questions, keeps the combo in step with the list and shows failures.

#include <QPointer>
#include <QString>

class QComboBox;
class QLineEdit;
class QWidget;

namespace mousecfg {

class PageContext;
struct FileFilter;
struct ProfileRecord;
struct MessageText;
enum class ImportFault;

inline constexpr int kProfileItemHeight = 25;
inline constexpr char kDeleteQuestionKey[] = "delete_profile_text"; // %1 the profile
inline constexpr char kResetQuestionKey[] = "reset_profile_text";   // %1 the profile
// %1 the file, %2 its size, %3 the size of a profile file
inline constexpr char kImportFailedKey[] = "import_profile_failed_text";
inline constexpr char kImportUnreadableKey[] = "import_profile_unreadable_text"; // %1 the file
inline constexpr char kExportFailedKey[] = "export_profile_failed_text";         // %1 the file
inline constexpr char kExportRefusedKey[] = "export_target_refused_text";        // %1 the file
// The name checks' own refusals, for a name typed into the name box.
inline constexpr char kNoNameKey[] = "no_name_text";
inline constexpr char kNameTakenKey[] = "same_macro_text";
inline constexpr char kNameTooLongKey[] = "name_too_long_text"; // %1 the limit

// "Profile Data", *.pbin;*.PBIN, saved as .pbin.
FileFilter ProfileFileFilter();
// A profile's name as the bar shows it.
QString ProfileName(const ProfileRecord& profile);

class CProfileBar {
  public:
    // `bar` holds the bar's controls (the main window's skin).
    CProfileBar(PageContext& context, QWidget* bar);

    // Fills the combo from the list and selects the current profile.
    void Fill();
    // The combo chose row `index`.
    void Select(int index);
    // Selects row `index` in the combo and makes it the current profile, as
    // choosing it in the combo does.
    void SelectItem(int index);
    // Clicks of the bar's buttons; other names are ignored.
    void OnClick(const QString& name);
    // The name box lost the focus (`control` is the control that did).
    void CheckRename(const QString& control);

    void Add();
    void Delete();
    void Reset();
    void OpenMenu();
    void Import();
    void Export();

  private:
    void AddItem(const QString& name);
    QString CurrentName() const;
    static MessageText ImportFailure(const QString& file, ImportFault fault);

    PageContext& context_;
    QPointer<QWidget> bar_;
    QPointer<QComboBox> combo_;
    QPointer<QLineEdit> name_edit_;
    bool force_reselect_ = false;
};

} // namespace mousecfg
