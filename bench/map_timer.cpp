// Starts a command on the X display and tells how long it took until a
// top-level window whose title matches a pattern was mapped, and how much
// memory the process then holds: the start of a desktop program as its user
// sees it. Used by start_bench.
//
//   map_timer [--settle MS] TITLE_REGEX COMMAND [ARGS...]
//
// Prints "<ms to mapped> <resident KiB>" on stdout; the resident size is read
// --settle milliseconds (default 1000) after the window was mapped, so what
// the program does right after it shows is counted too. The command is then
// ended (SIGTERM, SIGKILL after a second). Exit code 1 when no such window
// was mapped within 30 seconds.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <poll.h>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

std::optional<std::string> WindowTitle(Display* display, Window window) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) == 0 || name == nullptr) {
        return std::nullopt;
    }
    std::string title(name);
    XFree(name);
    return title;
}

long ResidentKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

void End(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Waits for a MapNotify of a matching window (reparenting window managers
// aside: under a bare X server top-level windows are the root's children).
std::optional<Clock::time_point> WaitForMap(Display* display, const std::regex& title,
                                            Clock::time_point deadline) {
    const int fd = ConnectionNumber(display);
    while (Clock::now() < deadline) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify) {
                continue;
            }
            const auto name = WindowTitle(display, event.xmap.window);
            if (name && std::regex_search(*name, title)) {
                return Clock::now();
            }
        }
        pollfd wait{fd, POLLIN, 0};
        poll(&wait, 1, 50);
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    int settle_ms = 1000;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--settle") == 0) {
        settle_ms = std::atoi(argv[2]);
        first = 3;
    }
    if (argc - first < 2) {
        std::fprintf(stderr, "usage: map_timer [--settle MS] TITLE_REGEX COMMAND [ARGS...]\n");
        return 2;
    }
    const std::regex title(argv[first]);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "map_timer: no X display\n");
        return 2;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[first + 1], argv + first + 1);
        std::perror("map_timer: exec");
        _exit(127);
    }
    const auto mapped = WaitForMap(display, title, start + std::chrono::seconds(30));
    if (!mapped) {
        std::fprintf(stderr, "map_timer: no window titled /%s/ was mapped\n", argv[first]);
        End(pid);
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(settle_ms));
    const long resident = ResidentKib(pid);
    End(pid);
    std::printf("%.1f %ld\n", std::chrono::duration<double, std::milli>(*mapped - start).count(),
                resident);
    XCloseDisplay(display);
    return 0;
}
