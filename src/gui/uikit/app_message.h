#pragma once
// Application messages on the UI thread. Any thread may post one to the main
// window (PostAppMessage); the UI thread may also deliver one synchronously
// (SendAppMessage). Windows receive them in their custom-message handler.

#include "common/messages.h"

#include <QEvent>
#include <QString>
#include <cstdint>

class QObject;

namespace mousecfg {

// One message as the custom-message handler sees it. `text` carries what a
// pointer parameter would carry elsewhere (the item name of a menu command).
struct WindowMessage {
    unsigned msg = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    QString text;
};

class AppMessageEvent : public QEvent {
  public:
    explicit AppMessageEvent(WindowMessage message);
    static QEvent::Type EventType();

    const WindowMessage& message() const { return message_; }
    // Filled in by the receiver for SendAppMessage.
    intptr_t result = 0;
    bool handled = false;

  private:
    WindowMessage message_;
};

// The window that PostAppMessage and SendAppMessage deliver to (the main
// window). Pass nullptr before that window goes away; later posts are dropped.
void SetAppMessageWindow(QObject* window);
// Clears the main window if it is `window` (called as any window goes away).
void ReleaseAppMessageWindow(QObject* window);

// Thread-safe: queues the message for the UI thread. Returns false when no
// window takes messages.
bool PostAppMessage(unsigned msg, uintptr_t wParam = 0, intptr_t lParam = 0, QString text = {});

// UI thread only: queues the message for `receiver` (a window of this thread).
void PostAppMessageTo(QObject* receiver, WindowMessage message);

// UI thread only: delivers the message now and returns the handler's result
// (0 when no window takes messages).
intptr_t SendAppMessage(unsigned msg, uintptr_t wParam = 0, intptr_t lParam = 0, QString text = {});

// A MessageCallback for plug-ins and the worker: posts to the main window.
// `ctx` is not used.
void PostAppMessageCallback(void* ctx, unsigned msg, uintptr_t wParam, intptr_t lParam);

} // namespace mousecfg
