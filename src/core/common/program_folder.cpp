#include "common/program_folder.h"

#include <cstdlib>
#include <system_error>

namespace mousecfg {

std::filesystem::path ProgramFolder() {
    if (const char* home = std::getenv("MOUSECFG_HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home);
    }
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::filesystem::current_path();
    }
    return executable.parent_path();
}

std::filesystem::path ProgramPath(std::string_view relative) {
    return ProgramFolder() / std::filesystem::path(relative);
}

} // namespace mousecfg
