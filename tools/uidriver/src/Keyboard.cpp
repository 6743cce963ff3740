#include "qeluidriver/Keyboard.h"

#include "qeluidriver/UiError.h"

namespace qel::ui {
namespace {

LPARAM KeyData(UINT vk, bool up) {
    const UINT scan = MapVirtualKeyA(vk, MAPVK_VK_TO_VSC);
    LPARAM lp = 1 | (static_cast<LPARAM>(scan & 0xFF) << 16);
    if (up) lp |= static_cast<LPARAM>(0xC0000000u);
    return lp;
}

}  // namespace

Window Keyboard::FocusOf(const Window& anyWindowOfThread) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(anyWindowOfThread.ThreadId(), &info)) return Window();
    return Window(info.hwndFocus);
}

void Keyboard::Press(const Window& target, UINT vk) {
    if (!target.Exists()) throw UiError("no window to send key " + std::to_string(vk) + " to");
    // No WM_CHAR of our own: the target's message loop translates the key down, as for a real key.
    target.Post(WM_KEYDOWN, vk, KeyData(vk, false));
    try {
        target.Post(WM_KEYUP, vk, KeyData(vk, true));
    } catch (const UiError&) {
        // The key down may have ended the window already (Enter closing a dialog): its key up
        // then has nowhere to go, as with a real keyboard.
        if (target.Exists()) throw;
    }
}

void Keyboard::Type(const Window& target, const std::string& text) {
    if (!target.Exists()) throw UiError("no window to type \"" + text + "\" into");
    for (unsigned char c : text) target.Post(WM_CHAR, c, 1);
}

void Keyboard::SendInputKey(UINT vk) {
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = static_cast<WORD>(vk);
    in[0].ki.wScan = in[1].ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    if (SendInput(2, in, sizeof(INPUT)) != 2) throw UiError("SendInput failed for key " + std::to_string(vk));
}

}  // namespace qel::ui
