/*
 * Walks a HID report descriptor item by item. It keeps the global state (usage page, report size,
 * Report ID, report count) together with its push/pop stack. On each Input, Output or Feature main
 * item it adds Report Size x Report Count bits to the summary entry for that kind and Report ID.
 * DescriptorServes then checks those summaries against one row of kRoleRules: the kind, an
 * unnumbered report, the exact bit count and, for the event role, a vendor page. Only global and
 * main items affect the result; local items are read past.
 */
#include "report_descriptor.h"

#include "event_report.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace torvane {
namespace {

// Short item prefix: bits 0-1 data size (0, 1, 2 or 4 bytes), bits 2-3 type,
// bits 4-7 tag.
enum class ItemType : uint8_t { kMain = 0, kGlobal = 1, kLocal = 2, kReserved = 3 };

// A long item is this byte, a data-size byte and a tag byte, followed by that many data bytes; the
// walk skips it whole.
constexpr uint8_t kLongItemPrefix = 0xFE;

// Main item tags that declare report fields.
constexpr uint8_t kTagInput = 0x8;
constexpr uint8_t kTagOutput = 0x9;
constexpr uint8_t kTagFeature = 0xB;

// Global item tags the sizes depend on.
constexpr uint8_t kTagUsagePage = 0x0;
constexpr uint8_t kTagReportSize = 0x7;
constexpr uint8_t kTagReportId = 0x8;
constexpr uint8_t kTagReportCount = 0x9;
constexpr uint8_t kTagPush = 0xA;
constexpr uint8_t kTagPop = 0xB;

// Push nests at most this deep; deeper pushes are ignored rather than letting
// a hostile descriptor grow the stack.
constexpr std::size_t kMaxPushDepth = 16;

// The vendor-defined usage page range; only the event role requires a page inside it.
constexpr uint32_t kVendorUsagePageFirst = 0xFF00;
constexpr uint32_t kVendorUsagePageLast = 0xFFFF;

// The global items that outlive a main item. A Push copies the whole struct and a Pop restores it,
// Report ID included. Every field is zero until set, so fields declared before any Report ID item
// count as report 0.
struct GlobalState {
    uint32_t usage_page = 0;
    uint32_t report_size = 0;
    uint32_t report_id = 0;
    uint32_t report_count = 0;
};

// data holds the item's payload read little-endian and zero-extended to 32 bits; it is 0 for an
// item with no data bytes.
struct ShortItem {
    ItemType type;
    uint8_t tag;
    uint32_t data;
};

// Collection and End Collection main items return nullopt, so they add no bits.
std::optional<ReportKind> MainItemKind(uint8_t tag) {
    switch (tag) {
    case kTagInput:
        return ReportKind::kInput;
    case kTagOutput:
        return ReportKind::kOutput;
    case kTagFeature:
        return ReportKind::kFeature;
    default:
        return std::nullopt;
    }
}

// Clamps at the uint64 maximum instead of wrapping, so repeated large fields stay at the maximum
// and never come round to a small total that a rule could match.
uint64_t SaturatingAdd(uint64_t a, uint64_t b) {
    return b > std::numeric_limits<uint64_t>::max() - a ? std::numeric_limits<uint64_t>::max()
                                                        : a + b;
}

// Main items of the same kind and Report ID merge into one entry, and the usage page recorded is
// the one in force at that entry's first item. Example: two Input items of 8x4 under ID 0 give one
// 64-bit Input entry, while Input 8x8 followed by Feature 8x8 give two 64-bit entries.
void AddField(std::vector<ReportSummary>& reports, ReportKind kind, const GlobalState& g) {
    const uint64_t bits = uint64_t{g.report_size} * g.report_count; // fits: both < 2^32
    auto same = [&](const ReportSummary& r) {
        return r.kind == kind && r.report_id == g.report_id;
    };
    if (auto it = std::find_if(reports.begin(), reports.end(), same); it != reports.end()) {
        it->bits = SaturatingAdd(it->bits, bits);
        return;
    }
    reports.push_back({kind, g.report_id, bits, g.usage_page});
}

// A Push past kMaxPushDepth, or a Pop with nothing pushed, leaves g unchanged.
void ApplyGlobal(const ShortItem& item, GlobalState& g, std::vector<GlobalState>& pushed) {
    switch (item.tag) {
    case kTagUsagePage:
        g.usage_page = item.data;
        break;
    case kTagReportSize:
        g.report_size = item.data;
        break;
    case kTagReportId:
        g.report_id = item.data;
        break;
    case kTagReportCount:
        g.report_count = item.data;
        break;
    case kTagPush:
        if (pushed.size() < kMaxPushDepth) {
            pushed.push_back(g);
        }
        break;
    case kTagPop:
        if (!pushed.empty()) {
            g = pushed.back();
            pushed.pop_back();
        }
        break;
    default:
        break;
    }
}

bool IsVendorPage(uint32_t usage_page) {
    return usage_page >= kVendorUsagePageFirst && usage_page <= kVendorUsagePageLast;
}

// One role's requirement: the report kind, its exact total bits, whether a vendor page is needed,
// and the name RoleName returns.
struct RoleRule {
    InterfaceRole role;
    ReportKind kind;
    uint64_t bits;
    bool vendor_page_only;
    const char* name;
};

// The rule of report_descriptor.h as data: one row per role.
constexpr RoleRule kRoleRules[] = {
    {InterfaceRole::kFeature, ReportKind::kFeature, 64, false, "feature"},
    {InterfaceRole::kReport, ReportKind::kOutput, 256, false, "report"},
    {InterfaceRole::kEvent, ReportKind::kInput, kEventReport.length * 8, true, "event"},
};

// Each of the three InterfaceRole values has a row in kRoleRules, so the search always finds one.
const RoleRule& RuleFor(InterfaceRole role) {
    return *std::find_if(std::begin(kRoleRules), std::end(kRoleRules),
                         [role](const RoleRule& r) { return r.role == role; });
}

} // namespace

