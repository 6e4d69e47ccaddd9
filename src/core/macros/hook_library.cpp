/*
 * Owns a loaded input-hook plug-in. Load opens it, and Bind checks every export, the interface
 * version and whether a keyboard is reachable; only then is the library marked available. The
 * install, enable and remove calls for keyboard and mouse do nothing unless the library is
 * available or the hook is installed, as tracked by two flags. Release removes installed hooks
 * before closing the handle. Moves hand the handle and flags over, so the source's destructor
 * releases nothing.
 */
#include "macros/hook_library.h"

#include "common/platform.h"
#include "common/plugin_exports.h"
#include "common/program_folder.h"
#include "common/trace.h"

#include <type_traits>
#include <utility>

namespace mousecfg {
namespace {

// The virtual key of the letter A: every keyboard layout has it somewhere.
constexpr unsigned kProbeVirtualKey = 65;

// One list of export names and the fields they fill, passed both to OpenPlugin and to
// FirstMissingExport so that both use the same names.
constexpr auto kForEachExport = [](HookFunctions& f, auto&& visit) {
    visit("HookAbiVersion", f.HookAbiVersion);
    visit("installhook", f.installhook);
    visit("enablehook", f.enablehook);
    visit("removehook", f.removehook);
    visit("installmousehook", f.installmousehook);
    visit("enablemousehook", f.enablemousehook);
    visit("removemousehook", f.removemousehook);
    visit("MouseMoveHook", f.MouseMoveHook);
    visit("HookScanCode", f.HookScanCode);
};

} // namespace

HookLibrary::HookLibrary() : reason_("no input hook loaded") {}

HookLibrary::~HookLibrary() {
    Release();
}

// functions_ is copied, but the handle and flags are taken, which leaves the source with nothing
// to remove or close.
HookLibrary::HookLibrary(HookLibrary&& other) noexcept
    : functions_(other.functions_), handle_(std::exchange(other.handle_, nullptr)),
      available_(std::exchange(other.available_, false)),
      interface_matches_(std::exchange(other.interface_matches_, false)),
      keyboard_installed_(std::exchange(other.keyboard_installed_, false)),
      mouse_installed_(std::exchange(other.mouse_installed_, false)),
      reason_(std::move(other.reason_)) {}

HookLibrary& HookLibrary::operator=(HookLibrary&& other) noexcept {
    // Without this test, a self-move would release the hooks and close the handle it is about to
    // keep.
    if (this != &other) {
        Release();
        functions_ = other.functions_;
        handle_ = std::exchange(other.handle_, nullptr);
        available_ = std::exchange(other.available_, false);
        interface_matches_ = std::exchange(other.interface_matches_, false);
        keyboard_installed_ = std::exchange(other.keyboard_installed_, false);
        mouse_installed_ = std::exchange(other.mouse_installed_, false);
        reason_ = std::move(other.reason_);
    }
    return *this;
}

// Hooks first: the plug-in's thread must be gone before its code is.
void HookLibrary::Release() {
    RemoveKeyboard();
    RemoveMouse();
    available_ = false;
    if (handle_ != nullptr) {
        platform::CloseLibrary(handle_);
        handle_ = nullptr;
    }
}

// interface_matches is true only for a plug-in that passed the export and version checks but
// reaches no keyboard.
HookLibrary HookLibrary::Unavailable(std::string reason, bool interface_matches) {
    DebugTrace("input hook unavailable: %s\r\n", reason.c_str());
    HookLibrary library;
    library.reason_ = std::move(reason);
    library.interface_matches_ = interface_matches;
    return library;
}

HookLibrary HookLibrary::Load(const std::filesystem::path& file) {
    const std::string path = std::filesystem::absolute(file).string();
    HookFunctions functions{};
    std::string error;
    void* handle = OpenPlugin(path, functions, kForEachExport, error);
    if (handle == nullptr) {
        return Unavailable("cannot load " + path + ": " + error);
    }
    // The handle is stored only on success; a failed Bind returns an object that does not own it.
    HookLibrary library = Bind(functions, path);
    if (library.available()) {
        library.handle_ = handle;
    } else {
        platform::CloseLibrary(handle); // nothing of it runs: no hook was installed
    }
    return library;
}

HookLibrary HookLibrary::LoadFromProgramFolder() {
    return Load(ProgramPath("Hook.so"));
}

HookLibrary HookLibrary::Bind(const HookFunctions& functions, const std::string& origin) {
    if (const std::string missing = FirstMissingExport(functions, kForEachExport);
        !missing.empty()) {
        return Unavailable(origin + " lacks the export " + missing);
    }
    // This is called only after the missing-export check, so the pointer is set; the same holds
    // for HookScanCode below.
    if (const int version = functions.HookAbiVersion(); version != HOOK_ABI_VERSION) {
        return Unavailable(origin + " has interface version " + std::to_string(version) +
                           ", this program needs " + std::to_string(HOOK_ABI_VERSION));
    }
    // A zero scan code for the probe key is taken to mean no keyboard at all, not a gap in the
    // layout.
    if (functions.HookScanCode(kProbeVirtualKey) == 0) {
        return Unavailable(origin + " reaches no keyboard (no X server, or a Wayland session "
                                    "without X11 input)",
                           true);
    }
    HookLibrary library;
    library.functions_ = functions;
    library.available_ = true;
    library.interface_matches_ = true;
    library.reason_.clear();
    return library;
}

// Keyboard reports start as soon as the hook is installed, whereas InstallMouse leaves reporting
// off.
void HookLibrary::InstallKeyboard(MessageCallback callback, void* ctx) {
    if (available_) {
        functions_.installhook(callback, ctx);
        functions_.enablehook(1);
        keyboard_installed_ = true;
    }
}

void HookLibrary::EnableKeyboard(bool on) {
    if (keyboard_installed_) {
        functions_.enablehook(on ? 1 : 0);
    }
}

void HookLibrary::RemoveKeyboard() {
    if (keyboard_installed_) {
        functions_.removehook();
        // The plug-in keeps the switch across removal, so it is also turned off here.
        functions_.enablehook(0);
        keyboard_installed_ = false;
    }
}

void HookLibrary::InstallMouse(MessageCallback callback, void* ctx) {
    if (available_) {
        functions_.installmousehook(callback, ctx);
        // Mouse reports stay off until EnableMouse(true).
        functions_.enablemousehook(0);
        mouse_installed_ = true;
    }
}

void HookLibrary::EnableMouse(bool on) {
    if (mouse_installed_) {
        functions_.enablemousehook(on ? 1 : 0);
    }
}

void HookLibrary::RemoveMouse() {
    if (mouse_installed_) {
        functions_.removemousehook();
        functions_.enablemousehook(0);
        mouse_installed_ = false;
    }
}

std::int32_t HookLibrary::ScanCode(std::int32_t virtual_key) const {
    // A negative key returns 0 instead of wrapping; cast to unsigned, -1 would ask for key
    // 4294967295.
    if (!available_ || virtual_key < 0) {
        return 0;
    }
    return static_cast<std::int32_t>(functions_.HookScanCode(static_cast<unsigned>(virtual_key)));
}

ScanCodeForVirtualKey HookLibrary::ScanCodes() const {
    if (!available_) {
        return nullptr;
    }
    // The callable captures the function pointer, not this, so it stays usable only while the
    // plug-in remains loaded; it is null when the library is unavailable.
    const auto scan = functions_.HookScanCode;
    return [scan](std::int32_t virtual_key) {
        return virtual_key < 0 ? 0 : static_cast<std::int32_t>(scan(unsigned(virtual_key)));
    };
}

} // namespace mousecfg
