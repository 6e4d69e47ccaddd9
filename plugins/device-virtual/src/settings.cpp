#include "settings.h"

#include "common/name_text.h"
#include "config/device_description.h"

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>

namespace vmouse {
namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The folder this library was loaded from: the program folder it serves.
std::filesystem::path OwnFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&OwnFolder), &info) == 0 || info.dli_fname == nullptr) {
        return {};
    }
    return std::filesystem::path(info.dli_fname).parent_path();
}

// Without VMOUSE_KEY the simulated mouse is the model its program folder
// describes: it holds the key of the Data.ini beside it, as a real mouse holds
// the key its description was written for. An empty VMOUSE_KEY means no key.
std::optional<mousecfg::FrameKey> DefaultLinkKey() {
    const std::filesystem::path folder = OwnFolder();
    if (folder.empty()) {
        return std::nullopt;
    }
    const mousecfg::DeviceDescription description = mousecfg::LoadDeviceDescription(folder);
    if (!description.scramble_on) {
        return std::nullopt;
    }
    return description.scramble_key;
}

} // namespace

std::optional<mousecfg::FrameKey> ParseLinkKey(std::string_view utf8) {
    // Decoded exactly as the program decodes the Password of Data.ini.
    const std::u16string units = mousecfg::Utf8ToUtf16(utf8);
    mousecfg::FrameKey key{};
    if (units.size() != key.size()) {
        return std::nullopt;
    }
    for (size_t i = 0; i < key.size(); ++i) {
        key[i] = static_cast<uint8_t>(units[i] & 0xFF);
    }
    return key;
}

template <size_t N> std::optional<std::array<uint8_t, N>> ParseHexBytes(std::string_view text) {
    std::array<uint8_t, N> bytes{};
    if (text.size() != 2 * N) {
        return std::nullopt;
    }
    for (size_t i = 0; i < N; ++i) {
        const int high = HexDigit(text[2 * i]);
        const int low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes[i] = static_cast<uint8_t>(high << 4 | low);
    }
    return bytes;
}

template std::optional<std::array<uint8_t, 2>> ParseHexBytes<2>(std::string_view);
template std::optional<std::array<uint8_t, 6>> ParseHexBytes<6>(std::string_view);

// A malformed value falls back to the default rather than stopping the
// mouse: a test harness sees the value actually used in the state file.
Settings ReadSettings() {
    Settings settings;
    settings.trace_path = Env("VMOUSE_TRACE");
    settings.state_path = Env("VMOUSE_STATE");
    settings.control_path = Env("VMOUSE_CONTROL");
    settings.key =
        std::getenv("VMOUSE_KEY") != nullptr ? ParseLinkKey(Env("VMOUSE_KEY")) : DefaultLinkKey();
    if (auto firmware = ParseHexBytes<2>(Env("VMOUSE_FIRMWARE"))) {
        settings.firmware = *firmware;
    }
    if (auto status = ParseHexBytes<6>(Env("VMOUSE_STATUS"))) {
        settings.status = *status;
    }
    settings.present = Env("VMOUSE_PRESENT") != "0";
    settings.faults = Env("VMOUSE_FAULTS");
    return settings;
}

} // namespace vmouse
