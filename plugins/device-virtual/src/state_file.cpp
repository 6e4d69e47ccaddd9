/*
 * Turns the firmware's settings and counters plus the link's flags into a flat JSON text, and
 * writes it out so a reader never sees a partial file. RenderStateJson feeds one JsonObject in a
 * fixed order: link flags, then settings, then counters. JsonObject only appends to one string and
 * remembers whether a comma is due. All byte values go through Hex, so they come out as lower-case
 * hex in the order they are stored.
 */
#include "state_file.h"

#include "trace_log.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace vmouse {
namespace {

// Builds a flat JSON object, one member per line.
class JsonObject {
  public:
    // The value is inserted verbatim, so callers must pass text that is already valid JSON
    // (quoted, number, array or object).
    void Raw(std::string_view name, const std::string& value) {
        text_ += first_ ? "{\n  \"" : ",\n  \"";
        text_ += name;
        text_ += "\": ";
        text_ += value;
        first_ = false;
    }
    void Number(std::string_view name, unsigned value) { Raw(name, std::to_string(value)); }
    void Bool(std::string_view name, bool value) { Raw(name, value ? "true" : "false"); }
    void HexString(std::string_view name, const uint8_t* bytes, size_t count) {
        Raw(name, Quoted(Hex(bytes, count)));
    }
    // Consecutive groups of `group` bytes as an array of hex strings.
    void HexGroups(std::string_view name, const uint8_t* bytes, size_t count, size_t group) {
        std::string array = "[";
        // Only whole groups are written, and a shorter remainder is dropped; for example, count 9
        // with group 3 gives three strings.
        for (size_t i = 0; i + group <= count; i += group) {
            array += i == 0 ? "" : ", ";
            array += Quoted(Hex(bytes + i, group));
        }
        Raw(name, array + "]");
    }
    std::string Finish() { return text_ + "\n}\n"; }

    static std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

  private:
    std::string text_;
    bool first_ = true;
};

std::string BlocksJson(const FirmwareState& s) {
    std::string object = "{";
    // std::map iterates in ascending block number, so the blocks always appear in the same order.
    for (const auto& [number, bytes] : s.blocks) {
        // A size of 1 means only "{" is there so far, so the first entry gets no separator.
        object += object.size() == 1 ? "" : ", ";
        object += JsonObject::Quoted(std::to_string(number)) + ": " +
                  JsonObject::Quoted(Hex(bytes.data(), bytes.size()));
    }
    return object + "}";
}

void AddLink(JsonObject& json, const LinkState& link) {
    json.Bool("present", link.present);
    json.Bool("monitor_open", link.monitor_open);
    json.Bool("feature_open", link.feature_open);
    json.Bool("report_open", link.report_open);
    json.Bool("scrambling", link.scrambling);
    json.Raw("vendor_id", JsonObject::Quoted(Hex16(link.vendor_id)));
    json.Raw("product_id", JsonObject::Quoted(Hex16(link.product_id)));
}

void AddSettings(JsonObject& json, const FirmwareState& s) {
    json.HexString("firmware", s.firmware.data(), s.firmware.size());
    json.HexString("status", s.status.data(), s.status.size());
    json.Bool("lift_off_enable", (s.status[2] & 0x08) != 0); // bit 3 of status byte 3
    json.Number("button_mode", s.button_mode);
    json.Number("report_rate", s.report_rate);
    json.Number("dpi_stage", s.dpi_stage);
    json.HexString("light_color", s.light_color.data(), s.light_color.size());
    json.Number("light_mode", s.light_effect[0]);
    json.Number("light_param1", s.light_effect[1]);
    json.Number("light_param2", s.light_effect[2]);
    json.HexGroups("cycle_colors", s.cycle_colors.data(), s.cycle_colors.size(), 3);
    json.HexGroups("dpi_colors", s.dpi_colors.data(), s.dpi_colors.size(), 3);
    json.HexString("slot_color_table", s.slot_color_table.data(), s.slot_color_table.size());
    // Skips the first three bytes of the table; the 9 bytes that remain form three R, G, B
    // strings.
    json.HexGroups("slot_colors", s.slot_color_table.data() + 3, s.slot_color_table.size() - 3, 3);
    json.Number("dpi_stage_count", s.dpi_stage_count);
    json.HexString("dpi_codes", s.dpi_codes.data(), s.dpi_codes.size());
    json.HexGroups("key_table", s.key_table.data(), s.key_table.size(), 4);
    json.Raw("blocks", BlocksJson(s));
    json.Number("lift_off_code", s.lift_off_code);
    json.Number("key_response_ms", s.key_response_ms);
    json.Number("high_res_mask", s.high_res_mask);
}

// Mixes the firmware's counters with the two counters the link keeps itself, so all counts sit
// together at the end of the object.
void AddCounters(JsonObject& json, const FirmwareCounters& c, const LinkState& link) {
    json.Number("frames", c.frames);
    json.Number("packets", c.packets);
    json.Number("queries", c.queries);
    json.Number("closing_frames", c.closing_frames);
    json.Number("bad_frames", c.bad_frames);
    json.Number("unknown_frames", c.unknown_frames);
    json.Number("stray_packets", c.stray_packets);
    json.Number("broken_transfers", c.broken_transfers);
    json.Number("bad_control_lines", link.bad_control_lines);
    json.Number("malformed_calls", link.malformed_calls);
}

} // namespace

// Member order here fixes the order in the file: link first, then settings, then counters.
std::string RenderStateJson(const LinkState& link, const FirmwareState& firmware) {
    JsonObject json;
    AddLink(json, link);
    AddSettings(json, firmware);
    AddCounters(json, firmware.counters, link);
    return json.Finish();
}

bool WriteFileAtomically(const std::string& path, std::string_view text) {
    // The process id in the name keeps two processes that write the same state path from sharing
    // one temporary file. Keeping it beside the target lets the rename replace the target in a
    // single step.
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    size_t done = 0;
    // write may take fewer bytes than asked, so the loop resumes at the offset reached; a zero or
    // negative return stops it with done short.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            break;
        }
        done += static_cast<size_t>(n);
    }
    // A short write or a failed close both count as failure.
    const bool written = ::close(fd) == 0 && done == text.size();
    // On any failure the temporary file is removed and whatever file was at path is left as it
    // was.
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace vmouse
