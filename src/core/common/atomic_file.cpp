#include "common/atomic_file.h"

#include "common/platform.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace mousecfg {
namespace {

std::string Describe(const char* step, const std::filesystem::path& path, int error) {
    return std::string("cannot ") + step + " " + path.string() + ": " + std::strerror(error);
}

// ".NAME.tmp-": what every temporary file of NAME starts with; the process
// id and a counter follow ("-" between them).
std::string TemporaryPrefix(const std::filesystem::path& path) {
    return "." + path.filename().string() + ".tmp-";
}

// A name no other save (of this or another thread) is using at the moment.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path) {
    static std::atomic<unsigned> counter{0};
    return path.parent_path() / (TemporaryPrefix(path) + std::to_string(platform::ProcessId()) +
                                 "-" + std::to_string(counter++));
}

// The process id in a temporary file's name after its prefix ("PID-N"), or
// nullopt when the rest is not of that form.
std::optional<long> TemporaryOwner(std::string_view rest) {
    const std::size_t dash = rest.find('-');
    const auto digits = [](std::string_view text) {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (dash == std::string_view::npos || !digits(rest.substr(0, dash)) ||
        !digits(rest.substr(dash + 1))) {
        return std::nullopt;
    }
    long owner = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + dash, owner);
    if (error != std::errc()) {
        return std::nullopt;
    }
    return owner;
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

namespace {

// Pieces at least this long are written as they lie; shorter ones are
// gathered into a buffer of up to kGatherBytes first, whole pieces only.
constexpr std::size_t kDirectPieceBytes = 32 * 1024;
constexpr std::size_t kGatherBytes = 1024 * 1024;

bool WritePieces(int fd, std::span<const std::span<const std::uint8_t>> pieces,
                 const FileWriteFn& write) {
    if (pieces.empty()) {
        return write(fd, {});
    }
    std::vector<std::uint8_t> gathered;
    const auto flush = [&] {
        const bool written = gathered.empty() || write(fd, gathered);
        gathered.clear();
        return written;
    };
    for (const std::span<const std::uint8_t> piece : pieces) {
        if (piece.size() >= kDirectPieceBytes) {
            if (!flush() || !write(fd, piece)) {
                return false;
            }
            continue;
        }
        if (gathered.size() + piece.size() > kGatherBytes && !flush()) {
            return false;
        }
        if (gathered.capacity() == 0) {
            gathered.reserve(kGatherBytes);
        }
        gathered.insert(gathered.end(), piece.begin(), piece.end());
    }
    return flush();
}

} // namespace

Status SaveFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                          const FileWriteFn& write) {
    return SaveFileAtomically(path, std::span(&bytes, 1), write);
}

Status SaveFileAtomically(const std::filesystem::path& path,
                          std::span<const std::span<const std::uint8_t>> pieces,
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
    if (!WritePieces(fd, pieces, write)) {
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

int RemoveStaleTemporaries(const std::filesystem::path& path) {
    const std::string prefix = TemporaryPrefix(path);
    std::error_code error;
    std::vector<std::filesystem::path> stale;
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0 || !entry.is_regular_file(error)) {
            continue;
        }
        const auto owner = TemporaryOwner(std::string_view(name).substr(prefix.size()));
        if (owner && *owner != platform::ProcessId() && !platform::ProcessRunning(*owner)) {
            stale.push_back(entry.path());
        }
    }
    int removed = 0;
    for (const auto& file : stale) {
        removed += std::filesystem::remove(file, error) ? 1 : 0;
    }
    return removed;
}

Result<ReadableFile> ReadableFile::Open(const std::filesystem::path& path) {
    const int handle = platform::OpenForReading(path);
    if (handle < 0) {
        return Error{Describe("open", path, errno)};
    }
    platform::FileFacts facts;
    std::string problem;
    if (!platform::DescribeFile(handle, facts)) {
        problem = Describe("read", path, errno);
    } else if (facts.folder) {
        problem = "cannot read " + path.string() + ": it is a folder";
    } else if (!facts.regular) {
        // A pipe or device could block or never end; only files are read.
        problem = "cannot read " + path.string() + ": it is not a regular file";
    }
    if (!problem.empty()) {
        platform::CloseFile(handle);
        return Error{problem};
    }
    return ReadableFile(path, handle, facts.size);
}

ReadableFile::ReadableFile(ReadableFile&& other) noexcept
    : path_(std::move(other.path_)), handle_(std::exchange(other.handle_, -1)), size_(other.size_) {
}

ReadableFile::~ReadableFile() {
    if (handle_ >= 0) {
        platform::CloseFile(handle_);
    }
}

Status ReadableFile::ReadAll(std::span<const std::span<std::uint8_t>> pieces) {
    std::uint64_t wanted = 0;
    for (const auto& piece : pieces) {
        wanted += piece.size();
    }
    const std::int64_t got = platform::ReadPieces(handle_, pieces);
    if (got < 0) {
        return Error{Describe("read", path_, errno)};
    }
    if (static_cast<std::uint64_t>(got) != wanted) {
        return Error{"cannot read " + path_.string() + ": it ended early"};
    }
    return Status::Ok();
}

Status ReadableFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> bytes) {
    const std::int64_t got = platform::ReadAt(handle_, offset, bytes);
    if (got < 0) {
        return Error{Describe("read", path_, errno)};
    }
    if (static_cast<std::uint64_t>(got) != bytes.size()) {
        return Error{"cannot read " + path_.string() + ": it ended early"};
    }
    return Status::Ok();
}

Result<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path) {
    auto file = ReadableFile::Open(path);
    if (!file.ok()) {
        return Error{file.error()};
    }
    std::vector<std::uint8_t> bytes(file->size());
    const std::span<std::uint8_t> whole(bytes);
    if (Status read = file->ReadAll(std::span(&whole, 1)); !read.ok()) {
        return Error{read.error()};
    }
    return bytes;
}

} // namespace mousecfg
