#pragma once
// What a HID report descriptor says about the reports an interface carries,
// and which interface of the mouse does which job.
//
// How an interface is chosen (documented in docs/architecture.md too):
//   A mouse shows several hidraw nodes, one per HID interface, and the
//   interface numbers differ between models, so the plug-in never guesses a
//   number. It reads each node's report descriptor (sysfs:
//   .../hidrawN/device/report_descriptor), adds up the bits of the main items
//   of each report (Report Size x Report Count, per report kind and Report
//   ID), and picks by size:
//     feature interface  - an unnumbered Feature report of 64 bits
//                          (the 8-byte command frame);
//     report interface   - an unnumbered Output report of 256 bits
//                          (the 32-byte data packet);
//     event interface    - an unnumbered Input report of kEventReport's
//                          length, on a vendor-defined usage page
//                          (0xFF00-0xFFFF), so the pointer's own input
//                          report of the same size is never taken for one.
//   "Unnumbered" means the descriptor declares no Report ID: that is what
//   makes report ID 0 the right byte to put in front on the wire.
//   Among several matching nodes the first one (in udev's order) of the USB
//   device that already has an open interface wins, else the first one.

#include <cstdint>
#include <span>
#include <vector>

namespace torvane {

enum class ReportKind : uint8_t { kInput, kOutput, kFeature };

// One report declared by a descriptor: its kind, Report ID (0 = unnumbered),
// total size, and the usage page in force at its first main item.
struct ReportSummary {
    ReportKind kind;
    uint32_t report_id;
    uint64_t bits;
    uint32_t usage_page;
};

// Reads the short items (long items are skipped, a truncated last item is
// ignored) and returns every report with its size. Never fails: a damaged
// descriptor simply declares fewer reports.
std::vector<ReportSummary> SummariseReports(std::span<const uint8_t> descriptor);

enum class InterfaceRole : uint8_t { kFeature, kReport, kEvent };

// True when the descriptor declares the report that makes an interface fit
// for the role (the rule above).
bool DescriptorServes(std::span<const uint8_t> descriptor, InterfaceRole role);

const char* RoleName(InterfaceRole role);

} // namespace torvane