std::vector<ReportSummary> SummariseReports(std::span<const uint8_t> descriptor) {
    std::vector<ReportSummary> reports;
    GlobalState g;
    std::vector<GlobalState> pushed;
    std::size_t at = 0;
    while (at < descriptor.size()) {
        const uint8_t prefix = descriptor[at];
        if (prefix == kLongItemPrefix) {
            // Long item: prefix, data size, tag, data. Nothing we read.
            if (at + 1 >= descriptor.size()) {
                // A lone long-item prefix at the very end has no size byte to read, so the walk
                // stops.
                break;
            }
            // This can move at past the end of the data; the loop condition then ends the walk.
            at += 3 + std::size_t{descriptor[at + 1]};
            continue;
        }
        // Size code 3 means four data bytes. For example, prefix 0x97 (type global, tag 9, size
        // code 3) is a Report Count carrying 4 bytes.
        const std::size_t size = (prefix & 0x3) == 3 ? 4 : (prefix & 0x3);
        // Written as a subtraction so that at + size cannot overflow; because at < size(), the
        // right-hand side never underflows.
        if (size > descriptor.size() - at - 1) {
            break; // truncated item
        }
        uint32_t data = 0;
        for (std::size_t i = 0; i < size; ++i) {
            // Little-endian: the data bytes 0x10 0x27 give 0x2710.
            data |= uint32_t{descriptor[at + 1 + i]} << (8 * i);
        }
        const ShortItem item{static_cast<ItemType>((prefix >> 2) & 0x3),
                             static_cast<uint8_t>(prefix >> 4), data};
        at += 1 + size;
        // Local and reserved-type items fall through here and are skipped.
        if (item.type == ItemType::kGlobal) {
            ApplyGlobal(item, g, pushed);
        } else if (item.type == ItemType::kMain) {
            if (auto kind = MainItemKind(item.tag)) {
                AddField(reports, *kind, g);
            }
        }
    }
    return reports;
}

// A match needs the rule's kind, Report ID 0 and exactly rule.bits. Example: PointerInterface
// declares a 64-bit unnumbered Input report on page 0x01, so it fails the vendor-page check and
// never serves kEvent.
bool DescriptorServes(std::span<const uint8_t> descriptor, InterfaceRole role) {
    const RoleRule& rule = RuleFor(role);
    const auto reports = SummariseReports(descriptor);
    return std::any_of(reports.begin(), reports.end(), [&](const ReportSummary& r) {
        return r.kind == rule.kind && r.report_id == 0 && r.bits == rule.bits &&
               (!rule.vendor_page_only || IsVendorPage(r.usage_page));
    });
}

const char* RoleName(InterfaceRole role) {
    return RuleFor(role).name;
}

} // namespace torvane
