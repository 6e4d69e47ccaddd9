/*
 * Holds one table of button actions and answers lookups on it: menu item name to action id, id
 * back to menu item name, id to the device bytes for the action, and id to the caption shown for a
 * button entry. A caption follows one of four rules, from a plain language key to text composed
 * from modifier names and a key name, or from an assigned folder and name. Lookups are linear
 * scans that take the first matching row. An id missing from the table gives an empty menu name,
 * default bytes and the click caption.
 */
#include "model/action_catalogue.h"

#include "common/name_text.h"
#include "model/key_codes.h"

#include <algorithm>
#include <iterator>

namespace mousecfg {
namespace {

// How a caption is made: the key itself, or composed from texts and fields.
enum class CaptionRule : std::uint8_t {
    kKey,      // the language key as it stands
    kShortcut, // modifier texts + key name text
    kAssigned, // the caption key's text + assigned folder + "-" + assigned name
    kNumbered, // "juji_text" text + the row's suffix
};

struct ActionRow {
    std::uint8_t id;
    std::string_view menu_item; // empty: no menu item produces the id
    std::string_view caption;   // language key (composed rules: their leading key)
    // The base bytes that BaseDeviceBytes returns for the id.
    DeviceBytes bytes;
    CaptionRule rule = CaptionRule::kKey;
    // Text appended after the looked-up caption under CaptionRule::kNumbered; empty for the other
    // rules.
    std::string_view suffix = {};
};

// The caption key for ids without a row, for the device-only rows, and as ActionCaption's
// fallback.
constexpr std::string_view kClickCaption = "click_text";

// Keyboard rows (b0 = 00): b1 modifier mask (01 Ctrl, 04 Alt, 08 Windows key),
// b2 HID keyboard usage. b0 = 03: HID consumer usage in b2 (low) and b3 (high).
// b0 = 07: DPI actions; 07 00 04 xx sets a fixed DPI step ("juji").
constexpr ActionRow kActions[] = {
    {1, "click", "click_text", {0x01, 0x00, 0xF0, 0x00}},
    {2, "menu", "menu_text", {0x01, 0x00, 0xF1, 0x00}},
    {3, "scroll", "scroll_text", {0x01, 0x00, 0xF2, 0x00}},
    {4, "forward", "forward_text", {0x01, 0x00, 0xF4, 0x00}},
    {5, "backward", "backward_text", {0x01, 0x00, 0xF3, 0x00}},
    {6, "dpi_cycle", "dpi_cycle_text", {0x07, 0x00, 0x03, 0x00}},
    {7, "dpi_up", "dpi_up_text", {0x07, 0x00, 0x01, 0x00}},
    {8, "dpi_down", "dpi_down_text", {0x07, 0x00, 0x02, 0x00}},
    {9, "double_click", "double_click_text", {0x0A, 0xF0, 0x32, 0x02}},
    {10, "fire_click", "fire_click_text", {0x0A, 0x00, 0x00, 0x00}},
    {11, "scroll_up", "scroll_up_text", {0x04, 0x00, 0x01, 0x00}},
    {12, "scroll_down", "scroll_down_text", {0x04, 0x00, 0x02, 0x00}},
    {18, "three_click", "three_click_text", {0x0A, 0xF0, 0x32, 0x03}},
    {21, "shortcut", "", {0x00, 0x00, 0x00, 0x00}, CaptionRule::kShortcut},
    {22, "select_macro", "set_macro_text", {0x09, 0x00, 0x00, 0x00}, CaptionRule::kAssigned},
    {57, "select_macro", "set_left_macro_text", {0x00, 0x00, 0x00, 0x00}, CaptionRule::kAssigned},
    {25, "send_gun", "send_gun_text", {0x0C, 0x00, 0x00, 0x00}},
    {26, "mode_switch", "mode_switch_text", {0x08, 0x00, 0x01, 0x00}},
    {32, "cut", "cut_text", {0x00, 0x01, 0x1B, 0x00}},
    {33, "copy", "copy_text", {0x00, 0x01, 0x06, 0x00}},
    {34, "paste", "paste_text", {0x00, 0x01, 0x19, 0x00}},
    {35, "open", "open_text", {0x00, 0x01, 0x12, 0x00}},
    {36, "save", "save_text", {0x00, 0x01, 0x16, 0x00}},
    {37, "find", "find_text", {0x00, 0x01, 0x09, 0x00}},
    {38, "redo", "redo_text", {0x00, 0x01, 0x1C, 0x00}},
    {40, "select_all", "select_all_text", {0x00, 0x01, 0x04, 0x00}},
    {41, "print", "print_text", {0x00, 0x01, 0x13, 0x00}},
    {42, "close_windows", "close_windows_text", {0x00, 0x04, 0x3D, 0x00}},
    {43, "swap_windows", "swap_windows_text", {0x00, 0x04, 0x2B, 0x00}},
    {44, "show_desktop", "show_desktop_text", {0x00, 0x08, 0x07, 0x00}},
    {45, "run_command", "run_command_text", {0x00, 0x08, 0x15, 0x00}},
    {46, "lock_pc", "lock_pc_text", {0x00, 0x08, 0x0F, 0x00}},
    {47, "new", "new_text", {0x00, 0x01, 0x11, 0x00}},
    {50, "light_mode_switch", "light_mode_switch_text", {0x0B, 0x00, 0x00, 0x00}},
    {64, "media_player", "media_player_text", {0x03, 0x00, 0x83, 0x01}},
    {65, "play_pause", "play_pause_text", {0x03, 0x00, 0xCD, 0x00}},
    {66, "media_stop", "media_stop_text", {0x03, 0x00, 0xB7, 0x00}},
    {67, "pre_track", "pre_track_text", {0x03, 0x00, 0xB6, 0x00}},
    {68, "next_track", "next_track_text", {0x03, 0x00, 0xB5, 0x00}},
    {69, "volume_up", "volume_up_text", {0x03, 0x00, 0xE9, 0x00}},
    {70, "volume_down", "volume_down_text", {0x03, 0x00, 0xEA, 0x00}},
    {71, "mute", "mute_text", {0x03, 0x00, 0xE2, 0x00}},
    {72, "browser_home", "browser_home_text", {0x03, 0x00, 0x23, 0x02}},
    {73, "browser_favorites", "browser_favorites_text", {0x03, 0x00, 0x2A, 0x02}},
    {74, "browser_forward", "browser_forward_text", {0x03, 0x00, 0x25, 0x02}},
    {75, "browser_backward", "browser_backward_text", {0x03, 0x00, 0x24, 0x02}},
    {76, "browser_stop", "browser_stop_text", {0x03, 0x00, 0x26, 0x02}},
    {77, "browser_refresh", "browser_refresh_text", {0x03, 0x00, 0x27, 0x02}},
    {78, "browser_search", "browser_search_text", {0x03, 0x00, 0x21, 0x02}},
    {79, "email", "email_text", {0x03, 0x00, 0x8A, 0x01}},
    {80, "calculator", "calculator_text", {0x03, 0x00, 0x92, 0x01}},
    {81, "my_computer", "my_computer_text", {0x03, 0x00, 0x94, 0x01}},
    {82, "juji_1", "juji_text", {0x07, 0x00, 0x04, 0x02}, CaptionRule::kNumbered, "-200"},
    {83, "juji_2", "juji_text", {0x07, 0x00, 0x04, 0x03}, CaptionRule::kNumbered, "-300"},
    {85, "juji_3", "juji_text", {0x07, 0x00, 0x04, 0x04}, CaptionRule::kNumbered, "-400"},
    {86, "juji_4", "juji_text", {0x07, 0x00, 0x04, 0x05}, CaptionRule::kNumbered, "-500"},
    {87, "juji_5", "juji_text", {0x07, 0x00, 0x04, 0x06}, CaptionRule::kNumbered, "-600"},
    {88, "juji_6", "juji_text", {0x07, 0x00, 0x04, 0x07}, CaptionRule::kNumbered, "-700"},
    {89, "juji_7", "juji_text", {0x07, 0x00, 0x04, 0x08}, CaptionRule::kNumbered, "-800"},
    {90, "juji_8", "juji_text", {0x07, 0x00, 0x04, 0x09}, CaptionRule::kNumbered, "-900"},
    {91, "juji_9", "juji_text", {0x07, 0x00, 0x04, 0x0A}, CaptionRule::kNumbered, "-1000"},
    {104, "report_up", "report_up_text", {0x05, 0x00, 0x01, 0x00}},
    {105, "report_down", "report_down_text", {0x05, 0x00, 0x02, 0x00}},
    {112, "report_cycle", "report_cycle_text", {0x05, 0x00, 0x03, 0x00}},
    {113, "juji", "juji_text", {0x07, 0x00, 0x04, 0x02}},
    {121, "select_gun", "set_gun_text", {0x00, 0x00, 0x00, 0x00}, CaptionRule::kAssigned},
    {0, "button_off", "button_off_text", {0x00, 0x00, 0x00, 0x00}},
    // Ids the device understands but no menu item produces; shown as a click.
    {13, "", kClickCaption, {0x04, 0x00, 0x03, 0x00}},
    {14, "", kClickCaption, {0x04, 0x00, 0x04, 0x00}},
    {24, "", kClickCaption, {0x06, 0x00, 0x00, 0x00}},
    {39, "", kClickCaption, {0x00, 0x01, 0x1D, 0x00}},
    {116, "", kClickCaption, {0x08, 0x00, 0x03, 0x00}},
};

// A linear search returning the first row with the id, or null; every lookup by id goes through
// it.
const ActionRow* FindAction(std::uint8_t id) {
    const auto found = std::find_if(std::begin(kActions), std::end(kActions),
                                    [&](const ActionRow& row) { return row.id == id; });
    return found == std::end(kActions) ? nullptr : &*found;
}

// Shortcut modifier bits, in the order their texts are shown.
struct ModifierText {
    std::uint8_t bit;
    std::string_view key;
};
// This order is the order modifiers appear in a shortcut caption; a bit set in shortcut_modifiers
// but not listed here adds nothing.
constexpr ModifierText kModifierTexts[] = {
    {0x01, "ctrl_text"}, {0x02, "shift_text"}, {0x04, "alt_text"}, {0x08, "win_text"}};

// With modifiers 0x05 the result is text("ctrl_text") + "+" + text("alt_text") + "+" followed by
// the key name.
std::string ShortcutCaption(const ButtonEntry& entry, const TextLookup& text) {
    std::string caption;
    for (const ModifierText& modifier : kModifierTexts) {
        if ((entry.shortcut_modifiers & modifier.bit) != 0) {
            caption += text(modifier.key) + "+";
        }
    }
    const LabelText key = KeyName(entry.shortcut_key);
    // KeyName may give a language key, which is looked up, or literal text, which is used as it
    // is.
    return caption + (key.is_language_key ? text(key.text) : key.text);
}

std::string AssignedCaption(const ButtonEntry& entry, std::string_view key,
                            const TextLookup& text) {
    // The folder and name fields are read as UTF-16 names and converted to UTF-8. They are joined
    // by a hyphen and placed directly after the caption text, with no separator before the folder.
    return text(key) + Utf16ToUtf8(ReadName(entry.assigned_folder)) + "-" +
           Utf16ToUtf8(ReadName(entry.assigned_name));
}

} // namespace

std::uint8_t ActionIdFromMenuItem(std::string_view menu_item) {
    // The comparison ignores case and works on the UTF-16 forms of both names. Rows without a menu
    // item are skipped, so an empty or unknown name yields the click action's id. When two rows
    // share a menu item, as select_macro does for ids 22 and 57, the earlier row wins, so that
    // name gives 22.
    const std::u16string wanted = Utf8ToUtf16(menu_item);
    for (const ActionRow& row : kActions) {
        if (!row.menu_item.empty() && EqualIgnoringCase(Utf8ToUtf16(row.menu_item), wanted)) {
            return row.id;
        }
    }
    return ToByte(ActionId::kClick);
}

std::string_view MenuItemName(std::uint8_t id) {
    const ActionRow* row = FindAction(id);
    // Ids without a row, and rows that only the device understands, give an empty name.
    return row == nullptr ? std::string_view() : row->menu_item;
}

DeviceBytes BaseDeviceBytes(std::uint8_t id) {
    const ActionRow* row = FindAction(id);
    // An id without a row gives a value-initialized DeviceBytes.
    return row == nullptr ? DeviceBytes{} : row->bytes;
}

// The bool in the result tells whether the string is a language key still to be looked up (true)
// or finished text (false). kKey rows and unknown ids give keys; the composed rules give text
// already passed through `text`.
LabelText ActionCaption(const ButtonEntry& entry, const TextLookup& text) {
    const ActionRow* row = FindAction(entry.action_id);
    if (row == nullptr) {
        return {std::string(kClickCaption), true};
    }
    switch (row->rule) {
    case CaptionRule::kKey:
        return {std::string(row->caption), true};
    case CaptionRule::kShortcut:
        return {ShortcutCaption(entry, text), false};
    case CaptionRule::kAssigned:
        return {AssignedCaption(entry, row->caption, text), false};
    case CaptionRule::kNumbered:
        // For example juji_1 gives the looked-up juji_text followed by "-200".
        return {text(row->caption) + std::string(row->suffix), false};
    }
    // Reached only for a rule value outside the enum's four cases.
    return {std::string(kClickCaption), true};
}

} // namespace mousecfg
