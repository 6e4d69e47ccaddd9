#pragma once
// Filters that edit boxes run on every text change. They return the cleaned
// text and whether anything was removed: only then does the caller write it
// back (and put the caret at the end), so clean text is never rewritten.

#include <cstdint>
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

// The number a field's text starts with, read as a C decimal conversion
// reads it: blanks, an optional sign, then the digits up to the first other
// character ("12ab" is 12). Text without digits reads 0; a huge number
// saturates far beyond any field's range, so holding it to the range gives
// the nearest end.
std::int64_t LeadingNumber(std::u16string_view text);

} // namespace mousecfg
