#pragma once
// The operating-system services the core needs beyond the standard library,
// in one place: raw file handles for saves that must reach the disk, local
// time, precise sleeps, and loading a shared library. The POSIX implementation is
// platform_posix.cpp; every other core file uses only the standard library
// and this header, which keeps the core portable (scripts/check-portable
// compiles it for Windows to prove it).

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <span>
#include <string>

namespace mousecfg::platform {

// Files. A handle is an int as the C library gives it; -1 is none. Each call
// leaves errno set when it fails.

// Creates `path` for writing; fails (EEXIST) when it exists. The new file has
// the usual permissions of a new file.
int CreateNewFile(const std::filesystem::path& path);
// Writes all of `bytes`, continuing after interruptions.
bool WriteAll(int handle, std::span<const std::uint8_t> bytes);
// Waits until what was written to `handle` is on the disk.
bool FlushToDisk(int handle);
bool CloseFile(int handle);
// Opens `path` for reading; a pipe or a device never blocks the open.
int OpenForReading(const std::filesystem::path& path);
// What an open file is, as the open file itself tells it (no second look at
// the path, which may name another file by now).
struct FileFacts {
    bool regular = false; // a plain file
    bool folder = false;
    std::uint64_t size = 0;
};
bool DescribeFile(int handle, FileFacts& facts);
// Fills `pieces` in order from the file's position until they are full or
// the file ends. Returns the bytes read, or -1.
std::int64_t ReadPieces(int handle, std::span<const std::span<std::uint8_t>> pieces);
// Reads into `bytes` from `offset` on; returns the bytes read (fewer at the
// end of the file), or -1.
std::int64_t ReadAt(int handle, std::uint64_t offset, std::span<std::uint8_t> bytes);
// Renames `from` over `to` in one step.
bool ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to);
void RemoveFile(const std::filesystem::path& path);
// Makes a rename inside `folder` durable; best effort.
void FlushFolder(const std::filesystem::path& folder);
// Whether this user may create files in `folder`.
bool CanWriteIn(const std::filesystem::path& folder);
// This process's id, for names no other process uses.
long ProcessId();
// Whether a process with this id runs now (ids not above 0 never do).
bool ProcessRunning(long process_id);

// Lets the calling thread yield the processor to the program's others (the
// UI thread above all) whenever both want it: for background work such as
// writing the stores. Best effort; nothing is reported.
void YieldToOtherThreads();

// Makes the memory pages within `bytes` present and writable now, best
// effort: writing them later then takes no page fault for each page, which
// costs about as much as filling the page (a large output buffer).
void MapForWriting(std::span<char> bytes);

// Returns once the steady clock has reached `deadline`, never before, and
// with as little oversleep as the system's timers allow.
void SleepUntil(std::chrono::steady_clock::time_point deadline);

// Local time of `when`.
std::tm LocalTime(std::time_t when);

// Shared libraries. Open returns null and fills `error` on failure; a file
// the system loader would choke on (cut short, built for another machine) is
// refused before the loader sees it.
void* OpenLibrary(const std::filesystem::path& file, std::string& error);
void* LibrarySymbol(void* library, const char* name);
void CloseLibrary(void* library);

} // namespace mousecfg::platform
