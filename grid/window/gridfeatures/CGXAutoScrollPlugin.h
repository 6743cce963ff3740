// The auto-scroll plug-in: scrolls the grid on a timer while the mouse is dragged outside the
// cells or a scroll-bar arrow or move key is held.
#pragma once

#include "CGXPluginComponent.h"
#include "GXGridFeatureImps.h"

class CGXGridCore;

// The timer-driven auto-scroll (timer id 992) of one grid, plugged into its window; the grid's
// feature list owns it.
class CGXAutoScrollPlugin : public CGXGridFeatureImp, public CGXPluginComponent {
public:
    explicit CGXAutoScrollPlugin(CGXGridCore* pGrid);
    ~CGXAutoScrollPlugin() override;
    // Kills the timer: no direction and no key are held any more.
    virtual void StopAutoScroll();

    // The grid window's messages, through the map.
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnCancelMode();
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnDestroy();

private:
    void StopIfRunning();
    void Start(CPoint pt);
    void ResetSpeed();
    void FollowMouse(CPoint pt, DWORD now);
    void Step(CPoint pt);
    void Accelerate(int nDistance, int nDivisor);
    void SendMove(CPoint pt);

    CGXGridCore* m_pGrid;
    BOOL m_bRows = FALSE, m_bCols = FALSE;
    BOOL m_bKeyMode = FALSE; // a held key is repeated instead of following the mouse
    CRect m_area;            // the scrolling area: the grid less the frozen rows and columns
    DWORD m_nLastScrollTick = 0;
    int m_nDelay = 80;       // ms between scroll steps
    int m_nMouseStillDelay = 80;
    int m_nFactor = 1;       // grows the rows (columns) per step
    int m_nLastDistance = 0;
    CPoint m_ptLast;

    DECLARE_MESSAGE_MAP()
};

// Makes the grid's auto-scroll plug-in and plugs it into the grid window.
CGXAutoScrollPlugin* GXCreateAutoScrollPlugin(CGXGridCore* pGrid);
