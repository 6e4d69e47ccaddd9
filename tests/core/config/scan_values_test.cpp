#include "config/scan_values.h"

#include <gtest/gtest.h>
#include <vector>

namespace mousecfg {
namespace {

struct ScanCase {
    const char16_t* text;
    const char* pattern;
    std::vector<uint32_t> values;
};

TEST(ScanValues, BehavesLikeTheWideScanfConversions) {
    const ScanCase cases[] = {
        {u"04d9", "%04x", {0x04D9}},
        {u"  A09F", "%04x", {0xA09F}}, // leading blanks do not count towards the width
        {u"12345", "%04x", {0x1234}},
        {u"0x1F", "%04x", {0x1F}},
        {u"0x1F", "%02x", {0}}, // width ends inside the prefix: "0x" reads as 0
        {u"-1", "%04x", {0xFFFFFFFF}},
        {u"-", "%04x", {}},
        {u"g1", "%04x", {}},
        {u"", "%02x", {}},
        {u"1e,ZZ,03", "%02x,%02x,%02x", {0x1E}},
        {u"1,2 ,3", "%d,%d,%d", {1, 2}},     // a literal ',' does not skip blanks
        {u"1, 2,+3", "%d,%d,%d", {1, 2, 3}}, // a conversion does
        {u"7 8", "%d %d", {7, 8}},
        {u"4294967297", "%d", {1}}, // wraps to 32 bits
        {u"1a", "%d", {1}},
        {u"12,34", "%d,%d,%d", {12, 34}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScanValues(c.text, c.pattern), c.values) << "pattern " << c.pattern;
    }
}

} // namespace
} // namespace mousecfg
