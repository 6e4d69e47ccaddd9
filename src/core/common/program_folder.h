#pragma once
// The program folder P: everything the program keeps beside itself is looked
// up here (Data.ini, Data/, res/, Language/, logo.png, Torvane.so, Hook.so,
// Update/). It is the running executable's folder, or MOUSECFG_HOME when set.
// Nothing else in the program builds these paths by hand.

#include <filesystem>
#include <string_view>

namespace mousecfg {

std::filesystem::path ProgramFolder();

// P joined with a relative path written with '/' (e.g. "Data/profile.bin").
std::filesystem::path ProgramPath(std::string_view relative);

// The folder of the user's stores (Data.bin, profile.bin, macro.bin,
// gun.bin). What ships with the program (Data/Default.pbin) is read from P
// always. With MOUSECFG_HOME: P/Data (a portable, self-contained folder).
std::filesystem::path DataFolder();

// The marker an install puts in P: the folder is the system's, shared by
// every user and replaced by upgrades.
inline constexpr char kSystemInstallMarker[] = "system-install";

// The stores of PROGRAM_FOLDER: $XDG_DATA_HOME/mousecfg/Data
// (~/.local/share/mousecfg/Data) when it carries the install marker or this
// user cannot write in it; else its own Data folder (a build tree, a copy
// unpacked somewhere of one's own).
std::filesystem::path DataFolderFor(const std::filesystem::path& program_folder);

} // namespace mousecfg
