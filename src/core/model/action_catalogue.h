#pragma once
// The button actions: for each stored `action_id` the button page's menu item,
// the caption, and the four base bytes the device download sends for it.
// The default action of each button slot is DefaultActionId (profile_defaults.h).

#include "model/label_text.h"
#include "model/profile_record.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace mousecfg {

// The ids other code needs by name (the full list is the catalogue table).
enum class ActionId : std::uint8_t {
    kButtonOff = 0,
    kClick = 1,
    kFireClick = 10, // device bytes rebuilt from the fire-click fields
    kShortcut = 21,  // device bytes built from shortcut_modifiers / shortcut_key
    kSelectMacro = 22,
    kSendGun = 25,
    kSelectLeftMacro = 57, // the macro action that carries a colour
    kJuji = 113,
    kSelectGun = 121,
};

constexpr std::uint8_t ToByte(ActionId id) {
    return static_cast<std::uint8_t>(id);
}

// Bytes b0..b3 of a button's key-table entry.
using DeviceBytes = std::array<std::uint8_t, 4>;

// The id of a menu item, compared ignoring case; an unknown name gives 1 (click).
std::uint8_t ActionIdFromMenuItem(std::string_view menu_item);

// The menu item that produces `id`; empty for ids no menu item produces.
std::string_view MenuItemName(std::uint8_t id);

// The base bytes for `id`; 00 00 00 00 for ids without a row.
DeviceBytes BaseDeviceBytes(std::uint8_t id);

// Resolves a language key to its text (the language file is the UI's).
using TextLookup = std::function<std::string(std::string_view language_key)>;

// The caption of a button entry: a language key for fixed captions, plain
// text for the ones composed from the entry's data (shortcut, macro, gun, the
// numbered juji actions). `text` is only called for composed captions.
LabelText ActionCaption(const ButtonEntry& entry, const TextLookup& text);

} // namespace mousecfg
