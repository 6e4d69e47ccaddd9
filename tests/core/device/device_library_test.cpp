/*
 * Tests DeviceLibrary, the wrapper around the device plug-in's table of exported functions. It
 * covers binding a table, loading from a file, refusing a table with a missing export or the wrong
 * interface version, and staying inert when absent. ExpectInert runs every operation on a library
 * and checks that those returning a result report failure and that the frame passed in is
 * unchanged. Tests that bind the fake also check that it recorded no call. Trace output is
 * collected so tests can see that an absence is reported with its reason.
 */
#include "common/trace.h"
#include "core/config/temp_folder.h"
#include "device/device_library.h"
#include "fake_device.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <utility>

namespace mousecfg {
namespace {

using ::testing::ElementsAre;
using testing::Fake;
using testing::FakeFunctions;
using ::testing::HasSubstr;
using testing::ResetFake;

// Every call on an absent library is a no-op that reports failure.
void ExpectInert(const DeviceLibrary& library) {
    // The frame starts as 0x83 followed by zeros. It is still the same afterwards, so a failed
    // GetFeature leaves the caller's buffer alone.
    Frame frame{0x83};
    DataPacket packet{};
    // These calls return nothing; whether they reached the fake shows only in Fake().Calls(),
    // which the callers check.
    library.Set_VIDPID(1, 2);
    library.Open_DevMonitor(nullptr, nullptr, 1325, 1326);
    library.Open_FeatureDevice();
    EXPECT_FALSE(library.Open_ReportDevice());
    EXPECT_FALSE(library.SetFeature(frame));
    EXPECT_FALSE(library.GetFeature(frame));
    EXPECT_FALSE(library.WriteUSB(packet));
    library.Close_FeatureDevice();
    library.Close_ReportDevice();
    library.Close_DevMonitor();
    EXPECT_EQ(frame, (Frame{0x83}));
}

class DeviceLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetFake();
        SetTraceSink([this](const std::string& text) { trace_ += text; });
    }
    void TearDown() override { SetTraceSink(nullptr); }

    std::string trace_;
};

// A GET record lists the request, the reply after the call and the result. The frame equals the
// fake's reply afterwards, so GetFeature fills the caller's frame with the reply.
TEST_F(DeviceLibraryTest, CompleteTableIsPresentAndForwardsCalls) {
    const DeviceLibrary library = DeviceLibrary::Bind(FakeFunctions(), "fake");
    ASSERT_TRUE(library.present());
    EXPECT_EQ(library.absence_reason(), "");
    library.Set_VIDPID(0x3A7C, 0x51E2);
    EXPECT_TRUE(library.Open_ReportDevice());
    Fake().reply = {1, 2, 3, 4, 5, 6, 7, 8};
    Frame frame{0x80};
    EXPECT_TRUE(library.GetFeature(frame));
    EXPECT_EQ(frame, Fake().reply);
    EXPECT_THAT(Fake().Calls(), ElementsAre("SET_VIDPID 3a7c 51e2", "OPEN_REPORT 1",
                                            "GET 8000000000000000 0102030405060708 1"));
}

TEST_F(DeviceLibraryTest, NotLoadedIsAbsent) {
    // A default-constructed library is absent and still gives a non-empty reason.
    const DeviceLibrary library;
    EXPECT_FALSE(library.present());
    EXPECT_FALSE(library.absence_reason().empty());
    ExpectInert(library);
}

