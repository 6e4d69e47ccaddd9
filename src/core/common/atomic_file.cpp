#include "common/atomic_file.h"

#include "common/platform.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

namespace mousecfg {
namespace {

std::string Describe(const char* step, const std::filesystem::path& path, int error) {
    return std::string("cannot ") + step + " " + path.string() + ": " + std::strerror(error);
}

// A name no other save (of this or another thread) is using at the moment.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path) {
    static std::atomic<unsigned> counter{0};
    std::string name = path.filename().string();
    name.insert(0, 1, '.');
    name += ".tmp-" + std::to_string(platform::ProcessId()) + "-" + std::to_string(counter++);
    return path.parent_path() / name;
}

// Opens a fresh temporary file (mode 0666 less the umask, like any new file).
int CreateTemporary(const std::filesystem::path& path, std::filesystem::path& temporary) {
    constexpr int kAttempts = 16;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        temporary = TemporaryPathFor(path);
        const int fd = platform::CreateNewFile(temporary);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

} // namespace

bool WriteAllToFd(int fd, std::span<const std::uint8_t> bytes) {
    return platform::WriteAll(fd, bytes);
}

Status SaveFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                          const FileWriteFn& write) {
    std::filesystem::path temporary;
    const int fd = CreateTemporary(path, temporary);
    if (fd < 0) {
        return Error{Describe("create a file beside", path, errno)};
    }
    const char* failed_step = nullptr;
    int error = 0;
    const auto fail = [&](const char* step) {
        if (failed_step == nullptr) {
            failed_step = step;
            error = errno != 0 ? errno : EIO;
        }
    };
    errno = 0;
    if (!write(fd, bytes)) {
        fail("write");
    } else if (!platform::FlushToDisk(fd)) {
        fail("flush");
    }
    if (!platform::CloseFile(fd)) {
        fail("close");
    }
    if (failed_step == nullptr && !platform::ReplaceFile(temporary, path)) {
        fail("replace");
    }
    if (failed_step != nullptr) {
        platform::RemoveFile(temporary);
        return Error{Describe(failed_step, path, error)};
    }
    platform::FlushFolder(path.parent_path()); // the rename itself made durable
    return Status::Ok();
}

Result<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (std::filesystem::is_directory(status)) {
        return Error{"cannot read " + path.string() + ": it is a folder"};
    }
    // A pipe or device would block the open or never end; only files are read.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        return Error{"cannot read " + path.string() + ": it is not a regular file"};
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return Error{Describe("open", path, errno)};
    }
    std::vector<std::uint8_t> bytes;
    std::array<char, 1 << 16> chunk;
    while (file.read(chunk.data(), chunk.size()) || file.gcount() > 0) {
        bytes.insert(bytes.end(), chunk.data(), chunk.data() + file.gcount());
    }
    if (file.bad()) {
        return Error{"cannot read " + path.string()};
    }
    return bytes;
}

} // namespace mousecfg
