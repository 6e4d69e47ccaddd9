// mousectl inspect: decodes a stored file (a .pbin, profile.bin, Data.bin,
// Data.ini, or a macro or gun store / exchange file) as text or JSON. The kind
// follows from the file name; a size that does not fit the kind is an error.

#include "command.h"
#include "common/atomic_file.h"
#include "common/name_text.h"
#include "config/device_description.h"
#include "guns/gun_library.h"
#include "library_text.h"
#include "macros/macro_library.h"
#include "model/record_checks.h"
#include "model/record_file.h"
#include "model/store_files.h"
#include "record_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

namespace mousectl {
namespace {

using namespace mousecfg;
namespace fs = std::filesystem;

// Which decoder RunInspect uses, chosen by KindOf from the file name.
enum class FileKind {
    kDeviceDescription, // Data.ini
    kIndex,             // Data.bin
    kOneProfile,        // .pbin
    kProfiles,          // profile.bin
    kMacros,            // macro.bin, .mbin, .mbins
    kGuns,              // gun.bin, .gbin, .gbins
};

// Lower-cases ASCII bytes; the cast to unsigned char keeps bytes above 127 from reaching tolower
// as negative values.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Comparisons ignore case, and exact names are checked before extensions. "PROFILE.BIN" gives
// kProfiles, "x.pbin" gives kOneProfile, and any other ".bin" name gives nullopt.
std::optional<FileKind> KindOf(const fs::path& path) {
    const std::string name = Lower(path.filename().string());
    const std::string extension = Lower(path.extension().string());
    if (name == "data.ini") {
        return FileKind::kDeviceDescription;
    }
    if (name == "data.bin") {
        return FileKind::kIndex;
    }
    if (extension == ".pbin") {
        return FileKind::kOneProfile;
    }
    if (name == "profile.bin") {
        return FileKind::kProfiles;
    }
    if (name == "macro.bin" || extension == ".mbin" || extension == ".mbins") {
        return FileKind::kMacros;
    }
    if (name == "gun.bin" || extension == ".gbin" || extension == ".gbins") {
        return FileKind::kGuns;
    }
    return std::nullopt;
}

// For example, 100 bytes with a 30-byte record reads "3 whole ... of 30 bytes and 10 bytes left
// over".
std::string SizeProblem(const fs::path& path, std::size_t size, std::size_t record_size,
                        const char* what) {
    return path.string() + " has " + std::to_string(size) +
           " bytes: " + std::to_string(size / record_size) + " whole " + what + " of " +
           std::to_string(record_size) + " bytes and " + std::to_string(size % record_size) +
           " bytes left over";
}

// As text, profiles are numbered from 1 with a blank line between them; as JSON, they are
// collected and printed as one array. The sensor id is handed to every view.
void PrintProfiles(std::span<const ProfileRecord> profiles, std::int32_t sensor, bool json) {
    std::vector<std::string> items;
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        if (json) {
            items.push_back(ProfileView(profiles[i], sensor).Json());
        } else {
            std::cout << (i == 0 ? "" : "\n") << "profile " << i + 1 << " of " << profiles.size()
                      << "\n";
            ProfileView(profiles[i], sensor).Print(std::cout);
        }
    }
    if (json) {
        std::cout << JsonArray(items) << "\n";
    }
}

// Decodes the records of a list file; a partial record at the end is reported
// after the whole records are shown.
template <class Record, class Print>
int InspectRecords(const fs::path& path, const std::vector<std::uint8_t>& bytes, const char* what,
                   Print print) {
    // The whole records are printed first, so the output appears even when the partial record then
    // makes the command fail.
    const auto records = RecordsFromBytes<Record>(bytes);
    print(std::span<const Record>(records));
    if (HasPartialRecord<Record>(bytes.size())) {
        return Fail(SizeProblem(path, bytes.size(), sizeof(Record), what));
    }
    return 0;
}

// A library store or exchange file: every whole record with its actions or
// bullets; an exchange file must also have the size import accepts.
template <class Record>
int InspectLibraryFile(const fs::path& path, const std::vector<std::uint8_t>& bytes,
                       const char* what, bool json) {
    // A partial record returns early, before the exchange-file check below.
    const int shown = InspectRecords<Record>(
        path, bytes, what, [&](auto list) { PrintRecords(std::cout, list, json); });
    if (shown != 0) {
        return shown;
    }
    const std::string extension = Lower(path.extension().string());
    // The extension is compared with the kind's item-file and folder-file extensions; a store such
    // as macro.bin matches neither and is only shown.
    for (const ExchangeFileKind& kind :
         {RecordKind<Record>::kKind.item_file, RecordKind<Record>::kKind.folder_file}) {
        if (extension != "." + std::string(kind.extension)) {
            continue;
        }
        // The file is read again from disk under that exchange kind's own rules, so a size import
        // would refuse is reported here as well.
        auto whole = ReadExchangeFile<Record>(path, kind);
        if (!whole.ok()) {
            return Fail(whole.error());
        }
        // What an import would refuse, it says so too.
        if (const std::string problem = RecordsProblem<Record>(*whole); !problem.empty()) {
            return Fail(path.string() + ": " + problem + "; an import refuses this file");
        }
    }
    return 0;
}

// Without --sensor, the sensor id comes from the loaded device description. "-3" is accepted; "3x"
// and "" are not.
std::optional<std::int32_t> SensorOption(const Args& args) {
    const auto text = args.option("--sensor");
    if (!text) {
        return LoadDeviceDescription().sensor_id;
    }
    std::int32_t sensor = 0;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, sensor);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return sensor;
}

