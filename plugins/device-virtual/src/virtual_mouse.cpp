/*
 * Simulates the mouse behind the device-access calls. Each buffer call takes mutex_, checks the
 * buffer and consumes any injected fault. It hands frames and packets to the firmware only when
 * the mouse is present and the matching handle is open, then traces the call and rewrites the
 * state file. PowerOn rebuilds the whole state from freshly read settings, both at construction
 * and in Reset. Control lines are handled by Apply under the lock; the messages it returns go to
 * Deliver after the lock is released, using a copy of the listener. monitor_mutex_ serialises
 * starting and stopping the control channel, and is always taken before mutex_ and never while
 * holding it.
 */
#include "virtual_mouse.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace vmouse {
namespace {

// High byte of the 1325 event code: which setting the mouse's buttons changed.
constexpr uintptr_t kEventReportRate = 0x0500;
constexpr uintptr_t kEventDpiStage = 0x0700;
constexpr uintptr_t kEventButtonMode = 0x0800;

// Joins a call's trace text and ResultDigit of its result with one space. OpenReport, Outbound and
// GetFeature pass a bool here, so the result is always 0 or 1.
std::string Call(std::string_view name, int result) {
    return std::string(name) + ' ' + ResultDigit(result);
}

} // namespace

// PowerOn and its helpers are written for callers that hold mutex_, so the constructor takes the
// lock as well.
VirtualMouse::VirtualMouse() {
    std::lock_guard lock(mutex_);
    PowerOn();
}

// The reader thread's callback calls Control on this object, and members such as mutex_ are
// destroyed before channel_. The thread must therefore stop before any member goes away.
VirtualMouse::~VirtualMouse() {
    channel_.Stop();
}

// The reader may be blocked in Control waiting for mutex_, so it is stopped before mutex_ is
// taken; stopping it while holding mutex_ would wait forever. PowerOn clears the listener and
// nothing restarts the channel, so OpenMonitor has to be called again afterwards.
void VirtualMouse::Reset() {
    std::lock_guard monitor(monitor_mutex_);
    channel_.Stop();
    std::lock_guard lock(mutex_);
    PowerOn();
}

// faults_ and delay_ms_ are zeroed before ApplyStartCommands, so a fail or delay start command is
// what remains in them afterwards. link_.present must be set first because the plug, unplug,
// stage, rate and mode commands read or change it. Save comes last so the state file shows the
// result of the start commands.
void VirtualMouse::PowerOn() {
    settings_ = ReadSettings();
    firmware_ = Firmware(settings_);
    link_ = LinkState{};
    link_.present = settings_.present;
    link_.scrambling = settings_.key.has_value();
    listener_ = Listener{};
    faults_ = {};
    delay_ms_ = 0;
    ApplyStartCommands(settings_.faults);
    trace_.Open(settings_.trace_path);
    Save();
}

// Nobody listens yet at power-on, so the messages of these commands go nowhere.
void VirtualMouse::ApplyStartCommands(std::string_view commands) {
    while (!commands.empty()) {
        // When no ';' is left, find returns npos, which min clamps to the size. Removing end + 1,
        // clamped the same way, drops the separator or empties the view. For example, "plug;stage
        // 3" yields "plug", then "stage 3", then stops.
        const size_t end = std::min(commands.find(';'), commands.size());
        const std::string_view line = commands.substr(0, end);
        commands.remove_prefix(std::min(end + 1, commands.size()));
        // A piece made only of spaces, as from ";;" or a trailing ';', is skipped and not counted
        // as a bad line.
        if (line.find_first_not_of(' ') == std::string_view::npos) {
            continue;
        }
        // An unparsable piece only raises bad_control_lines; the pieces after it are still
        // applied.
        if (const auto command = ParseControlLine(line)) {
            Apply(*command);
        } else {
            ++link_.bad_control_lines;
        }
    }
}

int VirtualMouse::SetVidPid(uint32_t vendor_id, uint32_t product_id) {
    std::lock_guard lock(mutex_);
    // USB identifiers are 16 bits; the rest of the 32-bit argument is not used.
    link_.vendor_id = static_cast<uint16_t>(vendor_id);
    link_.product_id = static_cast<uint16_t>(product_id);
    // The trace shows the truncated 16-bit values. The call always reports success.
    Trace("SET_VIDPID " + Hex16(link_.vendor_id) + ' ' + Hex16(link_.product_id));
    Save();
    return 1;
}

