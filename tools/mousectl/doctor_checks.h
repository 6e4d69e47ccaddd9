#pragma once
// The checks of `mousectl doctor`, each a function of what it looks at, so
// a scratch folder laid out like the system (sys/, dev/, proc/, etc/udev/)
// can stand in for it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace mousectl {

enum class CheckLevel { kOk, kWarn, kFail };

struct CheckResult {
    CheckLevel level = CheckLevel::kOk;
    std::string text; // one line: what was found
    std::string fix;  // what to do, when not ok
};

// The system as the checks see it: ROOT stands for "/".
struct SystemView {
    std::filesystem::path root = "/";
    long own_pid = 0;
    std::filesystem::path program_folder; // where the rule file ships
    std::filesystem::path At(const std::string& absolute) const;
};

// The mouse's hidraw nodes ("/dev/hidraw3"), from the HID ids in sysfs.
std::vector<std::string> MouseHidrawNodes(const SystemView& system, uint32_t vendor_id,
                                          uint32_t product_id);

CheckResult CheckMouseOnBus(const SystemView& system, uint32_t vendor_id, uint32_t product_id);
CheckResult CheckNodeAccess(const SystemView& system, const std::vector<std::string>& nodes,
                            bool rule_installed);
CheckResult CheckRuleInstalled(const SystemView& system, uint32_t vendor_id, uint32_t product_id);
// Other processes with one of NODES open.
CheckResult CheckHolders(const SystemView& system, const std::vector<std::string>& nodes);
// The store files readable, their folder writable (or creatable).
CheckResult CheckStores(const std::filesystem::path& data_folder);

// "ok", "warn" or "FAIL" padded to one width, then the text; a fix on the
// next line.
std::string FormatCheck(const CheckResult& result);

} // namespace mousectl
