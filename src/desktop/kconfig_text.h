#pragma once
// An edit of a KDE configuration file (INI-like: "[Group]" headers, nested
// groups written "[Outer][Inner]", "key=value" lines) that changes only the
// keys it is asked to and keeps every other line, comment and group as it
// stood.

#include "common/result.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mousecfg {

class KConfigText {
  public:
    explicit KConfigText(std::string_view text);

    // GROUP is the header between its outer brackets: "Mouse",
    // "Libinput][1241][63015][Gaming Mouse".
    void Set(std::string_view group, std::string_view key, std::string_view value);
    std::optional<std::string> Get(std::string_view group, std::string_view key) const;
    std::vector<std::string> Groups() const;
    std::string Text() const;

  private:
    // The header line of GROUP, or npos.
    size_t FindGroup(std::string_view group) const;
    // One past the last line of the group whose header is at HEADER.
    size_t GroupEnd(size_t header) const;
    // The line of KEY inside the group at HEADER, or npos.
    size_t FindKey(size_t header, std::string_view key) const;

    std::vector<std::string> lines_;
};

// Reads PATH (empty when it does not exist yet), lets EDIT change it, and
// writes it back atomically when the text changed. A link is followed, so a
// file kept elsewhere and linked in stays where it is.
Status EditKConfigFile(const std::filesystem::path& path,
                       const std::function<void(KConfigText&)>& edit);

} // namespace mousecfg
