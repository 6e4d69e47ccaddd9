#pragma once
// Whole-file saves that never leave a torn file: the bytes go to a temporary
// file in the same folder, which is flushed to disk and then renamed over the
// old one. A crash or a full disk leaves the old file or the new one.

#include "common/result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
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

// Removes the temporary files SaveFileAtomically left beside `path` in
// processes that no longer run (a save killed half-way). Those of running
// processes, this one included, are left alone: their saves may be under way.
// Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& path);

// The whole content of a file; an error when it cannot be opened or read, or
// is not a regular file (a folder, a pipe, a device).
Result<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path);

} // namespace mousecfg
