#include "record_text.h"

#include "common/name_text.h"
#include "model/action_catalogue.h"
#include "model/dpi_text.h"
#include "model/key_codes.h"
#include "model/profile_defaults.h"
#include "model/report_rate.h"

#include <cstdio>
#include <string_view>

namespace mousectl {
namespace {

using namespace mousecfg;

// mousectl has no language file: the few texts composed captions are built
// from get short English words, and key names lose their "key_" prefix.
std::string PlainText(std::string_view language_key) {
    struct Word {
        std::string_view key;
        std::string_view text;
    };
    static constexpr Word kWords[] = {
        {"ctrl_text", "Ctrl"},    {"shift_text", "Shift"},      {"alt_text", "Alt"},
        {"win_text", "Win"},      {"set_macro_text", "macro "}, {"set_left_macro_text", "macro "},
        {"set_gun_text", "gun "}, {"juji_text", "juji"},
    };
    for (const Word& word : kWords) {
        if (word.key == language_key) {
            return std::string(word.text);
        }
    }
    constexpr std::string_view kKeyPrefix = "key_";
    if (language_key.substr(0, kKeyPrefix.size()) == kKeyPrefix) {
        language_key.remove_prefix(kKeyPrefix.size());
    }
    return std::string(language_key);
}

// #RRGGBB of a stored 0x00BBGGRR colour.
std::string ColorText(std::uint32_t stored) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", StoredColorToUi(stored) & 0xFFFFFFu);
    return text;
}

const char* OnOff(std::int32_t flag) {
    return flag != 0 ? "on" : "off";
}

std::string ButtonJson(const ButtonEntry& entry) {
    JsonObject json;
    json.Add("button_index", entry.button_index)
        .Add("action_id", entry.action_id)
        .Add("action", ActionText(entry))
        .Add("assigned_folder", Utf16ToUtf8(ReadName(entry.assigned_folder)))
        .Add("assigned_name", Utf16ToUtf8(ReadName(entry.assigned_name)))
        .Add("gun_index", entry.gun_index)
        .Add("macro_index", entry.macro_index)
        .Add("macro_mode", entry.macro_mode)
        .Add("shortcut_modifiers", entry.shortcut_modifiers)
        .Add("shortcut_key", entry.shortcut_key)
        .Add("event_count", entry.event_count)
        .Add("loop_count", entry.loop_count)
        .Add("assign_color", ColorText(entry.assign_color))
        .Add("fire_click_times", entry.fire_click_times)
        .Add("fire_click_delay", entry.fire_click_delay);
    return json.str();
}

template <class T, std::size_t N, class Format>
std::string JsonList(const T (&values)[N], Format format) {
    std::vector<std::string> items;
    for (const T& value : values) {
        items.push_back(format(value));
    }
    return JsonArray(items);
}

std::string Number(std::int64_t value) {
    return std::to_string(value);
}

} // namespace

std::string SlotName(int slot) {
    const char* layer = slot < kButtonsPerLayer ? "office" : "game";
    return std::string(layer) + " " + std::to_string(slot % kButtonsPerLayer + 1);
}

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string JsonArray(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i != 0) {
            out += ',';
        }
        out += items[i];
    }
    return out + "]";
}

JsonObject& JsonObject::AddRaw(std::string_view key, const std::string& json) {
    if (!body_.empty()) {
        body_ += ',';
    }
    body_ += JsonString(key);
    body_ += ':';
    body_ += json;
    return *this;
}

JsonObject& JsonObject::Add(std::string_view key, std::int64_t value) {
    return AddRaw(key, std::to_string(value));
}

JsonObject& JsonObject::Add(std::string_view key, std::string_view text) {
    return AddRaw(key, JsonString(text));
}

std::string ActionText(const ButtonEntry& entry) {
    const std::string_view menu_item = MenuItemName(entry.action_id);
    if (menu_item.empty()) {
        return "unknown action " + std::to_string(entry.action_id) + " (shown as click)";
    }
    const LabelText caption = ActionCaption(entry, PlainText);
    std::string text(menu_item);
    if (!caption.is_language_key) {
        text += ": " + caption.text;
    }
    if (entry.action_id == ToByte(ActionId::kFireClick)) {
        text += ": " + std::to_string(entry.fire_click_times) + " times, delay " +
                std::to_string(entry.fire_click_delay);
    }
    return text;
}

