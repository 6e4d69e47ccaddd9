/*
 * Converts and checks the UTF-16 names kept in fixed 50-unit record fields. Reading stops at the
 * first NUL among the first 49 units, and writing shortens to 49 units without splitting a
 * surrogate pair. Conversions to and from UTF-8 turn every bad sequence or unpaired surrogate into
 * U+FFFD, and the printable variants also pass each code point through Printable. Case-insensitive
 * comparison walks names with CodePoints and folds each code point with FoldCase, which
 * CaseFoldedKey shares, so equal keys mean equal names.
 */
#include "common/name_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

namespace mousecfg {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// One run of the fold table: every stride-th code point from first through last folds by adding
// delta, so a run {0x100, 0x104, 2, 1} would move 0x100, 0x102 and 0x104 up by one and leave 0x101
// and 0x103 alone.
struct FoldRun {
    char32_t first;
    char32_t last;
    std::int32_t stride;
    std::int32_t delta;
};

// Must be sorted by first with no overlapping runs, since FoldCase finds a code point's run by
// binary search.
constexpr FoldRun kFoldRuns[] = {
#include "common/case_fold_table.inc"
};

// Walks a UTF-16 text code point by code point; an unpaired surrogate is
// returned as itself so that comparisons still see it.
class CodePoints {
  public:
    explicit CodePoints(std::u16string_view text) : text_(text) {}
    bool done() const { return at_ == text_.size(); }
    char32_t next() {
        const char32_t unit = text_[at_++];
        // Only a high unit followed by a low unit combines, e.g. D83D DE00 gives 0x10000 + (0x3D
        // << 10) + 0x200 = 0x1F600.
        if (IsHighSurrogate(unit) && at_ < text_.size() && IsLowSurrogate(text_[at_])) {
            const char32_t low = text_[at_++];
            return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
        return unit;
    }

  private:
    std::u16string_view text_;
    std::size_t at_ = 0;
};

void AppendUtf16(std::u16string& out, char32_t code_point) {
    // Code points from 0x10000 become a pair holding the upper and lower ten bits of the value
    // minus 0x10000.
    if (code_point >= 0x10000) {
        code_point -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (code_point >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (code_point & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(code_point));
    }
}

char* WriteCodePoint(char* out, char32_t code_point) {
    // Writes 1 to 4 bytes by range, e.g. U+00E9 becomes 0xC0|3 then 0x80|0x29, the bytes C3 A9.
    if (code_point < 0x80) {
        *out++ = static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        *out++ = static_cast<char>(0xC0 | (code_point >> 6));
        *out++ = static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (code_point >> 12));
        *out++ = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (code_point >> 18));
        *out++ = static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code_point & 0x3F));
    }
    return out;
}

// Decodes one UTF-8 sequence at `at`, advancing past it. Overlong forms,
// surrogates, values above U+10FFFF and truncated sequences give U+FFFD and
// consume one byte, so the text after a bad byte still decodes.
char32_t DecodeUtf8(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int length = 0;
    char32_t code_point = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, code_point = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code_point = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code_point = lead & 0x07, minimum = 0x10000;
    } else {
        ++at;
        return kReplacement;
    }
    // A sequence cut off by the end of the text yields one U+FFFD for its lead byte; the bytes
    // after it are decoded again by the following calls.
    if (at + length > text.size()) {
        ++at;
        return kReplacement;
    }
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            ++at;
            return kReplacement;
        }
        code_point = (code_point << 6) | (byte(at + i) & 0x3F);
    }
    // The minimum catches overlong forms: C0 80 decodes to 0, below 0x80, so it gives U+FFFD, and
    // the lone 0x80 after it gives a second one.
    if (code_point < minimum || code_point > 0x10FFFF || IsHighSurrogate(code_point) ||
        IsLowSurrogate(code_point)) {
        ++at;
        return kReplacement;
    }
    at += length;
    return code_point;
}

// U+FFFD in place of every control character.
char32_t Printable(char32_t code_point) {
    // The bound keeps the narrowing cast from turning a larger code point, such as U+10001, into a
    // control unit.
    const bool control =
        code_point <= 0x9F && IsControlCharacter(static_cast<char16_t>(code_point));
    return control ? kReplacement : code_point;
}

// WriteUtf8, with every control character replaced when `kPrintable`.
template <bool kPrintable> char* WriteUtf8As(std::u16string_view text, char* out) {
    // Most names are ASCII: their units are copied as bytes until the first
    // one that is not (or, for printing, is a control character).
    const auto plain = [](char16_t unit) {
        // In printable mode the fast copy also stops at any control character or DEL, so those
        // reach Printable below.
        return kPrintable ? unit >= 0x20 && unit < 0x7F : unit < 0x80;
    };
    std::size_t at = 0;
    for (; at < text.size() && plain(text[at]); ++at) {
        *out++ = static_cast<char>(text[at]);
    }
    for (CodePoints points(text.substr(at)); !points.done();) {
        char32_t code_point = points.next();
        if (IsHighSurrogate(code_point) || IsLowSurrogate(code_point)) {
            code_point = kReplacement; // unpaired
        }
        out = WriteCodePoint(out, kPrintable ? Printable(code_point) : code_point);
    }
    return out;
}

} // namespace

std::u16string ReadName(std::span<const char16_t, kNameUnits> field) {
    return std::u16string(NameIn(field));
}

std::u16string_view NameIn(std::span<const char16_t, kNameUnits> field) {
    // Only the first 49 units are searched; the 50th is never read, so a field without a
    // terminator reads as 49 units.
    const auto end = std::find(field.begin(), field.begin() + kMaxNameLength, u'\0');
    return std::u16string_view(field.data(), static_cast<std::size_t>(end - field.begin()));
}

