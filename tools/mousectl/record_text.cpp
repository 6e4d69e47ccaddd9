/*
 * Turns profile, button, index and device description records into RecordView values and short
 * display texts, without a language file. Small formatters build the colour, slot, action, key,
 * report rate and hex strings. ButtonView, StageView, ProfileView, IndexView and DescriptionView
 * chain RecordView builders, where each field carries a JSON key and, when labelled, a text line.
 * Nested lists such as DPI stages, buttons and fixed buttons become Records fields of child views.
 */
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
    // Known language keys map to fixed English words first. Otherwise a "key_" prefix is stripped
    // and the rest returned as is, so "key_F1" gives "F1" and an unknown "foo" gives "foo".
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

} // namespace

std::string ColorText(std::uint32_t stored) {
    char text[8];
    // Masking to 24 bits keeps the output at '#' plus six digits, which with the terminator fits
    // the 8-byte buffer.
    std::snprintf(text, sizeof text, "#%06X", StoredColorToUi(stored) & 0xFFFFFFu);
    return text;
}

std::string SlotName(int slot) {
    // Slots below kButtonsPerLayer are office, the rest game, each numbered from 1 within its
    // layer; slot kButtonsPerLayer + 2 gives "game 3".
    const char* layer = slot < kButtonsPerLayer ? "office" : "game";
    return std::string(layer) + " " + std::to_string(slot % kButtonsPerLayer + 1);
}

std::string ActionText(const ButtonEntry& entry) {
    const std::string_view menu_item = MenuItemName(entry.action_id);
    // An action id with no menu name is still shown, with its number.
    if (menu_item.empty()) {
        return "unknown action " + std::to_string(entry.action_id) + " (shown as click)";
    }
    const LabelText caption = ActionCaption(entry, PlainText);
    std::string text(menu_item);
    // The caption is appended only when it is literal text, not a language key.
    if (!caption.is_language_key) {
        text += ": " + caption.text;
    }
    // Fire click entries add their click count and delay.
    if (entry.action_id == ToByte(ActionId::kFireClick)) {
        text += ": " + std::to_string(entry.fire_click_times) + " times, delay " +
                std::to_string(entry.fire_click_delay);
    }
    return text;
}

std::string KeyText(std::uint8_t key_code) {
    const LabelText name = KeyName(key_code);
    // A key code with no name falls back to its number; a name that is a language key goes through
    // PlainText.
    if (name.text.empty()) {
        return "code " + std::to_string(key_code);
    }
    return name.is_language_key ? PlainText(name.text) : name.text;
}

std::string ReportRateText(std::int32_t report_rate_index) {
    return std::to_string(ReportRateOf(report_rate_index).hertz) + " Hz";
}

RecordView ButtonView(const ButtonEntry& entry, int slot) {
    RecordView view;
    // The slot name is the title, so the text line starts "office 1: " followed only by the
    // labelled fields. The unlabelled fields reach the JSON alone.
    view.Title(SlotName(slot))
        .Number("button_index", entry.button_index)
        .Number("action_id", entry.action_id)
        .Text("action", ActionText(entry), "action")
        .Text("assigned_folder", Utf16ToUtf8(ReadName(entry.assigned_folder)))
        .Text("assigned_name", Utf16ToUtf8(ReadName(entry.assigned_name)))
        .Number("gun_index", entry.gun_index)
        .Number("macro_index", entry.macro_index)
        .Number("macro_mode", entry.macro_mode)
        .Number("shortcut_modifiers", entry.shortcut_modifiers)
        .Number("shortcut_key", entry.shortcut_key)
        .Number("event_count", entry.event_count)
        .Number("loop_count", entry.loop_count)
        .Text("assign_color", ColorText(entry.assign_color))
        .Number("fire_click_times", entry.fire_click_times)
        .Number("fire_click_delay", entry.fire_click_delay);
    return view;
}

namespace {

RecordView StageView(const ProfileRecord& profile, int stage, std::int32_t sensor_id) {
    // STAGE counts from 0 here while the title counts from 1; the DPI text is appended to the
    // shown value only when DpiText returns one.
    const std::int32_t value = profile.dpi_value[stage];
    const std::string dpi = DpiText(sensor_id, value);
    RecordView view;
    view.Title("stage " + std::to_string(stage + 1))
        .Number("dpi_value", value, "value",
                std::to_string(value) + (dpi.empty() ? "" : " = " + dpi + " DPI"))
        .Number("dpi_value_y", profile.dpi_value_y[stage])
        .Text("dpi_text", dpi)
        .Switch("dpi_stage_enable", profile.dpi_stage_enable[stage], "enabled")
        .Text("dpi_color", ColorText(profile.dpi_color[stage]), "colour");
    return view;
}

} // namespace

