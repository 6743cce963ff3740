// Device contexts. A CDC holds two handles: m_hDC receives output, m_hAttribDC answers queries
// (text metrics, extents, mapping). Usually both are the same; print preview and the grid's
// printer device set them apart. Settings that affect both (mapping, colours, selected objects)
// are applied to both.
#pragma once

#include "qelafx/gdiobject.h"

// Wraps GDI device contexts so that drawing code can run unchanged on a screen, a printer or a
// metafile. Drawing calls go to m_hDC and most queries to m_hAttribDC, so layout can be measured
// for one device while the output appears on another. Operations that a derived context may have
// to adapt, such as fonts, mapping and text output, are virtual, and convenience overloads funnel
// into them. The classes at the end tie a context to a window or metafile and keep what is needed
// to give it back.
class CWnd;

// Holds raw handles and no cached drawing state: getters ask GDI each time. Code that changes a
// setting through the bare HDC changes one handle only, and the two then disagree whenever they
// differ.
class CDC : public CObject {
    DECLARE_DYNCREATE(CDC)
public:
    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr;
    // Starts FALSE and is what IsPrinting reports; it is not derived from the device, so whoever
    // sets up a printing context has to set it.
    BOOL m_bPrinting = FALSE;

    CDC() = default;
    ~CDC() override;
    // Copying is disabled because two objects would hold the same handle and each run a destructor
    // on it.
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Converts to the output handle. Passing a CDC straight to a GDI query therefore asks m_hDC,
    // which gives other answers than the member functions when the handles differ.
    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const;
    static CDC* FromHandle(HDC hDC);
    static void DeleteTempMap();
    BOOL Attach(HDC hDC);
    HDC Detach();
    // These four only replace or clear a handle. The old one is neither deleted nor released, and
    // no mapping, colour or font is copied to the new one, so its owner must still free it and the
    // settings must be applied afterwards.
    virtual void SetAttribDC(HDC hDC) { m_hAttribDC = hDC; }
    virtual void SetOutputDC(HDC hDC) { m_hDC = hDC; }
    virtual void ReleaseAttribDC() { m_hAttribDC = nullptr; }
    virtual void ReleaseOutputDC() { m_hDC = nullptr; }
    BOOL IsPrinting() const { return m_bPrinting; }
    CWnd* GetWindow() const;

