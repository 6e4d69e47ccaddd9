// The store writer: saves leave the calling thread at once, each writes the
// snapshot taken when it was asked for, the last state asked for is the last
// written, failures reach the handler, and nothing queued is lost when the
// writer goes. Threaded: these run under TSan too (the tsan label).

#include "model/record_file.h"
#include "model/store_files.h"

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace mousecfg {
namespace {

namespace fs = std::filesystem;

// A disk whose writes wait until the test opens the gate, and which can be
// made to fail. It notes the size of every write it is given.
class GatedDisk {
  public:
    FileWriteFn Writer() {
        return [this](int fd, std::span<const std::uint8_t> bytes) {
            std::unique_lock lock(mutex_);
            ++writes_started_;
            changed_.notify_all();
            changed_.wait(lock, [this] { return open_; });
            write_sizes_.push_back(bytes.size());
            if (failing_) {
                errno = ENOSPC;
                return false;
            }
            lock.unlock();
            return WriteAllToFd(fd, bytes);
        };
    }
    void Open() {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    void SetFailing(bool failing) {
        const std::lock_guard lock(mutex_);
        failing_ = failing;
    }
    void WaitForAWrite() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return writes_started_ > 0; });
    }
    std::vector<std::size_t> WriteSizes() {
        const std::lock_guard lock(mutex_);
        return write_sizes_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    bool failing_ = false;
    int writes_started_ = 0;
    std::vector<std::size_t> write_sizes_;
};

MacroRecord Loop(std::uint16_t n) {
    MacroRecord record{};
    record.loop_count = n;
    return record;
}

class StoreWriterThreads : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "mousecfg-writer-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        data_ = pattern;
    }
    void TearDown() override { fs::remove_all(data_); }

    std::vector<int> LoopsOnDisk() const {
        std::ifstream file(data_ / "macro.bin", std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
        std::vector<int> loops;
        for (const MacroRecord& record : RecordsFromBytes<MacroRecord>(bytes)) {
            loops.push_back(record.loop_count);
        }
        return loops;
    }

    fs::path data_;
    GatedDisk disk_;
};

// The first save is held on the disk while the list changes and is saved
// again and again: every save returns at once, the held one writes what it
// was given, the later ones merge into one, and the last state ends on disk.
TEST_F(StoreWriterThreads, EachSaveWritesItsSnapshotAndTheLastStateWins) {
    StoreFiles store(data_, disk_.Writer());
    std::vector<std::string> failures;
    StoreWriter writer([&](const Status& failure) { failures.push_back(failure.error()); });
    store.WriteInBackground(&writer);

    MacroList macros{Loop(1), Loop(1)};
    ASSERT_TRUE(store.SaveMacros(macros).ok());
    disk_.WaitForAWrite();
    macros[0].loop_count = 2; // not saved: the held save keeps its snapshot
    for (std::uint16_t round = 3; round <= 20; ++round) {
        macros[1].loop_count = round;
        macros.push_back(Loop(round));
        ASSERT_TRUE(store.SaveMacros(macros).ok());
    }
    disk_.Open();
    store.WaitUntilWritten();
    std::vector<int> last{2, 20};
    for (int round = 3; round <= 20; ++round) {
        last.push_back(round);
    }
    EXPECT_EQ(LoopsOnDisk(), last);
    EXPECT_EQ(disk_.WriteSizes(),
              (std::vector<std::size_t>{2 * sizeof(MacroRecord), 20 * sizeof(MacroRecord)}));
    EXPECT_TRUE(failures.empty());
}

// A failed write is told to the handler and changes nothing on disk; memory
// keeps the state, which the next save writes.
TEST_F(StoreWriterThreads, AFailureReachesTheHandlerAndTheNextSaveWritesTheState) {
    StoreFiles store(data_, disk_.Writer());
    std::mutex seen;
    std::vector<std::string> failures;
    StoreWriter writer([&](const Status& failure) {
        const std::lock_guard lock(seen);
        failures.push_back(failure.error());
    });
    store.WriteInBackground(&writer);
    disk_.Open();
    MacroList macros{Loop(1)};
    ASSERT_TRUE(store.SaveMacros(macros).ok());
    store.WaitUntilWritten();
    disk_.SetFailing(true);
    macros[0].loop_count = 2;
    ASSERT_TRUE(store.SaveMacros(macros).ok()); // told later, not here
    store.WaitUntilWritten();
    EXPECT_EQ(LoopsOnDisk(), std::vector<int>{1});
    {
        const std::lock_guard lock(seen);
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_NE(failures[0].find("macro.bin"), std::string::npos) << failures[0];
        EXPECT_NE(failures[0].find("No space left"), std::string::npos) << failures[0];
    }
    disk_.SetFailing(false);
    ASSERT_TRUE(store.SaveMacros(macros).ok());
    store.WaitUntilWritten();
    EXPECT_EQ(LoopsOnDisk(), std::vector<int>{2});
}

// The writer goes while its first save is still held on the disk: it waits
// for it and writes everything queued behind it.
TEST_F(StoreWriterThreads, NothingQueuedIsLostWhenTheWriterGoes) {
    StoreFiles store(data_, disk_.Writer());
    std::thread opener;
    {
        StoreWriter writer;
        store.WriteInBackground(&writer);
        ASSERT_TRUE(store.SaveMacros(MacroList{Loop(1)}).ok());
        ASSERT_TRUE(store.SaveCurrentIndex({0, 0}).ok());
        ASSERT_TRUE(store.SaveMacros(MacroList{Loop(7), Loop(8)}).ok());
        opener = std::thread([this] {
            disk_.WaitForAWrite();
            disk_.Open();
        });
    } // the writer goes here, most likely while the first save is held
    opener.join();
    store.WriteInBackground(nullptr);
    EXPECT_EQ(LoopsOnDisk(), (std::vector<int>{7, 8}));
    EXPECT_EQ(fs::file_size(data_ / "Data.bin"), sizeof(CurrentIndexRecord));
}

} // namespace
} // namespace mousecfg
