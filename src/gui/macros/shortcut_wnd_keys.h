#pragma once
// Where the shortcut dialog's key field gets its keys from while it has the
// focus. With the input-hook plug-in the keys are captured system-wide; when
// the plug-in is missing or cannot start, the field's own key events are used
// instead, so keys the desktop keeps for itself cannot be captured then.
// Either way a key press becomes a key code through the key table.

#include "macros/hook_library.h"

#include <QKeyEvent>
#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>

namespace mousecfg {

class ShortcutKeySource {
  public:
    using KeyHandler = std::function<void(std::uint8_t key_code)>;

    virtual ~ShortcutKeySource() = default;
    // The field got the focus: key presses go to `on_key` until Stop().
    virtual void Start(KeyHandler on_key) = 0;
    virtual void Stop() = 0;
    // A key press the field itself received.
    virtual void FieldKeyPress(const QKeyEvent& event) = 0;
    // True when keys the desktop keeps for itself reach it too.
    virtual bool SystemWide() const = 0;
};

// The hook plug-in of the program folder when it can start, else the field's
// own key events.
std::unique_ptr<ShortcutKeySource> MakeShortcutKeySource();
std::unique_ptr<ShortcutKeySource> MakeFieldKeySource();
// `hook` must be available.
std::unique_ptr<ShortcutKeySource> MakeHookKeySource(HookLibrary hook);

// The virtual key and layout scan code of a key event: the scan code of the
// key's position (from the event's native code, where the platform gives
// one) picks the virtual key of the key table's row for that position, so
// a layout that moves letters still gives the key where it lies; other keys
// go by their Qt key. 0 when the key has no virtual key.
struct EventKey {
    std::int32_t virtual_key = 0;
    std::int32_t scan_code = 0;
};
EventKey VirtualKeyOfEvent(const QKeyEvent& event);

// The key code of a key event (0 when the key table has none).
std::uint8_t KeyCodeOfEvent(const QKeyEvent& event);

} // namespace mousecfg