    // A failed ::CreateDC yields null, which goes on to Attach, so test the result before drawing.
    BOOL CreateDC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const void* lpInitData)
    {
        return Attach(::CreateDC(lpszDriverName, lpszDeviceName, lpszOutput, (const DEVMODE*)lpInitData));
    }
    // An information context answers queries such as device capabilities and font metrics at less
    // cost than a full context, but cannot be drawn on.
    BOOL CreateIC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const void* lpInitData)
    {
        return Attach(::CreateIC(lpszDriverName, lpszDeviceName, lpszOutput, (const DEVMODE*)lpInitData));
    }
    // A null pDC gives a memory context compatible with the screen. It starts with a 1 by 1
    // monochrome bitmap, so select a bitmap of the needed size before drawing into it.
    BOOL CreateCompatibleDC(CDC* pDC) { return Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr)); }
    BOOL DeleteDC();
    int SaveDC();
    BOOL RestoreDC(int nSavedDC);
    // Asks the attribute handle, so with a printer there and a screen as output, LOGPIXELSX is the
    // printer's resolution.
    int GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hAttribDC, nIndex); }

    // Objects (selected into both handles; the result is the output DC's previous object).
    CPen* SelectObject(CPen* pPen) { return (CPen*)SelectGdiObject(pPen ? pPen->m_hObject : nullptr); }
    // The cast on the result holds because GDI hands back the previous object of the same kind.
    // Keep it and select it again before deleting the new brush, as an object must not be deleted
    // while it is selected.
    CBrush* SelectObject(CBrush* pBrush) { return (CBrush*)SelectGdiObject(pBrush ? pBrush->m_hObject : nullptr); }
    // The font overload alone is virtual among these, so a derived context can substitute a font
    // suited to its output device.
    virtual CFont* SelectObject(CFont* pFont) { return (CFont*)SelectGdiObject(pFont ? pFont->m_hObject : nullptr); }
    CBitmap* SelectObject(CBitmap* pBitmap) { return (CBitmap*)SelectGdiObject(pBitmap ? pBitmap->m_hObject : nullptr); }
    // Regions differ from the other objects: GDI copies the region as the clipping area of m_hDC
    // alone, and the result is a region type such as SIMPLEREGION, not a previous object. pRgn
    // must not be null.
    int SelectObject(CRgn* pRgn) { return (int)(INT_PTR)::SelectObject(m_hDC, pRgn->m_hObject); }
    CGdiObject* SelectObject(CGdiObject* pObject) { return SelectGdiObject(pObject ? pObject->m_hObject : nullptr); }
    HGDIOBJ SelectObject(HGDIOBJ hObject);
    virtual CGdiObject* SelectStockObject(int nIndex);
    CPalette* SelectPalette(CPalette* pPalette, BOOL bForceBackground);
    UINT RealizePalette() { return ::RealizePalette(m_hDC); }
    // The four current-object getters read m_hDC, in line with SelectObject, whose result also
    // describes the output side.
    CPen* GetCurrentPen() const { return CPen::FromHandle((HPEN)::GetCurrentObject(m_hDC, OBJ_PEN)); }
    CBrush* GetCurrentBrush() const { return CBrush::FromHandle((HBRUSH)::GetCurrentObject(m_hDC, OBJ_BRUSH)); }
    CFont* GetCurrentFont() const { return CFont::FromHandle((HFONT)::GetCurrentObject(m_hDC, OBJ_FONT)); }
    CBitmap* GetCurrentBitmap() const { return CBitmap::FromHandle((HBITMAP)::GetCurrentObject(m_hDC, OBJ_BITMAP)); }

    // Colours and modes.
    COLORREF GetBkColor() const { return ::GetBkColor(m_hAttribDC); }
    // The getter reads m_hAttribDC while painting uses m_hDC, so an override has to keep both in
    // step or GetBkColor reports a colour that is not the one drawn.
    virtual COLORREF SetBkColor(COLORREF crColor);
    int GetBkMode() const { return ::GetBkMode(m_hAttribDC); }
    int SetBkMode(int nBkMode);
    COLORREF GetTextColor() const { return ::GetTextColor(m_hAttribDC); }
    virtual COLORREF SetTextColor(COLORREF crColor);
    int GetROP2() const { return ::GetROP2(m_hAttribDC); }
    int SetROP2(int nDrawMode);
    int GetPolyFillMode() const { return ::GetPolyFillMode(m_hAttribDC); }
    int SetPolyFillMode(int nPolyFillMode);
    int GetStretchBltMode() const { return ::GetStretchBltMode(m_hAttribDC); }
    int SetStretchBltMode(int nStretchMode);
    COLORREF GetNearestColor(COLORREF crColor) const { return ::GetNearestColor(m_hAttribDC, crColor); }
    UINT GetTextAlign() const { return ::GetTextAlign(m_hAttribDC); }
    UINT SetTextAlign(UINT nFlags);
    int GetTextCharacterExtra() const { return ::GetTextCharacterExtra(m_hAttribDC); }
    int SetTextCharacterExtra(int nCharExtra);
    CPoint GetBrushOrg() const { POINT p; ::GetBrushOrgEx(m_hDC, &p); return p; }
    // Returns the previous origin, in device units. It moves the pattern of brushes and touches
    // painting alone, so m_hDC is enough. The new origin counts for the next brush selected.
    CPoint SetBrushOrg(int x, int y) { POINT p; ::SetBrushOrgEx(m_hDC, x, y, &p); return p; }
    CPoint SetBrushOrg(POINT point) { return SetBrushOrg(point.x, point.y); }

    // Mapping.
    int GetMapMode() const { return ::GetMapMode(m_hAttribDC); }
    // Logical units depend on this mode, so coordinates computed before a change mean something
    // else after it. Set the mode before the extents: window and viewport extents can be changed
    // only in MM_ISOTROPIC and MM_ANISOTROPIC.
    virtual int SetMapMode(int nMapMode);
    CPoint GetViewportOrg() const { POINT p; ::GetViewportOrgEx(m_hAttribDC, &p); return p; }
    virtual CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
    virtual CPoint OffsetViewportOrg(int nWidth, int nHeight);
    CSize GetViewportExt() const { SIZE s; ::GetViewportExtEx(m_hAttribDC, &s); return s; }
    // In MM_ISOTROPIC set the window extent before this one, as GDI adjusts the viewport to keep
    // both axes at the same scale.
    virtual CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(SIZE size) { return SetViewportExt(size.cx, size.cy); }
    virtual CSize ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom);
    CPoint GetWindowOrg() const { POINT p; ::GetWindowOrgEx(m_hAttribDC, &p); return p; }
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
    CPoint OffsetWindowOrg(int nWidth, int nHeight);
    CSize GetWindowExt() const { SIZE s; ::GetWindowExtEx(m_hAttribDC, &s); return s; }
    virtual CSize SetWindowExt(int cx, int cy);
    CSize SetWindowExt(SIZE size) { return SetWindowExt(size.cx, size.cy); }
    virtual CSize ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom);
    void DPtoLP(LPPOINT lpPoints, int nCount = 1) const { ::DPtoLP(m_hAttribDC, lpPoints, nCount); }
    // A RECT is laid out as two POINTs, so it converts as a pair of corners. In MM_TEXT with the
    // viewport origin at (10, 20), device (10, 20, 110, 70) becomes (0, 0, 100, 50). In modes
    // where y grows upward, top ends up greater than bottom.
    void DPtoLP(LPRECT lpRect) const { ::DPtoLP(m_hAttribDC, (LPPOINT)lpRect, 2); }
    // A SIZE is a distance, not a position, so it must not be shifted by the origins as the point
    // overloads would do.
    void DPtoLP(LPSIZE lpSize) const;
    void LPtoDP(LPPOINT lpPoints, int nCount = 1) const { ::LPtoDP(m_hAttribDC, lpPoints, nCount); }
    void LPtoDP(LPRECT lpRect) const { ::LPtoDP(m_hAttribDC, (LPPOINT)lpRect, 2); }
    void LPtoDP(LPSIZE lpSize) const;
    // HIMETRIC units are hundredths of a millimetre, 2540 to the inch.
    void DPtoHIMETRIC(LPSIZE lpSize) const;
    void HIMETRICtoDP(LPSIZE lpSize) const;

    // Clipping (on the output DC).
    int GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }
    BOOL PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
    BOOL PtVisible(POINT point) const { return ::PtVisible(m_hDC, point.x, point.y); }
    BOOL RectVisible(LPCRECT lpRect) const { return ::RectVisible(m_hDC, lpRect); }
    // Null removes the clipping region. GDI works on a copy, so the CRgn may be changed or deleted
    // afterwards. Its coordinates are device units, unlike those of the rectangle functions below.
    int SelectClipRgn(CRgn* pRgn) { return ::SelectClipRgn(m_hDC, pRgn ? (HRGN)pRgn->m_hObject : nullptr); }
    // A null region is accepted with RGN_COPY, where it resets clipping; the other modes need a
    // region.
    int SelectClipRgn(CRgn* pRgn, int nMode) { return ::ExtSelectClipRgn(m_hDC, pRgn ? (HRGN)pRgn->m_hObject : nullptr, nMode); }
    int ExcludeClipRect(int x1, int y1, int x2, int y2) { return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2); }
    int ExcludeClipRect(LPCRECT r) { return ::ExcludeClipRect(m_hDC, r->left, r->top, r->right, r->bottom); }
    // Can only shrink the visible area. To widen it again, bracket the drawing with SaveDC and
    // RestoreDC or select a new region.
    int IntersectClipRect(int x1, int y1, int x2, int y2) { return ::IntersectClipRect(m_hDC, x1, y1, x2, y2); }
    int IntersectClipRect(LPCRECT r) { return ::IntersectClipRect(m_hDC, r->left, r->top, r->right, r->bottom); }
    int OffsetClipRgn(int x, int y) { return ::OffsetClipRgn(m_hDC, x, y); }
    int OffsetClipRgn(SIZE size) { return ::OffsetClipRgn(m_hDC, size.cx, size.cy); }
    int ExcludeUpdateRgn(CWnd* pWnd);

    // Lines and shapes (on the output DC).
    CPoint GetCurrentPosition() const { POINT p; ::GetCurrentPositionEx(m_hAttribDC, &p); return p; }
    // GetCurrentPosition reads m_hAttribDC but lines are drawn on m_hDC, so the position has to
    // move on both handles for the two to agree. LineTo has the same duty, since it ends at a new
    // position.
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
    BOOL Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) { return ::Arc(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4); }
    // Neither uses nor moves the current position, unlike LineTo, so it leaves nothing to
    // synchronise with m_hAttribDC.
    BOOL Polyline(const POINT* lpPoints, int nCount) { return ::Polyline(m_hDC, lpPoints, nCount); }
    BOOL PolyPolyline(const POINT* lpPoints, const DWORD* lpPolyPoints, int nCount)
    {
        return ::PolyPolyline(m_hDC, lpPoints, lpPolyPoints, nCount);
    }
    // Uses the brush passed in, not the selected one, and leaves out the right and bottom edges:
    // (0, 0, 10, 10) fills 10 by 10 units. pBrush must not be null.
    void FillRect(LPCRECT lpRect, CBrush* pBrush) { ::FillRect(m_hDC, lpRect, (HBRUSH)pBrush->m_hObject); }
    void FrameRect(LPCRECT lpRect, CBrush* pBrush) { ::FrameRect(m_hDC, lpRect, (HBRUSH)pBrush->m_hObject); }
    // Inverting the same rectangle twice restores it, so it suits temporary highlighting.
    void InvertRect(LPCRECT lpRect) { ::InvertRect(m_hDC, lpRect); }
    BOOL DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
    BOOL DrawIcon(POINT point, HICON hIcon) { return ::DrawIcon(m_hDC, point.x, point.y, hIcon); }
    // Drawn with XOR: a second call with the same rectangle erases it, and a stray extra call
    // makes it vanish.
    void DrawFocusRect(LPCRECT lpRect) { ::DrawFocusRect(m_hDC, lpRect); }
    BOOL Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
    BOOL Ellipse(LPCRECT r) { return ::Ellipse(m_hDC, r->left, r->top, r->right, r->bottom); }
    BOOL Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) { return ::Pie(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4); }
    BOOL Polygon(const POINT* lpPoints, int nCount) { return ::Polygon(m_hDC, lpPoints, nCount); }
    BOOL PolyPolygon(const POINT* lpPoints, const INT* lpPolyCounts, int nCount)
    {
        return ::PolyPolygon(m_hDC, lpPoints, lpPolyCounts, nCount);
    }
    // Outlines with the selected pen and fills with the selected brush. Select a null brush for an
    // outline alone.
    BOOL Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
    BOOL Rectangle(LPCRECT r) { return ::Rectangle(m_hDC, r->left, r->top, r->right, r->bottom); }
    BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) { return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3); }
    BOOL FillRgn(CRgn* pRgn, CBrush* pBrush) { return ::FillRgn(m_hDC, (HRGN)pRgn->m_hObject, (HBRUSH)pBrush->m_hObject); }
    BOOL FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight)
    {
        return ::FrameRgn(m_hDC, (HRGN)pRgn->m_hObject, (HBRUSH)pBrush->m_hObject, nWidth, nHeight);
    }
    BOOL InvertRgn(CRgn* pRgn) { return ::InvertRgn(m_hDC, (HRGN)pRgn->m_hObject); }
    BOOL PaintRgn(CRgn* pRgn) { return ::PaintRgn(m_hDC, (HRGN)pRgn->m_hObject); }
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    void Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
    // The rectangle is in and out: with BF_ADJUST in nFlags it is shrunk to the area inside the
    // edge.
    BOOL DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) { return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags); }
    BOOL DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState) { return ::DrawFrameControl(m_hDC, lpRect, nType, nState); }
    // The handle type picks the overload, which adds the matching DST_ value itself, so pass DSS_
    // flags only. The brush matters only with DSS_MONO.
    BOOL DrawState(CPoint pt, CSize size, HBITMAP hBitmap, UINT nFlags, HBRUSH hBrush = nullptr)
    {
        return ::DrawState(m_hDC, hBrush, nullptr, (LPARAM)hBitmap, 0, pt.x, pt.y, size.cx, size.cy, nFlags | DST_BITMAP);
    }
    BOOL DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, HBRUSH hBrush = nullptr)
    {
        return ::DrawState(m_hDC, hBrush, nullptr, (LPARAM)hIcon, 0, pt.x, pt.y, size.cx, size.cy, nFlags | DST_ICON);
    }

    // Bitmaps.
    BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) { return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop); }
    // Reads from the source's output handle, where its bitmap is selected. pSrcDC may be null for
    // raster operations that use no source, such as BLACKNESS or PATCOPY.
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
    {
        return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, dwRop);
    }
    // Width or height of opposite sign in source and destination mirrors the image. Quality
    // follows the stretch mode of this context; after choosing HALFTONE, set the brush origin
    // again to keep patterns aligned.
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                    int nSrcHeight, DWORD dwRop)
    {
        return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, nSrcWidth,
                            nSrcHeight, dwRop);
    }
    // Returns CLR_INVALID for a point outside the clipping region, so compare with that before
    // taking the value as a colour.
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF GetPixel(POINT point) const { return ::GetPixel(m_hDC, point.x, point.y); }
    COLORREF SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }
    COLORREF SetPixel(POINT point, COLORREF crColor) { return ::SetPixel(m_hDC, point.x, point.y, crColor); }
    BOOL SetPixelV(int x, int y, COLORREF crColor) { return ::SetPixelV(m_hDC, x, y, crColor); }
    // Here crColor is the boundary at which filling stops. ExtFloodFill with FLOODFILLSURFACE
    // reverses its meaning: it is the colour being replaced.
    BOOL FloodFill(int x, int y, COLORREF crColor) { return ::FloodFill(m_hDC, x, y, crColor); }
    BOOL ExtFloodFill(int x, int y, COLORREF crColor, UINT nFillType) { return ::ExtFloodFill(m_hDC, x, y, crColor, nFillType); }

    // Text: output on m_hDC, measurement on m_hAttribDC.
    virtual BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount);
    // Forwards to the virtual overload, so an override covers both forms. A class that overrides
    // just one of them hides the other by name and needs a using declaration to keep it callable;
    // ExtTextOut and DrawText work the same way.
    BOOL TextOut(int x, int y, const CString& str) { return TextOut(x, y, (LPCTSTR)str, str.GetLength()); }
    // lpDxWidths gives the distance from each character to the next, nCount values in all, and
    // null uses the font's own spacing. Supplying widths measured on another device keeps line
    // lengths equal to that device's.
    virtual BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount,
                            LPINT lpDxWidths);
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, LPINT lpDxWidths)
    {
        return ExtTextOut(x, y, nOptions, lpRect, (LPCTSTR)str, (UINT)str.GetLength(), lpDxWidths);
    }
    virtual CSize TabbedTextOut(int x, int y, LPCTSTR lpszString, int nCount, int nTabPositions,
                                LPINT lpnTabStopPositions, int nTabOrigin);
    // With DT_CALCRECT nothing is drawn and lpRect is changed to fit the text, so pass a copy if
    // the original is still needed.
    virtual int DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat);
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
    {
        return DrawText((LPCTSTR)str, str.GetLength(), lpRect, nFormat);
    }
    CSize GetTextExtent(LPCTSTR lpszString, int nCount) const;
    CSize GetTextExtent(const CString& str) const { return GetTextExtent((LPCTSTR)str, str.GetLength()); }
    // Measures on the output handle, where GetTextExtent uses the attribute one. Lay out text with
    // GetTextExtent and use this to learn how wide it really comes out.
    CSize GetOutputTextExtent(LPCTSTR lpszString, int nCount) const;
    CSize GetOutputTextExtent(const CString& str) const { return GetOutputTextExtent((LPCTSTR)str, str.GetLength()); }
    CSize GetTabbedTextExtent(LPCTSTR lpszString, int nCount, int nTabPositions, LPINT lpnTabStopPositions) const;
    BOOL GetTextMetrics(LPTEXTMETRIC lpMetrics) const { return ::GetTextMetrics(m_hAttribDC, lpMetrics); }
    BOOL GetOutputTextMetrics(LPTEXTMETRIC lpMetrics) const { return ::GetTextMetrics(m_hDC, lpMetrics); }
    int GetTextFace(int nCount, LPTSTR lpszFacename) const { return ::GetTextFace(m_hAttribDC, nCount, lpszFacename); }
    int GetTextFace(CString& rString) const;
    BOOL GetCharWidth(UINT nFirstChar, UINT nLastChar, LPINT lpBuffer) const
    {
        return ::GetCharWidth(m_hAttribDC, nFirstChar, nLastChar, lpBuffer);
    }
    // Works for TrueType fonts. The A and C parts may be negative where a glyph reaches over its
    // neighbour.
    BOOL GetCharABCWidths(UINT nFirstChar, UINT nLastChar, LPABC lpabc) const
    {
        return ::GetCharABCWidths(m_hAttribDC, nFirstChar, nLastChar, lpabc);
    }
    BOOL GrayString(CBrush* pBrush, GRAYSTRINGPROC lpfnOutput, LPARAM lpData, int nCount, int x, int y,
                    int nWidth, int nHeight)
    {
        return ::GrayString(m_hDC, pBrush ? (HBRUSH)pBrush->m_hObject : nullptr, lpfnOutput, lpData, nCount, x, y,
                            nWidth, nHeight);
    }

    // Printing.
    int StartDoc(LPDOCINFO lpDocInfo) { return ::StartDoc(m_hDC, lpDocInfo); }
    // Gives the document a name without filling in a DOCINFO. Pages follow as StartPage and
    // EndPage pairs, then EndDoc; a result of zero or less from StartDoc means there is no job to
    // continue.
    int StartDoc(LPCTSTR lpszDocName);
    int StartPage() { return ::StartPage(m_hDC); }
    int EndPage() { return ::EndPage(m_hDC); }
    int EndDoc() { return ::EndDoc(m_hDC); }
    int AbortDoc() { return ::AbortDoc(m_hDC); }
    // Install it before StartDoc. GDI calls it during spooling, and a FALSE result cancels the
    // job.
    int SetAbortProc(BOOL(CALLBACK* lpfn)(HDC, int)) { return ::SetAbortProc(m_hDC, (ABORTPROC)lpfn); }
    int Escape(int nEscape, int nCount, LPCSTR lpszInData, LPVOID lpOutData)
    {
        return ::Escape(m_hDC, nEscape, nCount, lpszInData, lpOutData);
    }

    BOOL PlayMetaFile(HMETAFILE hMF) { return ::PlayMetaFile(m_hDC, hMF); }
    // Scales the enhanced metafile to fit lpBounds, in logical units. The older HMETAFILE form has
    // no rectangle and plays under the current mapping.
    BOOL PlayMetaFile(HENHMETAFILE hEnhMetaFile, LPCRECT lpBounds) { return ::PlayEnhMetaFile(m_hDC, hEnhMetaFile, lpBounds); }
    BOOL ScrollDC(int dx, int dy, LPCRECT lpRectScroll, LPCRECT lpRectClip, CRgn* pRgnUpdate, LPRECT lpRectUpdate)
    {
        return ::ScrollDC(m_hDC, dx, dy, lpRectScroll, lpRectClip, pRgnUpdate ? (HRGN)pRgnUpdate->m_hObject : nullptr,
                          lpRectUpdate);
    }

