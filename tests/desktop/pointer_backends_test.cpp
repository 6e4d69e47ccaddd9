// The desktop implementations of the host pointer settings, each on the real
// thing in a scratch place: GSettings on its keyfile backend, KDE's files in
// a temporary configuration folder. The choice of implementation is a table.

#include "core/config/temp_folder.h"
#include "desktop/desktop_pointer.h"
#include "desktop/gsettings_pointer.h"
#include "desktop/kconfig_text.h"
#include "desktop/kde_pointer.h"
#include "model/profile_defaults.h"

#include <cstdlib>
#include <fstream>
#include <gio/gio.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

namespace mousecfg {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using testing::TempFolder;

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A profile and the one it was last applied as.
struct Applied {
    // now starts as a copy of last, so only the fields a test sets differ, and
    // ApplyPointerSettings writes just those.
    ProfileRecord last = MakeDefaultRecord(3335);
    ProfileRecord now = last;
};

TEST(KConfigText, ChangesOnlyTheKeysItSets) {
    struct Case {
        const char* before;
        const char* group;
        const char* key;
        const char* after;
    };
    // Set replaces an existing value in place and appends a new key after the group's last entry,
    // ahead of the blank line. A missing group goes at the end, after a blank line unless the text
    // was empty. A key with a locale suffix, or one in a nested group such as [Libinput][1][2][M],
    // counts as a different key.
    const Case cases[] = {
        // an existing key keeps its place; comments and other keys stay
        {"# kept\n[Mouse]\ncursorTheme=breeze\nXLbInptPointerAcceleration=0.4\n\n[Other]\na=1\n",
         "Mouse", "XLbInptPointerAcceleration",
         "# kept\n[Mouse]\ncursorTheme=breeze\nXLbInptPointerAcceleration=V\n\n[Other]\na=1\n"},
        // a new key goes after the group's last entry, before the blank line
        {"[KDE]\nSingleClick=false\n\n[General]\nfont=x\n", "KDE", "WheelScrollLines",
         "[KDE]\nSingleClick=false\nWheelScrollLines=V\n\n[General]\nfont=x\n"},
        // a missing group is added at the end
        {"[General]\nfont=x\n", "KDE", "DoubleClickInterval",
         "[General]\nfont=x\n\n[KDE]\nDoubleClickInterval=V\n"},
        {"", "Mouse", "k", "[Mouse]\nk=V\n"},
        // a nested group is a group of its own; a key of the same name
        // elsewhere or with a locale suffix is another key
        {"[Libinput][1][2][M]\nPointerAcceleration=0\n[Mouse]\nPointerAcceleration[de]=1\n",
         "Mouse", "PointerAcceleration",
         "[Libinput][1][2][M]\nPointerAcceleration=0\n[Mouse]\nPointerAcceleration[de]=1\n"
         "PointerAcceleration=V\n"},
    };
    for (const Case& c : cases) {
        KConfigText text(c.before);
        text.Set(c.group, c.key, "V");
        EXPECT_EQ(text.Text(), c.after) << c.before;
        EXPECT_EQ(text.Get(c.group, c.key), "V");
    }
}

class KdePointer : public ::testing::Test {
  protected:
    // Builds the KDE settings on the scratch folder for this vendor and product, recording each
    // announced file change in call order.
    KdePointerSettings Make() {
        return KdePointerSettings(
            config_.path(), 0x04D9, 0xFC4D,
            [this](const KdeFileChange& change) { announced_.push_back(change); });
    }
    std::filesystem::path File(const char* name) const { return config_.path() / name; }