int VirtualMouse::OpenMonitor(TorvaneMessageCallback callback, void* ctx, unsigned event_msg,
                              unsigned presence_msg) {
    std::lock_guard monitor(monitor_mutex_);
    // Stopping any earlier reader first means that reopening replaces the listener and restarts
    // the channel, instead of leaving two readers running.
    channel_.Stop();
    std::string control_path;
    {
        std::lock_guard lock(mutex_);
        listener_ = Listener{callback, ctx, event_msg, presence_msg};
        link_.monitor_open = true;
        // The path is copied out under mutex_ and the channel is started only after the lock is
        // released, because the reader's callback takes mutex_.
        control_path = settings_.control_path;
        Trace("OPEN_MONITOR");
        Save();
    }
    // An empty control path means there is no channel at all. A failed start is only reported on
    // stderr: the monitor still counts as open, and its callback still receives messages from
    // direct Control calls.
    if (!control_path.empty() &&
        !channel_.Start(control_path, [this](std::string_view line) { Control(line); })) {
        std::fprintf(stderr,
                     "VirtualMouse: VMOUSE_CONTROL is not a usable FIFO; no control commands\n");
    }
    return 1;
}

void VirtualMouse::CloseMonitor() {
    // The steps follow the same order as Reset: stop the reader, then clear the listener under
    // mutex_, so that no later Apply addresses the old callback. With nothing open, the call only
    // rewrites the state file.
    std::lock_guard monitor(monitor_mutex_);
    channel_.Stop();
    std::lock_guard lock(mutex_);
    listener_ = Listener{};
    link_.monitor_open = false;
    Save();
}

// A device that cannot be opened (fail open) fails both opens; only the
// report open, the presence test, uses up one of the failures.
int VirtualMouse::OpenFeature() {
    std::lock_guard lock(mutex_);
    // Reads the open fault counter without consuming it. With "fail open 1", a feature open
    // followed by a report open fails both, and the next pair succeeds.
    const bool opened = link_.present && faults_[static_cast<size_t>(FaultKind::kOpen)] == 0;
    link_.feature_open = opened;
    Trace("OPEN_FEATURE");
    Save();
    return opened ? 1 : 0;
}

void VirtualMouse::CloseFeature() {
    std::lock_guard lock(mutex_);
    link_.feature_open = false;
    Trace("CLOSE_FEATURE");
    Save();
}

int VirtualMouse::OpenReport() {
    std::lock_guard lock(mutex_);
    // The fault is consumed even when the mouse is absent, so a failed open of a detached mouse
    // still uses up one pending failure.
    const bool refused = ConsumeFault(FaultKind::kOpen);
    const bool opened = link_.present && !refused;
    link_.report_open = opened;
    Trace(Call("OPEN_REPORT", opened));
    Save();
    return opened ? 1 : 0;
}

void VirtualMouse::CloseReport() {
    std::lock_guard lock(mutex_);
    link_.report_open = false;
    Trace("CLOSE_REPORT");
    Save();
}

// One frame or packet towards the mouse: it reaches the firmware when the
// mouse is attached, the handle open and no failure is injected.
template <class Bytes, class Receive>
int VirtualMouse::Outbound(const char* name, unsigned char* buffer, int length, FaultKind fault,
                           bool LinkState::*open, Receive receive) {
    // The delay is slept before mutex_ is taken, so a delayed caller does not hold up other calls
    // or the control thread.
    LinkDelay();
    std::lock_guard lock(mutex_);
    Bytes bytes;
    // Bytes fixes the accepted length: Frame for SetFeature, Packet for WriteUsb. A null or
    // wrongly sized buffer returns 0 before anything is copied or any fault is consumed.
    if (!AcceptBuffer(buffer, length, static_cast<int>(bytes.size()))) {
        return 0;
    }
    std::copy_n(buffer, bytes.size(), bytes.begin());
    // The fault is consumed before the link checks, so a pending failure is used up even by a call
    // that would fail anyway because the mouse is absent or the handle closed.
    const bool failed = ConsumeFault(fault);
    const bool sent = !failed && link_.present && link_.*open;
    if (sent) {
        receive(bytes);
    }
    Trace(Call(std::string(name) + ' ' + Hex(bytes.data(), bytes.size()), sent));
    Save();
    return sent ? 1 : 0;
}

