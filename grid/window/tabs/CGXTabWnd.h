// A container of sheet windows (grids or other views), one shown at a time, with a tab beam at the
// bottom left, a splitter between the beam and the shared horizontal scroll bar, and a vertical
// bar that all sheets share. Clicking a tab switches the sheet; double-clicking edits its label.
#pragma once

#ifdef _WIN32
#include <afxwin.h>

#include "CGXTabBeam.h"

class CGXEditLabelPopup;

// Messages of the tab window to its sheets.
#define WM_GX_CANEDITLABEL 0x0790   // may the label of tab wParam be edited? non-zero = yes
#define WM_GX_LABELCHANGED 0x0791   // the label of tab wParam was changed
#define WM_GX_CANSWITCHSHEET 0x0792 // wParam 0: may this sheet be left? 1: entered? non-zero = no
#define WM_GX_SHEETATTACHED 0x078F  // the sheet was attached as tab wParam
#define WM_GX_TABWNDSIZING 0x07CB   // wParam 1 before the window is resized, 0 after

class CGXTabWnd : public CWnd {
    DECLARE_DYNCREATE(CGXTabWnd)
public:
    enum {
        idHorzBar = 59904,
        idVertBar = 59920,
        idSizeBox = 59936,
        idBeam = 59905,
        idFirstSheet = 59648,
        nSplitterWidth = 6,
    };

    CGXTabWnd();
    ~CGXTabWnd() override;

    // Registers "CGXTabWnd" unless the module has it; returns the class name.
    static LPCTSTR RegisterWindowClass(HINSTANCE hInstance);
    static void UnregisterWindowClass(HINSTANCE hInstance);

    // WS_HSCROLL and WS_VSCROLL of the style ask for the shared bars; the window itself has none.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);
    virtual CWnd* AttachSheet(CWnd* pSheet, LPCTSTR pszName);
    virtual void RecalcLayout(BOOL bLeaveSheets = FALSE);
    virtual void ActivateSheet(CWnd* pSheet);

    CWnd* GetActivePane() const { return m_pActivePane; }
    CGXTabBeam& GetBeam() { return *m_pBeam; }
    int GetBeamWidth() const { return m_nBeamWidth; }
    CRect GetUsableRect() const;
    CScrollBar* GetSharedScrollBar(int nBar);
    BOOL IsEditingLabel() const { return m_pEditor != nullptr; }
    // The tab window a sheet sits in, or null.
    static CGXTabWnd* FromSheet(const CWnd* pSheet);

protected:
    // Gives the sheet the focus; a sheet that is a view becomes its frame's active view.
    void FocusSheet(CWnd* pSheet);
    void PostNcDestroy() override;
    LRESULT OnMsgPaint(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgSize(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgTabActivate(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgTabCanSwitch(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgTabEditLabel(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgTabCancelEdit(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgTabEndEdit(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgScroll(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgLButtonDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgLButtonUp(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgMouseMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgSetCursor(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgSetFocus(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgEraseBkgnd(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgNcPaint(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgSysColorChange(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgWinIniChange(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgCancelMode(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgParentNotify(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    void ReadSystemSizes();
    BOOL CreateChildren();
    CRect SplitterRect() const;
    void EndSplitterTracking();
    void SaveScrollState(int nTab);
    void RestoreScrollState(int nTab);
    void CancelLabelEdit();
    BOOL Is3dLook() const { return TRUE; }

public:
    CGXTabBeam* m_pBeam = nullptr;
    CRuntimeClass* m_pBeamClass;
    CWnd* m_pActivePane = nullptr;
    BOOL m_bHorzBar = FALSE;
    BOOL m_bVertBar = FALSE;
    int m_nBeamWidth = 0;
    long m_nBeamWidth100 = 0;   // hundredths, so proportional resizing keeps fractions
    int m_nLastWidth = 0;
    int m_cxVScroll = 0;
    int m_cyHScroll = 0;
    int m_nStripHeight = 0;
    BOOL m_bTracking = FALSE;
    int m_nGrabOffset = 0;
    HCURSOR m_hCursor;
    CGXEditLabelPopup* m_pEditor = nullptr;
    CWnd* m_pEditedSheet = nullptr; // the sheet whose label the editor holds (compared, never used)
    BOOL m_bCreated = FALSE;
    BOOL m_bFirstLayout = TRUE;
    CBrush m_brBackground;
    CScrollBar m_wndHorzBar;
    CScrollBar m_wndVertBar;
    CScrollBar m_wndSizeBox;
    BOOL m_bAutoCreated = FALSE;
};
#endif
