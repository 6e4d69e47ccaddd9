/*
 * Runs the diagnostic checks against the system as seen through a SystemView, whose At maps every
 * absolute path (sysfs, /proc, /dev, udev folders) under its root. MouseHidrawNodes turns the HID
 * ids in sysfs into "/dev/hidrawN" names. Those names feed CheckNodeAccess and CheckHolders, and
 * CheckRuleInstalled's outcome decides which fix CheckNodeAccess offers. Each check returns a
 * CheckResult with a level, a one-line finding and an optional fix, and FormatCheck turns that
 * into printable text. Directory iteration uses error_code overloads, so a folder that cannot be
 * opened gives an empty loop and reads as nothing found.
 */
#include "doctor_checks.h"

#include "common/atomic_file.h"
#include "common/name_text.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace mousectl {
namespace fs = std::filesystem;
namespace {

// The name looked up in each folder of kRuleFolders, and also the name of the copy shipped under
// program_folder/udev.
constexpr char kRuleFile[] = "70-mousecfg.rules";
// Where udev reads rules, most specific first.
constexpr std::array<const char*, 4> kRuleFolders = {"/etc/udev/rules.d", "/run/udev/rules.d",
                                                     "/usr/lib/udev/rules.d", "/lib/udev/rules.d"};
// Stores CheckStores looks for in the data folder; a missing one is skipped, and only a present
// but unreadable one is reported.
constexpr std::array<const char*, 4> kStoreFiles = {"Data.bin", "profile.bin", "macro.bin",
                                                    "gun.bin"};

// Returns the whole file as text; a file that cannot be opened gives an empty string, which
// callers treat as no match rather than as an error.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Formats only the low 16 bits as four zero-padded lower-case hex digits: 0x3A7C and 0x13A7C both
// give "3a7c". The 8-byte buffer holds the four digits and the terminator.
std::string Hex4(uint32_t value) {
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "%04x", static_cast<unsigned>(value & 0xFFFF));
    return text.data();
}

// For example, vendor 0x3A7C and product 0x51E2 give "3a7c:51e2".
std::string Ids(uint32_t vendor_id, uint32_t product_id) {
    return Hex4(vendor_id) + ":" + Hex4(product_id);
}

// Strips only trailing newlines and spaces, because sysfs attribute files end in a newline;
// leading blanks and tabs stay.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// "HID_ID=0003:00003A7C:000051E2" -> vendor and product.
bool HidIdMatches(const std::string& uevent, uint32_t vendor_id, uint32_t product_id) {
    // Only the first "HID_ID=" is parsed, and the bus field is read but ignored. The ids are
    // compared as numbers, so the leading zeros in "00003A7C" do not matter, and no 16-bit mask is
    // applied here.
    const size_t at = uevent.find("HID_ID=");
    if (at == std::string::npos)
        return false;
    unsigned bus = 0;
    unsigned vendor = 0;
    unsigned product = 0;
    if (std::sscanf(uevent.c_str() + at, "HID_ID=%x:%x:%x", &bus, &vendor, &product) != 3)
        return false;
    return vendor == vendor_id && product == product_id;
}

// Walks up to the nearest folder that exists, so a data folder not yet created is judged by where
// it would be created. It stops at an empty path or at the root, where parent_path returns the
// path itself. An error from exists counts as not existing.
fs::path ExistingAncestor(fs::path folder) {
    std::error_code error;
    while (!folder.empty() && !fs::exists(folder, error) && folder != folder.parent_path())
        folder = folder.parent_path();
    return folder;
}

// Joins the items with ", "; an empty list gives an empty string.
std::string Listed(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

} // namespace

// relative_path drops the leading "/": "/sys/class/hidraw" under root "/tmp/x" becomes
// "/tmp/x/sys/class/hidraw", and under root "/" it stays the same.
fs::path SystemView::At(const std::string& absolute) const {
    return root / fs::path(absolute).relative_path();
}

// The node names are returned in system form ("/dev/hidraw3"), not under root; callers map them
// through At. Sorting makes the output independent of directory order, and a missing folder gives
// an empty list.
std::vector<std::string> MouseHidrawNodes(const SystemView& system, uint32_t vendor_id,
                                          uint32_t product_id) {
    std::vector<std::string> nodes;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(system.At("/sys/class/hidraw"), error)) {
        if (HidIdMatches(ReadText(entry.path() / "device/uevent"), vendor_id, product_id))
            nodes.push_back("/dev/" + entry.path().filename().string());
    }
    std::sort(nodes.begin(), nodes.end());
    return nodes;
}

// The first USB device whose idVendor and idProduct text matches the Hex4 form wins, and its
// folder name is reported. Entries without those files read as empty and never match.
CheckResult CheckMouseOnBus(const SystemView& system, uint32_t vendor_id, uint32_t product_id) {
    const std::string vendor = Hex4(vendor_id);
    const std::string product = Hex4(product_id);
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(system.At("/sys/bus/usb/devices"), error)) {
        if (Lower(Trimmed(ReadText(entry.path() / "idVendor"))) == vendor &&
            Lower(Trimmed(ReadText(entry.path() / "idProduct"))) == product)
            return {CheckLevel::kOk,
                    "mouse " + Ids(vendor_id, product_id) + " on the USB bus (" +
                        entry.path().filename().string() + ")",
                    ""};
    }
    return {CheckLevel::kFail, "no mouse " + Ids(vendor_id, product_id) + " on the USB bus",
            "plug it in; if it is plugged in, VID and PID in Data.ini name another model"};
}

