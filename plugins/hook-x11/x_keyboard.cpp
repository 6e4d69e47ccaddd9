#include "x_keyboard.h"

namespace hookx11 {

ServerKeymap::ServerKeymap(Display* display) {
    if (display != nullptr) {
        map_ = XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
    }
}

ServerKeymap::~ServerKeymap() {
    if (map_ != nullptr) {
        XkbFreeKeyboard(map_, 0, True);
    }
}

KeySyms ServerKeymap::Syms(unsigned keycode) const {
    if (map_ == nullptr || keycode < map_->min_key_code || keycode > map_->max_key_code) {
        return {};
    }
    const auto key = static_cast<KeyCode>(keycode);
    if (XkbKeyNumGroups(map_, key) == 0) {
        return {};
    }
    KeySyms syms;
    const int width = XkbKeyGroupWidth(map_, key, 0);
    syms.level0 = width > 0 ? XkbKeySymEntry(map_, key, 0, 0) : NoSymbol;
    syms.level1 = width > 1 ? XkbKeySymEntry(map_, key, 1, 0) : NoSymbol;
    return syms;
}

unsigned ServerKeymap::ScanCode(unsigned vk) const {
    if (map_ == nullptr) {
        return 0;
    }
    return ScanCodeOfVirtualKey(vk, [this](unsigned keycode) { return Syms(keycode); });
}

} // namespace hookx11
