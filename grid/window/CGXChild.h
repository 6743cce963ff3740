// A small element that lives inside a cell and behaves like a button without being a window (the
// push button, spin arrows, hot-spot and drop-down buttons). Its owning control keeps it in its
// child list, lays it out, draws it, routes mouse messages to it by hit test and keys to the
// active child first. The concrete buttons (grid/controls/CGXButton and its kin) add their faces
// and press state.
#pragma once

#include <afx.h>

#include "GXWindowTypes.h"

class CGXControl;
class CGXStyle;

class CGXChild {
public:
    explicit CGXChild(CGXControl* pOwner) : m_pOwner(pOwner) {}
    virtual ~CGXChild() {}

    // Rectangle in grid-window client coordinates, set by the owner's layout.
    virtual void SetRect(const RECT& rect) { m_rect = rect; }
    virtual void GetRect(RECT& rect) const { rect = m_rect; }
    virtual BOOL HitTest(int x, int y) const { return m_rect.PtInRect(CPoint(x, y)); }
    // TRUE when the owner's active child is this one.
    virtual BOOL IsActiveChild() const;
    // The caption of a push button.
    virtual void SetText(LPCTSTR pszText) { m_strText = pszText != NULL ? pszText : ""; }
    virtual void GetText(CString& strText) const { strText = m_strText; }

    // Drawing with the cell's style; the base draws the plain face.
    virtual void DrawWithStyle(CDC* pDC, BOOL bActive, const CGXStyle& style);
    // The face; bActive is TRUE when the owner draws its current cell.
    virtual void Draw(CDC* pDC, BOOL bActive) = 0;
    // Repaints the rectangle in the grid window (with erase).
    virtual void Invalidate();

    // Mouse messages (flags, point in grid-window client coordinates); TRUE when taken.
    virtual BOOL OnMouseMove(UINT nFlags, CPoint pt) { return FALSE; }
    virtual BOOL OnLButtonDown(UINT nFlags, CPoint pt) { return FALSE; }
    virtual BOOL OnLButtonUp(UINT nFlags, CPoint pt) { return FALSE; }
    virtual BOOL OnLButtonDblClk(UINT nFlags, CPoint pt) { return FALSE; }
    virtual BOOL OnMButtonDown(UINT nFlags, CPoint pt) { return FALSE; }
    virtual BOOL OnMButtonUp(UINT nFlags, CPoint pt) { return FALSE; }
    virtual BOOL OnMButtonDblClk(UINT nFlags, CPoint pt) { return FALSE; }
    virtual BOOL OnRButtonDown(UINT nFlags, CPoint pt) { return FALSE; }
    virtual BOOL OnRButtonUp(UINT nFlags, CPoint pt) { return FALSE; }
    virtual BOOL OnRButtonDblClk(UINT nFlags, CPoint pt) { return FALSE; }
    virtual BOOL OnMouseMoveOver(UINT nFlags, CPoint pt) { return FALSE; }

    // A key message offered while the child is active: WM_KEYDOWN to WM_SYSDEADCHAR go to the
    // handlers below (a character completes a held double-byte lead byte first); TRUE when taken.
    virtual BOOL ProcessKeys(UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual BOOL OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { return FALSE; }
    virtual BOOL OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) { return FALSE; }
    virtual BOOL OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) { return FALSE; }
    virtual BOOL OnDoubleByteChar(const CString& sChar, UINT nRepCnt, UINT nFlags) { return FALSE; }
    virtual BOOL OnDeadChar(UINT nChar, UINT nRepCnt, UINT nFlags) { return FALSE; }
    virtual BOOL OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { return FALSE; }
    virtual BOOL OnSysKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) { return FALSE; }
    virtual BOOL OnSysChar(UINT nChar, UINT nRepCnt, UINT nFlags) { return FALSE; }
    virtual BOOL OnSysDeadChar(UINT nChar, UINT nRepCnt, UINT nFlags) { return FALSE; }

    // Notifications the owner passes on to every child.
    virtual void OnGridWinIniChange(LPCTSTR pszSection) {}
    virtual void OnGridSysColorChange() {}
    // Leaves every pressed or tracking state.
    virtual void CancelPress() {}

    CGXControl* GetOwner() const { return m_pOwner; }

protected:
    CGXControl* m_pOwner;
    CRect m_rect;
    CString m_strText;
    // The first half of a double-byte character typed while the child is active.
    BYTE m_nLeadByte = 0;
    BOOL m_bLeadPending = FALSE;

private:
    CGXChild(const CGXChild&) = delete;
    CGXChild& operator=(const CGXChild&) = delete;
};
