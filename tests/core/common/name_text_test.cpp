/*
 * Tests the name and text helpers. ReadName, WriteName and ShortenName work on a fixed char16_t
 * field of kNameUnits units, where a name holds at most 49 units and a surrogate pair is never
 * split. Utf8ToUtf16, Utf16ToUtf8 and WriteUtf8 convert both ways and put U+FFFD in place of
 * invalid input. PrintableText and WritePrintableUtf8 also replace control characters for terminal
 * output. EqualIgnoringCase and FoldCase compare by one-to-one case mappings. UniqueNameChained
 * and UniqueNameNumbered add suffixes until a caller's "taken" predicate, here built from
 * EqualIgnoringCase, lets a name through.
 */
#include "common/name_text.h"
#include "common/unique_name.h"
#include "model/profile_record.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace mousecfg {
namespace {

// With no terminator anywhere, ReadName still stops after 49 units instead of reading past the
// field.
TEST(ReadName, StopsAtTheTerminatorOrAfter49Units) {
    char16_t field[kNameUnits];
    std::fill(std::begin(field), std::end(field), u'x');
    EXPECT_EQ(ReadName(field), std::u16string(49, u'x')); // no terminator anywhere
    field[3] = u'\0';
    EXPECT_EQ(ReadName(field), u"xxx");
}

// WriteName writes the name and one terminator at index 2; units from index 3 on keep their 'z',
// so the field is not cleared.
TEST(WriteName, KeepsUnitsAfterTheTerminator) {
    char16_t field[kNameUnits];
    std::fill(std::begin(field), std::end(field), u'z');
    WriteName(field, u"ab");
    EXPECT_EQ(ReadName(field), u"ab");
    EXPECT_EQ(field[2], u'\0');
    EXPECT_EQ(field[3], u'z');
    EXPECT_EQ(field[49], u'z');
}

// Sixty units are cut to 49, with the terminator at index 49.
TEST(WriteName, ShortensTo49UnitsWithoutSplittingAPair) {
    char16_t field[kNameUnits] = {};
    WriteName(field, std::u16string(60, u'a'));
    EXPECT_EQ(ReadName(field), std::u16string(49, u'a'));
    EXPECT_EQ(field[49], u'\0');

    // 48 units, then a pair that would straddle the limit: the pair goes whole.
    const std::u16string name = std::u16string(48, u'a') + u"\U00010400" + u"b";
    // 48 units plus a two-unit pair would be 50, over the limit of 49, so the pair is dropped
    // whole; ShortenName with a limit of 50 keeps the pair (48 + 2 = 50) and drops only the "b".
    WriteName(field, name);
    EXPECT_EQ(ReadName(field), std::u16string(48, u'a'));
    EXPECT_EQ(ShortenName(name, 50), std::u16string(48, u'a') + u"\U00010400");
}

TEST(Utf, ConvertsBothWaysAndReplacesInvalidInput) {
    const std::string text = "Zo\xC3\xAB \xE2\x82\xAC \xF0\x90\x90\x80"; // Zoë € 𐐀
    EXPECT_EQ(Utf8ToUtf16(text), u"Zoë € \U00010400");
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text)), text);
    // 0xFF can never start a UTF-8 sequence, so it becomes one U+FFFD and the "b" after it is read
    // normally.
    EXPECT_EQ(Utf8ToUtf16("a\xFF"
                          "b"),
              u"a\uFFFDb");
    EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");           // overlong '/'
    EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD"); // encoded surrogate
    EXPECT_EQ(Utf8ToUtf16("\xE2\x82"), u"\uFFFD\uFFFD");           // cut short
    // A lone high surrogate followed by "x" turns into EF BF BD, the UTF-8 of U+FFFD, and "x" is
    // kept.
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
    // Three bytes per unit are room enough; U+FFFF and an unpaired surrogate
    // take all three.
    const std::u16string widest = u"\uFFFF" + std::u16string(1, char16_t(0xDC00));
    // The room is exactly two units' worth plus a sentinel '#'; WriteUtf8 returns the end of what
    // it wrote, and the sentinel shows it wrote no further.
    char room[2 * kUtf8BytesPerUnit + 1];
    room[2 * kUtf8BytesPerUnit] = '#';
    EXPECT_EQ(std::string(room, WriteUtf8(widest, room)), "\xEF\xBF\xBF\xEF\xBF\xBD");
    EXPECT_EQ(room[2 * kUtf8BytesPerUnit], '#');
}

// What a terminal is given of a name: every control character (C0, DEL, C1)
// and every invalid sequence as U+FFFD, the rest exactly as it was, from
// UTF-16 and from UTF-8 alike.
TEST(PrintableText, ReplacesControlCharactersAndNothingElse) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct Row {
        std::u16string name;
        std::string printed;
    };
    // ESC, BEL, CR, LF, TAB, BS, NUL, DEL and 0x80, 0x9B, 0x9F each become U+FFFD, while the
    // no-break space 0xA0 stays as C2 A0 and a U+FFFD already in the name passes unchanged.
    const Row rows[] = {
        {u"Reload", "Reload"},
        {u"Zo\u00EB \u20AC \U00010400 \uFFFD", "Zo\xC3\xAB \xE2\x82\xAC \xF0\x90\x90\x80 " + fffd},
        {u"\x1B[31mred", fffd + "[31mred"},
        {u"bell\a", "bell" + fffd},
        {u"a\rb\nc\td\bX", "a" + fffd + "b" + fffd + "c" + fffd + "d" + fffd + "X"},
        {std::u16string(1, u'\0') + u"\x7F\x80\x9B\x9F\xA0",
         fffd + fffd + fffd + fffd + fffd + "\xC2\xA0"},
        {u"x" + std::u16string(1, char16_t(0xD800)), "x" + fffd}, // unpaired surrogate
    };
    for (const Row& row : rows) {
        EXPECT_EQ(PrintableText(row.name), row.printed);
        // The same row is checked again from its UTF-8 form, so both overloads must give identical
        // bytes.
        EXPECT_EQ(PrintableText(std::string_view(Utf16ToUtf8(row.name))), row.printed);
        // Room as for WriteUtf8: three bytes per unit, never more.
        std::string room(row.name.size() * kUtf8BytesPerUnit + 1, '#');
        char* const end = WritePrintableUtf8(row.name, room.data());
        EXPECT_EQ(std::string(room.data(), end), row.printed);
        // The '#' at the end must survive, showing that WritePrintableUtf8 fits within three bytes
        // per unit.
        EXPECT_EQ(room.back(), '#');
    }
    // UTF-8 that is not: each bad byte once.
    EXPECT_EQ(PrintableText(std::string_view("a\x9B"
                                             "b\xC2")),
              "a" + fffd + "b" + fffd);
}

