// Saves killed at random points: a child process rewrites every store in a
// loop, alternating two contents, and is killed a few hundred times. Each
// store must afterwards hold the old or the new content whole, and the next
// start must leave no temporary file behind.

#include "core/config/temp_folder.h"
#include "model/profile_defaults.h"
#include "model/record_file.h"
#include "model/store_files.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace mousecfg {
namespace {

namespace fs = std::filesystem;

// Number of fork-and-kill rounds; torn_saves_seen is compared with a quarter of it, 50.
constexpr int kKills = 200;

std::vector<std::uint8_t> Bytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    // Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// One whole state of the four stores.
struct Contents {
    CurrentIndexRecord index;
    ProfileList profiles;
    std::vector<MacroRecord> macros;
    std::vector<GunRecord> guns;

    // Writes all four stores in a fixed order and ignores each Status; the child's loop needs only
    // the writes themselves.
    void Save(const StoreFiles& store) const {
        (void)store.SaveCurrentIndex(index);
        (void)store.SaveProfiles(profiles);
        (void)store.SaveMacros(macros);
        (void)store.SaveGuns(guns);
    }
    // Copies a list into a plain vector of records so BytesFromRecords gets a contiguous span.
    template <class Record, class List> static std::vector<std::uint8_t> BytesOf(const List& list) {
        const std::vector<Record> records(list.begin(), list.end());
        return BytesFromRecords(std::span<const Record>(records));
    }
    // Gives the expected bytes of a store by file name; any name not matched above is taken as
    // gun.bin.
    std::vector<std::uint8_t> FileOf(const std::string& name) const {
        if (name == "Data.bin") {
            return BytesFromRecords(std::span(&index, 1));
        }
        if (name == "profile.bin") {
            return BytesOf<ProfileRecord>(profiles);
        }
        if (name == "macro.bin") {
            return BytesOf<MacroRecord>(macros);
        }
        return BytesOf<GunRecord>(guns);
    }
};

// mark goes into every store, so the old contents (3 profiles, mark 1) and the new (5 profiles,
// mark 2) differ in every file, in size as well as in content.
Contents Make(int profiles, std::uint8_t mark) {
    Contents c;
    // The last profile is selected, so the index stays inside the list.
    c.index.current_profile_index = profiles - 1;
    c.index.reserved = mark;
    for (int i = 0; i < profiles; ++i) {
        c.profiles.push_back(MakeDefaultRecord(3335));
        c.profiles.back().buttons[31].reserved_1764[0] = mark;
    }
    c.macros.assign(static_cast<std::size_t>(profiles) * 40, MacroRecord{});
    c.macros.back().locked = mark;
    c.guns.assign(static_cast<std::size_t>(profiles) * 60, GunRecord{});
    c.guns.front().bullet_count = mark;
    return c;
}

TEST(StoreCrash, AKilledSaveLeavesTheOldOrTheNewFileAndNoTemporaryAfterTheNextStart) {
    const testing::TempFolder home;
    const fs::path data = home.path() / "Data";
    const Contents old_contents = Make(3, 1);
    const Contents new_contents = Make(5, 2);
    // The stores start with the old contents, so a file the child never reached still matches one
    // of the two.
    old_contents.Save(StoreFiles(data));

    std::mt19937 random(7);
    int torn_saves_seen = 0; // temporaries found after a kill: the kill hit a save
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // Child: saves the new contents, then the old, forever, until the parent kills it.
        if (child == 0) {
            const StoreFiles store(data);
            for (;;) {
                new_contents.Save(store);
                old_contents.Save(store);
            }
        }
        // A random delay of 0 to 4000 microseconds spreads the kill over different points of the
        // save cycle.
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 4000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        bool temporary = false;
        for (const auto& entry : fs::directory_iterator(data)) {
            const std::string name = entry.path().filename().string();
            // Names starting with '.' are temporaries of a save the kill interrupted; they are
            // counted, not compared.
            if (name.starts_with(".")) {
                temporary = true;
                continue;
            }
            // A torn store must not be mistaken for damage and set aside.
            ASSERT_EQ(name.find("damaged"), std::string::npos) << name;
            const auto bytes = Bytes(entry.path());
            EXPECT_TRUE(bytes == old_contents.FileOf(name) || bytes == new_contents.FileOf(name))
                << name << " holds " << bytes.size() << " bytes";
        }
        torn_saves_seen += temporary ? 1 : 0;
        (void)StoreFiles(data).LoadAll(3335, u"Profile");
        for (const auto& entry : fs::directory_iterator(data)) {
            EXPECT_FALSE(entry.path().filename().string().starts_with("."))
                << entry.path().filename();
        }
    }
    EXPECT_GT(torn_saves_seen, kKills / 4); // most kills did land inside a save
}

} // namespace
} // namespace mousecfg
