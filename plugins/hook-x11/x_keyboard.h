#pragma once
// The X server's current keymap, read through XKB: the keysyms of each key
// in the first group, for the rules of keymap.h.

#include "keymap.h"

#include <X11/XKBlib.h>

namespace hookx11 {

class ServerKeymap {
  public:
    // Fetches the map the server has now (a layout switched by setxkbmap
    // included).
    explicit ServerKeymap(Display* display);
    ~ServerKeymap();
    ServerKeymap(const ServerKeymap&) = delete;
    ServerKeymap& operator=(const ServerKeymap&) = delete;

    bool valid() const { return map_ != nullptr; }
    KeySyms Syms(unsigned keycode) const;
    unsigned VirtualKey(unsigned keycode) const { return VirtualKeyOf(keycode, Syms(keycode)); }
    unsigned ScanCode(unsigned vk) const;

  private:
    XkbDescPtr map_ = nullptr;
};

} // namespace hookx11
