/*
 * Translates notification types to and from their lower-case names through one table indexed by
 * the enum's value. It also runs the handler a page stored for a notification's type. Handlers sit
 * in a fixed array with one slot per type, so registering a type again replaces its earlier
 * handler.
 */
#include "uikit/notify.h"

namespace mousecfg {
namespace {

// Kept in the enum's order, because a name's position is the type's numeric value and both lookups
// depend on that.
constexpr std::array<const char*, kNotifyTypeCount> kNames = {
    "click",        "selectchanged",        "itemselect",  "checkclick",
    "valuechanged", "movevaluechanged",     "textchanged", "killfocus",
    "setfocus",     "mouseenter",           "mouseleave",  "timer",
    "colorchanged", "colorchangedbuttonup",
};

std::size_t Index(NotifyType type) {
    return static_cast<std::size_t>(type);
}

} // namespace

const char* NotifyName(NotifyType type) {
    return kNames[Index(type)];
}

// This is a linear, case-sensitive match. For example, "timer" sits at position 11 and gives
// NotifyType::Timer, while "Timer" gives nullopt.
std::optional<NotifyType> NotifyTypeFromName(const QString& name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (name == QLatin1String(kNames[i]))
            return static_cast<NotifyType>(i);
    return std::nullopt;
}

void CNotifyPump::On(NotifyType type, Handler handler) {
    handlers_[Index(type)] = std::move(handler);
}

bool CNotifyPump::NotifyPump(const Notification& notification) const {
    const Handler& handler = handlers_[Index(notification.type)];
    if (!handler)
        return false;
    handler(notification);
    return true;
}

} // namespace mousecfg
