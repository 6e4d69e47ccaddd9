#pragma once
// The simulated mouse behind the device-access exports: the link (presence,
// open handles, injected faults and delays, trace, state file, control
// channel) around the firmware. One mutex guards all of it; callbacks are
// made without it, so a callback may call straight back into the library.

#include "control.h"
#include "control_channel.h"
#include "device/device_abi.h"
#include "firmware.h"
#include "settings.h"
#include "state_file.h"
#include "trace_log.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <vector>

namespace vmouse {

class VirtualMouse {
  public:
    VirtualMouse();
    ~VirtualMouse();
    VirtualMouse(const VirtualMouse&) = delete;
    VirtualMouse& operator=(const VirtualMouse&) = delete;

    void Reset();

    int SetVidPid(uint32_t vendor_id, uint32_t product_id);
    int OpenMonitor(TorvaneMessageCallback callback, void* ctx, unsigned event_msg,
                    unsigned presence_msg);
    void CloseMonitor();
    int OpenFeature();
    void CloseFeature();
    int OpenReport();
    void CloseReport();
    int SetFeature(unsigned char* buffer, int length);
    int GetFeature(unsigned char* buffer, int length);
    int WriteUsb(unsigned char* buffer, int length);
    int ReadUsb(unsigned char* buffer, int length);

    bool Control(std::string_view line);
    unsigned BadFrameCount();

  private:
    struct Message {
        unsigned msg;
        uintptr_t wparam;
        intptr_t lparam;
    };
    struct Listener {
        TorvaneMessageCallback callback = nullptr;
        void* ctx = nullptr;
        unsigned event_msg = 0;
        unsigned presence_msg = 0;
    };

    // All with mutex_ held.
    void PowerOn();
    void ApplyStartCommands(std::string_view commands);
    std::vector<Message> Apply(const ControlCommand& command);
    bool ConsumeFault(FaultKind kind);
    bool AcceptBuffer(const unsigned char* buffer, int length, int expected);
    void Trace(std::string_view what);
    void Save();
    void Unscramble(Frame& frame) const;
    void Scramble(Frame& frame) const;

    template <class Bytes, class Receive>
    int Outbound(const char* name, unsigned char* buffer, int length, FaultKind fault,
                 bool LinkState::*open, Receive receive);

    // Without mutex_ held.
    void LinkDelay();
    void Deliver(const Listener& listener, const std::vector<Message>& messages);

    // Serialises starting and stopping the control thread; never taken by
    // that thread, so stopping can wait for it while it waits for mutex_.
    std::mutex monitor_mutex_;
    ControlChannel channel_;

    std::mutex mutex_;
    Settings settings_;
    Firmware firmware_{Settings{}};
    LinkState link_;
    TraceLog trace_;
    Listener listener_;
    std::array<unsigned, 4> faults_{}; // pending failures per FaultKind
    unsigned delay_ms_ = 0;
};

// The one mouse of this library, made on first use.
VirtualMouse& Mouse();

} // namespace vmouse
