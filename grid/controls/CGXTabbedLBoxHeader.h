// The column-title header of the tabbed combo cell's list: a borderless top-level window shown
// right above (or below) the list, each title centred in a raised box over its column, or, when the
// cell shows only its text column, one title over the whole width.
#pragma once

#include "GXWindowTypes.h"

#ifdef _WIN32
class CGXTabbedLBoxHeader : public CWnd {
    DECLARE_DYNAMIC(CGXTabbedLBoxHeader)
public:
    CGXTabbedLBoxHeader() = default;

    // Hidden and zero-sized, owned by the desktop, on the grid's save-bits class.
    BOOL CreateHeader();
    void SetTitle(const CString& sTitle) { m_sTitle = sTitle; }
    const CString& GetTitle() const { return m_sTitle; }
    // anRight: the control's column edges, not copied (the control keeps them while the header shows).
    void SetListSettings(BOOL bShowAll, int nTextCol, int nCols, const int* anRight, HFONT hFont);
    // The text height of the header's font.
    int CalcHeight();
    // Paints the titles into a device context (WM_PAINT and WM_PRINTCLIENT).
    void Paint(HDC hDC);

protected:
    LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override;

private:
    CString m_sTitle;
    BOOL m_bShowAll = TRUE;
    int m_nTextCol = 0;
    int m_nCols = 0;
    const int* m_anRight = nullptr;
    HFONT m_hFont = nullptr;
};
#endif
