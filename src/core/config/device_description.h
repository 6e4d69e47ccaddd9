#pragma once
// The device description: what differs between the mouse models one build of
// the program serves. Read once at start from Data.ini (and the factory-default
// profile from Data/Default.pbin) and held as one const value afterwards;
// nothing writes it back.

#include "common/program_folder.h"
#include "model/profile_record.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace mousecfg {

inline constexpr uint32_t kDefaultVendorId = 0x04D9;
inline constexpr uint32_t kDefaultProductId = 0xA09F;

inline constexpr size_t kFixedButtonSlots = 32;
inline constexpr size_t kFixedButtonEntryBytes = 5;
inline constexpr size_t kLiftOffCodeCount = 8;
inline constexpr size_t kScrambleKeyBytes = 6;
inline constexpr size_t kDefaultProfileBytes = 59088; // one profile record

// One slot of the fixed-button table. Bytes 0-3: the 4-byte key code sent for
// the slot; byte 4 == 1: send what the profile assigns instead.
using FixedButtonEntry = std::array<uint8_t, kFixedButtonEntryBytes>;
inline constexpr size_t kFixedButtonUseProfile = 4; // index of the "use profile" byte

struct DeviceDescription {
    // [Default] VID / PID, "%04x": selects the device on the bus.
    uint32_t vendor_id = kDefaultVendorId;
    uint32_t product_id = kDefaultProductId;
    // [Default] Sensor: selects the DPI encoding, DPI text and defaults; -1 = none.
    int32_t sensor_id = -1;
    // [Default] Distance: the mouse has a lift-off setting (lift-off and
    // high-resolution commands are sent). Only "Distance=0" (or a value that
    // is not a number) turns it off; a missing key leaves it on.
    bool lift_off_supported = true;
    // [Default] Distance_Min / Distance_Max, "%02x": the lift-off slider range.
    int32_t lift_off_min = 0;
    int32_t lift_off_max = 0;
    // [Default] Distance_Value: the device code for each lift-off setting 0..7.
    std::array<uint8_t, kLiftOffCodeCount> lift_off_codes{};
    // [BUTTON] "1".."32", one entry per button slot of the profile.
    std::array<FixedButtonEntry, kFixedButtonSlots> fixed_buttons{};
    // [Default] Ver_H / Ver_L: the firmware version this program expects; -1
    // when the key is absent or its value is not a number.
    int32_t expected_firmware_high = -1;
    int32_t expected_firmware_low = -1;
    // [Default] Update: run the firmware check at start.
    bool firmware_check_on = true;
    // [Default] Password of exactly six characters: frames are scrambled with
    // the low 8 bits of each character as key bytes K1..K6.
    bool scramble_on = false;
    std::array<uint8_t, kScrambleKeyBytes> scramble_key{};

    // True when Ver_H and Ver_L both name a version byte (0..255). Without
    // that there is nothing to compare the mouse's version with, so there is
    // no firmware check (and no update is offered).
    bool HasExpectedFirmware() const {
        return expected_firmware_high >= 0 && expected_firmware_high <= 0xFF &&
               expected_firmware_low >= 0 && expected_firmware_low <= 0xFF;
    }

    // The factory-default profile record (Data/Default.pbin; missing bytes zero).
    const ProfileRecord& DefaultProfile() const { return default_profile_; }
    ProfileRecord& MutableDefaultProfile() { return default_profile_; }

  private:
    ProfileRecord default_profile_{};
};

// Reads FOLDER/Data.ini and FOLDER/Data/Default.pbin. Never fails: a missing
// file or key leaves the built-in value, a value that does not parse leaves the
// value it had. Writes the expected firmware version to the debug trace.
DeviceDescription LoadDeviceDescription(const std::filesystem::path& folder = ProgramFolder());

class IniFile;
// The same from a description already read, in the same order; the
// factory-default profile from `default_profile` (none when empty).
DeviceDescription ReadDeviceDescription(const IniFile& ini,
                                        const std::filesystem::path& default_profile);

} // namespace mousecfg
