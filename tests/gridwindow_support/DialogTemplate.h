// An in-memory dialog template ("MS Sans Serif" 8), built control by control, for window tests
// that put a grid or edits into a real dialog. Windows tests only.
#pragma once

#include <windows.h>

#include <vector>

class DialogTemplate {
public:
    DialogTemplate(const char* title, WORD cx, WORD cy)
    {
        Dword(WS_POPUP | WS_CAPTION | DS_SETFONT);
        Dword(0);                           // extended style
        m_words.push_back(0);               // control count, raised by Add
        for (WORD w : {WORD(0), WORD(0), cx, cy})
            m_words.push_back(w);
        m_words.push_back(0);               // no menu
        m_words.push_back(0);               // default class
        Text(title);
        m_words.push_back(8);
        Text("MS Sans Serif");
    }

    // A control of a window class at (x, y) of size (cx, cy) in dialog units.
    DialogTemplate& Add(const char* className, WORD id, WORD x, WORD y, WORD cx, WORD cy, DWORD style)
    {
        if (m_words.size() % 2)
            m_words.push_back(0);           // items start on a DWORD boundary
        Dword(style);
        Dword(0);
        for (WORD w : {x, y, cx, cy, id})
            m_words.push_back(w);
        Text(className);
        Text("");
        m_words.push_back(0);               // no creation data
        ++m_words[4];
        return *this;
    }

    LPCDLGTEMPLATE Get() const { return reinterpret_cast<LPCDLGTEMPLATE>(m_words.data()); }

private:
    void Dword(DWORD d)
    {
        m_words.push_back(LOWORD(d));
        m_words.push_back(HIWORD(d));
    }
    void Text(const char* s)
    {
        while (*s)
            m_words.push_back((WORD)(unsigned char)*s++);
        m_words.push_back(0);
    }

    std::vector<WORD> m_words;
};

// A dialog procedure that only accepts the default focus.
inline INT_PTR CALLBACK PlainDialogProc(HWND, UINT nMsg, WPARAM, LPARAM) { return nMsg == WM_INITDIALOG; }
