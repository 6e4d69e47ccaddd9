#pragma once
// Names in records: UTF-16 text in fixed fields of 50 units, at most 49 units
// plus a terminator. Readers never look past the field, writers never split a
// surrogate pair, and names compare ignoring case over Unicode's simple case
// mappings (the way the user sees "Profile1" and "PROFILE1" as one name).

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace mousecfg {

inline constexpr int kNameUnits = 50;     // UTF-16 units of every name field
inline constexpr int kMaxNameLength = 49; // units before the terminator

// The name held in a field: the units before the first NUL among the first 49;
// a field with no NUL there reads as its first 49 units.
std::u16string ReadName(std::span<const char16_t, kNameUnits> field);
// The same, as a view into the field.
std::u16string_view NameIn(std::span<const char16_t, kNameUnits> field);

// Stores `name` shortened to 49 units (see ShortenName) plus a terminator. The
// units after the terminator keep what they held, as the files always had it.
void WriteName(std::span<char16_t, kNameUnits> field, std::u16string_view name);

// The longest prefix of `name` of at most `limit` units that does not end in
// the first half of a surrogate pair.
std::u16string_view ShortenName(std::u16string_view name, std::size_t limit = kMaxNameLength);

// Conversions for the command line and the files of other tools. Invalid input
// (bad UTF-8 sequences, unpaired surrogates) becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
// Utf16ToUtf8 written at `out`, which has room for kUtf8BytesPerUnit bytes
// per unit of `text` (no unit takes more); returns the end of what was
// written.
inline constexpr std::size_t kUtf8BytesPerUnit = 3;
char* WriteUtf8(std::u16string_view text, char* out);
// The same, for text that becomes a name: nullopt when it is not UTF-8.
std::optional<std::u16string> Utf8ToUtf16Strict(std::string_view text);

// Text for a terminal: a name read from a file, or a message quoting one, may
// hold anything, and a control character sent to a terminal moves the cursor,
// recolours, rings the bell or starts a line the program never wrote. These
// write the text as UTF-8 with every control character (see
// IsControlCharacter) and every invalid sequence as U+FFFD; other text comes
// out exactly as Utf16ToUtf8 writes it (or, for UTF-8, as it was).
std::string PrintableText(std::u16string_view text);
std::string PrintableText(std::string_view utf8);
// PrintableText written at `out`, with the room WriteUtf8 needs.
char* WritePrintableUtf8(std::u16string_view text, char* out);

// Characters a name never holds: the C0 and C1 control characters and DEL. A
// tab or a line break in a name would break every list it appears in.
bool IsControlCharacter(char16_t unit);
// `name` without its control characters (for names taken from files).
std::u16string WithoutControlCharacters(std::u16string_view name);
// Why `name`, as the user typed it, cannot be stored as it is (a control
// character, more than 49 units); empty when it can.
std::string TypedNameProblem(std::u16string_view name);

// The code point every member of its case class folds to (lower of upper).
char32_t FoldCase(char32_t code_point);

// True when both names have the same code points after FoldCase.
bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b);
// The name with every code point folded: two names are equal ignoring case
// exactly when their keys are equal, so a key can index a map of names.
std::u32string CaseFoldedKey(std::u16string_view name);

} // namespace mousecfg
