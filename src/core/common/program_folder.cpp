/*
 * Finds the program folder from MOUSECFG_HOME or the executable's link in /proc, and places the
 * user's stores inside it when portable or writable and unmarked, else under the user's XDG data
 * home.
 */
#include "common/program_folder.h"

#include "common/platform.h"

#include <cstdlib>
#include <system_error>

namespace mousecfg {

std::filesystem::path ProgramFolder() {
    if (const char* home = std::getenv("MOUSECFG_HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home);
    }
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // When the link cannot be read, the current folder stands in for the program folder.
    if (error) {
        return std::filesystem::current_path();
    }
    return executable.parent_path();
}

std::filesystem::path ProgramPath(std::string_view relative) {
    return ProgramFolder() / std::filesystem::path(relative);
}

namespace {

std::filesystem::path UserDataHome() {
    // Only an absolute XDG_DATA_HOME counts; a relative one is to be ignored.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/')
        return data;
    // With HOME unset the result is the relative path .local/share, taken against the current
    // folder.
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : "") / ".local" / "share";
}

} // namespace

std::filesystem::path DataFolder() {
    // A set MOUSECFG_HOME keeps the stores in its own Data folder whatever its permissions.
    if (const char* home = std::getenv("MOUSECFG_HOME"); home != nullptr && *home != '\0')
        return ProgramPath("Data");
    return DataFolderFor(ProgramFolder());
}

std::filesystem::path DataFolderFor(const std::filesystem::path& program_folder) {
    std::error_code error;
    // When the marker cannot be checked, the error leaves system false and writability alone
    // decides.
    const bool system = std::filesystem::exists(program_folder / kSystemInstallMarker, error);
    if (!system && platform::CanWriteIn(program_folder))
        return program_folder / "Data";
    return UserDataHome() / "mousecfg" / "Data";
}

} // namespace mousecfg
