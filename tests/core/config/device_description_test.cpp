/*
 * Tests LoadDeviceDescription, which fills a DeviceDescription from Data.ini and Data/Default.pbin
 * in a program folder, keeping built-in values for whatever it cannot read. LoadFromIni writes the
 * given text as Data.ini in a fresh TempFolder and loads from there. The DataIniTable cases each
 * pair an INI text with a check on the result, covering hex ID keys, integer keys, the six-unit
 * Password, [BUTTON] rows, Distance_Value and the INI syntax itself. Other tests cover missing or
 * unreadable files, the size of Default.pbin, UTF-8 and UTF-16 files, the trace line for the
 * expected firmware and the shipped Data.ini. ImageOf lets whole default profiles be compared byte
 * for byte.
 */
#include "common/trace.h"
#include "config/device_description.h"
#include "core/config/temp_folder.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace mousecfg {
namespace {

using testing::TempFolder;
using Bytes5 = FixedButtonEntry;

// Each call uses its own fresh folder, so no file from another case can be picked up.
DeviceDescription LoadFromIni(const std::string& ini_text) {
    TempFolder folder;
    folder.Write("Data.ini", ini_text);
    return LoadDeviceDescription(folder.path());
}

// The record's object bytes, sizeof record of them, taken as a string so that EXPECT_EQ can
// compare two images.
std::string ImageOf(const ProfileRecord& record) {
    return {reinterpret_cast<const char*>(&record), sizeof record};
}

struct IniCase {
    const char* name;
    std::string ini;
    std::function<void(const DeviceDescription&)> check;
};

// Tells gtest to print only the case name for a failing parameter, since an IniCase also holds a
// std::function.
void PrintTo(const IniCase& c, std::ostream* out) {
    *out << c.name;
}

class DataIniTable : public ::testing::TestWithParam<IniCase> {};

TEST_P(DataIniTable, ParsesAsThePrivateProfileReaderWould) {
    const DeviceDescription d = LoadFromIni(GetParam().ini);
    GetParam().check(d);
}

// Each case is a name, the Data.ini text and the checks to run on the loaded description; the name
// also becomes the test name at the instantiation below.
const std::vector<IniCase> kIniCases = {
    {"HexLowerCase", "[Default]\nVID=04d9\nPID=a09f\n",
     [](const DeviceDescription& d) {
         EXPECT_EQ(d.vendor_id, 0x04D9u);
         EXPECT_EQ(d.product_id, 0xA09Fu);
     }},
    {"HexUpperCaseAndOtherIds", "[Default]\nVID=1A2B\nPID=C3D4\n",
     [](const DeviceDescription& d) {
         EXPECT_EQ(d.vendor_id, 0x1A2Bu);
         EXPECT_EQ(d.product_id, 0xC3D4u);
     }},
    {"NonHexKeepsBuiltInIds", "[Default]\nVID=zz12\nPID=\n",
     [](const DeviceDescription& d) {
         // "zz12" is not hex and PID is empty, so both IDs keep the built-in kDefaultVendorId and
         // kDefaultProductId.
         EXPECT_EQ(d.vendor_id, kDefaultVendorId);
         EXPECT_EQ(d.product_id, kDefaultProductId);
     }},
    {"HexWidthAndPrefix", "[Default]\nVID=123456\nPID=0x1F\nDistance_Min=1e7\nDistance_Max= ff\n",
     [](const DeviceDescription& d) {
         EXPECT_EQ(d.vendor_id, 0x1234u); // at most four characters
         EXPECT_EQ(d.product_id, 0x1Fu);  // "0x" counts towards the width
         // Distance_Min and Distance_Max take at most two hex characters: "1e7" gives 0x1E, and
         // the blank before "ff" does not count towards that width.
         EXPECT_EQ(d.lift_off_min, 0x1E);
         EXPECT_EQ(d.lift_off_max, 0xFF);
     }},
    {"IntegerKeys", "[Default]\nSensor=3335\nDistance=0\nVer_H=0x10\nVer_L=-2\nUpdate=0\n",
     [](const DeviceDescription& d) {
         // Distance=0 turns lift-off support off and Update=0 turns the firmware check off; Ver_H
         // accepts a 0x prefix and Ver_L a negative value.
         EXPECT_EQ(d.sensor_id, 3335);
         EXPECT_FALSE(d.lift_off_supported);
         EXPECT_EQ(d.expected_firmware_high, 0x10);
         EXPECT_EQ(d.expected_firmware_low, -2);
         EXPECT_FALSE(d.firmware_check_on);
     }},
    {"IntegerLeadingDigitsOnly", "[Default]\nSensor=12ab\nDistance=abc\nUpdate=\nVer_H= +7 \n",
     [](const DeviceDescription& d) {
         EXPECT_EQ(d.sensor_id, 12);
         EXPECT_FALSE(d.lift_off_supported); // present but not a number reads as 0
         EXPECT_TRUE(d.firmware_check_on);   // empty value takes the default -1
         // " +7 " reads as 7: blanks around the value and a plus sign are accepted.
         EXPECT_EQ(d.expected_firmware_high, 7);
         EXPECT_FALSE(d.HasExpectedFirmware()); // Ver_L is missing
     }},
    {"VersionThatIsNoNumberIsAbsent", "[Default]\nVer_H=abc\nVer_L=2\n",
     [](const DeviceDescription& d) {
         EXPECT_EQ(d.expected_firmware_high, -1); // not 0, as another integer key would read
         EXPECT_FALSE(d.HasExpectedFirmware());
     }},
    {"PasswordOfSixSwitchesScramblingOn", "[Default]\nPassword=Kq7#Lm\n",
     [](const DeviceDescription& d) {
         // Exactly six units of Password turn scrambling on and become the key, one byte per unit.
         EXPECT_TRUE(d.scramble_on);
         EXPECT_EQ(d.scramble_key, (std::array<uint8_t, 6>{'K', 'q', '7', '#', 'L', 'm'}));
     }},
    {"PasswordOfFiveStaysOff", "[Default]\nPassword=Kq7#L\n",
     [](const DeviceDescription& d) {
         EXPECT_FALSE(d.scramble_on);
         // With five units scrambling stays off and the key stays all zero, and seven units are
         // refused the same way.
         EXPECT_EQ(d.scramble_key, (std::array<uint8_t, 6>{}));
     }},
    {"PasswordOfSevenStaysOff", "[Default]\nPassword=Kq7#Lm2\n",
     [](const DeviceDescription& d) { EXPECT_FALSE(d.scramble_on); }},
    {"PasswordNonAsciiKeepsLowBytes",
     "[Default]\nPassword=\xC3\x84\xC3\xA4\xE2\x82\xAC"
     "abc\n", // Ää€abc
     [](const DeviceDescription& d) {
         // Each key byte is the low byte of a UTF-16 unit: Ä (U+00C4) gives C4, ä gives E4 and €
         // (U+20AC) gives AC.
         EXPECT_TRUE(d.scramble_on);
         EXPECT_EQ(d.scramble_key, (std::array<uint8_t, 6>{0xC4, 0xE4, 0xAC, 'a', 'b', 'c'}));
     }},
    {"PasswordCountsUtf16Units",
     "[Default]\nPassword=\xF0\x9F\x98\x80"
     "abcd\n", // one emoji = two units
     [](const DeviceDescription& d) {
         EXPECT_TRUE(d.scramble_on);
         // The emoji counts as two units, and its two surrogates contribute their low bytes 0x3D
         // and 0x00, followed by abcd.
         EXPECT_EQ(d.scramble_key, (std::array<uint8_t, 6>{0x3D, 0x00, 'a', 'b', 'c', 'd'}));
     }},
    {"PasswordQuotedKeepsInnerSpaces", "[Default]\nPassword=\" ab c \"\n",
     [](const DeviceDescription& d) {
         // The quotes are removed but the blanks inside them are kept, giving exactly six units.
         EXPECT_TRUE(d.scramble_on);
         EXPECT_EQ(d.scramble_key, (std::array<uint8_t, 6>{' ', 'a', 'b', ' ', 'c', ' '}));
     }},
    {"ButtonSlotFollowsProfileOrIsFixed", "[BUTTON]\n5=01,00,f0,00,01\n6=01,00,F0,00,00\n",
     [](const DeviceDescription& d) {
         // Key N under [BUTTON] fills fixed_buttons[N - 1] from five comma-separated hex bytes;
         // the two entries differ only in the fifth byte.
         EXPECT_EQ(d.fixed_buttons[4], (Bytes5{0x01, 0x00, 0xF0, 0x00, 0x01}));
         EXPECT_EQ(d.fixed_buttons[5], (Bytes5{0x01, 0x00, 0xF0, 0x00, 0x00}));
         EXPECT_EQ(d.fixed_buttons[0], (Bytes5{})); // missing key: always sends 00 00 00 00
     }},
    {"ButtonPartialAndMalformed",
     "[BUTTON]\n1=0a,0b\n2=1,2 ,3\n32=ab,xy,01,01,01\n33=01,01,01,01,01\n",
     [](const DeviceDescription& d) {
         // The scan stops at the first field that does not match and leaves the remaining bytes
         // zero: "0a,0b" gives two bytes, and "ab,xy,..." gives only AB.
         EXPECT_EQ(d.fixed_buttons[0], (Bytes5{0x0A, 0x0B, 0, 0, 0}));
         EXPECT_EQ(d.fixed_buttons[1],
                   (Bytes5{0x01, 0x02, 0, 0, 0})); // blank before ',' stops the scan
         EXPECT_EQ(d.fixed_buttons[31], (Bytes5{0xAB, 0, 0, 0, 0}));
     }},
    {"DistanceValueFewerNumbersAndLowBits", "[Default]\nDistance_Value=10, 20,300,-1\n",
     [](const DeviceDescription& d) {
         // Only the low eight bits of each number are kept (300 gives 44 and -1 gives 255), and
         // numbers that are missing stay 0.
         EXPECT_EQ(d.lift_off_codes, (std::array<uint8_t, 8>{10, 20, 44, 255, 0, 0, 0, 0}));
     }},
    {"CommentsCaseAndQuotes",
     "; VID=1111\n[default]\n  ; PID=2222\n  vid  =  \"0C45\"  \r\nSENSOR = "
     "3335\r\nsensor=1\n[Default]\nPID=3333\n",
     [](const DeviceDescription& d) {
         // Lines starting with ';' are comments, section and key names ignore case, and blanks,
         // quotes and CR around a value are removed.
         EXPECT_EQ(d.vendor_id, 0x0C45u);
         EXPECT_EQ(d.sensor_id, 3335);               // the first key of a name wins
         EXPECT_EQ(d.product_id, kDefaultProductId); // only the first section of a name is read
     }},
    {"KeysOutsideTheirSectionAreIgnored", "VID=1234\n[Other]\nSensor=5\n",
     [](const DeviceDescription& d) {
         // A key before any section, and Sensor under [Other], do not count towards [Default].
         EXPECT_EQ(d.vendor_id, kDefaultVendorId);
         EXPECT_EQ(d.sensor_id, -1);
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, DataIniTable, ::testing::ValuesIn(kIniCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The parameter is false when the folder is simply empty, and true when folders stand in place of
// both files.
class BuiltInValues : public ::testing::TestWithParam<bool> {};

// Missing files, and entries that cannot be read as files (folders in their
// place), leave every built-in value.
TEST_P(BuiltInValues, WhenTheFilesCannotBeRead) {
    TempFolder folder;
    if (GetParam()) {
        std::filesystem::create_directories(folder.path() / "Data.ini");
        std::filesystem::create_directories(folder.path() / "Data" / "Default.pbin");
    }
    const DeviceDescription d = LoadDeviceDescription(folder.path());
    // These are the built-in values; lift-off support and the firmware check start on, and the
    // version halves start at -1.
    EXPECT_EQ(d.vendor_id, 0x04D9u);
    EXPECT_EQ(d.product_id, 0xA09Fu);
    EXPECT_EQ(d.sensor_id, -1);
    EXPECT_TRUE(d.lift_off_supported);
    EXPECT_EQ(d.lift_off_min, 0);
    EXPECT_EQ(d.lift_off_max, 0);
    EXPECT_EQ(d.expected_firmware_high, -1);
    EXPECT_EQ(d.expected_firmware_low, -1);
    EXPECT_TRUE(d.firmware_check_on);
    EXPECT_FALSE(d.scramble_on);
    EXPECT_EQ(d.lift_off_codes, (std::array<uint8_t, 8>{}));
    for (const auto& entry : d.fixed_buttons) {
        EXPECT_EQ(entry, Bytes5{});
    }
    // With no Default.pbin the default profile is all zero bytes.
    EXPECT_EQ(ImageOf(d.DefaultProfile()), std::string(sizeof(ProfileRecord), '\0'));
}

INSTANTIATE_TEST_SUITE_P(Files, BuiltInValues, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Folders" : "Missing"; });

// A file shorter than ProfileRecord fills the record from the start and leaves the rest zero; a
// longer file is cut to sizeof(ProfileRecord).
TEST(DeviceDescription, ShortDefaultProfileLeavesTheTailZeroAndLongIsCut) {
    TempFolder folder;
    folder.Write("Data/Default.pbin", std::string(100, '\x5A'));
    const DeviceDescription short_file = LoadDeviceDescription(folder.path());
    EXPECT_EQ(ImageOf(short_file.DefaultProfile()),
              std::string(100, '\x5A') + std::string(sizeof(ProfileRecord) - 100, '\0'));

    std::string long_file(sizeof(ProfileRecord) + 10, '\x11');
    // The marker on the last kept byte shows that the cut falls exactly at the record size, not
    // one byte earlier.
    long_file[sizeof(ProfileRecord) - 1] = '\x22';
    folder.Write("Data/Default.pbin", long_file);
    EXPECT_EQ(ImageOf(LoadDeviceDescription(folder.path()).DefaultProfile()),
              long_file.substr(0, sizeof(ProfileRecord)));
}

TEST(DeviceDescription, ReadsUtf8WithMarkAndUtf16Files) {
    // The UTF-8 byte order mark is skipped, so the first section header is still recognised.
    const DeviceDescription utf8 = LoadFromIni("\xEF\xBB\xBF[Default]\nVID=0C45\n");
    EXPECT_EQ(utf8.vendor_id, 0x0C45u);

    // A UTF-16 file with a byte order mark and CRLF line ends; its Password Ä gives key byte C4
    // here as well.
    const std::u16string text = u"\uFEFF[Default]\r\nPassword=\u00C4bcdef\r\nSensor=3335\r\n";
    std::string utf16(reinterpret_cast<const char*>(text.data()),
                      text.size() * 2); // host is little-endian
    const DeviceDescription wide = LoadFromIni(utf16);
    EXPECT_EQ(wide.sensor_id, 3335);
    EXPECT_TRUE(wide.scramble_on);
    EXPECT_EQ(wide.scramble_key[0], 0xC4);
}

TEST(DeviceDescription, TracesTheExpectedFirmwareVersion) {
    std::string trace;
    // The sink appends to a local string and is reset afterwards, because the lambda refers to
    // trace, which does not outlive this test.
    SetTraceSink([&trace](const std::string& text) { trace += text; });
    (void)LoadFromIni("[Default]\nVer_H=1\nVer_L=0x2a\n");
    (void)LoadFromIni("");
    SetTraceSink(nullptr);
    // Each load writes one line, even with no Data.ini; both values are printed in hex, at least
    // two digits, so -1 shows as ffffffff.
    EXPECT_EQ(trace, "m_iVer_H_: 01, m_iVer_L_: 2a\r\n"
                     "m_iVer_H_: ffffffff, m_iVer_L_: ffffffff\r\n");
}

TEST(DeviceDescription, ShippedDataIniDescribesAScrambledModel) {
    // Loads the Data.ini shipped in the source tree and checks only its general shape, not exact
    // IDs or values.
    const DeviceDescription d = LoadDeviceDescription(MOUSECFG_SOURCE_DIR);
    EXPECT_NE(d.vendor_id, kDefaultVendorId);
    EXPECT_NE(d.product_id, kDefaultProductId);
    EXPECT_EQ(d.sensor_id, 3335);
    EXPECT_TRUE(d.scramble_on);
    EXPECT_GE(d.expected_firmware_high, 0);
    EXPECT_GE(d.expected_firmware_low, 0);
    EXPECT_LT(d.lift_off_min, d.lift_off_max);
}

} // namespace
} // namespace mousecfg