std::string KeyText(std::uint8_t key_code) {
    const LabelText name = KeyName(key_code);
    if (name.text.empty()) {
        return "code " + std::to_string(key_code);
    }
    return name.is_language_key ? PlainText(name.text) : name.text;
}

std::string ReportRateText(std::int32_t report_rate_index) {
    return std::to_string(ReportRateOf(report_rate_index).hertz) + " Hz";
}

void PrintProfile(std::ostream& out, const ProfileRecord& profile, std::int32_t sensor_id) {
    out << "name: " << Utf16ToUtf8(ReadName(profile.profile_name)) << "\n";
    out << "sensor: " << sensor_id << "\n";
    out << "pointer: speed " << profile.pointer_speed << ", precision "
        << OnOff(profile.enhance_pointer) << ", scroll lines " << profile.scroll_lines
        << (profile.scroll_one_page != 0 ? " (one page)" : "") << ", double-click speed "
        << profile.double_click_speed << "\n";
    out << "report rate: option " << profile.report_rate_index << " ("
        << ReportRateText(profile.report_rate_index) << ")\n";
    out << "dpi stages: " << int(profile.dpi_stage_count) << " in use, active stage "
        << profile.dpi_stage_index + 1 << "\n";
    for (int i = 0; i < kDpiStageCount; ++i) {
        const std::string dpi = DpiText(sensor_id, profile.dpi_value[i]);
        out << "  stage " << i + 1 << ": value " << profile.dpi_value[i]
            << (dpi.empty() ? "" : " = " + dpi + " DPI") << ", colour "
            << ColorText(profile.dpi_color[i]) << ", " << OnOff(profile.dpi_stage_enable[i])
            << "\n";
    }
    out << "lighting: effect " << profile.light_mode << ", colour mode " << profile.color_mode
        << ", colour " << ColorText(profile.light_color) << ", brightness "
        << profile.light_brightness << ", speed " << profile.light_speed << ", length "
        << profile.light_length << "\n";
    out << "cycle colours:";
    for (const std::uint32_t color : profile.cycle_color) {
        out << " " << ColorText(color);
    }
    out << "\n";
    out << "lift-off: distance " << profile.lift_off_distance << ", "
        << OnOff(profile.lift_off_enable) << "\n";
    out << "key response: " << int(profile.key_response_ms) << " ms\n";
    out << "button mode: " << (profile.button_mode == 0 ? "office" : "game") << "\n";
    out << "buttons:\n";
    for (int slot = 0; slot < kButtonCount; ++slot) {
        out << "  " << SlotName(slot) << ": " << ActionText(profile.buttons[slot]) << "\n";
    }
}

std::string ProfileJson(const ProfileRecord& profile, std::int32_t sensor_id) {
    std::vector<std::string> stages;
    for (int i = 0; i < kDpiStageCount; ++i) {
        stages.push_back(JsonObject()
                             .Add("dpi_value", profile.dpi_value[i])
                             .Add("dpi_value_y", profile.dpi_value_y[i])
                             .Add("dpi_text", DpiText(sensor_id, profile.dpi_value[i]))
                             .Add("dpi_stage_enable", profile.dpi_stage_enable[i])
                             .Add("dpi_color", ColorText(profile.dpi_color[i]))
                             .str());
    }
    std::vector<std::string> buttons;
    for (const ButtonEntry& entry : profile.buttons) {
        buttons.push_back(ButtonJson(entry));
    }
    JsonObject json;
    json.Add("profile_name", Utf16ToUtf8(ReadName(profile.profile_name)))
        .Add("sensor", sensor_id)
        .Add("pointer_speed", profile.pointer_speed)
        .Add("scroll_lines", profile.scroll_lines)
        .Add("double_click_speed", profile.double_click_speed)
        .Add("enhance_pointer", profile.enhance_pointer)
        .Add("scroll_one_page", profile.scroll_one_page)
        .Add("report_rate_index", profile.report_rate_index)
        .Add("report_rate", ReportRateText(profile.report_rate_index))
        .Add("dpi_stage_index", profile.dpi_stage_index)
        .Add("dpi_stage_count", profile.dpi_stage_count)
        .AddRaw("dpi_stages", JsonArray(stages))
        .Add("light_mode", profile.light_mode)
        .Add("light_brightness", profile.light_brightness)
        .Add("light_speed", profile.light_speed)
        .Add("color_mode", profile.color_mode)
        .Add("light_length", profile.light_length)
        .Add("light_color", ColorText(profile.light_color))
        .AddRaw("cycle_color_enable", JsonList(profile.cycle_color_enable, Number))
        .AddRaw("cycle_color", JsonList(profile.cycle_color,
                                        [](std::uint32_t c) { return JsonString(ColorText(c)); }))
        .Add("lift_off_distance", profile.lift_off_distance)
        .Add("lift_off_enable", profile.lift_off_enable)
        .Add("key_response_ms", profile.key_response_ms)
        .Add("button_mode", profile.button_mode)
        .AddRaw("buttons", JsonArray(buttons));
    return json.str();
}