void WriteName(std::span<char16_t, kNameUnits> field, std::u16string_view name) {
    const std::u16string_view kept = ShortenName(name);
    std::copy(kept.begin(), kept.end(), field.begin());
    // ShortenName keeps at most 49 units, so the terminator lands at index 49 at most, the field's
    // last unit.
    field[kept.size()] = u'\0';
}

std::u16string_view ShortenName(std::u16string_view name, std::size_t limit) {
    if (name.size() <= limit) {
        return name;
    }
    std::size_t length = limit;
    // When the cut falls between the halves of a pair, the high half is dropped too: with limit 49
    // and a pair at units 48 and 49, 48 units are kept.
    if (length > 0 && IsHighSurrogate(name[length - 1]) && IsLowSurrogate(name[length])) {
        --length;
    }
    return name.substr(0, length);
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        AppendUtf16(out, DecodeUtf8(text, at));
    }
    return out;
}

std::optional<std::u16string> Utf8ToUtf16Strict(std::string_view text) {
    constexpr std::string_view kEncodedReplacement = "\xEF\xBF\xBD";
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        const char32_t code_point = DecodeUtf8(text, at);
        // Every bad sequence decodes to U+FFFD, so a U+FFFD not read from its own bytes EF BF BD
        // marks invalid input, while a real U+FFFD in the text is accepted.
        if (code_point == kReplacement && text.substr(start, at - start) != kEncodedReplacement) {
            return std::nullopt;
        }
        AppendUtf16(out, code_point);
    }
    return out;
}

bool IsControlCharacter(char16_t unit) {
    return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F);
}

std::u16string WithoutControlCharacters(std::u16string_view name) {
    std::u16string kept;
    std::copy_if(name.begin(), name.end(), std::back_inserter(kept),
                 [](char16_t unit) { return !IsControlCharacter(unit); });
    return kept;
}

std::string TypedNameProblem(std::u16string_view name) {
    // The control check comes first, so a name that is both too long and holds a tab reports the
    // control character.
    if (std::any_of(name.begin(), name.end(), IsControlCharacter)) {
        return "a name cannot hold control characters such as tabs or line breaks";
    }
    if (name.size() > static_cast<std::size_t>(kMaxNameLength)) {
        return "a name holds at most " + std::to_string(kMaxNameLength) +
               " characters (UTF-16 units), this one has " + std::to_string(name.size());
    }
    return {};
}

std::string Utf16ToUtf8(std::u16string_view text) {
    // Three bytes per unit covers the worst case: a BMP unit writes at most 3 and a surrogate pair
    // writes 4 for its 2 units; the string is then cut to what was written.
    std::string out(text.size() * kUtf8BytesPerUnit, '\0');
    out.resize(static_cast<std::size_t>(WriteUtf8(text, out.data()) - out.data()));
    return out;
}

char* WriteUtf8(std::u16string_view text, char* out) {
    return WriteUtf8As<false>(text, out);
}

char* WritePrintableUtf8(std::u16string_view text, char* out) {
    return WriteUtf8As<true>(text, out);
}

std::string PrintableText(std::u16string_view text) {
    std::string out(text.size() * kUtf8BytesPerUnit, '\0');
    out.resize(static_cast<std::size_t>(WritePrintableUtf8(text, out.data()) - out.data()));
    return out;
}

std::string PrintableText(std::string_view utf8) {
    const auto plain = [](char c) { return c >= 0x20 && c < 0x7F; };
    // Printable ASCII alone is returned as it is, without decoding.
    if (std::all_of(utf8.begin(), utf8.end(), plain)) {
        return std::string(utf8);
    }
    // A bad byte gives one U+FFFD (three bytes): room for three per byte.
    std::string out(utf8.size() * 3, '\0');
    char* end = out.data();
    for (std::size_t at = 0; at < utf8.size();) {
        end = WriteCodePoint(end, Printable(DecodeUtf8(utf8, at)));
    }
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

char32_t FoldCase(char32_t code_point) {
    // ASCII folds by adding 32 to A-Z, e.g. 'P' (0x50) becomes 'p' (0x70).
    if (code_point < 0x80) { // most names are ASCII: skip the table search
        return code_point >= U'A' && code_point <= U'Z' ? code_point + 32 : code_point;
    }
    const auto after =
        std::upper_bound(std::begin(kFoldRuns), std::end(kFoldRuns), code_point,
                         [](char32_t value, const FoldRun& run) { return value < run.first; });
    // upper_bound finds the first run starting after the code point, so only the run before it can
    // hold it; none before means the code point lies below every run.
    if (after == std::begin(kFoldRuns)) {
        return code_point;
    }
    const FoldRun& run = *(after - 1);
    // Inside the run only offsets that are multiples of stride fold: with first 0x100 and stride
    // 2, 0x101 is left as it is.
    if (code_point > run.last || (code_point - run.first) % run.stride != 0) {
        return code_point;
    }
    return static_cast<char32_t>(static_cast<std::int32_t>(code_point) + run.delta);
}

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
    CodePoints left(a);
    CodePoints right(b);
    while (!left.done() && !right.done()) {
        if (FoldCase(left.next()) != FoldCase(right.next())) {
            return false;
        }
    }
    // After a matching prefix, names of different length are unequal, because the loop stops when
    // either runs out.
    return left.done() && right.done();
}

std::u32string CaseFoldedKey(std::u16string_view name) {
    std::u32string key;
    key.reserve(name.size());
    for (CodePoints points(name); !points.done();) {
        key.push_back(FoldCase(points.next()));
    }
    return key;
}

} // namespace mousecfg
