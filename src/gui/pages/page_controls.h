#pragma once
// Small helpers the pages share to read their numbered controls and to tell
// which of a numbered family sent a notification.

#include "uikit/notify.h"

#include <QString>
#include <optional>

namespace mousecfg {

// The name of member K (from 1) of a numbered family, "%1" standing for K:
// NumberedName("mouse_dpi%1_slider", 3) is "mouse_dpi3_slider".
inline QString NumberedName(const char* pattern, int k) {
    return QString::fromLatin1(pattern).arg(k);
}

// K (1..COUNT) when NOTIFICATION came from member K of the family.
inline std::optional<int> NumberOf(const Notification& notification, const char* pattern,
                                   int count) {
    for (int k = 1; k <= count; ++k)
        if (notification.name == NumberedName(pattern, k))
            return k;
    return std::nullopt;
}

} // namespace mousecfg
