#pragma once
// A shortcut written as text, the way a command line gives it: modifiers and
// one key joined by "+", any case ("ctrl+shift+k", "alt+f4", "win+e",
// "ctrl+num_+"). Key names are those of the key table without their "key_"
// prefix, compared ignoring case, spaces and underscores ("page up" =
// "PageUp" = "page_up"), plus a few common spellings (escape, return, del,
// backslash).

#include "common/result.h"
#include "settings/button_dialog_rules.h"

#include <string_view>

namespace mousecfg {

Result<ShortcutChoice> ParseShortcutText(std::string_view text);

} // namespace mousecfg
