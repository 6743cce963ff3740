// One key of the calculator's keypad: its label (or image), the characters and the virtual key
// that press it, its width in button units, its place, whether it is drawn pressed, and the
// operation it runs (GXCalcEngine::Op).
#pragma once

#include <afx.h>

#include "GXWindowTypes.h"

class CGXBCalcBtn {
public:
    enum { stPressed = 1, stNewRow = 2 };

    CGXBCalcBtn(LPCTSTR pszLabel, LPCTSTR pszKeys, UINT nVirtKey, int nWidth, int nCode, COLORREF rgbText,
                BOOL bNewRow)
        : m_strLabel(pszLabel), m_strKeys(pszKeys), m_nVirtKey(nVirtKey), m_nWidth(nWidth),
          m_nState(bNewRow ? stNewRow : 0), m_nCode(nCode), m_rgbText(rgbText)
    {
        m_strKeys.MakeLower();
    }

    BOOL IsPressed() const { return (m_nState & stPressed) != 0; }
    void SetPressed(BOOL b) { m_nState = b ? (m_nState | stPressed) : (m_nState & ~stPressed); }
    BOOL StartsRow() const { return (m_nState & stNewRow) != 0; }
    // Whether a typed character (lower case) presses this button.
    BOOL HasKey(TCHAR ch) const { return ch != 0 && m_strKeys.Find(ch) >= 0; }

#ifdef _WIN32
    // Raised or pressed frame, the face, the image centred or the label centred.
    void Draw(HDC hDC, HFONT hFont) const;
    HBITMAP m_hImage = nullptr; // not owned
#endif

    CString m_strLabel;
    CString m_strKeys;
    UINT m_nVirtKey;
    int m_nWidth;
    RECT m_rect = {0, 0, 0, 0};
    int m_nState;
    int m_nCode;
    COLORREF m_rgbText;
};
