/*
 * Owns the device library, sleeper, link, connection and download worker for one program, and runs
 * start-up or arrival exchanges on a thread of their own. The background paths give
 * HoldLinkInBackground a piece of work that runs while the link's sequence lock is held and
 * returns a closure run after the lock is released. The caller is blocked until the new thread
 * holds that lock, so a download requested afterwards waits behind the exchange. WaitForExchange
 * joins that thread before an arrival, before a presence message is handled here, and in the
 * destructor.
 */
#include "device/device_session.h"

#include <future>
#include <memory>

namespace mousecfg {

// Initialisation follows declaration order: library_ and sleeper_ exist before link_ takes
// references to them, and link_ exists before connection_. A null POINTER binds pointer_ to the
// no_pointer_ member, which is declared before it.
DeviceSession::DeviceSession(const DeviceDescription& description, MessageCallback callback,
                             void* ctx, PointerSettings* pointer)
    : link_(library_, description, sleeper_), connection_(link_, description),
      pointer_(pointer ? *pointer : no_pointer_), description_(description), callback_(callback),
      ctx_(ctx) {}

// The exchange thread is joined first so it no longer uses the link while the worker is destroyed;
// the library's monitor is closed last.
DeviceSession::~DeviceSession() {
    WaitForExchange();
    worker_.reset();
    library_.Close_DevMonitor();
}

// The worker keeps references to link_, description_ and pointer_, so it must be gone before they
// are, as the destructor ensures.
void DeviceSession::StartWorker(const ProfileRecord* last_applied) {
    worker_ = std::make_unique<DownloadWorker>(DownloadContext{link_, description_, pointer_},
                                               last_applied, callback_, ctx_);
}

// link_ holds a reference to library_, so assigning a new library here is seen by the link without
// rebuilding it.
void DeviceSession::BindLibrary() {
    // The worker is idle until the first request, so the table it will use
    // can still be replaced here.
    library_ = DeviceLibrary::LoadFromProgramFolder();
}

StartOutcome DeviceSession::OpenDeviceAtStart() {
    return connection_.OpenDeviceAtStart(callback_, ctx_);
}

bool DeviceSession::OpenDeviceAtStartInBackground(std::function<void(const StartOutcome&)> done) {
    // When the open fails, no thread is started and DONE is never called.
    if (!connection_.OpenAtStart(callback_, ctx_)) {
        return false;
    }
    HoldLinkInBackground([this, done = std::move(done)]() -> std::function<void()> {
        // The outcome is computed when this closure is built, inside the work and under the lock;
        // DONE runs only later, after the lock is released.
        return [done, outcome = connection_.ExchangeAtStart()] { done(outcome); };
    });
    return true;
}

bool DeviceSession::ArriveInBackground(DeviceConnection::StatusExchange exchange,
                                       std::function<void(PresenceChange)> done) {
    // Joining first lets a previous arrival's result show in usable(), and leaves exchange_ not
    // joinable, since assigning to a joinable std::thread calls std::terminate.
    WaitForExchange();
    if (connection_.usable()) {
        return false;
    }
    connection_.SetStatusExchange(std::move(exchange));
    HoldLinkInBackground([this, done = std::move(done)]() -> std::function<void()> {
        // 1 is the arrival value of wParam, the same one message 1326 carries.
        return [done, change = connection_.OnDevicePresence(1)] { done(change); };
    });
    return true;
}

PresenceChange DeviceSession::OnDevicePresence(uintptr_t wParam) {
    WaitForExchange();
    return connection_.OnDevicePresence(wParam);
}

void DeviceSession::HoldLinkInBackground(std::function<std::function<void()>()> work) {
    // Shared: the thread may still be inside set_value when the wait returns.
    auto holding = std::make_shared<std::promise<void>>();
    std::future<void> held = holding->get_future();
    exchange_ = std::thread([this, holding, work = std::move(work)] {
        std::function<void()> then;
        {
            const auto sequence = link_.LockSequence();
            // Set only after the lock is taken, so the wait below returns once the link is held.
            holding->set_value();
            then = work();
        }
        // Runs without the sequence lock, so frames from other threads can go out while DONE
        // works.
        then();
    });
    held.wait();
}

void DeviceSession::WaitForExchange() {
    if (exchange_.joinable()) {
        exchange_.join();
    }
}

// The report device's open decides the result; the feature open reports nothing.
bool DeviceSession::OpenForDownload() {
    link_.SelectDevice(description_.vendor_id, description_.product_id);
    link_.OpenFeatureDevice();
    return link_.OpenReportDevice();
}

uint64_t DeviceSession::RequestDownload(const ProfileRecord& profile) {
    // 0 stands for no request when no worker has been started.
    return worker_ ? worker_->RequestDownload(profile) : 0;
}

WireTally DeviceSession::LastTally() const {
    return worker_ ? worker_->LastTally() : WireTally{};
}

std::optional<WireTally> DeviceSession::TakeTally(uint64_t request) {
    return worker_ ? worker_->TakeTally(request) : std::nullopt;
}

} // namespace mousecfg