private:
    // The typed overloads reduce their argument to a handle and meet here, with null when no
    // object was given.
    CGdiObject* SelectGdiObject(HGDIOBJ hObject);
};

// BeginPaint/EndPaint around one WM_PAINT.
class CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)
public:
    // Construct it only while handling WM_PAINT, once per message: BeginPaint validates the update
    // region, so a second one would find nothing to paint.
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;
    // Filled in by BeginPaint and needed again by EndPaint. Its rcPaint limits the area that has
    // to be redrawn.
    PAINTSTRUCT m_ps = {};

protected:
    HWND m_hWnd = nullptr;
};

// GetDC/ReleaseDC of a window's client area (the whole screen for no window).
class CClientDC : public CDC {
    DECLARE_DYNAMIC(CClientDC)
public:
    // Drawing here is not clipped to an update region, so it suits painting outside WM_PAINT. The
    // context belongs to the system and must be released, not deleted.
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    // ReleaseDC needs the window as well as the context, so the handle is kept for the destructor.
    HWND m_hWnd = nullptr;
};

// GetWindowDC/ReleaseDC of a whole window, frame included.
class CWindowDC : public CDC {
    DECLARE_DYNAMIC(CWindowDC)
public:
    // The origin is the window's top left corner, so client coordinates must be shifted by the
    // frame and caption before use.
    explicit CWindowDC(CWnd* pWnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd = nullptr;
};

// A metafile recording DC: output goes to the metafile, attribute queries to a reference DC.
class CMetaFileDC : public CDC {
    DECLARE_DYNAMIC(CMetaFileDC)
public:
    CMetaFileDC() = default;
    ~CMetaFileDC() override;
    // A null file name records in memory instead of on disk.
    BOOL Create(LPCTSTR lpszFilename = nullptr);
    BOOL CreateEnhanced(CDC* pDCRef, LPCTSTR lpszFileName, LPCRECT lpBounds, LPCTSTR lpszDescription);
    // Ends the recording; a metafile can be played only once it is closed. The handle type from
    // Close or CloseEnhanced picks the PlayMetaFile overload.
    HMETAFILE Close();
    HENHMETAFILE CloseEnhanced();
    // Both handles start null, and a recording context is no real device to measure on, so set a
    // reference context before asking for text extents or metrics.
    void SetAttribDC(HDC hDC) override;
};
