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

} // namespace mousecfg
