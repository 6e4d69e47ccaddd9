#pragma once
// A text shown to the user: either a language key, which the UI resolves
// through the language file, or a text to show as it stands.

#include <string>

namespace mousecfg {

struct LabelText {
    std::string text; // UTF-8
    bool is_language_key = true;

    bool operator==(const LabelText&) const = default;
};

} // namespace mousecfg
