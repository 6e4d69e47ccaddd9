#include "macros/shortcut_wnd_keys.h"

#include "common/trace.h"
#include "model/key_codes.h"
#include "uikit/app_message.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <algorithm>
#include <iterator>

namespace mousecfg {
namespace {

struct QtKeyRow {
    int qt_key;
    std::int32_t virtual_key;
};

// Qt keys that name a key by what it is rather than where it lies. Letters,
// digits and punctuation are matched by position first (see VirtualKeyOfEvent);
// their rows here serve platforms without native codes. Shifted symbols
// stand for the key that types them on a US layout.
// clang-format off
constexpr QtKeyRow kQtKeys[] = {
    {Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Escape, 27}, {Qt::Key_Backspace, 8},
    {Qt::Key_Tab, 9}, {Qt::Key_Backtab, 9}, {Qt::Key_Space, 32}, {Qt::Key_CapsLock, 20},
    {Qt::Key_Print, 44}, {Qt::Key_ScrollLock, 145}, {Qt::Key_Pause, 19}, {Qt::Key_Insert, 45},
    {Qt::Key_Home, 36}, {Qt::Key_PageUp, 33}, {Qt::Key_Delete, 46}, {Qt::Key_End, 35},
    {Qt::Key_PageDown, 34}, {Qt::Key_Right, 39}, {Qt::Key_Left, 37}, {Qt::Key_Down, 40},
    {Qt::Key_Up, 38}, {Qt::Key_NumLock, 144}, {Qt::Key_Menu, 93},
    {Qt::Key_Control, 162}, {Qt::Key_Shift, 160}, {Qt::Key_Alt, 164}, {Qt::Key_AltGr, 165},
    {Qt::Key_Meta, 91}, {Qt::Key_Super_L, 91}, {Qt::Key_Super_R, 92},
    {Qt::Key_Minus, 189}, {Qt::Key_Underscore, 189}, {Qt::Key_Equal, 187}, {Qt::Key_Plus, 187},
    {Qt::Key_BracketLeft, 219}, {Qt::Key_BraceLeft, 219}, {Qt::Key_BracketRight, 221},
    {Qt::Key_BraceRight, 221}, {Qt::Key_Backslash, 220}, {Qt::Key_Bar, 220},
    {Qt::Key_Semicolon, 186}, {Qt::Key_Colon, 186}, {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222}, {Qt::Key_QuoteLeft, 192}, {Qt::Key_AsciiTilde, 192},
    {Qt::Key_Comma, 188}, {Qt::Key_Less, 188}, {Qt::Key_Period, 190}, {Qt::Key_Greater, 190},
    {Qt::Key_Slash, 191}, {Qt::Key_Question, 191},
    {Qt::Key_Exclam, 49}, {Qt::Key_At, 50}, {Qt::Key_NumberSign, 51}, {Qt::Key_Dollar, 52},
    {Qt::Key_Percent, 53}, {Qt::Key_AsciiCircum, 54}, {Qt::Key_Ampersand, 55},
    {Qt::Key_Asterisk, 56}, {Qt::Key_ParenLeft, 57}, {Qt::Key_ParenRight, 48},
};

// The same keys on the number pad.
constexpr QtKeyRow kKeypadKeys[] = {
    {Qt::Key_Slash, 111}, {Qt::Key_Asterisk, 106}, {Qt::Key_Minus, 109}, {Qt::Key_Plus, 107},
    {Qt::Key_Period, 110}, {Qt::Key_Comma, 110}, {Qt::Key_Enter, 13},
};

// Left and right modifiers differ only in their position (evdev codes).
constexpr QtKeyRow kModifierPositions[] = {
    {29, 162}, {97, 163}, {42, 160}, {54, 161}, {56, 164}, {100, 165}, {125, 91}, {126, 92},
};
// clang-format on

std::int32_t Find(std::span<const QtKeyRow> rows, int key) {
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [key](const QtKeyRow& row) { return row.qt_key == key; });
    return found == rows.end() ? 0 : found->virtual_key;
}

// The position code of the event: on X11 and Wayland the native code is the
// evdev code + 8, and evdev codes of the main block are set-1 scan codes.
std::int32_t PositionCode(const QKeyEvent& event) {
    static const bool kNativeIsEvdev = QGuiApplication::platformName() == u"xcb" ||
                                       QGuiApplication::platformName().startsWith(u"wayland");
    const auto native = static_cast<std::int32_t>(event.nativeScanCode());
    return kNativeIsEvdev && native > 8 ? native - 8 : 0;
}

std::int32_t VirtualKeyOfQtKey(const QKeyEvent& event) {
    const int key = event.key();
    if (event.modifiers() & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return 96 + (key - Qt::Key_0);
        if (const std::int32_t vk = Find(kKeypadKeys, key))
            return vk;
    }
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key; // the virtual keys of letters and digits are their ASCII codes
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    return Find(kQtKeys, key);
}

constexpr std::uintptr_t kTabVirtualKey = 9;

// Reports keys captured by the hook: they arrive on the plug-in's thread as
// messages and are handed on from the UI thread.
class HookReceiver final : public QObject {
  public:
    std::function<void(std::int32_t virtual_key)> on_press;

