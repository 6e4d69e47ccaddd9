// mousectl apply: sends the current profile of the program folder to the
// mouse exactly as the program's Apply does (through the download worker),
// then saves Data.bin and profile.bin as the window does when the worker
// reports back. The desktop's pointer settings come first, as in the
// program's download: all four, since a one-shot command has no copy of what
// was applied last (`--no-pointer` leaves them alone); it says which it wrote.
//
// The device is opened as at start (select, feature, report) without the
// start-up status exchange or firmware check. When the plug-in or the mouse
// is missing nothing is sent and no file is written.

#include "command.h"
#include "config/device_description.h"
#include "desktop/desktop_pointer.h"
#include "device/device_session.h"
#include "model/store_files.h"
#include "record_text.h"
#include "store_session.h"

#include <chrono>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <string>

namespace mousectl {
namespace {

using namespace mousecfg;

// Waits on the command's thread for the worker's completion message.
class Completion {
  public:
    static void Post(void* ctx, unsigned msg, uintptr_t, intptr_t) {
        auto* self = static_cast<Completion*>(ctx);
        if (msg != kMsgDownloadFinished) {
            return;
        }
        {
            const std::lock_guard lock(self->mutex_);
            self->done_ = true;
        }
        self->changed_.notify_all();
    }
    void Wait() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return done_; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;
};

// "3 of 17 frames and 1 of 8 packets", what the mouse did not take.
std::string RefusedText(const WireTally& tally) {
    return std::to_string(tally.refused_frames) + " of " + std::to_string(tally.frames) +
           " frames and " + std::to_string(tally.refused_packets) + " of " +
           std::to_string(tally.packets) + " packets";
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : "; ") + part;
    return text;
}

// Hands the profile's four pointer settings to this desktop and says what
// became of each: written, missing on this desktop, refused (stderr).
Status ApplyDesktopPointer(const ProfileRecord& profile, const DeviceDescription& description) {
    const auto host = MakeDesktopPointerSettings(description.vendor_id, description.product_id);
    const std::string name = host->Host().name.empty() ? "this desktop" : host->Host().name;
    std::vector<std::string> written;
    std::vector<std::string> missing;
    std::vector<std::string> refused;
    for (const PointerChange& change : ApplyPointerSettings(profile, nullptr, *host)) {
        const std::string what = PointerSettingName(change.setting);
        if (!change.supported)
            missing.push_back(what);
        else if (!change.status)
            refused.push_back(what + ": " + change.status.error());
        else
            written.push_back(what + " " + change.value);
    }
    if (!written.empty())
        std::cout << "pointer settings written on " << name << ": " << Joined(written) << "\n";
    if (!missing.empty())
        std::cout << "pointer settings " << name << " does not have: " << Joined(missing) << "\n";
    if (!refused.empty())
        return Error{"pointer settings not written on " + name + ": " + Joined(refused)};
    return {};
}

int RunApply(const Args& args) {
    if (!args.positional().empty()) {
        return Fail("apply takes no arguments: it sends the current profile");
    }
    const DeviceDescription description = LoadDeviceDescription();
    Completion completion;
    DeviceSession session(description, Completion::Post, &completion);
    session.BindLibrary();
    if (!session.library().present()) {
        return Fail("device plug-in unavailable: " + session.library().absence_reason());
    }
    if (!session.OpenForDownload()) {
        return Fail("no mouse " + DeviceIds(description) + " found; nothing sent");
    }

    const auto opened = OpenStores();
    if (!opened) {
        return 1;
    }
    const StoreFiles& store = opened->store;
    LoadedStores& stores = opened->loaded;
    const auto index = static_cast<size_t>(stores.index.current_profile_index);
    const Status pointer = args.flag("--no-pointer")
                               ? Status{}
                               : ApplyDesktopPointer(stores.profiles[index], description);

    const auto start = std::chrono::steady_clock::now();
    session.StartWorker(nullptr);
    session.RequestDownload(stores.profiles[index]);
    completion.Wait();
    const WireTally tally = session.LastTally();
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);

    if (Status saved = store.SaveCurrentIndex(stores.index); !saved) {
        return Fail("settings sent, but " + saved.error());
    }
    if (Status saved = store.SaveProfiles(stores.profiles); !saved) {
        return Fail("settings sent, but " + saved.error());
    }
    if (!tally.AllAccepted()) {
        // Nothing is retried; the stores keep what was meant to be sent.
        return Fail("the mouse refused " + RefusedText(tally) + " of profile " +
                    std::to_string(index + 1) +
                    "; the stores are saved, apply again once the mouse is connected");
    }
    std::cout << "applied profile " << index + 1 << " of " << stores.profiles.size() << ": "
              << tally.frames << " frames, " << tally.packets << " packets, " << elapsed.count()
              << " ms\n";
    if (!pointer)
        return Fail(pointer.error());
    return 0;
}

} // namespace

MOUSECTL_COMMAND("apply", "apply [--no-pointer]",
                 "send the current profile to the mouse as the Apply button does, with the "
                 "desktop's pointer settings; save the stores",
                 RunApply);

} // namespace mousectl
