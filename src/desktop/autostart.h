#pragma once
// The XDG autostart entry that starts the program with the desktop, in the
// tray (any argument starts it hidden; "--tray" says why). Written to the
// user's autostart folder only when the user asks for it; the package
// installs none.

#include "common/result.h"

#include <filesystem>
#include <string>

namespace mousecfg {

// $XDG_CONFIG_HOME/autostart/mousecfg.desktop (~/.config/autostart/...).
std::filesystem::path AutostartEntryPath();

// The entry's text for PROGRAM (the executable to start), its path quoted
// as desktop entries want it.
std::string AutostartEntryText(const std::filesystem::path& program);

// Writes the entry (making the folder), or removes it; removing one that is
// not there is no error.
Status WriteAutostartEntry(const std::filesystem::path& program);
Status RemoveAutostartEntry();

} // namespace mousecfg
