#pragma once
// A read-only INI file with the lookup rules the device description was
// written for (the Windows private-profile functions):
//   - "[Section]" headers and "key=value" lines; section and key names are
//     compared without regard to ASCII case; the first section of a name and
//     the first key of a name inside it win;
//   - lines whose first non-blank character is ';' are comments;
//   - names and values are trimmed of blanks, and one pair of matching
//     surrounding quotes ("..." or '...') is stripped from a value;
//   - a string value is cut to 4095 UTF-16 units (the reader's buffer size);
//   - an integer value takes an optional sign and decimal digits, or "0x" and
//     hexadecimal digits, reading leading digits only ("12ab" is 12, "abc" is
//     0); an absent key or empty value gives the caller's default.
// The file is text in UTF-8 (a UTF-8 byte-order mark is skipped) or UTF-16LE
// with its byte-order mark; values are held as UTF-16 code units, because the
// device description counts characters in those units.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mousecfg {

class IniFile {
  public:
    IniFile() = default;

    // A missing or unreadable file gives an empty IniFile (every lookup absent).
    static IniFile Load(const std::filesystem::path& path);
    // Parses the raw bytes of a file.
    static IniFile FromBytes(std::string_view bytes);

    // The value of KEY in SECTION, or nullopt when either is absent.
    std::optional<std::u16string> GetString(std::string_view section, std::string_view key) const;
    // The value of KEY in SECTION read as an integer; DEFAULT_VALUE when the key
    // is absent or its value empty.
    int32_t GetInt(std::string_view section, std::string_view key, int32_t default_value) const;

  private:
    struct Entry {
        std::u16string key;
        std::u16string value;
    };
    struct Section {
        std::u16string name;
        std::vector<Entry> entries;
    };

    const Section* FindSection(std::string_view name) const;

    std::vector<Section> sections_;
};

// File bytes to UTF-16 code units: UTF-16LE when the text starts with its
// byte-order mark, else UTF-8 (BOM skipped); each byte of a malformed UTF-8
// sequence becomes U+FFFD.
std::u16string DecodeText(std::string_view bytes);

// The integer reading of a profile value (see the rules above), wrapping to
// 32 bits like the platform function it stands in for.
int32_t ParseProfileInt(std::u16string_view text);

} // namespace mousecfg
