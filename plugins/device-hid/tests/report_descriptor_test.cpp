/*
 * Checks the report-descriptor parser: DescriptorServes decides whether a descriptor fits the
 * feature, report or event role from the summed size of its reports, and SummariseReports gives
 * those sums per report kind and id. Descriptors are built with the fake Descriptor builder,
 * mostly under a vendor usage page. Table cases cover sizes just right and just wrong, report ids,
 * mixed kinds, push/pop of global state, long items, truncated items and empty input; further
 * tests cover summing per id, saturation on huge sizes and random bytes.
 */
#include "descriptors.h"
#include "report_descriptor.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using fake::Descriptor;
using torvane::DescriptorServes;
using torvane::InterfaceRole;

// One table row: the descriptor, the role asked about and whether it must serve that role.
struct RoleCase {
    const char* name;
    std::vector<uint8_t> descriptor;
    InterfaceRole role;
    bool serves;
};

// Descriptor whose usage page is the vendor page, the base for most cases below.
Descriptor Vendor() {
    return Descriptor().UsagePage(fake::kVendorPage);
}

std::vector<RoleCase> RoleCases() {
    using D = Descriptor;
    // Feature needs exactly 64 bits in one unnumbered report, e.g. 8 x 8, 16 x 4 or 8 x 6 + 16 x
    // 1; 8 x 9 = 72 bits does not serve.
    return {
        {"feature of 8 x 8 bits", Vendor().Field(&D::Feature, 8, 8).bytes(),
         InterfaceRole::kFeature, true},
        {"feature of 16 x 4 bits", Vendor().Field(&D::Feature, 16, 4).bytes(),
         InterfaceRole::kFeature, true},
        {"feature made of two items",
         Vendor().Field(&D::Feature, 8, 6).Field(&D::Feature, 16, 1).bytes(),
         InterfaceRole::kFeature, true},
        {"feature of 9 bytes", Vendor().Field(&D::Feature, 8, 9).bytes(), InterfaceRole::kFeature,
         false},
        {"numbered feature", Vendor().ReportId(1).Field(&D::Feature, 8, 8).bytes(),
         InterfaceRole::kFeature, false},
        {"64-bit output is no feature", Vendor().Field(&D::Output, 8, 8).bytes(),
         InterfaceRole::kFeature, false},
        {"input and output do not add up to a feature",
         Vendor().Field(&D::Input, 8, 4).Field(&D::Feature, 8, 4).bytes(), InterfaceRole::kFeature,
         false},
        {"output of 32 bytes", Vendor().Field(&D::Output, 8, 32).bytes(), InterfaceRole::kReport,
         true},
        {"output of 64 bytes", Vendor().Field(&D::Output, 8, 64).bytes(), InterfaceRole::kReport,
         false},
        {"feature of 32 bytes is no packet", Vendor().Field(&D::Feature, 8, 32).bytes(),
         InterfaceRole::kReport, false},
        {"vendor input of 8 bytes", Vendor().Field(&D::Input, 8, 8).bytes(), InterfaceRole::kEvent,
         true},
        {"pointer input of 8 bytes", fake::PointerInterface(), InterfaceRole::kEvent, false},
        {"pop brings the vendor page back",
         Vendor().Push().UsagePage(fake::kGenericDesktop).Pop().Field(&D::Input, 8, 8).bytes(),
         InterfaceRole::kEvent, true},
        {"pop without push changes nothing", Vendor().Pop().Field(&D::Input, 8, 8).bytes(),
         InterfaceRole::kEvent, true},
        {"long item skipped",
         Vendor().Raw({0xFE, 0x02, 0x10, 0xAA, 0xBB}).Field(&D::Feature, 8, 8).bytes(),
         InterfaceRole::kFeature, true},
        {"cut-off last item is ignored",
         Vendor().Field(&D::Feature, 8, 8).Raw({0x96, 0x08}).bytes(), InterfaceRole::kFeature,
         true},
        {"cut-off long item", Vendor().Field(&D::Feature, 8, 8).Raw({0xFE, 0x09, 0x10}).bytes(),
         InterfaceRole::kFeature, true},
        {"empty descriptor", {}, InterfaceRole::kFeature, false},
    };
}

TEST(ReportDescriptor, RolesFollowReportSizes) {
    for (const auto& c : RoleCases()) {
        EXPECT_EQ(DescriptorServes(c.descriptor, c.role), c.serves) << c.name;
    }
}

TEST(ReportDescriptor, TheMouseInterfacesServeTheirRolesOnly) {
    // The frame interface serves two roles: feature, and event for its vendor input.
    EXPECT_TRUE(DescriptorServes(fake::FrameInterface(), InterfaceRole::kFeature));
    EXPECT_TRUE(DescriptorServes(fake::FrameInterface(), InterfaceRole::kEvent));
    EXPECT_FALSE(DescriptorServes(fake::FrameInterface(), InterfaceRole::kReport));
    EXPECT_TRUE(DescriptorServes(fake::PacketInterface(), InterfaceRole::kReport));
    EXPECT_FALSE(DescriptorServes(fake::PacketInterface(), InterfaceRole::kFeature));
}

TEST(ReportDescriptor, ReportsAreSummedPerKindAndId) {
    // Report 1 is 8 x 3 + 1 x 8 = 32 bits and report 2 is 8 x 2 = 16 bits: the id change starts a
    // new sum rather than adding to the first.
    const auto reports = torvane::SummariseReports(Vendor()
                                                       .ReportId(1)
                                                       .Field(&Descriptor::Input, 8, 3)
                                                       .Field(&Descriptor::Input, 1, 8)
                                                       .ReportId(2)
                                                       .Field(&Descriptor::Input, 8, 2)
                                                       .bytes());
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].report_id, 1u);
    EXPECT_EQ(reports[0].bits, 32u);
    EXPECT_EQ(reports[1].report_id, 2u);
    EXPECT_EQ(reports[1].bits, 16u);
}

TEST(ReportDescriptor, HugeSizesSaturateInsteadOfWrapping) {
    // (2^32 - 1)^2 twice would wrap a 64-bit sum round to a small number.
    const auto bytes = Vendor()
                           .Field(&Descriptor::Feature, 0xFFFFFFFF, 0xFFFFFFFF)
                           .Field(&Descriptor::Feature, 0xFFFFFFFF, 0xFFFFFFFF)
                           .bytes();
    const auto reports = torvane::SummariseReports(bytes);
    ASSERT_EQ(reports.size(), 1u);
    // The sum must clamp at exactly UINT64_MAX.
    EXPECT_EQ(reports[0].bits, UINT64_MAX);
}

// Descriptors come from the device; any bytes at all must parse without
// reading past the end (the sanitizer build makes this test bite).
TEST(ReportDescriptor, ArbitraryBytesAreReadSafely) {
    // A fixed seed makes each run see the same 2000 inputs, of length 0 to 39; the result is
    // discarded since only reading within bounds is checked.
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> bytes(random() % 40);
        for (auto& b : bytes) {
            b = static_cast<uint8_t>(random());
        }
        (void)torvane::SummariseReports(bytes);
    }
}

} // namespace
