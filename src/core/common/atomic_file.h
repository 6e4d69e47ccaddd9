#pragma once
// Whole-file saves that never leave a torn file: the bytes go to a temporary
// file in the same folder, which is flushed to disk and then renamed over the
// old one. A crash or a full disk leaves the old file or the new one.

#include "common/result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace mousecfg {

// Writes all of `bytes` to the open file `fd`; false (errno set) on failure.
// Tests replace it to simulate a failing disk.
using FileWriteFn = std::function<bool(int fd, std::span<const std::uint8_t> bytes)>;

bool WriteAllToFd(int fd, std::span<const std::uint8_t> bytes);

// Replaces `path` with `bytes`. The folder must exist. On failure the old file
// is untouched, the temporary file is removed and the error names the step.
Status SaveFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                          const FileWriteFn& write = WriteAllToFd);
// The same with the file's bytes given as pieces in order (the records of a
// list, where they lie): large pieces are written as they are, runs of small
// ones gathered first, so no copy of the whole file is ever made.
Status SaveFileAtomically(const std::filesystem::path& path,
                          std::span<const std::span<const std::uint8_t>> pieces,
                          const FileWriteFn& write = WriteAllToFd);

// Removes the temporary files SaveFileAtomically left beside `path` in
// processes that no longer run (a save killed half-way). Those of running
// processes, this one included, are left alone: their saves may be under way.
// Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& path);

// A regular file open for reading, with its size as the open file tells it.
class ReadableFile {
  public:
    // An error when the file cannot be opened or is not a regular file (a
    // folder, a pipe, a device: the open never waits for a pipe's writer).
    static Result<ReadableFile> Open(const std::filesystem::path& path);
    ReadableFile(ReadableFile&& other) noexcept;
    ReadableFile& operator=(ReadableFile&&) = delete;
    ~ReadableFile();

    std::uint64_t size() const { return size_; }
    // Fills `pieces` from the start of the file; an error when the file ends
    // before they are full or cannot be read.
    Status ReadAll(std::span<const std::span<std::uint8_t>> pieces);
    // Fills `bytes` from `offset` on, with the same errors.
    Status ReadAt(std::uint64_t offset, std::span<std::uint8_t> bytes);

  private:
    ReadableFile(std::filesystem::path path, int handle, std::uint64_t size)
        : path_(std::move(path)), handle_(handle), size_(size) {}

    std::filesystem::path path_;
    int handle_ = -1;
    std::uint64_t size_ = 0;
};

// The whole content of a file, read at once into a buffer of its size; an
// error when it cannot be opened or read, or is not a regular file.
Result<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path);

} // namespace mousecfg