// Data.ini is handled apart from the other kinds; every other kind is read into bytes and sent to
// a case of the switch.
int RunInspect(const Args& args) {
    const auto words = args.positional();
    if (words.size() != 1) {
        return Fail("inspect needs one FILE");
    }
    const fs::path path = words[0];
    const bool json = args.flag("--json");
    const auto kind = KindOf(path);
    if (!kind) {
        return Fail("cannot tell what " + path.string() +
                    " holds: expected Data.ini, Data.bin, profile.bin, a .pbin, macro.bin, "
                    "gun.bin or a .mbin/.mbins/.gbin/.gbins file");
    }
    if (*kind == FileKind::kDeviceDescription) {
        // LoadDeviceDescription is given the file's folder, so the file itself is checked here
        // first.
        if (!fs::is_regular_file(path)) {
            return Fail("cannot open " + path.string());
        }
        const DeviceDescription description = LoadDeviceDescription(path.parent_path());
        if (json) {
            std::cout << DescriptionView(description).Json() << "\n";
        } else {
            DescriptionView(description).Print(std::cout);
        }
        return 0;
    }
    const auto bytes = ReadWholeFile(path);
    if (!bytes.ok()) {
        return Fail(bytes.error());
    }
    // --sensor is parsed for every binary kind, so a bad value fails the command even for
    // Data.bin, where it is not used.
    const auto sensor = SensorOption(args);
    if (!sensor) {
        return Fail("--sensor takes a whole number");
    }
    switch (*kind) {
    case FileKind::kIndex: {
        // Data.bin must hold exactly one CurrentIndexRecord, and record 0 is then decoded.
        if (bytes->size() != sizeof(CurrentIndexRecord)) {
            return Fail(path.string() + " has " + std::to_string(bytes->size()) +
                        " bytes; Data.bin holds exactly 8");
        }
        const CurrentIndexRecord index = RecordsFromBytes<CurrentIndexRecord>(*bytes)[0];
        json ? void(std::cout << IndexView(index).Json() << "\n")
             : IndexView(index).Print(std::cout);
        return 0;
    }
    case FileKind::kOneProfile:
        if (bytes->size() != sizeof(ProfileRecord)) {
            return Fail(path.string() + " has " + std::to_string(bytes->size()) +
                        " bytes; a .pbin holds one profile record of 59088 bytes");
        }
        // A .pbin of exactly one record's size is then shown like profile.bin, as a list of one
        // profile.
        [[fallthrough]];
    case FileKind::kProfiles:
        return InspectRecords<ProfileRecord>(path, *bytes, "profile records", [&](auto list) {
            PrintProfiles(list, *sensor, json);
        });
    case FileKind::kMacros:
        return InspectLibraryFile<MacroRecord>(path, *bytes, "macro records", json);
    case FileKind::kGuns:
        return InspectLibraryFile<GunRecord>(path, *bytes, "gun records", json);
    // Data.ini returned earlier; this case is listed so the switch names every enumerator.
    case FileKind::kDeviceDescription:
        break;
    }
    return 0;
}

} // namespace

MOUSECTL_COMMAND("inspect", "inspect FILE [--json] [--sensor N]",
                 "decode Data.ini, Data.bin, profile.bin, a .pbin, or a macro/gun file",
                 RunInspect);

} // namespace mousectl
