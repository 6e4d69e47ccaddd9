// The built Torvane.so loads the way the program loads it and shows the
// whole interface, and nothing of its insides.

#include "device/device_abi.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

TEST(TorvanePlugin, LoadsWithEveryExportAndTheCurrentAbi) {
    void* library = dlopen(TORVANE_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const char* name :
         {"TorvaneAbiVersion", "Set_VIDPID", "Open_DevMonitor", "Close_DevMonitor",
          "Open_FeatureDevice", "Close_FeatureDevice", "Open_ReportDevice", "Close_ReportDevice",
          "SetFeature", "GetFeature", "WriteUSB", "ReadUSB"}) {
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    }
    // The core's trace function is linked in but stays private.
    EXPECT_EQ(dlsym(library, "_ZN8mousecfg10DebugTraceEPKcz"), nullptr);

    auto version =
        reinterpret_cast<decltype(&TorvaneAbiVersion)>(dlsym(library, "TorvaneAbiVersion"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version(), TORVANE_ABI_VERSION);

    // Calls before anything was opened fail without touching a device.
    auto set_feature = reinterpret_cast<decltype(&SetFeature)>(dlsym(library, "SetFeature"));
    auto write_usb = reinterpret_cast<decltype(&WriteUSB)>(dlsym(library, "WriteUSB"));
    auto open_feature =
        reinterpret_cast<decltype(&Open_FeatureDevice)>(dlsym(library, "Open_FeatureDevice"));
    ASSERT_TRUE(set_feature && write_usb && open_feature);
    unsigned char frame[8] = {};
    EXPECT_EQ(set_feature(frame, 8), 0);
    EXPECT_EQ(set_feature(nullptr, 8), 0);
    EXPECT_EQ(write_usb(frame, 8), 0);
    EXPECT_EQ(open_feature(), 0) << "no device selected";
    dlclose(library);
}

} // namespace
