#pragma once
// Keys as the hook reports them: X keycodes and keysyms turned into Windows
// virtual-key codes, and the set-1 scan code of a virtual key under the
// current layout. Pure rules on keysym values; x_keyboard.cpp feeds them the
// server's keymap.

#include <functional>

namespace hookx11 {

// The keysyms of one key in the first group: unshifted and shifted.
struct KeySyms {
    unsigned long level0 = 0;
    unsigned long level1 = 0;
};

// The virtual key of a key, 0 when it has none. In this order: keypad digits
// (either level), a Latin letter (unshifted), a digit (either level, so the
// French number row still gives digits), the unshifted keysym's own virtual
// key, and last the virtual key of the key's position on a US keyboard
// (keys whose symbols the table does not know, as on many national layouts).
unsigned VirtualKeyOf(unsigned keycode, KeySyms syms);

// The set-1 scan code of an X keycode (evdev numbering): keycode - 8 for the
// main block, Escape (9) .. F12 (96); 0 otherwise.
unsigned ScanCodeOfKeycode(unsigned keycode);

// The scan code of the first main-block key whose virtual key is `vk` under
// the layout (keycode -> keysyms); 0 when no key has it.
unsigned ScanCodeOfVirtualKey(unsigned vk, const std::function<KeySyms(unsigned keycode)>& layout);

} // namespace hookx11
