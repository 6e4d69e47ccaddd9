#pragma once
// Binding of the input-hook plug-in (Hook.so in the program folder): every
// export of hook_abi.h is looked up by name, the interface version must be
// the one this program was built with, and the plug-in must reach a keyboard
// (it gives the letter A a scan code). Otherwise recording and key capture
// are unavailable: every call does nothing and unavailable_reason() says why
// (it also goes to the debug trace).
//
// The binding owns the plug-in: when it goes, it first removes the hooks it
// installed (the plug-in's thread then ends), and only then unloads it.

#include "common/messages.h"
#include "macros/hook_abi.h"
#include "model/key_codes.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace mousecfg {

// The plug-in's exports, as found by name (or supplied by a test).
struct HookFunctions {
    decltype(&::HookAbiVersion) HookAbiVersion = nullptr;
    decltype(&::installhook) installhook = nullptr;
    decltype(&::enablehook) enablehook = nullptr;
    decltype(&::removehook) removehook = nullptr;
    decltype(&::installmousehook) installmousehook = nullptr;
    decltype(&::enablemousehook) enablemousehook = nullptr;
    decltype(&::removemousehook) removemousehook = nullptr;
    decltype(&::MouseMoveHook) MouseMoveHook = nullptr;
    decltype(&::HookScanCode) HookScanCode = nullptr;
};

class HookLibrary {
  public:
    // Unavailable, with the reason "no input hook loaded".
    HookLibrary();
    ~HookLibrary();
    HookLibrary(HookLibrary&& other) noexcept;
    HookLibrary& operator=(HookLibrary&& other) noexcept;
    HookLibrary(const HookLibrary&) = delete;
    HookLibrary& operator=(const HookLibrary&) = delete;

    // dlopen()s FILE and binds it.
    static HookLibrary Load(const std::filesystem::path& file);
    // The program's plug-in: Hook.so in the program folder.
    static HookLibrary LoadFromProgramFolder();
    // Binds a table already in memory; ORIGIN names it in reasons.
    static HookLibrary Bind(const HookFunctions& functions, const std::string& origin);

    bool available() const { return available_; }
    // The plug-in has every export and this program's interface version,
    // whether or not it reaches a keyboard in this session.
    bool interface_matches() const { return interface_matches_; }
    // Why recording is unavailable; empty when available().
    const std::string& unavailable_reason() const { return reason_; }

    // Keyboard reports (1280) go to `callback` until RemoveKeyboard; they
    // start switched on.
    void InstallKeyboard(MessageCallback callback, void* ctx);
    void EnableKeyboard(bool on);
    void RemoveKeyboard();
    // Mouse reports (1281); installed switched off, EnableMouse(true) starts
    // them.
    void InstallMouse(MessageCallback callback, void* ctx);
    void EnableMouse(bool on);
    void RemoveMouse();
    bool keyboard_installed() const { return keyboard_installed_; }
    bool mouse_installed() const { return mouse_installed_; }

    // The layout's scan code of a virtual key (0 = none, or unavailable).
    std::int32_t ScanCode(std::int32_t virtual_key) const;
    // The same as the key translation takes it; null when unavailable, so
    // keys then translate without the layout correction.
    ScanCodeForVirtualKey ScanCodes() const;

  private:
    static HookLibrary Unavailable(std::string reason, bool interface_matches = false);
    void Release();

    HookFunctions functions_{};
    void* handle_ = nullptr; // owned when loaded from a file
    bool available_ = false;
    bool interface_matches_ = false;
    bool keyboard_installed_ = false;
    bool mouse_installed_ = false;
    std::string reason_;
};

} // namespace mousecfg
