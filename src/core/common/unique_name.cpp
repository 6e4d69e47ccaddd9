/*
 * Builds a free name by appending "_N" counters, asking the caller's predicate about each
 * candidate until one is free. Both loops keep counting until a free candidate is found.
 */
#include "common/unique_name.h"

#include "common/name_text.h"

namespace mousecfg {
namespace {

std::u16string WithSuffix(std::u16string_view name, int counter) {
    std::u16string suffix = Utf8ToUtf16(std::to_string(counter));
    suffix.insert(suffix.begin(), u'_');
    // The name is shortened to leave room for the suffix, so a suffix is never cut off: "_12"
    // takes 3 units, and the name keeps at most the maximum length minus 3.
    std::u16string result(ShortenName(name, kMaxNameLength - suffix.size()));
    return result + suffix;
}

} // namespace

std::u16string UniqueNameNumbered(std::u16string_view base, const NameTaken& taken) {
    const std::u16string_view kept = ShortenName(base);
    if (!taken(kept)) {
        return std::u16string(kept);
    }
    for (int counter = 1;; ++counter) {
        std::u16string candidate = WithSuffix(kept, counter);
        if (!taken(candidate)) {
            return candidate;
        }
    }
}

std::u16string UniqueNameChained(std::u16string_view base, const NameTaken& taken) {
    std::u16string candidate(ShortenName(base));
    for (int counter = 1; taken(candidate); ++counter) {
        candidate = WithSuffix(candidate, counter);
    }
    return candidate;
}

} // namespace mousecfg
