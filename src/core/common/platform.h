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
