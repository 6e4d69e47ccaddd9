// The platform services on POSIX systems (Linux).

#include "common/atomic_file.h"
#include "common/elf_check.h"
#include "common/platform.h"

#include <bit>
#include <cerrno>
#include <climits>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace mousecfg::platform {

int CreateNewFile(const std::filesystem::path& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

bool WriteAll(int handle, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(handle, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

bool FlushToDisk(int handle) {
    return ::fsync(handle) == 0;
}

bool CloseFile(int handle) {
    return ::close(handle) == 0;
}

int OpenForReading(const std::filesystem::path& path) {
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

bool DescribeFile(int handle, FileFacts& facts) {
    struct stat status {};
    if (::fstat(handle, &status) != 0) {
        return false;
    }
    facts.regular = S_ISREG(status.st_mode);
    facts.folder = S_ISDIR(status.st_mode);
    facts.size = facts.regular ? static_cast<std::uint64_t>(status.st_size) : 0;
    return true;
}

// readv, IOV_MAX pieces at a time; a piece read in part is finished before
// the next call takes the pieces after it.
std::int64_t ReadPieces(int handle, std::span<const std::span<std::uint8_t>> pieces) {
    std::int64_t total = 0;
    std::vector<iovec> batch;
    std::size_t next = 0;
    std::size_t done_in_next = 0; // bytes of pieces[next] already read
    while (next < pieces.size()) {
        batch.clear();
        for (std::size_t i = next; i < pieces.size() && batch.size() < IOV_MAX; ++i) {
            const std::size_t skip = i == next ? done_in_next : 0;
            batch.push_back({pieces[i].data() + skip, pieces[i].size() - skip});
        }
        const ssize_t got = ::readv(handle, batch.data(), static_cast<int>(batch.size()));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        if (got == 0) {
            break; // the end of the file
        }
        total += got;
        auto left = static_cast<std::size_t>(got);
        while (next < pieces.size() && left >= pieces[next].size() - done_in_next) {
            left -= pieces[next].size() - done_in_next;
            done_in_next = 0;
            ++next;
        }
        done_in_next += left;
    }
    return total;
}

std::int64_t ReadAt(int handle, std::uint64_t offset, std::span<std::uint8_t> bytes) {
    std::int64_t total = 0;
    while (!bytes.empty()) {
        const ssize_t got = ::pread(handle, bytes.data(), bytes.size(),
                                    static_cast<off_t>(offset + static_cast<std::uint64_t>(total)));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        if (got == 0) {
            break;
        }
        total += got;
        bytes = bytes.subspan(static_cast<std::size_t>(got));
    }
    return total;
}

bool ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

void RemoveFile(const std::filesystem::path& path) {
    ::unlink(path.c_str());
}

void FlushFolder(const std::filesystem::path& folder) {
    const int handle =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle >= 0) {
        ::fsync(handle);
        ::close(handle);
    }
}

bool CanWriteIn(const std::filesystem::path& folder) {
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

long ProcessId() {
    return static_cast<long>(::getpid());
}

bool ProcessRunning(long process_id) {
    if (process_id <= 0 || process_id > std::numeric_limits<pid_t>::max()) {
        return false; // 0 and -1 would name process groups
    }
    // Signal 0 only asks; EPERM means it runs under another user.
    return ::kill(static_cast<pid_t>(process_id), 0) == 0 || errno == EPERM;
}

namespace {

// The timer slack the kernel may add to a thread's sleeps (50 us by default),
// cut to its least for one sleep and restored afterwards, so the thread's
// other timers keep being grouped as before.
class FineTimerSlack {
  public:
    FineTimerSlack() {
#if defined(__linux__)
        const int previous = ::prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
        if (previous > 1 && ::prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0) == 0) {
            previous_ = static_cast<unsigned long>(previous);
        }
#endif
    }
    ~FineTimerSlack() {
#if defined(__linux__)
        if (previous_ != 0) {
            ::prctl(PR_SET_TIMERSLACK, previous_, 0, 0, 0);
        }
#endif
    }
    FineTimerSlack(const FineTimerSlack&) = delete;
    FineTimerSlack& operator=(const FineTimerSlack&) = delete;

  private:
    unsigned long previous_ = 0;
};

} // namespace

// The steady clock is CLOCK_MONOTONIC here, so the deadline is handed to the
// kernel as it stands: an absolute sleep ends at the deadline however late
// the call itself started.
void YieldToOtherThreads() {
#if defined(__linux__)
    // On Linux a nice value belongs to the thread; its best-effort I/O
    // priority follows it, so the writes yield too.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
}

void MapForWriting(std::span<char> bytes) {
#if defined(MADV_POPULATE_WRITE)
    // Whole pages only; a kernel without the advice (before Linux 5.14)
    // refuses it, and the pages are then mapped as they are first written.
    static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(bytes.data());
    const std::uintptr_t first = (start + page - 1) / page * page;
    const std::uintptr_t last = (start + bytes.size()) / page * page;
    if (first < last) {
        madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
    }
#else
    (void)bytes;
#endif
}

void SleepUntil(std::chrono::steady_clock::time_point deadline) {
    static_assert(std::chrono::steady_clock::is_steady);
    const auto since_epoch =
        std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch());
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since_epoch);
    timespec until{};
    until.tv_sec = static_cast<time_t>(seconds.count());
    until.tv_nsec = static_cast<long>((since_epoch - seconds).count());
    const FineTimerSlack fine;
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

std::tm LocalTime(std::time_t when) {
    std::tm local{};
    ::localtime_r(&when, &local);
    return local;
}

namespace {

// The ELF files this build can load: its own word size, byte order and CPU.
ElfTarget ThisMachine() {
    ElfTarget target;
    target.is_64_bit = sizeof(void*) == 8;
    target.little_endian = std::endian::native == std::endian::little;
#if defined(__x86_64__)
    target.machine = 62;
#elif defined(__aarch64__)
    target.machine = 183;
#elif defined(__i386__)
    target.machine = 3;
#elif defined(__arm__)
    target.machine = 40;
#elif defined(__riscv)
    target.machine = 243;
#endif
    return target;
}

// Why the loader must not be given `file`; empty when it may (a file that is
// not there is left to the loader, whose message says so).
std::string LibraryFileProblem(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return {};
    }
    auto image = ReadWholeFile(file);
    if (!image.ok()) {
        return image.error();
    }
    const std::string problem = ElfImageProblem(*image, ThisMachine());
    return problem.empty() ? problem : "not a complete shared library for this machine: " + problem;
}

} // namespace

void* OpenLibrary(const std::filesystem::path& file, std::string& error) {
    if (std::string problem = LibraryFileProblem(file); !problem.empty()) {
        error = std::move(problem);
        return nullptr;
    }
    const std::string path = file.string();
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* raw = ::dlerror();
        error = raw != nullptr ? raw : "unknown error";
        if (error.rfind(path + ": ", 0) == 0) {
            error.erase(0, path.size() + 2); // the loader's message repeats the path
        }
    }
    return library;
}

void* LibrarySymbol(void* library, const char* name) {
    return ::dlsym(library, name);
}

void CloseLibrary(void* library) {
    ::dlclose(library);
}

} // namespace mousecfg::platform