int VirtualMouse::SetFeature(unsigned char* buffer, int length) {
    // The lambda takes the frame by value. Unscrambling therefore changes only that copy, and the
    // trace line in Outbound still shows the bytes as they crossed the link.
    return Outbound<Frame>("SET", buffer, length, FaultKind::kSet, &LinkState::feature_open,
                           [this](Frame frame) {
                               Unscramble(frame);
                               firmware_.Receive(frame);
                           });
}

int VirtualMouse::GetFeature(unsigned char* buffer, int length) {
    LinkDelay();
    std::lock_guard lock(mutex_);
    if (!AcceptBuffer(buffer, length, TORVANE_FEATURE_LENGTH)) {
        return 0;
    }
    Frame request;
    std::copy_n(buffer, request.size(), request.begin());
    const bool failed = ConsumeFault(FaultKind::kGet);
    std::optional<Frame> reply;
    // The request is unscrambled on a copy. The caller's buffer keeps the wire bytes unless an
    // answer comes back.
    if (!failed && link_.present && link_.feature_open) {
        Frame plain = request;
        Unscramble(plain);
        reply = firmware_.Answer(plain);
    }
    // Only an answer overwrites the buffer, and it is scrambled with the mouse's key first. After
    // a fault, an absent mouse, a closed handle or no answer from the firmware, the buffer still
    // holds the request and 0 is returned.
    if (reply) {
        Scramble(*reply);
        std::copy(reply->begin(), reply->end(), buffer);
    }
    // The trace shows the request and then the reply, or the request twice when no reply came.
    const Frame& returned = reply ? *reply : request;
    Trace(Call("GET " + Hex(request.data(), request.size()) + ' ' +
                   Hex(returned.data(), returned.size()),
               reply.has_value()));
    Save();
    return reply ? 1 : 0;
}

int VirtualMouse::WriteUsb(unsigned char* buffer, int length) {
    return Outbound<Packet>("WRITE", buffer, length, FaultKind::kWrite, &LinkState::report_open,
                            [this](const Packet& packet) { firmware_.ReceivePacket(packet); });
}

// The mouse sends no input packets of its own; there is never anything to read.
int VirtualMouse::ReadUsb(unsigned char* buffer, int length) {
    std::lock_guard lock(mutex_);
    // The check still runs so that a bad buffer is counted in malformed_calls. A well-formed
    // buffer is left untouched and the call is not traced.
    AcceptBuffer(buffer, length, TORVANE_PACKET_LENGTH);
    return 0;
}

// The line is parsed outside the lock and applied under it, and the listener is copied so Deliver
// runs without mutex_. A callback that calls back into the library, for example to reopen handles
// on arrival, therefore cannot deadlock. The result only says whether the line parsed, not whether
// the command had any effect.
bool VirtualMouse::Control(std::string_view line) {
    std::vector<Message> messages;
    Listener listener;
    const std::optional<ControlCommand> command = ParseControlLine(line);
    {
        std::lock_guard lock(mutex_);
        if (command) {
            messages = Apply(*command);
        } else {
            ++link_.bad_control_lines;
        }
        listener = listener_;
        Save();
    }
    Deliver(listener, messages);
    return command.has_value();
}

unsigned VirtualMouse::BadFrameCount() {
    std::lock_guard lock(mutex_);
    return firmware_.state().counters.bad_frames;
}

