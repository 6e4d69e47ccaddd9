#pragma once
// What the input hook reports (messages 1280 and 1281) means to a macro: a
// key or mouse button pressed or released. The value is a Windows
// virtual-key code or, for the mouse, a Windows mouse message number; the
// detail says press or release (keyboard) or which extra button (mouse).

#include "model/key_codes.h"

#include <cstdint>
#include <optional>

namespace mousecfg {

// Mouse message numbers the hook reports as values.
enum MouseReport : std::uintptr_t {
    kLeftDown = 0x201,
    kLeftUp = 0x202,
    kRightDown = 0x204,
    kRightUp = 0x205,
    kMiddleDown = 0x207,
    kMiddleUp = 0x208,
    kWheel = 0x20A,
    kExtraDown = 0x20B, // detail 1 = first (back), 2 = second (forward) extra button
    kExtraUp = 0x20C,
};

struct HookReport {
    std::uintptr_t value = 0;
    std::intptr_t detail = 0;

    bool operator==(const HookReport&) const = default;
};

// A recorded input: a key code (mouse buttons 240..244) and press or release.
struct RecordedInput {
    std::uint8_t code = 0;
    std::uint8_t kind = 0; // ActionKind: 1 press, 2 release

    bool operator==(const RecordedInput&) const = default;
};

// The input a report stands for; nullopt for a wheel turn, which macros do
// not record. A virtual key without a row in the key table gives code 0;
// `scan_code` applies the keyboard layout's correction (none when null).
std::optional<RecordedInput> TranslateHookReport(const HookReport& report,
                                                 const ScanCodeForVirtualKey& scan_code);

// Drops a report equal to the one before it, which is how a held key's
// auto-repeat reaches the program. Recording and key capture share one.
class RepeatFilter {
  public:
    // True when the report is new (and remembers it).
    bool Accept(const HookReport& report);

  private:
    HookReport previous_{};
};

} // namespace mousecfg