// Folders are tried in kRuleFolders order, and only the first rule file that exists is judged,
// even when a later folder holds one with the right ids. A match is each id as a quoted lower-case
// four-digit string anywhere in the file, such as "3a7c".
CheckResult CheckRuleInstalled(const SystemView& system, uint32_t vendor_id, uint32_t product_id) {
    for (const char* folder : kRuleFolders) {
        const fs::path rule = system.At(std::string(folder) + "/" + kRuleFile);
        std::error_code error;
        if (!fs::exists(rule, error))
            continue;
        const std::string text = Lower(ReadText(rule));
        const std::string where = std::string(folder) + "/" + kRuleFile;
        if (text.find("\"" + Hex4(vendor_id) + "\"") != std::string::npos &&
            text.find("\"" + Hex4(product_id) + "\"") != std::string::npos)
            return {CheckLevel::kOk, "udev rule " + where, ""};
        return {CheckLevel::kFail,
                "udev rule " + where + " names another mouse than " + Ids(vendor_id, product_id),
                "put the ids of Data.ini into it (lower-case hexadecimal), then: sudo udevadm "
                "control --reload && sudo udevadm trigger"};
    }
    // No rule was found anywhere, so the fix copies the rule that ships beside the program into
    // the first folder of the list.
    const fs::path shipped = system.program_folder / "udev" / kRuleFile;
    return {CheckLevel::kFail, std::string("udev rule ") + kRuleFile + " not installed",
            "sudo cp '" + shipped.string() +
                "' /etc/udev/rules.d/ && sudo udevadm control --reload && sudo udevadm trigger"};
}

CheckResult CheckNodeAccess(const SystemView& system, const std::vector<std::string>& nodes,
                            bool rule_installed) {
    // With no nodes there is nothing to test; this is reported as a failure of its own before any
    // access check.
    if (nodes.empty())
        return {CheckLevel::kFail, "no hidraw node of the mouse",
                "plug the mouse in; the kernel's hidraw driver must be loaded"};
    std::vector<std::string> closed;
    for (const std::string& node : nodes) {
        // access tests read and write together, using the process's real ids; each node that fails
        // is listed.
        if (::access(system.At(node).c_str(), R_OK | W_OK) != 0)
            closed.push_back(node);
    }
    if (closed.empty())
        return {CheckLevel::kOk, "read and write access to " + Listed(nodes), ""};
    return {CheckLevel::kFail, "no read and write access to " + Listed(closed),
            rule_installed ? "unplug the mouse and plug it in again, or: sudo udevadm trigger "
                             "--subsystem-match=hidraw"
                           : "install the udev rule (see below)"};
}

CheckResult CheckHolders(const SystemView& system, const std::vector<std::string>& nodes) {
    std::vector<std::string> holders;
    std::error_code error;
    // Every /proc entry whose name is all digits, other than own_pid, is a process. A process
    // whose fd folder cannot be read is skipped without a message.
    for (const auto& process : fs::directory_iterator(system.At("/proc"), error)) {
        const std::string pid = process.path().filename().string();
        if (pid.empty() || !std::all_of(pid.begin(), pid.end(), ::isdigit) ||
            std::stol(pid) == system.own_pid)
            continue;
        std::error_code fd_error;
        for (const auto& fd : fs::directory_iterator(process.path() / "fd", fd_error)) {
            std::error_code link_error;
            // A link that cannot be read gives an empty target. The target must equal a node
            // string exactly, and break lists each process at most once.
            const std::string target = fs::read_symlink(fd.path(), link_error).string();
            if (std::find(nodes.begin(), nodes.end(), target) == nodes.end())
                continue;
            holders.push_back(Trimmed(ReadText(process.path() / "comm")) + " (process " + pid +
                              ") has " + target + " open");
            break;
        }
    }
    if (holders.empty())
        return {CheckLevel::kOk, "no other program has the mouse open", ""};
    return {CheckLevel::kWarn, "another program has the mouse open: " + Listed(holders),
            "another mouse tool may send its own settings; end it before applying"};
}

// data_folder is used as given and is not mapped through SystemView.
CheckResult CheckStores(const fs::path& data_folder) {
    std::vector<std::string> unreadable;
    for (const char* name : kStoreFiles) {
        const fs::path file = data_folder / name;
        std::error_code error;
        if (fs::exists(file, error) && !mousecfg::ReadWholeFile(file))
            unreadable.push_back(name);
    }
    // Writing is judged by the nearest existing ancestor, which must be a directory with write and
    // search permission.
    const fs::path writable_here = ExistingAncestor(data_folder);
    std::error_code error;
    const bool writable =
        fs::is_directory(writable_here, error) && ::access(writable_here.c_str(), W_OK | X_OK) == 0;
    if (unreadable.empty() && writable)
        return {CheckLevel::kOk, "stores readable, " + data_folder.string() + " writable", ""};
    std::string text = "stores in " + data_folder.string() + ":";
    if (!unreadable.empty())
        text += " cannot read " + Listed(unreadable) + ";";
    if (!writable)
        text += " cannot write in " + writable_here.string() + ";";
    // Reaching this point means at least one of the two branches above added text ending in ';',
    // and pop_back removes it.
    text.pop_back();
    return {CheckLevel::kFail, text, "give this user read and write access to that folder"};
}

// The level indexes kLevels by enum value (kOk 0, kWarn 1, kFail 2). Each label is four characters
// wide, so the texts line up, and the fix is indented by six spaces.
std::string FormatCheck(const CheckResult& result) {
    static constexpr std::array<const char*, 3> kLevels = {"ok  ", "warn", "FAIL"};
    // Check texts quote what the system holds (a process's name, folders):
    // printable, as every line mousectl writes.
    std::string line = std::string(kLevels[static_cast<size_t>(result.level)]) + "  " +
                       mousecfg::PrintableText(result.text) + "\n";
    if (!result.fix.empty())
        line += "      fix: " + mousecfg::PrintableText(result.fix) + "\n";
    return line;
}

} // namespace mousectl
