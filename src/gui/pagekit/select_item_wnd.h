#pragma once
// What the macro and the gun selection dialogs share: a folder combo box, the
// list of the chosen folder's items (locked ones marked with the lock
// picture), three repeat options "repeat_1".."repeat_3", the colour button
// "btn_gun_color" and OK / Cancel. The button's current item is preselected
// by timer 1000 on the list, 100 ms after the dialog is shown.

#include "settings/button_library_choice.h"
#include "uikit/window_base.h"

#include <cstdint>
#include <functional>

namespace mousecfg {

class CList;
class PageContext;

// Opens the colour picker on a colour in the UI form 0xAARRGGBB; true on OK.
using ColorPicker = std::function<bool(std::uint32_t& ui_color)>;
// The colour picker over the context's window.
ColorPicker ContextColorPicker(PageContext& context);

inline constexpr int kPreselectTimerId = 1000;
inline constexpr int kPreselectDelayMs = 100;
inline constexpr int kFolderRowHeight = 25;
inline constexpr int kItemRowHeight = 30;
inline constexpr char kLockedRowImage[] = "res='skins/lock.png' dest='160,0,190,30'";

class CSelectItemWnd : public WindowImplBase {
    Q_OBJECT

  public:
    struct Names {
        const char* combo; // "macro_combo", "gun_combo"
        const char* list;  // "macro_list", "gun_list"
    };

    // `color` is in the stored form 0x00BBGGRR.
    CSelectItemWnd(QWidget* owner, Names names, LibraryChoice choice, std::int32_t mode,
                   std::uint32_t color, ColorPicker pick_color);

    // Starts the preselection timer (call after Create).
    void StartPreselection();
    // Creates, preselects and runs the dialog over its covered owner; true
    // on OK.
    bool RunModal();

    std::int32_t SelectedItem() const { return choice_.Selected(); }
    std::int32_t Mode() const { return mode_; }
    std::uint32_t Color() const { return color_; } // stored form
    const LibraryChoice& ChoiceState() const { return choice_; }

  protected:
    void InitWindow() override;
    void Notify(const Notification& notification) override;
    void OnClick(const Notification& notification) override;

  private:
    void FillFolders();
    void ShowFolder(int row);
    void Preselect();
    void PickColor();

    Names names_;
    LibraryChoice choice_;
    std::int32_t mode_;
    std::uint32_t color_;
    ColorPicker pick_color_;
};

} // namespace mousecfg
