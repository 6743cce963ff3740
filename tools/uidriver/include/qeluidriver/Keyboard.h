// Key presses for a program under test. Posting to the focused control goes through the target's
// own message loop (so IsDialogMessage sees Enter, Escape and Tab) and needs no foreground window;
// SendInput needs the target to be the foreground window.
#pragma once

#include <windows.h>

#include <string>

#include "qeluidriver/Window.h"

namespace qel::ui {

class Keyboard {
public:
    // The control that has the keyboard focus in the thread that owns `anyWindowOfThread`; null if none.
    static Window FocusOf(const Window& anyWindowOfThread);
    // WM_KEYDOWN + WM_KEYUP posted to `target`; its message loop's TranslateMessage makes the WM_CHAR.
    static void Press(const Window& target, UINT virtualKey);
    // One WM_CHAR per character posted to `target`.
    static void Type(const Window& target, const std::string& text);
    // The same key through SendInput to whatever window is in the foreground.
    static void SendInputKey(UINT virtualKey);
};

}  // namespace qel::ui
