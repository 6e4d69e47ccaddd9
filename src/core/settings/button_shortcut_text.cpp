/*
 * Turns a shortcut typed as text, such as "ctrl+shift+k", into modifier bits and one key code.
 * ParseShortcutText strips modifier names from the front. It hands the remainder to KeyCodeOfName,
 * which tries the alias table first and then scans codes 1..255 through KeyName. Both sides are
 * compared through Folded, so case, spaces and underscores never matter.
 */
#include "settings/button_shortcut_text.h"

#include "model/key_codes.h"

#include <cctype>
#include <optional>
#include <string>

namespace mousecfg {
namespace {

struct ModifierName {
    std::string_view name;
    std::uint8_t bit;
};
// "ctrl" and "control" set the same bit, as do "win" and "super"; naming a modifier twice only ORs
// the same bit again.
constexpr ModifierName kModifierNames[] = {
    {"ctrl", kModifierCtrl}, {"control", kModifierCtrl}, {"shift", kModifierShift},
    {"alt", kModifierAlt},   {"win", kModifierWin},      {"super", kModifierWin},
};

struct KeyAlias {
    std::string_view alias;
    std::uint8_t code;
};
constexpr KeyAlias kKeyAliases[] = {
    {"escape", 41},
    {"return", 40},
    {"del", 76},
    {"backslash", 49},
};

constexpr std::string_view kKeyPrefix = "key_";

// Lower case without spaces and underscores.
std::string Folded(std::string_view text) {
    std::string folded;
    for (const char c : text)
        if (c != ' ' && c != '_')
            folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

bool StartsWithFolded(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && Folded(text.substr(0, prefix.size())) == prefix;
}

std::optional<std::uint8_t> KeyCodeOfName(std::string_view name) {
    const std::string wanted = Folded(name);
    // Aliases are tried before the key table, so an alias wins over any table name that folds to
    // the same text.
    for (const KeyAlias& alias : kKeyAliases)
        if (alias.alias == wanted)
            return alias.code;
    // The first code whose name folds to the wanted text wins; code 0 is never tried.
    for (int code = 1; code <= 255; ++code) {
        // The name is held here: a view into KeyName's result would outlive it.
        const std::string held = KeyName(static_cast<std::uint8_t>(code)).text;
        std::string_view table_name = held;
        // A table name carrying "key_" is matched without it, so "key_a" is found by "a".
        if (table_name.substr(0, kKeyPrefix.size()) == kKeyPrefix)
            table_name.remove_prefix(kKeyPrefix.size());
        // Empty table names are skipped, because a key typed as "_" or " " folds to "" and would
        // otherwise match an unnamed code.
        if (!table_name.empty() && Folded(table_name) == wanted)
            return static_cast<std::uint8_t>(code);
    }
    return std::nullopt;
}

} // namespace

Result<ShortcutChoice> ParseShortcutText(std::string_view text) {
    ShortcutChoice choice;
    std::string_view rest = text;
    // Modifiers are taken from the front while something follows their "+",
    // so a key named with a "+" ("num_+") stays whole.
    for (bool found = true; found;) {
        found = false;
        for (const ModifierName& modifier : kModifierNames) {
            // The length counts the "+", and rest must be longer than that, so "ctrl+" is not
            // stripped and goes whole to the key lookup. The outer loop repeats until a pass
            // strips nothing, so modifiers may come in any order.
            const std::size_t length = modifier.name.size() + 1;
            if (rest.size() > length && StartsWithFolded(rest, modifier.name) &&
                rest[modifier.name.size()] == '+') {
                choice.modifiers |= modifier.bit;
                rest.remove_prefix(length);
                found = true;
            }
        }
    }
    // Stripping always leaves a character, so rest is empty only when the text itself is empty.
    if (rest.empty())
        return Error{"no key in the shortcut '" + std::string(text) + "'"};
    const auto code = KeyCodeOfName(rest);
    if (!code)
        return Error{"unknown key '" + std::string(rest) + "' in the shortcut '" +
                     std::string(text) + "'"};
    choice.key = *code;
    return choice;
}

} // namespace mousecfg