// One comparison case: two names and whether EqualIgnoringCase must call them equal.
struct CaseRow {
    std::u16string a;
    std::u16string b;
    bool equal;
};

class EqualIgnoringCaseRows : public testing::TestWithParam<CaseRow> {};

// Each row is checked in both argument orders, so the comparison must be symmetric.
TEST_P(EqualIgnoringCaseRows, FollowsSimpleCaseMappings) {
    const CaseRow& row = GetParam();
    EXPECT_EQ(EqualIgnoringCase(row.a, row.b), row.equal);
    EXPECT_EQ(EqualIgnoringCase(row.b, row.a), row.equal);
}

// Rows cover Latin, Greek including final sigma, Cyrillic and a supplementary-plane pair compared
// as whole code points; ß and ẞ match, but "straße" and "STRASSE" differ in length once mapped
// one-to-one, and so do "abc" and "abcd".
INSTANTIATE_TEST_SUITE_P(
    Rows, EqualIgnoringCaseRows,
    testing::Values(CaseRow{u"Profile1", u"pROFILE1", true}, CaseRow{u"École", u"éCOLE", true},
                    CaseRow{u"ΣΟΦΙΑ", u"σοφια", true},
                    CaseRow{u"Σ", u"ς", true}, // final sigma upper-cases to Σ
                    CaseRow{u"Москва", u"МОСКВА", true},
                    CaseRow{u"\U00010400", u"\U00010428", true}, // Deseret long I
                    CaseRow{u"straße", u"STRASSE", false},       // only full mappings join these
                    CaseRow{u"ß", u"ẞ", true}, CaseRow{u"abc", u"abcd", false},
                    CaseRow{u"a\U00010400", u"a\U00010401", false}, CaseRow{u"", u"", true}));

// FoldCase works on single code points; digits, CJK ideographs and U+10FFFF come back unchanged,
// and an already lower-case letter maps to itself.
TEST(FoldCase, LeavesUncasedCodePointsAlone) {
    EXPECT_EQ(FoldCase(U'7'), U'7');
    EXPECT_EQ(FoldCase(U'中'), U'中');
    EXPECT_EQ(FoldCase(0x10FFFF), char32_t(0x10FFFF));
    EXPECT_EQ(FoldCase(U'A'), U'a');
    EXPECT_EQ(FoldCase(U'Ā'), U'ā'); // a stride-2 run
    EXPECT_EQ(FoldCase(U'ā'), U'ā');
}

// A name counts as taken when it equals any entry of taken, ignoring case; both helpers share this
// predicate and differ only in which generator they call.
std::u16string Chained(std::u16string base, std::vector<std::u16string> taken) {
    return UniqueNameChained(base, [&](std::u16string_view name) {
        return std::any_of(taken.begin(), taken.end(),
                           [&](const auto& t) { return EqualIgnoringCase(t, name); });
    });
}

std::u16string Numbered(std::u16string base, std::vector<std::u16string> taken) {
    return UniqueNameNumbered(base, [&](std::u16string_view name) {
        return std::any_of(taken.begin(), taken.end(),
                           [&](const auto& t) { return EqualIgnoringCase(t, name); });
    });
}

// Chained appends a new suffix to the last candidate: X taken gives X_1, X_1 taken gives X_1_2,
// and x_1_2, matched ignoring case, gives X_1_2_3. Numbered raises one number instead: A and a_1
// taken gives a_2.
TEST(UniqueName, ChainedAndNumberedVariants) {
    EXPECT_EQ(Chained(u"X", {}), u"X");
    EXPECT_EQ(Chained(u"X", {u"x"}), u"X_1");
    EXPECT_EQ(Chained(u"X", {u"x", u"X_1"}), u"X_1_2");
    EXPECT_EQ(Chained(u"X", {u"x", u"X_1", u"x_1_2"}), u"X_1_2_3");
    EXPECT_EQ(Numbered(u"a", {u"A", u"a_1"}), u"a_2");
}

// Base plus "_1" would be 51 units, so the base is cut to 47 units to keep the result at 49.
TEST(UniqueName, SuffixFitsIntoTheNameField) {
    const std::u16string long_name(49, u'n');
    const std::u16string unique = Numbered(long_name, {long_name});
    EXPECT_EQ(unique, std::u16string(47, u'n') + u"_1");
    const std::u16string chained = Chained(long_name, {long_name, unique});
    EXPECT_EQ(chained, std::u16string(47, u'n') + u"_2"); // no room left to chain
}

} // namespace
} // namespace mousecfg
