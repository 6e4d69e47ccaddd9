#pragma once
// Filters that edit boxes run on every text change. They return the cleaned
// text and whether anything was removed: only then does the caller write it
// back (and put the caret at the end), so clean text is never rewritten.

#include <string>
#include <string_view>

namespace mousecfg {

struct FilteredText {
    std::u16string text;
    bool changed = false;
};

// Keeps decimal digits and '-' (wherever it stands).
FilteredText FilterNumeric(std::u16string_view text);

// Removes every space (U+0020).
FilteredText FilterSpaces(std::u16string_view text);

} // namespace mousecfg