    TempFolder config_;
    std::vector<KdeFileChange> announced_;
};

TEST_F(KdePointer, ChangedFieldsReachTheFilesAndAreAnnounced) {
    config_.Write("kdeglobals", "[General]\nColorScheme=Breeze\n\n[KDE]\nSingleClick=false\n");
    config_.Write("kcminputrc", "[Libinput][1241][64589][Gaming Mouse]\nNaturalScroll=true\n\n"
                                "[Libinput][1][2][Other Mouse]\nPointerAcceleration=0.8\n");
    Applied profile;
    profile.now.pointer_speed = 9;
    profile.now.enhance_pointer = 1;
    profile.now.double_click_speed = 5;
    profile.last.double_click_speed = 4;
    profile.now.scroll_lines = 7;
    KdePointerSettings kde = Make();
    const auto changes = ApplyPointerSettings(profile.now, &profile.last, kde);
    ASSERT_EQ(changes.size(), 3u);
    for (const PointerChange& change : changes)
        EXPECT_TRUE(change.status) << change.status.error();

    // Double-click speed 5 is written as 550. The unrelated keys and groups already in the file
    // must survive the rewrite.
    const KConfigText globals(ReadText(File("kdeglobals")));
    EXPECT_EQ(globals.Get("KDE", "DoubleClickInterval"), "550");
    EXPECT_EQ(globals.Get("KDE", "WheelScrollLines"), "7");
    EXPECT_EQ(globals.Get("KDE", "SingleClick"), "false");
    EXPECT_EQ(globals.Get("General", "ColorScheme"), "Breeze");

    const KConfigText input(ReadText(File("kcminputrc")));
    EXPECT_EQ(input.Get("Mouse", "XLbInptPointerAcceleration"), "0.6");
    EXPECT_EQ(input.Get("Mouse", "X11LibInputXAccelProfileFlat"), "false");
    // The mouse's own group (vendor 0x04D9 = 1241, product 0xFC4D = 64589).
    EXPECT_EQ(input.Get("Libinput][1241][64589][Gaming Mouse", "PointerAcceleration"), "0.6");
    EXPECT_EQ(input.Get("Libinput][1241][64589][Gaming Mouse", "PointerAccelerationProfile"), "2");
    EXPECT_EQ(input.Get("Libinput][1241][64589][Gaming Mouse", "NaturalScroll"), "true");
    EXPECT_EQ(input.Get("Libinput][1][2][Other Mouse", "PointerAcceleration"), "0.8");

    // One announcement per write, in change order: kdeglobals for double-click, then kcminputrc
    // covering both the Mouse and the device group, then the wheel-lines write listing only its
    // key.
    ASSERT_EQ(announced_.size(), 3u);
    EXPECT_EQ(announced_[0].file, "kdeglobals");
    EXPECT_EQ(announced_[1].file, "kcminputrc");
    EXPECT_EQ(announced_[1].groups.size(), 2u);
    EXPECT_EQ(announced_[2].groups[0].second, std::vector<std::string>{"WheelScrollLines"});
}

// With nothing changed, no change is reported at all. Changing only scroll_one_page gives one
// change marked unsupported, with no file written or created and nothing announced.
TEST_F(KdePointer, UnchangedFieldsWriteNothingAndOnePageIsLeftAlone) {
    const auto globals = config_.Write("kdeglobals", "[KDE]\nWheelScrollLines=3\n");
    Applied profile;
    KdePointerSettings kde = Make();
    EXPECT_THAT(ApplyPointerSettings(profile.now, &profile.last, kde), IsEmpty());

    profile.now.scroll_one_page = 1;
    const auto changes = ApplyPointerSettings(profile.now, &profile.last, kde);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_FALSE(changes[0].supported);
    EXPECT_EQ(ReadText(globals), "[KDE]\nWheelScrollLines=3\n");
    EXPECT_FALSE(std::filesystem::exists(File("kcminputrc")));
    EXPECT_THAT(announced_, IsEmpty());
}

// Writing through a symlinked kdeglobals updates the linked target and keeps the link.
TEST_F(KdePointer, ALinkedFileStaysALinkAndAnUnwritableFolderIsAnError) {
    const auto real = config_.Write("dotfiles/kdeglobals", "[KDE]\nSingleClick=true\n");
    std::filesystem::create_symlink(real, File("kdeglobals"));
    KdePointerSettings kde = Make();
    ASSERT_TRUE(kde.SetDoubleClickTime(480));
    EXPECT_TRUE(std::filesystem::is_symlink(File("kdeglobals")));
    EXPECT_THAT(ReadText(real), HasSubstr("DoubleClickInterval=480"));

    // A plain file where the configuration folder should be makes the write fail, with an error
    // naming that path; the null callback is accepted here.
    config_.Write("blocked", "a file where a folder should be");
    KdePointerSettings blocked(config_.path() / "blocked", 1, 2, nullptr);
    const Status written = blocked.SetWheelScrollLines(4);
    EXPECT_FALSE(written);
    EXPECT_THAT(written.error(), HasSubstr("blocked"));
}

// GSettings reads GSETTINGS_BACKEND and the configuration folder once per
// process: this suite sets them before anything asks.
class GnomePointer : public ::testing::Test {
  protected:
    // The backend and folder are set before any GSettings call in the process, because GSettings
    // reads them only once. config_ is static so the folder outlives every test in the suite.
    static void SetUpTestSuite() {
        config_ = new TempFolder;
        setenv("XDG_CONFIG_HOME", config_->path().c_str(), 1);
        setenv("GSETTINGS_BACKEND", "keyfile", 1);
    }
    static void TearDownTestSuite() {
        delete config_;
        config_ = nullptr;
    }
    // The keyfile backend writes its values here, under the configuration folder set above.
    static std::string Keyfile() { return ReadText(config_->path() / "glib-2.0/settings/keyfile"); }
    static TempFolder* config_;
};
TempFolder* GnomePointer::config_ = nullptr;

TEST_F(GnomePointer, ChangedFieldsReachTheKeyfileUnchangedOnesDoNot) {
    ASSERT_TRUE(GnomeMouseSchemaInstalled()) << "gsettings-desktop-schemas is needed";
    GsettingsPointerSettings gnome;
    Applied profile;
    profile.now.pointer_speed = 2;
    profile.now.double_click_speed = 11;
    profile.now.scroll_lines = 9; // GNOME has no wheel lines
    // Changes come in the order double-click, pointer, wheel lines. Wheel lines are reported
    // unsupported here, not as failed.
    const auto changes = ApplyPointerSettings(profile.now, &profile.last, gnome);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_TRUE(changes[0].status) << changes[0].status.error();
    EXPECT_TRUE(changes[1].status) << changes[1].status.error();
    EXPECT_FALSE(changes[2].supported);

    const std::string keyfile = Keyfile();
    EXPECT_THAT(keyfile, HasSubstr("[org/gnome/desktop/peripherals/mouse]"));
    // Pointer speed 2 is written as -0.8, with the default enhance setting giving 'flat', and
    // double-click speed 11 as 130.
    EXPECT_THAT(keyfile, HasSubstr("speed=-0.8"));
    EXPECT_THAT(keyfile, HasSubstr("accel-profile='flat'"));
    EXPECT_THAT(keyfile, HasSubstr("double-click=130"));

    // Only the acceleration changes: the double-click time stays as it is
    // even where someone else changed it meanwhile.
    profile.last = profile.now;
    profile.now.enhance_pointer = 1;
    {
        // g_settings_sync flushes the outside write to the keyfile before the next apply reads or
        // writes it.
        GSettings* settings = g_settings_new(kGnomeMouseSchema);
        g_settings_set_int(settings, "double-click", 777);
        g_settings_sync();
        g_object_unref(settings);
    }
    // Only the enhance field differs from last, so one change is made and the outside double-click
    // value of 777 stays.
    EXPECT_EQ(ApplyPointerSettings(profile.now, &profile.last, gnome).size(), 1u);
    EXPECT_THAT(Keyfile(), HasSubstr("accel-profile='adaptive'"));
    EXPECT_THAT(Keyfile(), HasSubstr("double-click=777"));
}

// Fixed answers for DesktopReach: the first pair stands for the GNOME schema check, the second for
// whether a named X display answers.
bool Yes() {
    return true;
}
bool No() {
    return false;
}
bool AnyDisplay(const std::string&) {
    return true;
}
bool NoDisplay(const std::string&) {
    return false;
}

TEST(PointerBackendChoice, FromTheSessionAndWhatAnswers) {
    struct Case {
        const char* desktop;
        const char* display;
        const char* forced;
        bool schema;
        bool x_answers;
        PointerBackend expected;
    };
    // Desktop names are split at ':' and matched whole, so "GNOMEISH" is not GNOME. GNOME needs
    // its schema, otherwise X is used if it answers. KDE is chosen with or without a display.
    // Other desktops get X only when X answers. A forced backend overrides all of this, and an
    // unknown forced name is ignored.
    const Case cases[] = {
        {"GNOME", ":0", "", true, true, PointerBackend::kGnome},
        {"ubuntu:GNOME", "", "", true, false, PointerBackend::kGnome},
        {"Budgie:GNOME", ":0", "", true, true, PointerBackend::kGnome},
        {"GNOME", ":0", "", false, true, PointerBackend::kX11}, // schema missing
        {"KDE", ":0", "", true, true, PointerBackend::kKde},
        {"KDE", "", "", false, false, PointerBackend::kKde}, // Plasma on Wayland
        {"XFCE", ":0", "", true, true, PointerBackend::kX11},
        {"XFCE", ":0", "", true, false, PointerBackend::kNone}, // X does not answer
        {"sway", "", "", true, false, PointerBackend::kNone},
        {"", "", "", true, true, PointerBackend::kNone},
        {"GNOMEISH", ":0", "", true, false, PointerBackend::kNone}, // whole names only
        {"GNOME", ":0", "none", true, true, PointerBackend::kNone},
        {"", "", "kde", false, false, PointerBackend::kKde},
        {"KDE", ":0", "x11", true, true, PointerBackend::kX11},
        {"KDE", ":0", "bogus", true, true, PointerBackend::kKde}, // unknown: ignored
    };
    for (const Case& c : cases) {
        DesktopSession session{c.desktop, c.display, c.forced, {}};
        const DesktopReach reach{c.schema ? &Yes : &No, c.x_answers ? &AnyDisplay : &NoDisplay};
        EXPECT_EQ(ChoosePointerBackend(session, reach), c.expected)
            << c.desktop << " / " << c.display << " / " << c.forced;
    }
}

} // namespace
} // namespace mousecfg
