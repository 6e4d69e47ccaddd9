// mousectl on stores of growing size, each command against the cheapest way
// to touch the same bytes. The stores are built in a scratch program folder
// with N macros, N guns and N / 10 profiles (one folder per 100 items), for
// every N asked for; each command then runs as its own process, interleaved
// with its baseline, and the median wall times give the ratio:
//
//   macros, guns [--json]         cat of macro.bin / gun.bin
//   show                          cat of Data.bin and one profile record
//   add-folder macro              a durable copy of macro.bin (dd conv=fsync)
//   import PROFILE.pbin           a durable copy of profile.bin
//
// A ratio that stays put while N grows is a command that grows linearly with
// the bytes it must touch (show: not at all).
//
//   <build>/bench/store_bench [--sizes 10,100,1000,10000] [--runs 7] [--keep]
//   <build>/bench/store_bench --stores-only FOLDER N   (only builds FOLDER/Data)

#include "common/atomic_file.h"
#include "common/name_text.h"
#include "model/gun_record.h"
#include "model/macro_record.h"
#include "model/profile_defaults.h"
#include "model/record_file.h"
#include "model/store_files.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

// Declared here so posix_spawnp in RunMs can hand each child this process's environment, which
// carries the MOUSECFG_HOME that RunMs sets just before spawning.
extern char** environ;