void PrintIndex(std::ostream& out, const CurrentIndexRecord& index) {
    out << "current_profile_index: " << index.current_profile_index << "\n"
        << "reserved: " << index.reserved << "\n";
}

std::string IndexJson(const CurrentIndexRecord& index) {
    return JsonObject()
        .Add("current_profile_index", index.current_profile_index)
        .Add("reserved", index.reserved)
        .str();
}

std::string Hex(std::uint32_t value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*x", width, value);
    return text;
}

std::string HexBytes(std::span<const std::uint8_t> bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i != 0) {
            out += ' ';
        }
        out += Hex(bytes[i], 2);
    }
    return out;
}

std::string DeviceIds(const mousecfg::DeviceDescription& description) {
    return Hex(description.VendorId, 4) + ":" + Hex(description.ProductId, 4);
}

void PrintDescription(std::ostream& out, const DeviceDescription& d) {
    out << "vendor id: " << Hex(d.VendorId, 4) << "\n"
        << "product id: " << Hex(d.ProductId, 4) << "\n"
        << "sensor: " << d.SensorId << "\n"
        << "lift-off: " << (d.HasLiftOff() ? "adjustable" : "fixed") << ", range " << d.LiftOffMin
        << ".." << d.LiftOffMax << ", codes " << HexBytes(d.LiftOffCodes) << "\n"
        << "expected firmware: " << d.ExpectedFirmwareHigh << "." << d.ExpectedFirmwareLow
        << " (check " << (d.FirmwareCheckOn ? "on" : "off") << ")\n"
        << "scrambling: " << (d.ScrambleOn ? "on (six-character key set)" : "off") << "\n"
        << "fixed buttons:\n";
    for (std::size_t slot = 0; slot < d.FixedButtonTable.size(); ++slot) {
        out << "  " << SlotName(static_cast<int>(slot)) << ": "
            << HexBytes(d.FixedButtonTable[slot]) << "\n";
    }
}

std::string DescriptionJson(const DeviceDescription& d) {
    std::vector<std::string> fixed;
    for (const auto& entry : d.FixedButtonTable) {
        fixed.push_back(JsonString(HexBytes(entry)));
    }
    return JsonObject()
        .Add("VendorId", Hex(d.VendorId, 4))
        .Add("ProductId", Hex(d.ProductId, 4))
        .Add("SensorId", d.SensorId)
        .Add("LiftOffSupported", d.LiftOffSupported)
        .Add("LiftOffMin", d.LiftOffMin)
        .Add("LiftOffMax", d.LiftOffMax)
        .Add("LiftOffCodes", HexBytes(d.LiftOffCodes))
        .AddRaw("FixedButtonTable", JsonArray(fixed))
        .Add("ExpectedFirmwareHigh", d.ExpectedFirmwareHigh)
        .Add("ExpectedFirmwareLow", d.ExpectedFirmwareLow)
        .Add("FirmwareCheckOn", d.FirmwareCheckOn)
        .Add("ScrambleOn", d.ScrambleOn)
        .str();
}

} // namespace mousectl
