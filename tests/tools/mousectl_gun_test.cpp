// mousectl set bullet / set bullets: the gun page's rules from the command
// line; locked guns and mistakes are refused without a change.

#include "tools/mousectl_fixture.h"

#include <cstring>

namespace mousecfg::testing {
namespace {

using MousectlGun = MousectlTest;

TEST_F(MousectlGun, SetsBulletsWithThePagesCorrections) {
    Expect0("add-folder gun Rifles");
    Expect0("add gun Rifles ak");
    // "--" ends the options so -5 is read as a number; x 300 comes out as 127 and the 5 ms delay
    // as 10 ms, and bullet 2 is stored at index 1.
    EXPECT_TRUE(Has(Expect0("set bullet rifles AK 2 300 -- -5 5").out,
                    "gun Rifles/ak: bullet 2: x 127, y -5, delay 10 ms"));
    EXPECT_TRUE(Has(Expect0("set bullets Rifles ak 4").out, "gun Rifles/ak: 4 bullets"));
    // gun.bin holds the folder and the gun.
    const auto guns = RecordsFromBytes<GunRecord>(DataFiles()["gun.bin"]);
    ASSERT_EQ(guns.size(), 2u);
    EXPECT_EQ(guns[1].bullet_count, 4);
    EXPECT_EQ(guns[1].bullets[1].x, 127);
    EXPECT_EQ(guns[1].bullets[1].y, -5);
    EXPECT_EQ(guns[1].bullets[1].delay_ms, 10);
}

TEST_F(MousectlGun, MistakesAndLockedGunsChangeNothing) {
    Expect0("add-folder gun Rifles");
    Expect0("add gun Rifles ak");
    // Exported with --protected and imported back into Rifles, the copy is a locked gun named
    // after the file, locked, which the first case addresses.
    Expect0("export gun Rifles ak " + Path("locked.gbin") + " --protected");
    Expect0("import " + Path("locked.gbin") + " --folder Rifles");
    // Taken after the setup, so every refusal is checked to leave the files as they were.
    const auto before = DataFiles();
    struct Case {
        const char* arguments;
        const char* message;
    };
    for (const Case& c : {
             // Each case must exit 1 with its fragment on standard error; row 31 is past the rows
             // a gun holds, and a count of 0 is refused.
             Case{"set bullet Rifles locked 1 1 1 10", "is locked"},
             Case{"set bullet Rifles ak 31 1 1 10", "ROW must be"},
             Case{"set bullet Rifles ak 1 x 1 10", "whole numbers"},
             Case{"set bullet Rifles nope 1 1 1 10", "there is no gun Rifles/nope"},
             Case{"set bullets Rifles ak 0", "COUNT must be"},
             Case{"set bullets Rifles ak", "usage"},
         }) {
        const CommandRun run = Invoke(c.arguments);
        EXPECT_EQ(run.exit_code, 1) << c.arguments;
        EXPECT_TRUE(Has(run.err, c.message)) << c.arguments << ": " << run.err;
    }
    EXPECT_EQ(DataFiles(), before);
}

} // namespace
} // namespace mousecfg::testing
