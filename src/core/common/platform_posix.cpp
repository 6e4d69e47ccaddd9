// The platform services on POSIX systems (Linux).

#include "common/platform.h"

#include <cerrno>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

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

std::tm LocalTime(std::time_t when) {
    std::tm local{};
    ::localtime_r(&when, &local);
    return local;
}

void* OpenLibrary(const std::filesystem::path& file, std::string& error) {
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
