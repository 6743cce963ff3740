// The text cell tip: the fit and visibility tests, and filling and placing the text and bitmap tip
// windows. Natively there is no screen, font or window: texts measure (0, 0) and nothing is shown;
// the window-free rules are the static functions. When a tip shows and goes is the grid's
// (CGXGridCellTips).
#include "CGXCellTipStatic.h"

#include <algorithm>

#include "CGXControl.h"
#include "CGXDIB.h"
#include "CGXDIBPool.h"
#include "CGXGridCore.h"
#include "CGXStyle.h"
#include "CGXStaticBitmapCellTipWnd.h"
#include "CGXTextCellTipWnd.h"
#include "GXGlobalMemory.h"

// A control that already has a tip object keeps it, so a second call changes nothing.
void CGXControl::AttachCellTip()
{
    if (m_pCellTip == NULL)
        m_pCellTip = new CGXCellTipStatic(this);
}

namespace {

CSize ScreenSize()
{
#ifdef _WIN32
    // These are the primary monitor's sizes; its corner is (0, 0) in screen coordinates, which is
    // why the rules below test the left and top edges against 0.
    return CSize(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
#else
    return CSize(1024, 768);
#endif
}

// The size of a packed bitmap; FALSE when it cannot be read.
BOOL BitmapSize(HGLOBAL hDIB, CSize& size)
{
    LONG cx = 0, cy = 0;
    if (!GXGetDIBSize(hDIB, cx, cy))
        return FALSE;
    size = CSize(cx, cy);
    return TRUE;
}

// A bitmap's place in the content rectangle: centred by half the free room, or at the far edge
// less its size less 1.
CPoint AlignBitmap(const CRect& rect, CSize size, DWORD dtHorz, DWORD dtVert)
{
    // In a rectangle from 0 to 100 a bitmap 20 wide starts at 40 when centred and at 79 at the
    // right, where AlignIn puts a text at 80. Other alignment values leave it at the left or top.
    CPoint pt = rect.TopLeft();
    if (dtHorz == DT_CENTER)
        pt.x += (rect.Width() - size.cx) / 2;
    else if (dtHorz == DT_RIGHT)
        pt.x = rect.right - size.cx - 1;
    if (dtVert == DT_VCENTER)
        pt.y += (rect.Height() - size.cy) / 2;
    else if (dtVert == DT_BOTTOM)
        pt.y = rect.bottom - size.cy - 1;
    return pt;
}

} // namespace

// ---- window-free rules ----

UINT PASCAL CGXCellTipStatic::VisibilityFlags(const CRect& rect, const CRect& rectClient, CPoint ptOrigin,
                                              CSize sizeScreen)
{
    // The window test uses client coordinates and the screen test the same rectangle moved by the
    // origin. From -5 to 90 in a client area from 0 to 100 whose origin is at 3, the left edge is
    // at -2 on the screen: outsideWindowX and outsideScreenX, 4 + 16 = 20.
    UINT nFlags = 0;
    if (rect.left < rectClient.left || rect.right > rectClient.right)
        nFlags |= outsideWindowX;
    if (rect.top < rectClient.top || rect.bottom > rectClient.bottom)
        nFlags |= outsideWindowY;
    CRect screen = rect;
    screen.OffsetRect(ptOrigin);
    if (screen.left < 0 || screen.right > sizeScreen.cx)
        nFlags |= outsideScreenX;
    if (screen.top < 0 || screen.bottom > sizeScreen.cy)
        nFlags |= outsideScreenY;
    return nFlags;
}

CPoint PASCAL CGXCellTipStatic::AlignIn(const CRect& rect, CSize size, DWORD dtHorz, DWORD dtVert)
{
    // The free room may be negative: a text 120 wide in a rectangle from 0 to 100 starts at -10
    // when centred and at -20 at the right, so it reaches out on the left.
    CPoint pt = rect.TopLeft();
    if (dtHorz == DT_CENTER)
        pt.x += (rect.Width() - size.cx) / 2;
    else if (dtHorz == DT_RIGHT)
        pt.x = rect.right - size.cx;
    if (dtVert == DT_VCENTER)
        pt.y += (rect.Height() - size.cy) / 2;
    else if (dtVert == DT_BOTTOM)
        pt.y = rect.bottom - size.cy;
    return pt;
}

CRect PASCAL CGXCellTipStatic::PlaceTextTip(const CRect& rectContent, const CRect& rectText, UINT nFlags,
                                            CSize sizeScreen, CRect* pTextInWnd)
{
    // A text reaching out of the cell at the left or top keeps some room there too: the frame
    // would hide its first pixels.
    CRect rect(std::min(rectContent.left, rectText.left - (rectText.left < rectContent.left ? 3 : 0)),
               std::min(rectContent.top, rectText.top - (rectText.top < rectContent.top ? 1 : 0)),
               std::max(rectContent.right, rectText.right + 6), std::max(rectContent.bottom, rectText.bottom + 2));
    // Cut to the screen's size, so that the moves below can bring both edges inside. A content
    // rectangle from 900 to 1000 with a text from 900 to 1050 on a screen 1024 wide gives a window
    // from 900 to 1056; it needs no cut and moves left by 32, to 868 to 1024, with the text still
    // at 0 in it.
    if ((nFlags & outsideScreenX) && rect.Width() > sizeScreen.cx)
        rect.right = rect.left + sizeScreen.cx;
    if ((nFlags & outsideScreenY) && rect.Height() > sizeScreen.cy)
        rect.bottom = rect.top + sizeScreen.cy;
    // The text's place in the window is taken before the window moves.
    if (pTextInWnd != NULL)
        *pTextInWnd = CRect(CPoint(rectText.left - rect.left, rectText.top - rect.top),
                            CSize(rectText.Width() + 6, rectText.Height() + 2));
    // Back inside the screen; the left and top edges win over the right and bottom ones.
    if (rect.right > sizeScreen.cx)
        rect.OffsetRect(sizeScreen.cx - rect.right, 0);
    if (rect.bottom > sizeScreen.cy)
        rect.OffsetRect(0, sizeScreen.cy - rect.bottom);
    if (rect.left < 0)
        rect.OffsetRect(-rect.left, 0);
    if (rect.top < 0)
        rect.OffsetRect(0, -rect.top);
    return rect;
}

// ---- the grid's questions ----

BOOL CGXCellTipStatic::IsWindowless() const { return m_pOwner->GetWndRuntimeClass() == NULL; }

CRect CGXCellTipStatic::ClientRect() const
{
#ifdef _WIN32
    // Stays empty without a grid window, and then a rectangle with any width and height counts as
    // outside the window.
    RECT rc = {0, 0, 0, 0};
    if (HWND hWnd = m_pOwner->Grid()->GetGridHwnd())
        ::GetClientRect(hWnd, &rc);
    return CRect(rc);
#else
    return m_pOwner->Grid()->GetGridRect();
#endif
}

CPoint CGXCellTipStatic::ClientOrigin() const
{
    POINT pt = {0, 0};
#ifdef _WIN32
    if (HWND hWnd = m_pOwner->Grid()->GetGridHwnd())
        ::ClientToScreen(hWnd, &pt);
#endif
    return CPoint(pt);
}

CSize CGXCellTipStatic::MeasureText(const CString& sText, const CGXStyle& style) const
{
    // (0, 0) also stands for a text that could not be measured, and NeedsTip answers it with no
    // tip.
    CSize size(0, 0);
#ifdef _WIN32
    HWND hWnd = m_pOwner->Grid()->GetGridHwnd();
    if (sText.IsEmpty() || hWnd == NULL)
        return size;
    HDC hDC = ::GetDC(hWnd);
    if (hDC == NULL)
        return size;
    // A style without a font is drawn in the DC's own font: measured in it too.
    HFONT hFont = NULL;
    // ShowTip hands the tip window the same font and zoom, so the extent found here matches the
    // text the tip shows. If the font cannot be created, the DC's own font is measured.
    if (style.GetIncludeFont()) {
        LOGFONT lf;
        style.GetFont().GetLogFontZoomed(lf, m_pOwner->Grid()->GetZoom());
        hFont = ::CreateFontIndirectA(&lf);
    }
    HGDIOBJ hOld = hFont != NULL ? ::SelectObject(hDC, hFont) : NULL;
    // DT_CALCRECT measures without drawing. Line breaks in the text count, but long lines are not
    // wrapped, and DT_NOPREFIX keeps an ampersand as a character of its own.
    RECT rc = {0, 0, 0, 0};
    ::DrawTextA(hDC, sText, sText.GetLength(), &rc, DT_CALCRECT | DT_NOPREFIX);
    size = CSize(rc.right - rc.left, rc.bottom - rc.top);
    // The font has to leave the DC before it is deleted, as GDI does not delete an object that is
    // still selected.
    if (hOld != NULL)
        ::SelectObject(hDC, hOld);
    if (hFont != NULL)
        ::DeleteObject(hFont);
    ::ReleaseDC(hWnd, hDC);
#else
    (void)sText;
    (void)style;
#endif
    return size;
}

// Joins two answers: whether the text or bitmap fits its room in the cell, and whether, placed by
// its alignment, it reaches out of the window or the screen. 0 means no tip, which is also the
// answer for wrapped or turned texts and for what cannot be measured.
UINT CGXCellTipStatic::NeedsTip(DWORD nRow, DWORD nCol, const CGXStyle& style)
{
    if (m_pOwner == NULL)
        return 0;
    CGXGridCore* pGrid = m_pOwner->Grid();
    CString sText;
    m_pOwner->GetControlText(sText, nRow, nCol, NULL, style);
    const CRect rectClient = ClientRect();
    const CPoint ptOrigin = ClientOrigin();
    const CSize sizeScreen = ScreenSize();
    // A covered block's text is drawn across the block: it is measured there.
    CRect rectCell = CellRect(pGrid, nRow, nCol);
    if (IsWindowless() && IsBitmapText(sText)) {
        HGLOBAL hDIB = GXGetDIBPool()->GetDIB(sText);
        CSize size;
        if (!BitmapSize(hDIB, size))
            return 0;
        // A bitmap is held against the cell less its borders, whereas a text below is held against
        // the owner's text rectangle.
        const CRect rectContent = pGrid->SubtractBorders(rectCell, style);
        UINT nFlags = 0;
        if (size.cx > rectContent.Width())
            nFlags |= fitWidth;
        if (size.cy > rectContent.Height())
            nFlags |= fitHeight;
        const CPoint pt = AlignBitmap(rectContent, size, style.GetHorizontalAlignment(), style.GetVerticalAlignment());
        return nFlags | VisibilityFlags(CRect(pt, size), rectClient, ptOrigin, sizeScreen);
    }
    // MeasureText does not wrap, so its width would not tell whether a wrapped text fits.
    if (style.GetIncludeWrapText() && style.GetWrapText())
        return 0;
    if (style.GetIncludeFont() && style.GetFont().GetOrientation() > 0)
        return 0;
    const CSize size = MeasureText(sText, style);
    if (size.cx <= 0 || size.cy <= 0)
        return 0;
    const CRect rectText = m_pOwner->GetCellRect(nRow, nCol, &rectCell, &style);
    const CPoint pt = AlignIn(rectText, size, style.GetHorizontalAlignment(), style.GetVerticalAlignment());
    UINT nFlags = 0;
    // Height goes by where the placed text ends, not by its extent alone.
    if (pt.y + size.cy > rectText.bottom)
        nFlags |= fitHeight;
    // One pixel too many is let pass: in a rectangle 100 wide a text of 101 still fits and one of
    // 102 does not.
    if (size.cx > rectText.Width() + 1)
        nFlags |= fitWidth;
    return nFlags | VisibilityFlags(CRect(pt, size), rectClient, ptOrigin, sizeScreen);
}

int CGXCellTipStatic::GetTipKind(DWORD nRow, DWORD nCol, const CGXStyle& style)
{
    // Has to agree with the test in NeedsTip, or the flags would be worked out for a bitmap and
    // the tip chosen for a text. A control with a window of its own shows "#BMP" as plain text.
    if (m_pOwner == NULL || !IsWindowless())
        return 1;
    CString sText;
    m_pOwner->GetControlText(sText, nRow, nCol, NULL, style);
    return IsBitmapText(sText) ? 2 : 1;
}

void CGXCellTipStatic::ShowTip(DWORD nRow, DWORD nCol, const CGXStyle& style, CWnd* pTipWnd)
{
#ifdef _WIN32
    if (m_pOwner == NULL || pTipWnd == NULL || pTipWnd->m_hWnd == NULL)
        return;
    CGXGridCore* pGrid = m_pOwner->Grid();
    CString sText;
    m_pOwner->GetControlText(sText, nRow, nCol, NULL, style);
    const CPoint ptOrigin = ClientOrigin();
    const CSize sizeScreen = ScreenSize();
    CRect rectCell = CellRect(pGrid, nRow, nCol);
    CRect rectContent = pGrid->SubtractBorders(rectCell, style);
    const CRect rectText = m_pOwner->GetCellRect(nRow, nCol, &rectCell, &style);

    // The class of the window handed in decides what is shown; a window of neither class is left
    // untouched.
    if (CGXTextCellTipWnd* pText = dynamic_cast<CGXTextCellTipWnd*>(pTipWnd)) {
        const CSize size = MeasureText(sText, style);
        const CPoint pt = AlignIn(rectText, size, style.GetHorizontalAlignment(), style.GetVerticalAlignment());
        CRect rectOnScreen(pt, size);
        // Taken while the rectangle is still in client coordinates, since VisibilityFlags adds the
        // origin itself. Both rectangles then move to the screen, where PlaceTextTip works.
        const UINT nFlags = VisibilityFlags(rectOnScreen, ClientRect(), ptOrigin, sizeScreen);
        rectOnScreen.OffsetRect(ptOrigin);
        rectContent.OffsetRect(ptOrigin);
        CRect rectTextInWnd;
        const CRect rectWnd = PlaceTextTip(rectContent, rectOnScreen, nFlags, sizeScreen, &rectTextInWnd);
        pText->SetWindowText(sText);
        if (style.GetIncludeFont())
            pText->SetTipFont(style.GetFont(), pGrid->GetZoom());
        pText->SetTextRect(rectTextInWnd);
        // SWP_NOACTIVATE leaves the active window as it is, so a tip does not interrupt typing in
        // the grid.
        pText->SetWindowPos(&CWnd::wndTopMost, rectWnd.left, rectWnd.top, rectWnd.Width(), rectWnd.Height(),
                            SWP_NOACTIVATE);
        pText->Invalidate();
        return;
    }
    if (CGXStaticBitmapCellTipWnd* pBitmap = dynamic_cast<CGXStaticBitmapCellTipWnd*>(pTipWnd)) {
        HGLOBAL hDIB = GXGetDIBPool()->GetDIB(sText);
        CSize size;
        if (!BitmapSize(hDIB, size))
            return;
        // Large enough for the bitmap and a pixel more, and otherwise reaching to the content's
        // far edge: a bitmap 50 wide, with the text starting at 3 and the content ending at 100,
        // gives max(51, 98) = 98.
        const LONG cx = std::max<LONG>(size.cx + 1, rectContent.right - rectText.left + 1);
        const LONG cy = std::max<LONG>(size.cy + 1, rectContent.bottom - rectText.top - 1);
        CRect rectWnd(rectContent.TopLeft() + ptOrigin, CSize(cx, cy));
        const DWORD dtVert = style.GetVerticalAlignment();
        // A bottom-aligned bitmap as tall as the content or taller overflows at the top, so the
        // window keeps the cell's lower edge and grows upwards.
        if (dtVert == DT_BOTTOM && size.cy >= rectContent.Height())
            rectWnd.OffsetRect(0, rectContent.bottom + ptOrigin.y - rectWnd.bottom);
        // The client size of a full-screen window, lower than the whole screen that text tips are
        // kept in.
        const int cxFull = ::GetSystemMetrics(SM_CXFULLSCREEN), cyFull = ::GetSystemMetrics(SM_CYFULLSCREEN);
        if (rectWnd.right > cxFull)
            rectWnd.OffsetRect(cxFull - rectWnd.right, 0);
        if (rectWnd.bottom > cyFull)
            rectWnd.OffsetRect(0, cyFull - rectWnd.bottom);
        // Left and top come last, so a window larger than the screen still shows its beginning.
        if (rectWnd.left < 0)
            rectWnd.OffsetRect(-rectWnd.left, 0);
        if (rectWnd.top < 0)
            rectWnd.OffsetRect(0, -rectWnd.top);
        const CRect rectInside(0, 0, rectWnd.Width(), rectWnd.Height());
        // The cell's alignment holds only in a direction where the bitmap is smaller than the
        // content; otherwise it starts at the window's left or top edge.
        const CPoint pt = AlignBitmap(rectInside, size, size.cx < rectContent.Width() ? style.GetHorizontalAlignment() : DT_LEFT,
                                      size.cy < rectContent.Height() ? dtVert : DT_TOP);
        pBitmap->SetBitmap(hDIB, CRect(pt, size));
        pBitmap->SetWindowPos(&CWnd::wndTopMost, rectWnd.left, rectWnd.top, rectWnd.Width(), rectWnd.Height(),
                              SWP_NOACTIVATE);
        pBitmap->Invalidate();
    }
#else
    (void)nRow;
    (void)nCol;
    (void)style;
    (void)pTipWnd;
#endif
}
