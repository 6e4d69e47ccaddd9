#include "config/device_description.h"

#include "common/trace.h"
#include "config/ini_file.h"
#include "config/scan_values.h"

#include <fstream>
#include <string>

namespace mousecfg {
namespace {

constexpr const char* kDefaultSection = "Default";
constexpr const char* kButtonSection = "BUTTON";

// The text of a string key, empty when absent (what the buffer holds then).
std::u16string StringKey(const IniFile& ini, const char* section, const char* key) {
    return ini.GetString(section, key).value_or(std::u16string());
}

// Scans a one-number string key of [Default]; no match leaves TARGET as it was.
template <class T>
void ScanNumberInto(const IniFile& ini, const char* key, const char* pattern, T& target) {
    const auto values = ScanValues(StringKey(ini, kDefaultSection, key), pattern);
    if (!values.empty()) {
        target = static_cast<T>(values.front());
    }
}

// Scans a list of numbers into BYTES; bytes past the last match keep their value.
template <size_t N>
void ScanBytesInto(const IniFile& ini, const char* section, const char* key, const char* pattern,
                   std::array<uint8_t, N>& bytes) {
    const auto values = ScanValues(StringKey(ini, section, key), pattern);
    for (size_t i = 0; i < values.size() && i < N; ++i) {
        bytes[i] = static_cast<uint8_t>(values[i] & 0xFFu); // each number keeps its low 8 bits
    }
}

void ReadFixedButtons(const IniFile& ini, DeviceDescription& description) {
    for (size_t slot = 0; slot < kFixedButtonSlots; ++slot) {
        const std::string key = std::to_string(slot + 1);
        ScanBytesInto(ini, kButtonSection, key.c_str(), "%02x,%02x,%02x,%02x,%02x",
                      description.fixed_buttons[slot]);
    }
}

// Reads as much of one profile record as the file has; the rest stays zero.
void ReadDefaultProfile(const std::filesystem::path& path, ProfileRecord& record) {
    std::error_code error;
    std::ifstream stream;
    if (std::filesystem::is_regular_file(path, error)) {
        stream.open(path, std::ios::binary);
    }
    if (stream) {
        stream.read(reinterpret_cast<char*>(&record), static_cast<std::streamsize>(sizeof record));
    }
}

// Exactly six UTF-16 units switch scrambling on; anything else leaves the key alone.
void ReadPassword(const IniFile& ini, DeviceDescription& description) {
    const std::u16string password = StringKey(ini, kDefaultSection, "Password");
    description.scramble_on = password.size() == kScrambleKeyBytes;
    if (description.scramble_on) {
        for (size_t i = 0; i < kScrambleKeyBytes; ++i) {
            description.scramble_key[i] = static_cast<uint8_t>(password[i] & 0xFFu);
        }
    }
}

// A version key read as an integer, like the other integer keys; a value
// that does not start with a number ("abc", which would read as 0) names no
// version and counts as absent.
int32_t ReadVersionByte(const IniFile& ini, const char* key) {
    if (ScanValues(StringKey(ini, kDefaultSection, key), "%d").empty()) {
        return -1;
    }
    return ini.GetInt(kDefaultSection, key, -1);
}

} // namespace

DeviceDescription LoadDeviceDescription(const std::filesystem::path& folder) {
    return ReadDeviceDescription(IniFile::Load(folder / "Data.ini"),
                                 folder / "Data" / "Default.pbin");
}

DeviceDescription ReadDeviceDescription(const IniFile& ini,
                                        const std::filesystem::path& default_profile) {
    DeviceDescription description;

    ScanNumberInto(ini, "VID", "%04x", description.vendor_id);
    ScanNumberInto(ini, "PID", "%04x", description.product_id);
    description.sensor_id = ini.GetInt(kDefaultSection, "Sensor", -1);
    description.lift_off_supported = ini.GetInt(kDefaultSection, "Distance", 1) != 0;
    ScanNumberInto(ini, "Distance_Min", "%02x", description.lift_off_min);
    ScanNumberInto(ini, "Distance_Max", "%02x", description.lift_off_max);
    ReadFixedButtons(ini, description);
    if (!default_profile.empty()) {
        ReadDefaultProfile(default_profile, description.MutableDefaultProfile());
    }
    ReadPassword(ini, description);
    description.expected_firmware_high = ReadVersionByte(ini, "Ver_H");
    description.expected_firmware_low = ReadVersionByte(ini, "Ver_L");
    DebugTrace("m_iVer_H_: %02x, m_iVer_L_: %02x\r\n",
               static_cast<unsigned>(description.expected_firmware_high),
               static_cast<unsigned>(description.expected_firmware_low));
    description.firmware_check_on = ini.GetInt(kDefaultSection, "Update", -1) != 0;
    ScanBytesInto(ini, kDefaultSection, "Distance_Value", "%d,%d,%d,%d,%d,%d,%d,%d",
                  description.lift_off_codes);
    return description;
}

} // namespace mousecfg
