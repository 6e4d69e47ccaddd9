#pragma once
// What the hook reports for a key or a pointer button (the values of
// hook_abi.h), and where reports go: one callback per channel, each switched
// on and off on its own. A removed channel reports nothing once Remove has
// returned, so the caller may unload the plug-in right after.

#include "macros/hook_abi.h"

#include <cstdint>
#include <mutex>
#include <optional>

namespace hookx11 {

struct Report {
    unsigned msg = 0;
    std::uintptr_t value = 0;
    std::intptr_t detail = 0;

    bool operator==(const Report&) const = default;
};

// A key went down or up: its virtual key with detail 0 / 1; nothing for a
// key without a virtual key.
std::optional<Report> KeyReport(unsigned vk, bool press);
// An X pointer button (1 left, 2 middle, 3 right, 4-7 wheel, 8/9 extra)
// went down or up. A wheel turn is one report, on the press.
std::optional<Report> ButtonReport(int button, bool press);

enum class Channel { kKeyboard = 0, kMouse = 1 };

class Reporter {
  public:
    void Install(Channel channel, HookMessageCallback callback, void* ctx);
    void Enable(Channel channel, bool on);
    void Remove(Channel channel);
    bool AnyInstalled() const;
    // Calls the channel's callback when it is installed and switched on.
    void Send(Channel channel, const Report& report);

  private:
    struct Sink {
        HookMessageCallback callback = nullptr;
        void* ctx = nullptr;
        bool enabled = false; // kept across install and remove; starts off
    };
    Sink& Of(Channel channel) { return sinks_[static_cast<int>(channel)]; }

    mutable std::mutex mutex_;
    Sink sinks_[2];
};

} // namespace hookx11
