// The clipboard's text as the window tests read and place it, and a Ctrl chord as a user presses it.
#pragma once

#include <afxwin.h>

#include <cstring>

// The CF_TEXT on the clipboard, empty when there is none. Another program (the X side) may hold
// the clipboard for a moment, so opening it is tried for up to half a second.
inline CString ClipboardText(HWND hOwner = nullptr)
{
    CString s;
    bool bOpen = false;
    for (int i = 0; i < 50 && !(bOpen = ::OpenClipboard(hOwner) != FALSE); i++)
        ::Sleep(10);
    if (!bOpen)
        return s;
    if (HANDLE h = ::GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(::GlobalLock(h))) {
            s = CString(p, (int)strnlen(p, ::GlobalSize(h)));
            ::GlobalUnlock(h);
        }
    }
    ::CloseClipboard();
    return s;
}

// Puts the text on the clipboard as CF_TEXT; false when the clipboard could not be had.
inline bool SetClipboardText(HWND hOwner, const char* psz)
{
    if (!::OpenClipboard(hOwner))
        return false;
    ::EmptyClipboard();
    const size_t n = std::strlen(psz) + 1;
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, n);
    bool bPlaced = false;
    if (h != nullptr) {
        std::memcpy(::GlobalLock(h), psz, n);
        ::GlobalUnlock(h);
        bPlaced = ::SetClipboardData(CF_TEXT, h) != nullptr;
        if (!bPlaced)
            ::GlobalFree(h);
    }
    ::CloseClipboard();
    return bPlaced;
}

// Ctrl held with a key, as a user presses it (SendInput): a control reads Ctrl's state when the
// character arrives.
inline void CtrlChord(UINT vk)
{
    INPUT in[4] = {};
    for (INPUT& i : in)
        i.type = INPUT_KEYBOARD;
    in[0].ki.wVk = VK_CONTROL;
    in[1].ki.wVk = (WORD)vk;
    in[2].ki.wVk = (WORD)vk;
    in[2].ki.dwFlags = KEYEVENTF_KEYUP;
    in[3].ki.wVk = VK_CONTROL;
    in[3].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(4, in, sizeof(INPUT));
}
