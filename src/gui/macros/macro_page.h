#pragma once
// The macro page ("MacroPage"): the folders of the macro library in a combo
// box, the macros of the chosen folder in a list, the actions of the chosen
// macro in a second list with a timeline above it, and the editing of single
// actions, the loop count, pointer moves and recording. Every change to a
// macro is stored at once (macro.bin and every button that uses it). The
// rules are the core's (macros/macro_actions.h, macro_recorder.h, the macro
// library); the page binds widgets to them.
//
// Recording and key capture go through the input-hook plug-in. Without it
// the record button is disabled and says why; everything else works. A
// recording stops, and its hooks go, when the page is left, the window hides
// or the page ends.

#include "macros/hook_library.h"
#include "macros/hook_report.h"
#include "macros/macro_actions.h"
#include "macros/macro_library.h"
#include "macros/macro_name_wnd.h"
#include "macros/macro_recorder.h"
#include "macros/report_stamps.h"
#include "pagekit/setting_page.h"

#include <QPointer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLineEdit;

namespace mousecfg {

class CList;
class CMacroTimelineView;

class CMacroPage : public CSettingPage {
  public:
    using HookLoader = std::function<HookLibrary()>;

    // `load_hook` gives the input hook (Hook.so from the program folder by
    // default); `clock` times recorded pauses.
    explicit CMacroPage(HookLoader load_hook = nullptr,
                        MicrosecondClock clock = SteadyMicroseconds());
    ~CMacroPage() override;

    void InitPage() override;
    void ReloadFromProfile() override;
    bool HandleMessage(const WindowMessage& message) override;
    bool HandleMenuCommand(const QString& name) override;

    // What the page shows and edits, for tests and the screenshot.
    const std::vector<std::u16string>& Folders() const { return folders_; }
    int FolderIndex() const { return folder_index_; }
    std::optional<std::size_t> CurrentMacro() const { return current_; }
    const MacroActions& Actions() const { return actions_; }
    int SelectedAction() const { return selected_action_; }
    std::uint16_t LoopCount() const { return loop_count_; }
    bool Recording() const { return recorder_.recording(); }
    DelayMode RecordDelayMode() const { return recorder_.delay_mode(); }
    const HookLibrary& Hook() const { return hook_; }

  private:
    class HideWatcher;

    // Notifications.
    void OnClick(const Notification& n);
    void OnItemSelect(const Notification& n);
    void OnSelectChanged(const Notification& n);
    void OnCheckClick(const Notification& n);
    void OnMouseEnter(const Notification& n);
    void OnMouseLeave(const Notification& n);
    void OnSetFocus(const Notification& n);
    void OnKillFocus(const Notification& n);
    void OnTextChanged(const Notification& n);

    // Folders and macros.
    MacroLibrary Library();
    std::optional<std::u16string> CurrentFolder() const;
    int FolderRow(std::u16string_view name) const;
    int MacroRow(std::optional<std::size_t> index) const;
    void RefillFolders();
    void ShowFolder(int row);
    void FillMacroList();
    void SelectMacroRow(int row);
    void LoadMacro(std::size_t index);
    void ClearEditor();
    std::optional<std::u16string> AskName(LibraryNameRequest request);
    void AddFolder();
    void DeleteFolder();
    void RenameFolder();
    void AddMacro();
    void DeleteMacro();
    void RenameMacro(const std::u16string& typed = {});
    void OpenMenu(const QString& button, const QString& layout);
    void ImportMacro();
    void ImportFolder();
    void ExportMacro(bool protect);
    void ExportFolder(bool protect);
    // A confirmation (warning title, `message_key`) with the window covered.
    bool Ask(const char* message_key);
    // Traces `error` and tells the user `message_key`.
    void Failed(const std::string& error, const char* message_key);
    // Takes a library operation's outcome: a failure is reported (with
    // `failure_key`, else as a failed save); a change to the current
    // profile's buttons has them redrawn.
    bool Took(const Result<LibraryChange>& change, const char* failure_key = nullptr);

    // The action list and the detail panel.
    void RebuildActions(int select);
    void FillActionRow(int row);
    void SelectAction(int row);
    void ShowDetail();
    void EditSelected(const std::function<bool(MacroAction&)>& edit);
    void MoveAction(bool up);
    void DeleteSelectedAction();
    void ClearActions();
    void InsertMove();
    void CommitField(QLineEdit* edit);
    void StoreMacro();
    bool Editable() const;

    // Recording and key capture.
    void StartRecording();
    void StopRecording();
    void StopRecordingForEdit();
    void OnHookReport(unsigned msg, const HookReport& report);
    // The hook's callback, on its thread: stamps the report, posts it.
    static void HookCallback(void* ctx, unsigned msg, uintptr_t value, intptr_t detail);
    void ApplyHooks();
    void ShowRecordButton();

    QLineEdit* Edit(const char* name) const;

    HookLoader load_hook_;
    MicrosecondClock clock_;
    ReportStamps stamps_;
    HookLibrary hook_; // after what its callback uses: it goes first
    MacroRecorder recorder_;
    RepeatFilter repeats_;
    bool capturing_key_ = false;     // the key field has the focus
    bool pointer_on_record_ = false; // clicks there are not recorded

    bool listed_ = false; // the library has been listed
    std::vector<std::u16string> folders_;
    int folder_index_ = -1;
    std::vector<std::size_t> macro_rows_;
    std::optional<std::size_t> current_;
    bool locked_ = false;
    MacroActions actions_;
    std::uint16_t loop_count_ = 1;
    int selected_action_ = -1;

    QPointer<QComboBox> folder_combo_;
    QPointer<CList> macro_list_;
    QPointer<CList> action_list_;
    QPointer<QComboBox> mouse_combo_;
    QPointer<QAbstractButton> record_;
    QPointer<CMacroTimelineView> timeline_;
    QPointer<QObject> hide_watcher_; // lives with the container
};

} // namespace mousecfg
