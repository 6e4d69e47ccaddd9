#include "device/device_session.h"

#include <future>
#include <memory>

namespace mousecfg {

DeviceSession::DeviceSession(const DeviceDescription& description, MessageCallback callback,
                             void* ctx, PointerSettings* pointer)
    : link_(library_, description, sleeper_), connection_(link_, description),
      pointer_(pointer ? *pointer : no_pointer_), description_(description), callback_(callback),
      ctx_(ctx) {}

DeviceSession::~DeviceSession() {
    WaitForStartExchange();
    worker_.reset();
    library_.Close_DevMonitor();
}

void DeviceSession::StartWorker(std::optional<ProfileRecord> last_applied) {
    worker_ = std::make_unique<DownloadWorker>(DownloadContext{link_, description_, pointer_},
                                               std::move(last_applied), callback_, ctx_);
}

void DeviceSession::BindLibrary() {
    // The worker is idle until the first request, so the table it will use
    // can still be replaced here.
    library_ = DeviceLibrary::LoadFromProgramFolder();
}

StartOutcome DeviceSession::OpenDeviceAtStart() {
    return connection_.OpenDeviceAtStart(callback_, ctx_);
}

bool DeviceSession::OpenDeviceAtStartInBackground(std::function<void(const StartOutcome&)> done) {
    if (!connection_.OpenAtStart(callback_, ctx_)) {
        return false;
    }
    // Shared: the thread may still be inside set_value when the wait returns.
    auto holding = std::make_shared<std::promise<void>>();
    std::future<void> held = holding->get_future();
    start_exchange_ = std::thread([this, holding, done = std::move(done)] {
        StartOutcome outcome;
        {
            const auto sequence = link_.LockSequence();
            holding->set_value();
            outcome = connection_.ExchangeAtStart();
        }
        done(outcome);
    });
    held.wait();
    return true;
}

void DeviceSession::WaitForStartExchange() {
    if (start_exchange_.joinable()) {
        start_exchange_.join();
    }
}

bool DeviceSession::OpenForDownload() {
    link_.SelectDevice(description_.vendor_id, description_.product_id);
    link_.OpenFeatureDevice();
    return link_.OpenReportDevice();
}

uint64_t DeviceSession::RequestDownload(const ProfileRecord& profile) {
    return worker_ ? worker_->RequestDownload(profile) : 0;
}

WireTally DeviceSession::LastTally() const {
    return worker_ ? worker_->LastTally() : WireTally{};
}

std::optional<WireTally> DeviceSession::TakeTally(uint64_t request) {
    return worker_ ? worker_->TakeTally(request) : std::nullopt;
}

} // namespace mousecfg
