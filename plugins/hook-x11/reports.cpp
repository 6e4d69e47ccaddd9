#include "reports.h"

namespace hookx11 {
namespace {

constexpr std::intptr_t kKeyDown = 0;
constexpr std::intptr_t kKeyUp = 1;
constexpr std::intptr_t kWheelNotch = 120; // one notch, as Windows counts it

struct ButtonMessages {
    int button;
    std::uintptr_t down; // 0: no report
    std::uintptr_t up;
    std::intptr_t detail;
};

constexpr ButtonMessages kButtons[] = {
    {1, 0x201, 0x202, 0},        {2, 0x207, 0x208, 0},        {3, 0x204, 0x205, 0},
    {4, 0x20A, 0, kWheelNotch},  {5, 0x20A, 0, -kWheelNotch}, {6, 0x20A, 0, kWheelNotch},
    {7, 0x20A, 0, -kWheelNotch}, {8, 0x20B, 0x20C, 1},        {9, 0x20B, 0x20C, 2},
};

} // namespace

std::optional<Report> KeyReport(unsigned vk, bool press) {
    if (vk == 0) {
        return std::nullopt;
    }
    return Report{HOOK_MSG_KEYBOARD, vk, press ? kKeyDown : kKeyUp};
}

std::optional<Report> ButtonReport(int button, bool press) {
    for (const ButtonMessages& row : kButtons) {
        if (row.button != button) {
            continue;
        }
        const std::uintptr_t value = press ? row.down : row.up;
        if (value == 0) {
            return std::nullopt;
        }
        return Report{HOOK_MSG_MOUSE, value, row.detail};
    }
    return std::nullopt;
}

void Reporter::Install(Channel channel, HookMessageCallback callback, void* ctx) {
    std::lock_guard lock(mutex_);
    Of(channel).callback = callback;
    Of(channel).ctx = ctx;
}

void Reporter::Enable(Channel channel, bool on) {
    std::lock_guard lock(mutex_);
    Of(channel).enabled = on;
}

void Reporter::Remove(Channel channel) {
    std::lock_guard lock(mutex_); // waits for a report in progress
    Of(channel).callback = nullptr;
    Of(channel).ctx = nullptr;
}

bool Reporter::AnyInstalled() const {
    std::lock_guard lock(mutex_);
    return sinks_[0].callback != nullptr || sinks_[1].callback != nullptr;
}

void Reporter::Send(Channel channel, const Report& report) {
    std::lock_guard lock(mutex_);
    const Sink& sink = Of(channel);
    if (sink.callback != nullptr && sink.enabled) {
        sink.callback(sink.ctx, report.msg, report.value, report.detail);
    }
}

} // namespace hookx11
