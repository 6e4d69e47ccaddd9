// Writes the fuzz targets' first inputs, built the way the tests build their
// fixtures: the shipped Data.ini and the description the golden transcripts
// use, default profiles, new macros and guns and folder files of them, and a
// download of every known sensor. Usage: make_seeds FOLDER.

#include "guns/gun_library.h"
#include "macros/macro_library.h"
#include "model/profile_defaults.h"
#include "model/record_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace mousecfg;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

void Write(const fs::path& folder, const std::string& name, const Bytes& bytes) {
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

template <class Record> Bytes Of(const std::vector<Record>& records) {
    return BytesFromRecords(std::span<const Record>(records));
}

Bytes Then(std::uint8_t first, const Bytes& rest) {
    Bytes bytes{first};
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}

template <class Record> std::vector<Record> Folder(int items) {
    std::vector<Record> records;
    Record folder{};
    WriteName(folder.folder_name, u"Games");
    folder.is_folder = 1;
    records.push_back(folder);
    for (int i = 0; i < items; ++i) {
        Record item = RecordKind<Record>::kKind.new_item();
        WriteName(item.folder_name, u"Games");
        WriteName(item.*RecordKind<Record>::kKind.item_name,
                  u"item" + Utf8ToUtf16(std::to_string(i)));
        records.push_back(item);
    }
    return records;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    const fs::path out = argv[1];
    std::ifstream shipped(fs::path(MOUSECFG_SOURCE_DIR) / "Data.ini", std::ios::binary);
    Write(out / "ini", "shipped", Bytes(std::istreambuf_iterator<char>(shipped), {}));
    std::string golden = "[Default]\nVID=3A7C\nPID=51E2\nSensor=3335\nDistance=1\n"
                         "Distance_Value=1,2,3,0,0,0,0,0\nPassword=Qv4#tZ\nVer_H=1\nVer_L=2\n"
                         "Update=0\n[BUTTON]\n";
    for (int slot = 1; slot <= 32; ++slot) {
        golden += std::to_string(slot) + "=00,00,00,00,01\n";
    }
    Write(out / "ini", "golden", Bytes(golden.begin(), golden.end()));

    const Bytes profile = Of(std::vector<ProfileRecord>{MakeDefaultRecord(3335)});
    Write(out / "imports", "pbin", Then(0, profile));
    Write(out / "imports", "mbin", Then(1, Of(std::vector{Folder<MacroRecord>(1)[1]})));
    Write(out / "imports", "mbin-folder", Then(2, Of(std::vector{Folder<MacroRecord>(1)[1]})));
    Write(out / "imports", "mbins", Then(3, Of(Folder<MacroRecord>(2))));
    Write(out / "imports", "gbin", Then(4, Of(std::vector{Folder<GunRecord>(1)[1]})));
    Write(out / "imports", "gbin-folder", Then(5, Of(std::vector{Folder<GunRecord>(1)[1]})));
    Write(out / "imports", "gbins", Then(6, Of(Folder<GunRecord>(2))));

    // Data.bin (its length, its bytes); the profiles (count, changes, cut);
    // the macros and guns (folder or item, count, changes, cut). 255: no file.
    Write(out / "stores", "whole",
          {8, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 0, 0, 0, 1, 2, 0, 0, 0});
    Write(out / "stores", "missing", {255, 255, 0, 255, 0, 255});

    for (std::uint8_t sensor = 0; sensor < 16; ++sensor) {
        Write(out / "download", "sensor" + std::to_string(sensor),
              {sensor, 0x07, 1, 2, 3, 0, 0, 0, 0, 0, 'Q', 'v', '4', '#', 't', 'Z'});
    }
    return 0;
}
