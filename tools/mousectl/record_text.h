#pragma once
// Readable text and JSON for the records mousectl shows: profiles, the store
// index and the device description. Shared by `show` and `inspect`.

#include "config/device_description.h"
#include "model/profile_record.h"
#include "model/store_files.h"
#include "record_view.h"

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mousectl {

// Lower-case hex of VALUE, zero-padded to WIDTH digits ("04d9").
std::string Hex(std::uint32_t value, int width);
// Bytes as two-digit hex separated by spaces ("01 00 f0").
std::string HexBytes(std::span<const std::uint8_t> bytes);
// The description's USB ids, "vvvv:pppp".
std::string DeviceIds(const mousecfg::DeviceDescription& description);

// A button slot (0..31) as users count it: "office 1" .. "game 16".
std::string SlotName(int slot);

// What a button does, e.g. "dpi_up" or "shortcut Ctrl+Alt+Delete".
std::string ActionText(const mousecfg::ButtonEntry& entry);

// The display name of a key code without a language file ("A", "L_Button"),
// or "code N" for a code without a name.
std::string KeyText(std::uint8_t key_code);

// A stored colour as a user writes it, "#RRGGBB".
std::string ColorText(std::uint32_t stored);

// "125 Hz" .. "1000 Hz" for the report rate option.
std::string ReportRateText(std::int32_t report_rate_index);

// The records as mousectl shows them, as text (Print) or JSON (Json).
RecordView ButtonView(const mousecfg::ButtonEntry& entry, int slot);
RecordView ProfileView(const mousecfg::ProfileRecord& profile, std::int32_t sensor_id);
RecordView IndexView(const mousecfg::CurrentIndexRecord& index);
RecordView DescriptionView(const mousecfg::DeviceDescription& description);

} // namespace mousectl