TEST_F(DeviceLibraryTest, AnyMissingExportMakesTheDeviceAbsent) {
    // Each of the twelve exports is removed in turn, one per library. The reason must name exactly
    // the missing export.
    const std::pair<const char*, std::function<void(DeviceFunctions&)>> removals[] = {
        {"TorvaneAbiVersion", [](DeviceFunctions& f) { f.TorvaneAbiVersion = nullptr; }},
        {"Set_VIDPID", [](DeviceFunctions& f) { f.Set_VIDPID = nullptr; }},
        {"Open_DevMonitor", [](DeviceFunctions& f) { f.Open_DevMonitor = nullptr; }},
        {"Close_DevMonitor", [](DeviceFunctions& f) { f.Close_DevMonitor = nullptr; }},
        {"Open_FeatureDevice", [](DeviceFunctions& f) { f.Open_FeatureDevice = nullptr; }},
        {"Close_FeatureDevice", [](DeviceFunctions& f) { f.Close_FeatureDevice = nullptr; }},
        {"Open_ReportDevice", [](DeviceFunctions& f) { f.Open_ReportDevice = nullptr; }},
        {"Close_ReportDevice", [](DeviceFunctions& f) { f.Close_ReportDevice = nullptr; }},
        {"SetFeature", [](DeviceFunctions& f) { f.SetFeature = nullptr; }},
        {"GetFeature", [](DeviceFunctions& f) { f.GetFeature = nullptr; }},
        {"WriteUSB", [](DeviceFunctions& f) { f.WriteUSB = nullptr; }},
        {"ReadUSB", [](DeviceFunctions& f) { f.ReadUSB = nullptr; }},
    };
    for (const auto& [name, remove] : removals) {
        DeviceFunctions functions = FakeFunctions();
        remove(functions);
        const DeviceLibrary library = DeviceLibrary::Bind(functions, "fake");
        EXPECT_FALSE(library.present()) << name;
        EXPECT_EQ(library.absence_reason(), std::string("fake lacks the export ") + name);
        ExpectInert(library);
    }
    // Over all twelve bindings and their inert calls, the fake recorded nothing.
    EXPECT_TRUE(Fake().Calls().empty());
    // The trace accumulates across the loop. ReadUSB is the last case, so its line shows each
    // absence is traced with this prefix.
    EXPECT_THAT(trace_, HasSubstr("device library absent: fake lacks the export ReadUSB\r\n"));
}

TEST_F(DeviceLibraryTest, WrongInterfaceVersionIsRefused) {
    // A complete table whose interface version is one above TORVANE_ABI_VERSION is still refused,
    // and the reason quotes the version found.
    Fake().abi_version = TORVANE_ABI_VERSION + 1;
    const DeviceLibrary library = DeviceLibrary::Bind(FakeFunctions(), "fake");
    EXPECT_FALSE(library.present());
    EXPECT_THAT(library.absence_reason(),
                HasSubstr("interface version " + std::to_string(TORVANE_ABI_VERSION + 1)));
    ExpectInert(library);
    EXPECT_TRUE(Fake().Calls().empty());
}

TEST_F(DeviceLibraryTest, MissingFileIsAbsentWithItsPathInTheReason) {
    // The folder is new and empty, so the file does not exist. Both the reason and the trace carry
    // its full path.
    const testing::TempFolder folder;
    const DeviceLibrary library = DeviceLibrary::Load(folder.path() / "Torvane.so");
    EXPECT_FALSE(library.present());
    EXPECT_THAT(library.absence_reason(), HasSubstr((folder.path() / "Torvane.so").string()));
    EXPECT_THAT(trace_, HasSubstr(library.absence_reason()));
    ExpectInert(library);
}

TEST_F(DeviceLibraryTest, FileThatIsNoLibraryIsAbsent) {
    const testing::TempFolder folder;
    // The file exists but holds plain text, so loading fails with "cannot load" in the reason.
    const auto file = folder.Write("Torvane.so", "not a shared object");
    const DeviceLibrary library = DeviceLibrary::Load(file);
    EXPECT_FALSE(library.present());
    EXPECT_THAT(library.absence_reason(), HasSubstr("cannot load"));
}

#ifdef MOUSECFG_STUB_PLUGIN_DIR
// The same through dlopen: stand-in plug-ins built for these tests.
TEST_F(DeviceLibraryTest, LoadsOnlyACompletePluginOfTheRightVersion) {
    // Plug-ins built for these tests, compiled in only when the macro is defined. One is complete,
    // one lacks SetFeature and one reports interface version 99.
    const std::filesystem::path dir = MOUSECFG_STUB_PLUGIN_DIR;
    const DeviceLibrary complete = DeviceLibrary::Load(dir / "Complete.so");
    EXPECT_TRUE(complete.present()) << complete.absence_reason();
    Frame frame{0x83};
    EXPECT_TRUE(complete.SetFeature(frame));

    const DeviceLibrary missing = DeviceLibrary::Load(dir / "MissingExport.so");
    EXPECT_FALSE(missing.present());
    EXPECT_THAT(missing.absence_reason(), HasSubstr("lacks the export SetFeature"));
    ExpectInert(missing);

    const DeviceLibrary wrong = DeviceLibrary::Load(dir / "WrongVersion.so");
    EXPECT_FALSE(wrong.present());
    EXPECT_THAT(wrong.absence_reason(), HasSubstr("interface version 99, this program needs"));
    ExpectInert(wrong);
}
#endif

} // namespace
} // namespace mousecfg
