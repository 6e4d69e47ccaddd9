/*
 * Edit-box text helpers: two filters built on one keep-predicate loop, and a C-style reader of a
 * field's leading number.
 */
#include "model/edit_filters.h"

#include <algorithm>

namespace mousecfg {
namespace {

template <class Keep> FilteredText KeepOnly(std::u16string_view text, Keep keep) {
    FilteredText result;
    for (const char16_t unit : text) {
        if (keep(unit)) {
            result.text.push_back(unit);
        }
    }
    // Filtering only removes units, so a shorter result means something was dropped.
    result.changed = result.text.size() != text.size();
    return result;
}

} // namespace

FilteredText FilterNumeric(std::u16string_view text) {
    // '-' is kept anywhere, so "1-2" stays as it is, and LeadingNumber reads it as 1.
    return KeepOnly(text,
                    [](char16_t unit) { return (unit >= u'0' && unit <= u'9') || unit == u'-'; });
}

FilteredText FilterSpaces(std::u16string_view text) {
    return KeepOnly(text, [](char16_t unit) { return unit != u' '; });
}

// For example "  -12ab" reads -12, and "-" alone reads 0.
std::int64_t LeadingNumber(std::u16string_view text) {
    constexpr std::int64_t kSaturation = 1'000'000'000'000;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i++] == u'-';
    }
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        // Clamping at every digit keeps value * 10 + 9 within int64: at most 10'000'000'000'009.
        value = std::min(kSaturation, value * 10 + (text[i] - u'0'));
    }
    return negative ? -value : value;
}

} // namespace mousecfg
