/*
 * The input-hook library's C interface. The program loads "Hook.so" from its
 * folder and looks up every export below by name; other tools load the
 * plug-in the same way, so the names and meanings never change.
 *
 * Reports arrive on the plug-in's own thread through the callback given at
 * installation; the program's callback posts them to its UI thread.
 *   msg 1280 (keyboard): wParam = Windows virtual-key code, lParam 0 = the key
 *       went down, 1 = it went up.
 *   msg 1281 (mouse): wParam = 0x201/0x202 left down/up, 0x204/0x205 right,
 *       0x207/0x208 middle, 0x20A one wheel turn, 0x20B/0x20C extra button
 *       down/up with lParam 1 = first, 2 = second extra button.
 *
 * Pure C so any toolchain can build a plug-in.
 */
#ifndef MOUSECFG_HOOK_ABI_H
#define MOUSECFG_HOOK_ABI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Bump when any signature or meaning below changes; the program refuses a
 * plug-in whose HookAbiVersion() differs from the one it was built with. */
#define HOOK_ABI_VERSION 1

#define HOOK_MSG_KEYBOARD 1280u /* 0x500 */
#define HOOK_MSG_MOUSE 1281u    /* 0x501 */

typedef void (*HookMessageCallback)(void* ctx, unsigned msg, uintptr_t wParam, intptr_t lParam);

#ifndef HOOK_EXPORT
#define HOOK_EXPORT __attribute__((visibility("default")))
#endif

/* HOOK_ABI_VERSION, 1 */
HOOK_EXPORT int HookAbiVersion(void);

/* Keyboard reports as msg 1280 go to `cb` with `ctx` while the hook is
 * switched on (enablehook). */
HOOK_EXPORT void installhook(HookMessageCallback cb, void* ctx);
/* 1 = report, 0 = stay quiet. The switch is kept across installing and
 * removing, and is off at first. */
HOOK_EXPORT void enablehook(int on);
/* No keyboard reports after it returns. */
HOOK_EXPORT void removehook(void);

/* Mouse reports as msg 1281, likewise switched by enablemousehook. */
HOOK_EXPORT void installmousehook(HookMessageCallback cb, void* ctx);
HOOK_EXPORT void enablemousehook(int on);
HOOK_EXPORT void removemousehook(void);

/* Present, never called. */
HOOK_EXPORT void MouseMoveHook(void);

/* The set-1 scan code of a virtual key under the current layout, 0 when the
 * layout has none. */
HOOK_EXPORT unsigned HookScanCode(unsigned vk);

#ifdef __cplusplus
}
#endif

#endif /* MOUSECFG_HOOK_ABI_H */
