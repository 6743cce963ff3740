// The strip of sheet tabs at the bottom of a sheet tab window: trapezoid tabs hanging from the top
// edge (the current one drawn last, bold, in the window colour) and scroll buttons at the left. It
// reports clicks to its owner by private messages and never switches sheets itself.
#pragma once

#ifdef _WIN32
#include <afxwin.h>

#include "CGXTabInfo.h"
#include "GXTabLayout.h"

// Messages of the beam and the label editor to the tab window.
#define WM_GX_TABACTIVATE 0x0785    // posted: activate the sheet of tab wParam
#define WM_GX_TABEDITLABEL 0x0786   // posted: edit the label of tab wParam
#define WM_GX_TABCANSWITCH 0x0787   // may the beam switch to tab wParam? 0 = yes
#define WM_GX_TABENDEDIT 0x0799     // take the editor's text
#define WM_GX_TABCANCELEDIT 0x079A  // close the editor

class CGXTabBeam : public CWnd {
    DECLARE_DYNCREATE(CGXTabBeam)
public:
    CGXTabBeam();
    ~CGXTabBeam() override;

    // Registers "CGXTabBeam" unless the module has it; returns the class name.
    static LPCTSTR RegisterWindowClass(HINSTANCE hInstance);
    static void UnregisterWindowClass(HINSTANCE hInstance);

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    virtual void DrawTab(CDC* pDC, int nTab);
    virtual void DrawScrollButton(CDC* pDC, int nButton, BOOL bPressed);
    virtual int GetTabOffset(int nTab);
    virtual int TabFromX(int x);
    virtual int GetLastVisibleTab();
    // The auto-repeat loop of a pressed scroll button; ends on nEndMessage, and also when the
    // capture is lost, the mode is cancelled or the application quits.
    virtual void TrackButton(UINT nEndMessage);
    virtual void SelectTabAt(int x, int y);
    virtual int ButtonFromPoint(int x, int y, int nExpected);
    // The beam's font at a height and weight: Arial, or on a system with double-byte characters
    // (bDoubleByte) the face and character set of the stock GUI font (the system font without it).
    static void MakeBeamFont(LOGFONT& lf, int nHeight, int nWeight, BOOL bDoubleByte);
    virtual void ScrollTabs(int nCode);
    virtual void InsertTab(BOOL bAfterCurrent, LPCTSTR pszLabel, CWnd* pSheet, BOOL bDeleteSheet, int nWidth = -1,
                           LPARAM lParam = 0);
    virtual void DeleteTab(int nTab);
    virtual void AdjustTabSize(int nTab);
    virtual int FindTab(const CWnd* pSheet);

    int GetCount() const { return m_nTabs; }
    int GetCurSel() const { return m_nCurrent; }
    int GetFirstVisible() const { return m_nFirstTab; }
    CGXTabInfo& GetTab(int nTab) { return *static_cast<CGXTabInfo*>(m_Tabs[nTab]); }
    void SetOwnerWnd(CWnd* pOwner) { m_hOwner = pOwner ? pOwner->m_hWnd : nullptr; }
    // Makes the tab current (without asking the owner) and scrolls it into view.
    void SetCurSel(int nTab);
    void ScrollToTab(int nTab);
    // The tab window tells from which x a splitter move needs repainting (-1: all).
    void SetRepaintLimit(int x) { m_nRepaintLimit = x; }
    CFont& GetNormalFont() { return m_fontNormal; }
    int GetBeamHeight() const { return m_nHeight; }
    int GetButtonsAreaWidth() const { return m_bShowButtons ? m_nButtonsArea : 0; }
    BOOL IsTracking() const { return m_bTracking; }
    GXTabLayout::Beam Geometry() const;

protected:
    void PostNcDestroy() override;

    LRESULT OnMsgPaint(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgLButtonDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgEraseBkgnd(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgMouseMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgLButtonUp(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgLButtonDblClk(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgSysColorChange(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgWinIniChange(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgCancelMode(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgCaptureChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    void CreateFonts();
    void CreateColors();
    void PaintBeam(CDC* pDC, const CRect& rectClient);
    void RepeatTrackedButton();
    HWND OwnerHwnd() const;

public:
    CObArray m_Tabs; // CGXTabInfo*, owned
    int m_nTabs = 0;
    int m_nCurrent = -1;
    int m_nFirstTab = 0;
    int m_nHeight;
    int m_nButtonWidth;
    int m_nButtonsArea;
    BOOL m_bShowButtons = TRUE;
    int m_nButtons = 2;
    int m_nSlant = 7;
    int m_nPressedButton = -1;
    BOOL m_bPressed = FALSE;
    BOOL m_bTracking = FALSE;
    BOOL m_bTrackEnded = FALSE; // capture lost or mode cancelled while tracking
    int m_nRepaintLimit = -1;
    HWND m_hOwner = nullptr;
    CFont m_fontNormal;
    CFont m_fontBold;
    COLORREF m_rgbCurrentText, m_rgbText, m_rgbNormal, m_rgbSelected, m_rgbBeam;
    CBrush m_brNormal, m_brSelected, m_brFrame;
    CPen m_penShadow;
    HCURSOR m_hCursor;
    BOOL m_bAutoCreated = FALSE;
};
#endif