namespace mousecfg {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Each folder record heads at most this many items: with N = 250, Library makes folder0, folder1
// and folder2 holding 100, 100 and 50 items, 253 records in all.
constexpr int kItemsPerFolder = 100;
// Sensor id given to MakeDefaultRecord for every profile the stores hold.
constexpr std::int32_t kSensor = 3335;

// Name("macro", 7) gives u"macro7"; used for folder, item and profile names alike.
std::u16string Name(const char* prefix, std::size_t n) {
    return Utf8ToUtf16(prefix + std::to_string(n));
}

template <class Record>
void WriteRecords(const fs::path& path, const std::vector<Record>& records) {
    // The whole vector is turned into bytes at once and written to a freshly truncated file, so a
    // rebuilt store never keeps records of a larger earlier one.
    const auto bytes = BytesFromRecords(std::span<const Record>(records));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Folder records and items as the program lays them out: each folder record
// followed by its items.
template <class Record, class Fill> std::vector<Record> Library(std::size_t items, Fill fill) {
    std::vector<Record> records;
    for (std::size_t i = 0; i < items; ++i) {
        const std::u16string folder = Name("folder", i / kItemsPerFolder);
        // A folder head goes in before items 0, 100, 200, ..., so each head is followed directly
        // by its own items, and both carry the same folder name.
        if (i % kItemsPerFolder == 0) {
            Record head{};
            WriteName(head.folder_name, folder);
            head.is_folder = 1;
            records.push_back(head);
        }
        Record item{};
        WriteName(item.folder_name, folder);
        fill(item, i);
        records.push_back(item);
    }
    return records;
}

// Writes five files into data: Data.bin with one CurrentIndexRecord of zeros, profile.bin with the
// profiles, one.pbin with the first profile alone (the import source and the show baseline), and
// macro.bin and gun.bin of `items` items each.
void BuildStores(const fs::path& data, std::size_t items) {
    fs::create_directories(data);
    WriteRecords(data / "Data.bin", std::vector<CurrentIndexRecord>{{0, 0}});
    std::vector<ProfileRecord> profiles;
    // The max keeps at least one profile, so with N = 5 there is one profile and profiles.front()
    // below has something to copy.
    for (std::size_t i = 0; i < std::max<std::size_t>(items / 10, 1); ++i) {
        profiles.push_back(MakeDefaultRecord(kSensor));
        WriteName(profiles.back().profile_name, Name("Profile", i + 1));
    }
    WriteRecords(data / "profile.bin", profiles);
    WriteRecords(data / "one.pbin", std::vector<ProfileRecord>{profiles.front()});
    WriteRecords(
        data / "macro.bin", Library<MacroRecord>(items, [](MacroRecord& macro, std::size_t i) {
            WriteName(macro.macro_name, Name("macro", i));
            macro.loop_count = 1;
            macro.action_count = 10;
            for (int a = 0; a < 10; ++a) {
                // Ten actions per macro, alike except that the third field alternates 1 and 2 from
                // one action to the next.
                macro.actions[a] = {0, 4, static_cast<std::uint8_t>(1 + a % 2), 0, 20, 0, 0, 0};
            }
        }));
    WriteRecords(data / "gun.bin", Library<GunRecord>(items, [](GunRecord& gun, std::size_t i) {
                     WriteName(gun.gun_name, Name("gun", i));
                     gun.bullet_count = 30;
                     for (GunBullet& bullet : gun.bullets) {
                         bullet.delay_ms = 90;
                         bullet.y = 2;
                     }
                 }));
}

// Runs `argv` with its output thrown away; the wall time in milliseconds.
double RunMs(const std::vector<std::string>& argv, const fs::path& home) {
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    setenv("MOUSECFG_HOME", home.c_str(), 1);
    const auto start = Clock::now();
    pid_t pid = 0;
    // posix_spawnp searches PATH for args[0], which is how "cat" and "dd" are found; mousectl
    // comes with a full path.
    if (posix_spawnp(&pid, args[0], &files, nullptr, args.data(), environ) != 0) {
        std::cerr << "store_bench: cannot run " << argv[0] << "\n";
        std::exit(2);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    posix_spawn_file_actions_destroy(&files);
    // A child ended by a signal fails this test as well as one exiting nonzero.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::cerr << "store_bench: " << argv[0] << " " << (argv.size() > 1 ? argv[1] : "")
                  << " failed\n";
        std::exit(2);
    }
    return ms;
}

// Sorts a copy; for an even count it takes the upper middle, e.g. {1, 2, 3, 4} gives 3. The vector
// must not be empty: runs is at least 1.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One row of the table: its label, how to build the mousectl words, the baseline's command line,
// and the baseline's label.
struct Case {
    std::string what;
    // The command's words after "mousectl"; run number appended where a
    // change must differ each time.
    std::vector<std::string> (*command)(const fs::path& data, int run);
    // Takes no run number: each baseline repeats the same reads or copy every run.
    std::vector<std::string> (*baseline)(const fs::path& data);
    std::string baseline_text;
};

std::vector<std::string> Cat(std::initializer_list<fs::path> files) {
    std::vector<std::string> argv{"cat"};
    for (const fs::path& file : files) {
        argv.push_back(file.string());
    }
    return argv;
}

std::vector<std::string> DurableCopy(const fs::path& from, const fs::path& to) {
    return {"dd", "if=" + from.string(), "of=" + to.string(), "bs=1M", "conv=fsync", "status=none"};
}

// Rows run in this order for every N. The copy baselines write copy.bin inside the same Data
// folder, overwriting it each run.
const Case kCases[] = {
    {"macros", [](const fs::path&, int) { return std::vector<std::string>{"macros"}; },
     [](const fs::path& d) { return Cat({d / "macro.bin"}); }, "cat macro.bin"},
    {"guns", [](const fs::path&, int) { return std::vector<std::string>{"guns"}; },
     [](const fs::path& d) { return Cat({d / "gun.bin"}); }, "cat gun.bin"},
    {"macros --json",
     [](const fs::path&, int) {
         return std::vector<std::string>{"macros", "--json"};
     },
     [](const fs::path& d) { return Cat({d / "macro.bin"}); }, "cat macro.bin"},
    {"guns --json",
     [](const fs::path&, int) {
         return std::vector<std::string>{"guns", "--json"};
     },
     [](const fs::path& d) { return Cat({d / "gun.bin"}); }, "cat gun.bin"},
    {"show", [](const fs::path&, int) { return std::vector<std::string>{"show"}; },
     [](const fs::path& d) {
         return Cat({d / "Data.bin", d / "one.pbin"});
     },
     "cat Data.bin + 1 record"},
    {"add-folder macro",
     [](const fs::path&, int run) {
         // Folders added here stay in the store, so later runs and the import row at the same N
         // see macro.bin grown by them.
         return std::vector<std::string>{"add-folder", "macro", "bench" + std::to_string(run)};
     },
     [](const fs::path& d) { return DurableCopy(d / "macro.bin", d / "copy.bin"); },
     "durable copy of macro.bin"},
    {"import .pbin",
     [](const fs::path& d, int) {
         // The same one-record file is imported on every run.
         return std::vector<std::string>{"import", (d / "one.pbin").string()};
     },
     [](const fs::path& d) { return DurableCopy(d / "profile.bin", d / "copy.bin"); },
     "durable copy of profile.bin"},
};

// "10,100,1000" gives {10, 100, 1000}; each word goes through std::stoul.
std::vector<std::size_t> ParseSizes(const std::string& text) {
    std::vector<std::size_t> sizes;
    std::stringstream words(text);
    for (std::string word; std::getline(words, word, ',');) {
        sizes.push_back(std::stoul(word));
    }
    return sizes;
}

// --stores-only acts as soon as it is read, needs two words after it, and returns before any later
// option is looked at.
int Main(int argc, char** argv) {
    std::vector<std::size_t> sizes{10, 100, 1000, 10000};
    int runs = 7;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--stores-only" && i + 2 < argc) {
            BuildStores(fs::path(argv[i + 1]) / "Data", std::stoul(argv[i + 2]));
            return 0;
        }
        if (arg == "--sizes" && i + 1 < argc) {
            sizes = ParseSizes(argv[++i]);
        } else if (arg == "--runs" && i + 1 < argc) {
            // Clamped to 1 so Median always has a value; a non-number reads as 0 through atoi and
            // so becomes 1.
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--keep") {
            keep = true;
        } else {
            std::cerr << "usage: store_bench [--sizes 10,100,1000,10000] [--runs 7] [--keep]\n"
                         "       store_bench --stores-only FOLDER N\n";
            return 2;
        }
    }
    // mkdtemp replaces the XXXXXX in place, so the string's own buffer is passed and afterwards
    // names the folder it made.
    std::string pattern = (fs::temp_directory_path() / "store_bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::cerr << "store_bench: cannot make a scratch folder\n";
        return 2;
    }
    const fs::path scratch = pattern;
    std::printf("%-18s %7s %12s %12s %7s  %s\n", "command", "N", "command ms", "baseline ms",
                "ratio", "baseline");
    // Each N gets its own home, scratch/N, with the stores in home/Data, the layout RunMs points
    // MOUSECFG_HOME at.
    for (const std::size_t n : sizes) {
        const fs::path home = scratch / std::to_string(n);
        BuildStores(home / "Data", n);
        for (const Case& c : kCases) {
            std::vector<double> command_ms;
            std::vector<double> baseline_ms;
            // Command and baseline alternate inside each run, so a change in machine load during
            // the loop reaches both medians alike.
            for (int run = 0; run < runs; ++run) {
                std::vector<std::string> words = c.command(home / "Data", run);
                // The builders return only the words after "mousectl"; the program's path goes in
                // front here.
                words.insert(words.begin(), MOUSECTL_PATH);
                command_ms.push_back(RunMs(words, home));
                baseline_ms.push_back(RunMs(c.baseline(home / "Data"), home));
            }
            const double command = Median(command_ms);
            const double baseline = Median(baseline_ms);
            // Ratio is median command time over median baseline time: 12.0 ms against 3.0 ms
            // prints 4.00.
            std::printf("%-18s %7zu %12.2f %12.2f %7.2f  %s\n", c.what.c_str(), n, command,
                        baseline, command / baseline, c.baseline_text.c_str());
        }
    }
    // With --keep the stores stay as the commands left them, including the folders and profiles
    // they added.
    if (keep) {
        std::printf("stores kept in %s\n", scratch.c_str());
    } else {
        fs::remove_all(scratch);
    }
    return 0;
}

} // namespace
} // namespace mousecfg

int main(int argc, char** argv) {
    return mousecfg::Main(argc, argv);
}
