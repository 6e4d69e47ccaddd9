/*
 * Holds a KDE configuration text as a vector of lines and edits it in place. Lines it does not
 * touch come back as they were, since splitting is only at '\n' and Text adds '\n' after each
 * line. Groups are found by exact header text, and keys by the trimmed name before '='.
 * EditKConfigFile reads a file into this class, lets a caller edit it, and saves only when the
 * joined text differs.
 */
#include "desktop/kconfig_text.h"

#include "common/atomic_file.h"

#include <system_error>

namespace mousecfg {
namespace {

constexpr size_t kNone = std::string::npos;

std::string_view Trim(std::string_view text) {
    // Tabs and CR are trimmed too, so CRLF lines still match. A line of only blanks trims to
    // empty.
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == kNone)
        return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The group a header line names, or nothing when it is no header.
std::optional<std::string_view> HeaderName(std::string_view line) {
    const std::string_view trimmed = Trim(line);
    // Example: "  [Libinput][1][2][Name] " gives "Libinput][1][2][Name", and "[]" gives an empty
    // name.
    if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']')
        return std::nullopt;
    return trimmed.substr(1, trimmed.size() - 2);
}

std::string_view KeyOf(std::string_view line) {
    const size_t equals = line.find('=');
    // Lines without '=' and comment lines starting with '#' have no key. Example: " Speed = 1" has
    // the key "Speed".
    if (equals == kNone || Trim(line).starts_with('#'))
        return {};
    return Trim(line.substr(0, equals));
}

} // namespace

KConfigText::KConfigText(std::string_view text) {
    size_t start = 0;
    // Example: "a\nb" gives ["a","b"], "a\n" gives ["a"] with no empty last line, "\n\n" gives
    // ["",""], and empty text gives no lines.
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        const size_t stop = end == kNone ? text.size() : end;
        lines_.emplace_back(text.substr(start, stop - start));
        start = stop + 1;
    }
}

size_t KConfigText::FindGroup(std::string_view group) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
        // When a header repeats, the first one wins. An optional compares equal only when it holds
        // the same name.
        if (HeaderName(lines_[i]) == group)
            return i;
    }
    return kNone;
}

size_t KConfigText::GroupEnd(size_t header) const {
    // A group runs up to the next header or to the end of the lines.
    size_t i = header + 1;
    while (i < lines_.size() && !HeaderName(lines_[i]))
        ++i;
    return i;
}

size_t KConfigText::FindKey(size_t header, std::string_view key) const {
    const size_t end = GroupEnd(header);
    // Only the first occurrence of the key in that group is found.
    for (size_t i = header + 1; i < end; ++i) {
        if (KeyOf(lines_[i]) == key)
            return i;
    }
    return kNone;
}

void KConfigText::Set(std::string_view group, std::string_view key, std::string_view value) {
    // The value goes in verbatim, with no spaces around '=' and no escaping.
    std::string line = std::string(key) + "=" + std::string(value);
    size_t header = FindGroup(group);
    if (header == kNone) {
        // A new group goes at the end, after one blank line unless the text is empty or already
        // ends blank. Example: ["[A]","x=1"] plus Set("B","y","2") gives
        // ["[A]","x=1","","[B]","y=2"].
        if (!lines_.empty() && !Trim(lines_.back()).empty())
            lines_.emplace_back();
        lines_.push_back("[" + std::string(group) + "]");
        lines_.push_back(std::move(line));
        return;
    }
    // The whole old line is replaced, along with any spacing it had.
    if (const size_t at = FindKey(header, key); at != kNone) {
        lines_[at] = std::move(line);
        return;
    }
    // After the group's last entry, before the blank lines that part it from
    // the next group.
    size_t at = GroupEnd(header);
    // Example: in ["[A]","x=1","","[B]"], Set("A","y","2") starts at 3, steps back over the blank
    // to 2, and gives ["[A]","x=1","y=2","","[B]"].
    while (at > header + 1 && Trim(lines_[at - 1]).empty())
        --at;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

std::optional<std::string> KConfigText::Get(std::string_view group, std::string_view key) const {
    const size_t header = FindGroup(group);
    if (header == kNone)
        return std::nullopt;
    const size_t at = FindKey(header, key);
    if (at == kNone)
        return std::nullopt;
    const std::string& line = lines_[at];
    // FindKey only matches lines that contain '='. The value is everything after the first '=',
    // trimmed, so "k = b=c" gives "b=c".
    return std::string(Trim(std::string_view(line).substr(line.find('=') + 1)));
}

std::vector<std::string> KConfigText::Groups() const {
    // Headers are returned in file order, repeats included.
    std::vector<std::string> groups;
    for (const std::string& line : lines_) {
        if (auto name = HeaderName(line))
            groups.emplace_back(*name);
    }
    return groups;
}

std::string KConfigText::Text() const {
    std::string text;
    for (const std::string& line : lines_)
        text += line + "\n";
    return text;
}

Status EditKConfigFile(const std::filesystem::path& path,
                       const std::function<void(KConfigText&)>& edit) {
    std::error_code error;
    std::filesystem::path target = path;
    // For a link, the canonical path is edited, so the link itself stays in place. For anything
    // else, the status error is discarded and the path is used as given.
    if (std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::symlink)
        target = std::filesystem::canonical(path, error);
    else
        error.clear(); // a file that is not there yet is made
    if (error)
        return Error{path.string() + ": " + error.message()};

    std::string before;
    // A missing file is edited as an empty text, which has no lines.
    if (std::filesystem::exists(target)) {
        auto bytes = ReadWholeFile(target);
        if (!bytes)
            return Error{bytes.error()};
        before.assign(bytes->begin(), bytes->end());
    }
    KConfigText text(before);
    edit(text);
    const std::string after = text.Text();
    // When nothing changed, nothing is written and no folder is made. Text that lacked a final
    // newline compares unequal and is saved with one.
    if (after == before)
        return {};
    // Folders are made for the resolved target, so for a link they are the link target's folders.
    std::filesystem::create_directories(target.parent_path(), error);
    if (error)
        return Error{target.parent_path().string() + ": " + error.message()};
    return SaveFileAtomically(
        target, std::span(reinterpret_cast<const std::uint8_t*>(after.data()), after.size()));
}

} // namespace mousecfg
