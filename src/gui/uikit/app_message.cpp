/*
 * Delivers application messages to one registered window as Qt custom events. A single
 * mutex-guarded pointer names the target. PostAppMessage queues an AppMessageEvent to it from any
 * thread, and SendAppMessage delivers one at once on the window's thread and returns the result
 * the receiver wrote into the event. While no window is registered, messages are dropped.
 */
#include "uikit/app_message.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <mutex>

namespace mousecfg {
namespace {

// Guarded so that a post from another thread never races the window's
// departure: the window clears itself under the same lock before it dies.
std::mutex g_window_mutex;
QObject* g_window = nullptr;

} // namespace

AppMessageEvent::AppMessageEvent(WindowMessage message)
    : QEvent(EventType()), message_(std::move(message)) {}

QEvent::Type AppMessageEvent::EventType() {
    // Registered once, on the first call, so every AppMessageEvent shares one event type id.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void SetAppMessageWindow(QObject* window) {
    std::lock_guard lock(g_window_mutex);
    g_window = window;
}

void ReleaseAppMessageWindow(QObject* window) {
    std::lock_guard lock(g_window_mutex);
    // Only the registered window clears the target; another window going away leaves it in place.
    if (g_window == window)
        g_window = nullptr;
}

bool PostAppMessage(unsigned msg, uintptr_t wParam, intptr_t lParam, QString text) {
    std::lock_guard lock(g_window_mutex);
    if (!g_window)
        return false;
    // The post happens under the lock, so the window cannot be released between the null check and
    // the post.
    QCoreApplication::postEvent(g_window,
                                new AppMessageEvent({msg, wParam, lParam, std::move(text)}));
    return true;
}

void PostAppMessageTo(QObject* receiver, WindowMessage message) {
    if (receiver)
        QCoreApplication::postEvent(receiver, new AppMessageEvent(std::move(message)));
}

intptr_t SendAppMessage(unsigned msg, uintptr_t wParam, intptr_t lParam, QString text) {
    QObject* window = nullptr;
    {
        std::lock_guard lock(g_window_mutex);
        // The pointer is copied and the lock released before sendEvent, so a handler that posts a
        // message does not block on the same mutex.
        window = g_window;
    }
    if (!window)
        return 0;
    Q_ASSERT(QThread::currentThread() == window->thread());
    AppMessageEvent event({msg, wParam, lParam, std::move(text)});
    QCoreApplication::sendEvent(window, &event);
    return event.result;
}

void PostAppMessageCallback(void* /*ctx*/, unsigned msg, uintptr_t wParam, intptr_t lParam) {
    PostAppMessage(msg, wParam, lParam);
}

} // namespace mousecfg
