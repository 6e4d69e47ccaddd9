/*
 * Walks a scanf-style pattern against UTF-16 text, keeping one cursor in each, and collects the
 * value of each conversion; an 'x' conversion reads hexadecimal and any other letter reads
 * decimal. ScanNumber performs one conversion within its width, and the first failed conversion or
 * literal ends the scan, keeping what was already collected.
 */
#include "config/scan_values.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace mousecfg {
namespace {

bool IsSpace(char16_t c) {
    // Blanks are space and '\t' through '\r', newline included.
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

std::optional<uint32_t> DigitValue(char16_t c, uint32_t base) {
    uint32_t digit = 0;
    if (c >= u'0' && c <= u'9') {
        digit = c - u'0';
    } else if (c >= u'a' && c <= u'f') {
        digit = c - u'a' + 10;
    } else if (c >= u'A' && c <= u'F') {
        digit = c - u'A' + 10;
    } else {
        return std::nullopt;
    }
    // A hex letter fails under base 10, so "12ab" with %d stops at the 'a'.
    return digit < base ? std::optional(digit) : std::nullopt;
}

// One numeric conversion starting at text[pos]; advances pos past what it read.
std::optional<uint32_t> ScanNumber(std::u16string_view text, size_t& pos, uint32_t base,
                                   size_t width) {
    while (pos < text.size() && IsSpace(text[pos])) {
        ++pos;
    }
    // The width counts from after the skipped blanks and includes the sign and "0x": "%02x" on
    // "abc" reads "ab" as 0xAB and leaves pos at 'c'.
    const size_t end = pos + std::min(width, text.size() - pos);
    bool negative = false;
    if (pos < end && (text[pos] == u'-' || text[pos] == u'+')) {
        negative = text[pos] == u'-';
        ++pos;
    }
    bool any_digit = false;
    if (base == 16 && end - pos >= 2 && text[pos] == u'0' &&
        (text[pos + 1] == u'x' || text[pos + 1] == u'X')) {
        // So "0x" with no hex digit after it still matches, with the value 0.
        pos += 2; // the "0" of "0x" already counts as a digit read
        any_digit = true;
    }
    uint32_t value = 0;
    while (pos < end) {
        const auto digit = DigitValue(text[pos], base);
        if (!digit) {
            break;
        }
        value = value * base + *digit;
        any_digit = true;
        ++pos;
    }
    if (!any_digit) {
        return std::nullopt;
    }
    return negative ? 0u - value : value;
}

} // namespace

std::vector<uint32_t> ScanValues(std::u16string_view text, std::string_view pattern) {
    std::vector<uint32_t> values;
    size_t pos = 0;
    size_t p = 0;
    while (p < pattern.size()) {
        const char c = pattern[p];
        if (c == '%') {
            size_t width = 0;
            ++p;
            while (p < pattern.size() && pattern[p] >= '0' && pattern[p] <= '9') {
                width = width * 10 + static_cast<size_t>(pattern[p] - '0');
                ++p;
            }
            // A missing width (read as 0) means no limit.
            if (width == 0) {
                width = std::numeric_limits<size_t>::max();
            }
            const uint32_t base = (p < pattern.size() && pattern[p] == 'x') ? 16 : 10;
            // This skips the conversion letter, whatever it is.
            ++p;
            const auto value = ScanNumber(text, pos, base, width);
            if (!value) {
                break;
            }
            values.push_back(*value);
        } else if (IsSpace(static_cast<char16_t>(c))) {
            while (pos < text.size() && IsSpace(text[pos])) {
                ++pos;
            }
            ++p;
        } else {
            if (pos >= text.size() || text[pos] != static_cast<char16_t>(c)) {
                break;
            }
            ++pos;
            ++p;
        }
    }
    return values;
}

} // namespace mousecfg
