// The autostart entry: where it goes, what it starts (hidden: with an
// argument), a path with awkward characters quoted so the desktop starts
// exactly that file, and writing and removing it.

#include "core/config/temp_folder.h"
#include "desktop/autostart.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace mousecfg {
namespace {

using testing::TempFolder;

std::string ExecLine(const std::string& entry) {
    const size_t at = entry.find("\nExec=");
    return entry.substr(at + 1, entry.find('\n', at + 1) - at - 1);
}

TEST(AutostartEntry, StartsTheProgramInTheTrayWithItsPathQuoted) {
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/lib/mousecfg/mousecfg", R"(Exec="/usr/lib/mousecfg/mousecfg" --tray)"},
        {"/home/a b/100%/my \"cfg\"/mousecfg",
         R"(Exec="/home/a b/100%%/my \\"cfg\\"/mousecfg" --tray)"},
        {"/opt/$HOME/back\\slash", R"(Exec="/opt/\\$HOME/back\\\\slash" --tray)"},
    };
    for (const auto& [program, exec] : cases) {
        const std::string entry = AutostartEntryText(program);
        EXPECT_EQ(ExecLine(entry), exec) << program;
        EXPECT_EQ(entry.rfind("[Desktop Entry]\nType=Application\n", 0), 0u);
    }
}

TEST(AutostartEntry, WrittenToTheUsersAutostartFolderAndRemoved) {
    TempFolder config;
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    const auto path = config.path() / "autostart/mousecfg.desktop";
    EXPECT_EQ(AutostartEntryPath(), path);
    ASSERT_TRUE(WriteAutostartEntry("/usr/lib/mousecfg/mousecfg"));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), AutostartEntryText("/usr/lib/mousecfg/mousecfg"));
    EXPECT_TRUE(RemoveAutostartEntry());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(RemoveAutostartEntry()); // already gone
    ::unsetenv("XDG_CONFIG_HOME");
}

} // namespace
} // namespace mousecfg
