/*
 * Parses INI text into ordered sections of key/value entries and answers lookups by linear search.
 * FromBytes decodes the bytes to UTF-16, splits them on '\n' and appends every header and entry in
 * file order, duplicates included. FindSection and GetString return the first case-insensitive
 * match, so an earlier duplicate hides a later one. GetInt reads GetString's text with
 * ParseProfileInt.
 */
#include "config/ini_file.h"

#include "common/atomic_file.h"
#include "common/name_text.h"

namespace mousecfg {
namespace {

constexpr size_t kValueBufferUnits = 4096; // the reader's buffer, terminator included

// Newline is not blank here because lines are split on '\n' before trimming; '\r' is listed so the
// carriage return of CRLF text is removed.
bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f';
}

std::u16string_view Trim(std::u16string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Only a pair of the same quote at both ends is stripped; a lone quote, or "a' with mismatched
// quotes, stays as it is.
std::u16string_view StripQuotes(std::u16string_view value) {
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

char16_t AsciiLower(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}

// Case folding covers ASCII letters only, and each byte of wanted is compared as one unit, so only
// a plain-ASCII wanted name can match.
bool SameName(std::u16string_view stored, std::string_view wanted) {
    if (stored.size() != wanted.size()) {
        return false;
    }
    for (size_t i = 0; i < stored.size(); ++i) {
        if (AsciiLower(stored[i]) != AsciiLower(static_cast<unsigned char>(wanted[i]))) {
            return false;
        }
    }
    return true;
}

std::u16string DecodeUtf16Le(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size() / 2);
    // An odd trailing byte is dropped.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                             (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    }
    return text;
}

} // namespace

std::u16string DecodeText(std::string_view bytes) {
    // Only the UTF-16LE mark is recognised; UTF-16 text without it is decoded as UTF-8.
    if (bytes.substr(0, 2) == "\xFF\xFE") {
        return DecodeUtf16Le(bytes.substr(2));
    }
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);
    }
    return Utf8ToUtf16(bytes);
}

int32_t ParseProfileInt(std::u16string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text.remove_prefix(1);
    }
    uint32_t base = 10;
    // Reading stops at the first character that is not a digit of the base, and no digits give 0:
    // "12ab" gives 12, "0x1G" gives 1.
    if (text.size() >= 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    uint32_t value = 0;
    for (const char16_t c : text) {
        uint32_t digit = 0;
        if (c >= u'0' && c <= u'9') {
            digit = c - u'0';
        } else if (base == 16 && AsciiLower(c) >= u'a' && AsciiLower(c) <= u'f') {
            digit = AsciiLower(c) - u'a' + 10;
        } else {
            break;
        }
        // Overflow wraps in unsigned arithmetic, and a minus sign is applied as 0 - value: "-1"
        // gives 0xFFFFFFFF, which converts to -1.
        value = value * base + digit;
    }
    return static_cast<int32_t>(negative ? 0u - value : value);
}

IniFile IniFile::Load(const std::filesystem::path& path) {
    // A missing or unreadable file (or a folder or pipe in its place) reads as empty.
    const auto bytes = ReadWholeFile(path);
    return FromBytes(bytes.ok() ? std::string(bytes->begin(), bytes->end()) : std::string());
}

IniFile IniFile::FromBytes(std::string_view bytes) {
    IniFile ini;
    const std::u16string text = DecodeText(bytes);
    Section* current = nullptr;
    std::u16string_view rest = text;
    while (!rest.empty()) {
        const size_t end = rest.find(u'\n');
        const std::u16string_view line = Trim(rest.substr(0, end));
        // A last line without a newline is still parsed; rest then becomes empty and the loop
        // ends.
        rest = end == std::u16string_view::npos ? std::u16string_view{} : rest.substr(end + 1);
        if (line.empty() || line.front() == u';') {
            continue;
        }
        if (line.front() == u'[') {
            const size_t close = line.find(u']');
            // A header without ']' takes the rest of the line as its name; a repeated name adds a
            // second section that lookups never reach.
            ini.sections_.push_back(
                {std::u16string(Trim(line.substr(1, close == line.npos ? line.npos : close - 1))),
                 {}});
            current = &ini.sections_.back();
            continue;
        }
        if (current == nullptr) {
            continue; // lines before the first section belong to none
        }
        const size_t equals = line.find(u'=');
        // A line without '=' becomes a key with an empty value.
        const std::u16string_view key = Trim(line.substr(0, equals));
        std::u16string_view value = equals == line.npos
                                        ? std::u16string_view{}
                                        : StripQuotes(Trim(line.substr(equals + 1)));
        // substr clamps its length, so shorter values pass unchanged.
        value = value.substr(0, kValueBufferUnits - 1);
        current->entries.push_back({std::u16string(key), std::u16string(value)});
    }
    return ini;
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
    for (const Section& section : sections_) {
        if (SameName(section.name, name)) {
            return &section;
        }
    }
    return nullptr;
}

std::optional<std::u16string> IniFile::GetString(std::string_view section,
                                                 std::string_view key) const {
    const Section* found = FindSection(section);
    if (found == nullptr) {
        return std::nullopt;
    }
    for (const Entry& entry : found->entries) {
        if (SameName(entry.key, key)) {
            return entry.value;
        }
    }
    return std::nullopt;
}

int32_t IniFile::GetInt(std::string_view section, std::string_view key,
                        int32_t default_value) const {
    const auto value = GetString(section, key);
    // An empty value gives the default as well, not 0.
    if (!value || value->empty()) {
        return default_value;
    }
    return ParseProfileInt(*value);
}

} // namespace mousecfg
