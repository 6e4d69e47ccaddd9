#include "model/edit_filters.h"

namespace mousecfg {
namespace {

template <class Keep> FilteredText KeepOnly(std::u16string_view text, Keep keep) {
    FilteredText result;
    for (const char16_t unit : text) {
        if (keep(unit)) {
            result.text.push_back(unit);
        }
    }
    result.changed = result.text.size() != text.size();
    return result;
}

} // namespace

FilteredText FilterNumeric(std::u16string_view text) {
    return KeepOnly(text,
                    [](char16_t unit) { return (unit >= u'0' && unit <= u'9') || unit == u'-'; });
}

FilteredText FilterSpaces(std::u16string_view text) {
    return KeepOnly(text, [](char16_t unit) { return unit != u' '; });
}

} // namespace mousecfg