// `plug` posts arrival even when already attached, so a test can produce two
// arrivals in a row. A detached mouse has no buttons to press: stage, rate
// and mode then do nothing. Event values out of the firmware's range are
// still posted (the program must ignore them) but leave the state alone.
std::vector<VirtualMouse::Message> VirtualMouse::Apply(const ControlCommand& command) {
    // Builds a device event whose wparam is the event code and whose lparam is the command's
    // value. It returns nothing while the mouse is detached.
    const auto event = [&](uintptr_t code) -> std::vector<Message> {
        if (!link_.present) {
            return {};
        }
        return {{listener_.event_msg, code, static_cast<intptr_t>(command.value)}};
    };
    switch (command.verb) {
    case ControlVerb::kPlug:
        link_.present = true;
        // Presence messages carry wparam 1 for arrival and 0 for removal, with lparam 0.
        return {{listener_.presence_msg, 1, 0}};
    case ControlVerb::kUnplug:
        link_.present = false;
        // Unplugging closes both handles, so after the next plug the program must open them again.
        // The firmware is also told through PowerLost.
        link_.feature_open = false;
        link_.report_open = false;
        firmware_.PowerLost();
        return {{listener_.presence_msg, 0, 0}};
    case ControlVerb::kStage:
        if (link_.present) {
            firmware_.SelectStage(command.value);
        }
        return event(kEventDpiStage);
    case ControlVerb::kRate:
        if (link_.present) {
            firmware_.SelectRate(command.value);
        }
        return event(kEventReportRate);
    case ControlVerb::kMode:
        if (link_.present) {
            firmware_.SelectMode(command.value);
        }
        return event(kEventButtonMode);
    case ControlVerb::kFail:
        // The count is replaced, not added to, and a value of 0 clears pending failures of that
        // kind.
        faults_[static_cast<size_t>(command.fault)] = command.value;
        return {};
    case ControlVerb::kDelay:
        delay_ms_ = command.value;
        return {};
    }
    // Reached only for a verb value outside the cases above; such a line yields no messages.
    return {};
}

// Returns true and decrements while failures remain. After "fail set 2", the next two SetFeature
// calls get true and the third sees 0.
bool VirtualMouse::ConsumeFault(FaultKind kind) {
    unsigned& pending = faults_[static_cast<size_t>(kind)];
    if (pending == 0) {
        return false;
    }
    --pending;
    return true;
}

bool VirtualMouse::AcceptBuffer(const unsigned char* buffer, int length, int expected) {
    // A negative, zero or any other length than expected is refused. A refusal is counted and
    // saved, but callers return before tracing it.
    if (buffer != nullptr && length == expected) {
        return true;
    }
    ++link_.malformed_calls;
    Save();
    return false;
}

void VirtualMouse::Trace(std::string_view what) {
    trace_.Line(what);
}

void VirtualMouse::Save() {
    // An empty state_path turns the state file off. Otherwise the whole JSON is rewritten through
    // WriteFileAtomically on every call to Save.
    if (!settings_.state_path.empty()) {
        WriteFileAtomically(settings_.state_path, RenderStateJson(link_, firmware_.state()));
    }
}

void VirtualMouse::Unscramble(Frame& frame) const {
    // Without a key, frames pass through unchanged; PowerOn records the same condition in
    // link_.scrambling.
    if (settings_.key) {
        mousecfg::UnscrambleFrame(frame, *settings_.key);
    }
}

void VirtualMouse::Scramble(Frame& frame) const {
    if (settings_.key) {
        mousecfg::ScrambleFrame(frame, *settings_.key);
    }
}

// delay_ms_ is read under the lock, but the sleep happens without it, so a delay command from the
// control thread is not held up by a sleeping caller.
void VirtualMouse::LinkDelay() {
    unsigned delay_ms = 0;
    {
        std::lock_guard lock(mutex_);
        delay_ms = delay_ms_;
    }
    if (delay_ms > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    }
}

void VirtualMouse::Deliver(const Listener& listener, const std::vector<Message>& messages) {
    // With no callback registered, the messages are dropped. Otherwise each message is passed in
    // order, with the listener's context.
    if (listener.callback == nullptr) {
        return;
    }
    for (const Message& m : messages) {
        listener.callback(listener.ctx, m.msg, m.wparam, m.lparam);
    }
}

VirtualMouse& Mouse() {
    // A function-local static, so it is built on the first call to Mouse, and the settings are
    // read at that point; Reset later rebuilds its state in place.
    static VirtualMouse mouse;
    return mouse;
}

} // namespace vmouse
