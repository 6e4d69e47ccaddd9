/*
 * Owns the plug-in table, link, connection and download worker for the main window. Members are
 * built in declaration order, so link_ and connection_ are bound to the library_ and sleeper_
 * built before them.
 */
#include "app/device_session.h"

#include "device/status_exchange.h"
#include "uikit/app_message.h"

namespace mousecfg {

DeviceSession::DeviceSession(const DeviceDescription& description,
                             std::function<int32_t()> lift_off_enable)
    : link_(library_, description, sleeper_), connection_(link_, description),
      description_(description) {
    connection_.SetStatusExchange(MakeStatusExchange(std::move(lift_off_enable)));
}

DeviceSession::~DeviceSession() {
    // The worker goes first, while the link_ and library_ it uses still exist; only then is the
    // plug-in's monitor closed.
    worker_.reset();
    library_.Close_DevMonitor();
}

void DeviceSession::StartWorker(const ProfileRecord& last_applied) {
    worker_ = std::make_unique<DownloadWorker>(DownloadContext{link_, description_, pointer_},
                                               last_applied, &PostAppMessageCallback, nullptr);
}

void DeviceSession::BindLibrary() {
    // The worker is idle until the first request, so the table it will use
    // can still be replaced here.
    library_ = DeviceLibrary::LoadFromProgramFolder();
}

StartOutcome DeviceSession::OpenDeviceAtStart() {
    return connection_.OpenDeviceAtStart(&PostAppMessageCallback, nullptr);
}

uint64_t DeviceSession::RequestDownload(const ProfileRecord& profile) {
    // Before StartWorker there is no worker, and the request number returned is 0.
    return worker_ ? worker_->RequestDownload(profile) : 0;
}

} // namespace mousecfg
