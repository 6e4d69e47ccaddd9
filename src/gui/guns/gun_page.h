#pragma once
// The gun page ("GunPage"): the gun library's folders and guns, and the
// editor of the selected gun with its 30 bullet rows and the pattern drawn.
// Every edit of an open gun is stored at once through the core's GunEditor
// (gun.bin, then the buttons that use the gun); a locked gun is shown cleared
// and never written.

#include "guns/gun_editor.h"
#include "guns/gun_plot.h"
#include "pagekit/setting_page.h"
#include "uikit/skin_list.h"

#include <QPointer>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QObject;

namespace mousecfg {

class CGunPage : public CSettingPage {
  public:
    CGunPage();
    ~CGunPage() override;

    void InitPage() override;
    // The library is read at start after the pages are initialised: the
    // first load fills the folder list. The page does not depend on the
    // profile otherwise.
    void ReloadFromProfile() override;
    bool HandleMenuCommand(const QString& name) override;

    // The page's state, for the window's tests.
    const std::vector<std::u16string>& FolderNames() const { return folders_; }
    int CurrentFolder() const { return folder_; }
    const std::vector<std::size_t>& ListRows() const { return rows_; }
    const GunEditor& Editor() const { return editor_; }
    CGunPlot* Plot() const { return plot_; }

  private:
    struct BulletRow {
        QWidget* row = nullptr;
        std::array<QLineEdit*, 3> fields{}; // x, y, delay
    };
    struct FieldRef {
        int row; // 0-based
        BulletField field;
    };
    struct ArrowRef {
        int row;
        BulletArrow arrow;
    };
    class Watcher;

    GunLibrary Library();
    QString ExchangeFolder() const;
    std::optional<FieldRef> FieldOfControl(const QString& name) const;
    std::optional<ArrowRef> ArrowOfControl(const QString& name) const;
    void LookUpControls();

    void FillFolders(int select);
    void AddFolderItem(const std::u16string& name);
    void SelectFolder(int index);
    void AddListRow(std::size_t index);
    QString LockMark() const;
    void RefreshLockMarks();
    void SelectListRow(int row);
    void SelectGun(int row);
    int ListRowOf(std::size_t index) const;

    std::u16string ShownName() const;
    void ShowEditor();
    void ShowBulletRows();
    void ShowField(int row, BulletField field, int value);
    // The pattern of the working copy; `typed` shows a field being typed into
    // with `typed_value`.
    void UpdatePlot(std::optional<FieldRef> typed = std::nullopt, int typed_value = 0);
    void Store();
    void Resync();
    // Hands a library change on: the buttons redrawn and the profiles saved
    // when entries changed. A failure is told to the user (with
    // `failure_key`, else as a failed save) and gives false.
    bool Apply(const Result<LibraryChange>& change, const char* failure_key = nullptr);

    void OnClick(const Notification& n);
    void OnItemSelect(const Notification& n);
    void OnKillFocus(const Notification& n);
    void OnTextChanged(const Notification& n);
    void ChooseBulletCount(int item);
    void OnArrow(ArrowRef arrow);
    void OnRowHover(int row);
    void OnPlotHover(int row);
    void MarkRow(int row);

    void OpenGunMenu();
    void OpenFolderMenu();
    void OpenMenu(const QString& layout, const QString& button_name);

    std::optional<std::u16string> AskName(NameDialogMode mode, std::u16string folder,
                                          std::u16string name,
                                          std::optional<std::u16string> text = std::nullopt);
    bool Confirm(const char* message_key);
    void AfterNewFolder(const LibraryChange& change);
    void AddFolder();
    void DeleteFolder();
    void RenameFolder();
    void AddGun();
    void DeleteGun();
    void RenameGun(std::optional<std::u16string> typed);
    void ImportGun();
    void ImportFolder();
    void ExportGun(bool protect);
    void ExportFolder(bool protect);
    void ReportExport(const Status& written);

    QPointer<QComboBox> folder_combo_;
    QPointer<CList> list_;
    QPointer<QLineEdit> name_edit_;
    QPointer<QComboBox> count_combo_;
    QPointer<CGunPlot> plot_;
    std::array<BulletRow, kGunBulletCount> bullet_rows_{};
    std::unique_ptr<Watcher> watcher_;

    bool filled_ = false;
    bool renaming_ = false;
    int marked_row_ = -1;
    std::vector<std::u16string> folders_;
    int folder_ = -1;
    std::vector<std::size_t> rows_;
    GunEditor editor_;
};

} // namespace mousecfg
