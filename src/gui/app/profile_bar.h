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

inline constexpr int kProfileItemHeight = 25;
inline constexpr char kImportFailedKey[] = "import_profile_failed_text";
inline constexpr char kExportFailedKey[] = "export_profile_failed_text";
inline constexpr char kExportRefusedKey[] = "export_target_refused_text";

// "Profile Data", *.pbin;*.PBIN, saved as .pbin.
FileFilter ProfileFileFilter();

class CProfileBar {
  public:
    // `bar` holds the bar's controls (the main window's skin).
    CProfileBar(PageContext& context, QWidget* bar);

    // Fills the combo from the list and selects the current profile.
    void Fill();
    // The combo chose row `index`.
    void Select(int index);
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
    // Selects row `index` in the combo and makes it the current profile.
    void SelectItem(int index);
    void AddItem(const QString& name);
    QString CurrentName() const;
    QString DataFolder() const;

    PageContext& context_;
    QPointer<QWidget> bar_;
    QPointer<QComboBox> combo_;
    QPointer<QLineEdit> name_edit_;
    bool force_reselect_ = false;
};

} // namespace mousecfg
