#pragma once
// The range a setting takes on its page and from `mousectl set`: the page's
// slider offers exactly this range, and mousectl refuses anything outside it.

#include "common/result.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace mousecfg {

struct ValueRange {
    std::int32_t minimum;
    std::int32_t maximum;

    constexpr bool Contains(std::int64_t value) const {
        return value >= minimum && value <= maximum;
    }
    constexpr std::int32_t Clamp(std::int64_t value) const {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, minimum, maximum));
    }
    std::string Text() const { return std::to_string(minimum) + ".." + std::to_string(maximum); }
};

// Stores VALUE in FIELD when RANGE holds it; otherwise an error naming WHAT
// and FIELD is left alone.
template <class Field>
Status SetInRange(Field& field, const ValueRange& range, std::int64_t value,
                  std::string_view what) {
    if (!range.Contains(value)) {
        return Error{std::string(what) + " " + std::to_string(value) + " is outside " +
                     range.Text()};
    }
    field = static_cast<Field>(value);
    return {};
}

} // namespace mousecfg
