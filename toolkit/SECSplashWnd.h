// A bitmap resource shown centred on the screen while a program starts; it closes itself after its
// display time or, unless told otherwise, on the first key or mouse press, and deletes itself.
#pragma once

#include "SECImage.h"

#include <afxwin.h>

namespace varnex {
namespace foundation {
class SECDib;
}
} // namespace varnex

class SECSplashWnd : public CWnd {
    DECLARE_DYNAMIC(SECSplashWnd)
public:
    SECSplashWnd(UINT nBitmapID, UINT nDisplayTime, BOOL bExplicitClose = FALSE, BOOL bTopMost = FALSE);
    ~SECSplashWnd() override;

    // FALSE when the bitmap resource is missing: there is nothing to show, and no window is made
    // (the caller still owns the object then).
    virtual BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = WS_POPUP | WS_VISIBLE, DWORD dwExStyle = 0);
    virtual void SetText(LPCTSTR lpszText);
    virtual void CloseSplash();
    virtual BOOL RestartTimer();
    virtual BOOL StartTimer(UINT nDisplayTime);
    virtual void ShowWithOwner(BOOL bDisableOwner);
    virtual void SetTopMost(BOOL bTopMost);
    virtual void SetCloseOnInput(BOOL bClose);
    virtual void OnDrawSplash(CDC* pDC, const CRect& rcClient) { (void)pDC, (void)rcClient; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

    static constexpr UINT_PTR kTimerId = 1245;
    // Window names, from the string table when the resources carry them.
    static constexpr UINT kIdsSplashName = 20661;
    static constexpr UINT kIdsSplashParentName = 20662;

    HWND CreatedOwner() const { return m_hCreatedOwner; }
    BOOL IsExplicitClose() const { return m_bExplicitClose; }
    int BitmapWidth() const { return m_nWidth; }
    int BitmapHeight() const { return m_nHeight; }

protected:
    void PostNcDestroy() override;
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg void OnPaletteChanged(CWnd* pFocusWnd);
    afx_msg BOOL OnQueryNewPalette();
    DECLARE_MESSAGE_MAP()

    BOOL RealisePalette(BOOL bBackground);

    UINT m_nBitmapID;
    UINT m_nDisplayTime;
    BOOL m_bExplicitClose;
    BOOL m_bTopMost;
    BOOL m_bCloseOnInput = TRUE;
    CWnd* m_pOwner = nullptr;
    HWND m_hCreatedOwner = nullptr;
    BOOL m_bDisableOwner = FALSE;
    UINT_PTR m_nTimer = 0;
    BOOL m_bText = FALSE;
    CString m_strText;
    int m_nHeight = 0;
    int m_nWidth = 0;
    varnex::foundation::SECDib* m_pImage = nullptr;
    CPalette* m_pPalette = nullptr;
    HBITMAP m_hBitmap = nullptr;
};
