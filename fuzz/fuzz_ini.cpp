// Data.ini as the program reads it: any bytes, any encoding, then the values
// the rest of the program takes from the description.

#include "config/device_description.h"
#include "config/ini_file.h"
#include "model/dpi_text.h"
#include "model/profile_defaults.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mousecfg;
    const IniFile ini =
        IniFile::FromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    const DeviceDescription description = ReadDeviceDescription(ini, {});
    const ProfileRecord defaults = MakeDefaultRecord(description.sensor_id);
    for (const std::int32_t value : defaults.dpi_value) {
        (void)DpiText(description.sensor_id, value);
    }
    (void)description.HasExpectedFirmware();
    return 0;
}