    bool event(QEvent* event) override {
        if (event->type() != AppMessageEvent::EventType())
            return QObject::event(event);
        const WindowMessage& message = static_cast<AppMessageEvent*>(event)->message();
        // Presses only: a release would replace the key with the modifier
        // released last (Ctrl+K would end as Ctrl). Tab leaves the field, as
        // it does without the hook.
        if (message.msg == HOOK_MSG_KEYBOARD && message.lParam == 0 &&
            message.wParam != kTabVirtualKey && on_press)
            on_press(static_cast<std::int32_t>(message.wParam));
        return true;
    }
};

void PostFromHook(void* ctx, unsigned msg, uintptr_t wParam, intptr_t lParam) {
    QCoreApplication::postEvent(static_cast<QObject*>(ctx),
                                new AppMessageEvent({msg, wParam, lParam, {}}));
}

class HookKeySource final : public ShortcutKeySource {
  public:
    explicit HookKeySource(HookLibrary hook) : hook_(std::move(hook)) {}
    ~HookKeySource() override { Stop(); }

    void Start(KeyHandler on_key) override {
        receiver_.on_press = [this, on_key = std::move(on_key)](std::int32_t vk) {
            on_key(TranslateVirtualKey(vk, hook_.ScanCodes()).key_code);
        };
        hook_.InstallKeyboard(&PostFromHook, &receiver_);
        hook_.EnableKeyboard(true);
    }
    void Stop() override {
        hook_.RemoveKeyboard(); // no report follows
        receiver_.on_press = nullptr;
    }
    void FieldKeyPress(const QKeyEvent&) override {}
    bool SystemWide() const override { return true; }

  private:
    HookLibrary hook_;
    HookReceiver receiver_;
};

class FieldKeySource final : public ShortcutKeySource {
  public:
    void Start(KeyHandler on_key) override { on_key_ = std::move(on_key); }
    void Stop() override { on_key_ = nullptr; }
    void FieldKeyPress(const QKeyEvent& event) override {
        if (on_key_)
            on_key_(KeyCodeOfEvent(event));
    }
    bool SystemWide() const override { return false; }

  private:
    KeyHandler on_key_;
};

} // namespace

EventKey VirtualKeyOfEvent(const QKeyEvent& event) {
    const std::int32_t position = PositionCode(event);
    for (const VirtualKeyRow& row : VirtualKeyTable())
        if (position != 0 && row.scan_code == position)
            return {row.virtual_key, position};
    if (const std::int32_t vk = Find(kModifierPositions, position))
        return {vk, position};
    return {VirtualKeyOfQtKey(event), position};
}

std::uint8_t KeyCodeOfEvent(const QKeyEvent& event) {
    const EventKey key = VirtualKeyOfEvent(event);
    if (key.virtual_key == 0)
        return 0;
    // The position already chose the row; no further layout correction.
    return TranslateVirtualKey(key.virtual_key).key_code;
}

std::unique_ptr<ShortcutKeySource> MakeFieldKeySource() {
    return std::make_unique<FieldKeySource>();
}

std::unique_ptr<ShortcutKeySource> MakeHookKeySource(HookLibrary hook) {
    return std::make_unique<HookKeySource>(std::move(hook));
}

std::unique_ptr<ShortcutKeySource> MakeShortcutKeySource() {
    HookLibrary hook = HookLibrary::LoadFromProgramFolder();
    if (hook.available())
        return MakeHookKeySource(std::move(hook));
    DebugTrace("shortcut capture from the dialog's own keys: %s\r\n",
               hook.unavailable_reason().c_str());
    return MakeFieldKeySource();
}

} // namespace mousecfg
