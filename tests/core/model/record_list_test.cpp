/*
 * Checks that RecordList copies share their records and make a copy of a record only when a list
 * writes it. Reads through a const view keep addresses equal. A write through the non-const
 * operator[], back() or a length change gives the writing list its own records, while every other
 * copy keeps the old values. Loops turns a list into its loop counts so each case compares plain
 * numbers. The thread test relies on the same rule, reading snapshots on other threads while the
 * source list is written.
 */
#include "model/macro_record.h"
#include "model/record_list.h"

#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <utility>
#include <vector>

namespace mousecfg {
namespace {

MacroRecord Numbered(std::uint16_t n) {
    // Value-initialised, so every byte except loop_count is zero and loop_count alone tells the
    // records apart.
    MacroRecord record{};
    record.loop_count = n;
    return record;
}

std::vector<int> Loops(const RecordList<MacroRecord>& list) {
    std::vector<int> loops;
    for (const MacroRecord& record : list) {
        loops.push_back(record.loop_count);
    }
    return loops;
}

// A copy shares the records until one side writes one; the other never sees
// it, whichever side writes, and reading never copies.
TEST(RecordList, CopiesShareRecordsUntilOneIsWritten) {
    RecordList<MacroRecord> original{Numbered(1), Numbered(2), Numbered(3)};
    const RecordList<MacroRecord> snapshot = original;
    // std::as_const picks the const operator[], which reads without unsharing; the non-const one
    // would give original its own copy and the addresses would differ.
    EXPECT_EQ(&std::as_const(original)[1], &snapshot[1]);

    // A write through the non-const operator[] copies record 1 alone: record 0 stays shared, as
    // the next two checks show.
    original[1].loop_count = 20;
    EXPECT_NE(&std::as_const(original)[1], &snapshot[1]);
    EXPECT_EQ(&std::as_const(original)[0], &snapshot[0]);
    RecordList<MacroRecord> other = snapshot;
    other.back().loop_count = 30;
    other.push_back(Numbered(4));
    // other starts as {1,2,3}, sets the last to 30 giving {1,2,30}, appends 4 giving {1,2,30,4},
    // then drops the first giving {2,30,4}; snapshot stays {1,2,3}.
    other.erase(other.begin());

    EXPECT_EQ(Loops(original), (std::vector<int>{1, 20, 3}));
    EXPECT_EQ(Loops(snapshot), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Loops(other), (std::vector<int>{2, 30, 4}));

    // A record no other list holds is written in place.
    MacroRecord* alone = &original[1];
    // original[1] was already copied by the write above, so a second non-const access returns the
    // same address instead of copying again.
    EXPECT_EQ(&original[1], alone);
}

TEST(RecordList, ChangesInLength) {
    const struct {
        const char* what;
        void (*change)(RecordList<MacroRecord>&);
        std::vector<int> expected;
    } cases[] = {
        {"erase indices",
         [](auto& l) {
             // Removes positions 0, 2 and 4 of {1,2,3,4,5}, that is the values 1, 3 and 5, which
             // leaves {2,4}.
             l.erase_indices(std::vector<std::size_t>{0, 2, 4});
         },
         {2, 4}},
        {"erase none", [](auto& l) { l.erase_indices({}); }, {1, 2, 3, 4, 5}},
        {"insert range",
         [](auto& l) {
             const std::vector<MacroRecord> more{Numbered(8), Numbered(9)};
             l.insert(l.begin() + 1, more.begin(), more.end());
         },
         {1, 8, 9, 2, 3, 4, 5}},
        {"erase range", [](auto& l) { l.erase(l.begin() + 1, l.begin() + 4); }, {1, 5}},
        {"resize", [](auto& l) { l.resize(2); }, {1, 2}},
        {"append unfilled",
         [](auto& l) {
             // Each piece is raw storage for an appended record, filled here by copying the bytes
             // of a record numbered 7; the expected list shows two such records after the original
             // five.
             for (const auto piece : l.AppendUnfilled(2)) {
                 const MacroRecord filled = Numbered(7);
                 std::memcpy(piece.data(), &filled, piece.size());
             }
         },
         {1, 2, 3, 4, 5, 7, 7}},
    };
    for (const auto& c : cases) {
        RecordList<MacroRecord> list{Numbered(1), Numbered(2), Numbered(3), Numbered(4),
                                     Numbered(5)};
        // before shares all five records with list, so whatever change a case makes, before must
        // still read 1 to 5.
        const RecordList<MacroRecord> before = list;
        c.change(list);
        EXPECT_EQ(Loops(list), c.expected) << c.what;
        EXPECT_EQ(Loops(before), (std::vector<int>{1, 2, 3, 4, 5})) << c.what;
    }
}

// Snapshots read on other threads while the list is written on this one:
// each snapshot keeps what it had (run under TSan by the tsan label).
TEST(RecordListThreads, SnapshotsReadWhileTheListChanges) {
    RecordList<MacroRecord> list(64, Numbered(0));
    std::vector<std::thread> readers;
    for (std::uint16_t round = 1; round <= 40; ++round) {
        // Copied before this round's writes, so it must keep round - 1, which is 0 in round 1 from
        // the initial fill.
        const RecordList<MacroRecord> snapshot = list;
        readers.emplace_back([snapshot, expected = static_cast<std::uint16_t>(round - 1)] {
            for (const MacroRecord& record : snapshot) {
                EXPECT_EQ(record.loop_count, expected);
            }
        });
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Each non-const write must leave the snapshots already handed to readers untouched; a
            // shared record written in place would show up as a wrong value or a TSan race.
            list[i].loop_count = round;
        }
    }
    for (std::thread& reader : readers) {
        reader.join();
    }
}

} // namespace
} // namespace mousecfg