RecordView ProfileView(const ProfileRecord& profile, std::int32_t sensor_id) {
    std::vector<RecordView> stages;
    // One child view is built per DPI stage and per button slot, in index order.
    for (int i = 0; i < kDpiStageCount; ++i) {
        stages.push_back(StageView(profile, i, sensor_id));
    }
    std::vector<RecordView> buttons;
    for (int slot = 0; slot < kButtonCount; ++slot) {
        buttons.push_back(ButtonView(profile.buttons[slot], slot));
    }
    std::vector<std::int64_t> cycle_enable;
    std::vector<std::string> cycle_colors;
    for (int i = 0; i < kCycleColorCount; ++i) {
        cycle_enable.push_back(profile.cycle_color_enable[i]);
        cycle_colors.push_back(ColorText(profile.cycle_color[i]));
    }
    RecordView view;
    // The text shows the active stage 1-based while the JSON keeps the raw index. button_mode 0
    // reads as office, and any other value as game.
    view.Text("profile_name", Utf16ToUtf8(ReadName(profile.profile_name)), "name")
        .Number("sensor", sensor_id, "sensor")
        .Number("pointer_speed", profile.pointer_speed, "pointer speed")
        .Switch("enhance_pointer", profile.enhance_pointer, "enhance precision")
        .Number("scroll_lines", profile.scroll_lines, "scroll lines")
        .Switch("scroll_one_page", profile.scroll_one_page, "one page per notch")
        .Number("double_click_speed", profile.double_click_speed, "double-click speed")
        .Number("report_rate_index", profile.report_rate_index, "report rate option")
        .Text("report_rate", ReportRateText(profile.report_rate_index), "report rate")
        .Number("dpi_stage_index", profile.dpi_stage_index, "active stage",
                std::to_string(std::int64_t{profile.dpi_stage_index} + 1))
        .Number("dpi_stage_count", profile.dpi_stage_count, "stages in use")
        .Records("dpi_stages", std::move(stages), "dpi stages")
        .Number("light_mode", profile.light_mode, "lighting effect")
        .Number("light_brightness", profile.light_brightness, "brightness")
        .Number("light_speed", profile.light_speed, "speed")
        .Number("color_mode", profile.color_mode, "colour mode")
        .Number("light_length", profile.light_length, "length")
        .Text("light_color", ColorText(profile.light_color), "colour")
        .Switches("cycle_color_enable", cycle_enable, "cycle colours in use")
        .Strings("cycle_color", std::move(cycle_colors), "cycle colours")
        .Number("lift_off_distance", profile.lift_off_distance, "lift-off distance")
        .Switch("lift_off_enable", profile.lift_off_enable, "lift-off")
        .Number("key_response_ms", profile.key_response_ms, "key response",
                std::to_string(profile.key_response_ms) + " ms")
        .Number("button_mode", profile.button_mode, "button mode",
                profile.button_mode == 0 ? "office" : "game")
        .Records("buttons", std::move(buttons), "buttons");
    return view;
}

RecordView IndexView(const CurrentIndexRecord& index) {
    RecordView view;
    view.Number("current_profile_index", index.current_profile_index, "current_profile_index")
        .Number("reserved", index.reserved, "reserved");
    return view;
}

std::string Hex(std::uint32_t value, int width) {
    char text[16];
    // The width comes from the argument through '*'; 16 bytes hold the eight hex digits any uint32
    // needs.
    std::snprintf(text, sizeof text, "%0*x", width, value);
    return text;
}

std::string HexBytes(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Spaces go only between bytes, so an empty span gives an empty string.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i != 0) {
            out += ' ';
        }
        out += Hex(bytes[i], 2);
    }
    return out;
}

std::string DeviceIds(const mousecfg::DeviceDescription& description) {
    return Hex(description.vendor_id, 4) + ":" + Hex(description.product_id, 4);
}

RecordView DescriptionView(const DeviceDescription& d) {
    std::vector<RecordView> fixed;
    // Each fixed button's bytes become one child view titled with its slot name.
    for (std::size_t slot = 0; slot < d.fixed_buttons.size(); ++slot) {
        RecordView entry;
        entry.Title(SlotName(static_cast<int>(slot)))
            .Text("bytes", HexBytes(d.fixed_buttons[slot]), "bytes");
        fixed.push_back(std::move(entry));
    }
    RecordView view;
    view.Text("vendor_id", Hex(d.vendor_id, 4), "vendor id")
        .Text("product_id", Hex(d.product_id, 4), "product id")
        .Number("sensor_id", d.sensor_id, "sensor")
        .Switch("lift_off_supported", d.lift_off_supported, "lift-off setting")
        .Number("lift_off_min", d.lift_off_min, "lift-off minimum")
        .Number("lift_off_max", d.lift_off_max, "lift-off maximum")
        .Text("lift_off_codes", HexBytes(d.lift_off_codes), "lift-off codes")
        .Records("fixed_buttons", std::move(fixed), "fixed buttons")
        .Number("expected_firmware_high", d.expected_firmware_high, "expected firmware high")
        .Number("expected_firmware_low", d.expected_firmware_low, "expected firmware low")
        .Switch("firmware_check_on", d.firmware_check_on, "firmware check")
        .Switch("scramble_on", d.scramble_on, "scrambling");
    return view;
}

} // namespace mousectl
