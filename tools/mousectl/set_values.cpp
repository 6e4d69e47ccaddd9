/*
 * Turns command words into values with std::from_chars, refusing empty text or any character left
 * after the digits, and returns an error that quotes the refused word.
 */
#include "set_values.h"

#include "model/profile_defaults.h"

#include <charconv>

namespace mousectl {

using namespace mousecfg;

Result<std::int64_t> ParseNumber(std::string_view text, std::string_view what) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The empty check comes first in the condition; "12a" fails on stop != end, a leading space or
    // '+' fails in from_chars, and a number beyond int64 fails with result_out_of_range.
    if (text.empty() || error != std::errc{} || stop != end)
        return Error{std::string(what) + " must be a whole number, not '" + std::string(text) +
                     "'"};
    return value;
}

Result<bool> ParseOnOff(std::string_view text, std::string_view what) {
    if (text == "on")
        return true;
    if (text == "off")
        return false;
    return Error{std::string(what) + " must be on or off, not '" + std::string(text) + "'"};
}

Result<std::uint32_t> ParseRrggbb(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '#')
        digits.remove_prefix(1);
    std::uint32_t rgb = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, rgb, 16);
    // Exactly six digits after an optional '#', so "FFF" and "0FF8000" are refused; e.g. "#FF8000"
    // reads as 0xFF8000, which UiColorToStored turns into the stored 0x00BBGGRR form, 0x000080FF.
    if (digits.size() != 6 || error != std::errc{} || stop != end)
        return Error{"a colour is six hex digits RRGGBB, not '" + std::string(text) + "'"};
    return UiColorToStored(rgb);
}

} // namespace mousectl
