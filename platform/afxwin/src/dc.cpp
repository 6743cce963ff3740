/*
 * Wraps GDI device contexts in CDC, which holds two handles: m_hDC receives output and m_hAttribDC
 * answers queries. Attach normally makes them the same handle and records the object in a handle
 * map, so FromHandle can find it; Detach undoes both. Settings go to both handles when they
 * differ, and the old value comes from the attribute DC. The paint, client and window DCs acquire
 * a handle in the constructor and give it back in the destructor. A metafile DC records output and
 * may borrow another DC for its attributes.
 */
#include <afxwin.h>

#include "handlemap.h"

IMPLEMENT_DYNCREATE(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)
IMPLEMENT_DYNAMIC(CMetaFileDC, CDC)

namespace {
CHandleMap<CDC>& DcMap()
{
    // Never destroyed: workers may still use it while the process runs its static destructors.
    static CHandleMap<CDC>* const map = new CHandleMap<CDC>(
        [](CDC* p, void* h) {
            p->m_hDC = (HDC)h;
            p->m_hAttribDC = (HDC)h;
        },
        [](CDC* p) {
            // With its handles cleared, a wrapper can be destroyed without ~CDC deleting a DC it
            // does not own.
            p->m_hDC = nullptr;
            p->m_hAttribDC = nullptr;
        });
    return *map;
}
} // namespace

CDC::~CDC()
{
    // Detach runs before the deletion, so the map entry is gone before Windows can reuse the
    // handle value. Derived classes that must release their DC differently detach it first,
    // leaving nothing to do here.
    if (m_hDC != nullptr)
        ::DeleteDC(Detach());
}

HDC CDC::GetSafeHdc() const
{
    const CDC* p = Opaque(this);
    // A null object pointer yields a null handle; CreateEnhanced relies on this for its optional
    // reference DC. The test uses the result of Opaque because compilers may assume that this is
    // never null and drop a direct check.
    return p == nullptr ? nullptr : p->m_hDC;
}

CDC* CDC::FromHandle(HDC hDC)
{
    return DcMap().FromHandle(hDC);
}

// Pointers obtained from FromHandle for DCs without a permanent wrapper must not be kept past this
// call.
void CDC::DeleteTempMap()
{
    DcMap().DeleteTemporaries();
}

BOOL CDC::Attach(HDC hDC)
{
    // An object that already holds a DC refuses another, since overwriting the handle would leak
    // the first one.
    if (hDC == nullptr || m_hDC != nullptr)
        return FALSE;
    m_hDC = hDC;
    DcMap().SetPermanent(hDC, this);
    SetAttribDC(m_hDC);
    return TRUE;
}

HDC CDC::Detach()
{
    HDC hDC = m_hDC;
    // The entry is removed only if it belongs to this object. A metafile DC stores its handle
    // without registering it.
    if (hDC != nullptr && DcMap().LookupPermanent(hDC) == this)
        DcMap().RemoveHandle(hDC);
    ReleaseAttribDC();
    ReleaseOutputDC();
    // Ownership passes to the caller, who must delete or release the handle.
    return hDC;
}

BOOL CDC::DeleteDC()
{
    if (m_hDC == nullptr)
        return FALSE;
    return ::DeleteDC(Detach());
}

CWnd* CDC::GetWindow() const
{
    return CWnd::FromHandle(::WindowFromDC(m_hDC));
}

int CDC::SaveDC()
{
    int nRetVal = 0;
    if (m_hAttribDC != nullptr)
        nRetVal = ::SaveDC(m_hAttribDC);
    // With a shared handle, one save is made and its level returned. Two separate DCs may be at
    // different save levels, so no single positive number would fit both.
    if (m_hDC != m_hAttribDC && ::SaveDC(m_hDC) != 0)
        nRetVal = -1; // -1 restores the latest of both
    return nRetVal;
}

BOOL CDC::RestoreDC(int nSavedDC)
{
    BOOL bRetVal = TRUE;
    if (m_hDC != m_hAttribDC)
        bRetVal = ::RestoreDC(m_hDC, nSavedDC);
    // Both restores must succeed when the handles differ; a failure on the output DC skips the
    // attribute DC.
    if (m_hAttribDC != nullptr)
        bRetVal = (bRetVal && ::RestoreDC(m_hAttribDC, nSavedDC));
    return bRetVal;
}

CGdiObject* CDC::SelectGdiObject(HGDIOBJ hObject)
{
    // Returns a wrapper for the previously selected object, so the caller can select it back
    // later.
    return CGdiObject::FromHandle(SelectObject(hObject));
}

HGDIOBJ CDC::SelectObject(HGDIOBJ hObject)
{
    HGDIOBJ hOldObj = nullptr;
    if (hObject == nullptr)
        return nullptr;
    // When both handles are the same, the object is selected just once. A second selection would
    // return hObject itself as the old object, and the caller could not restore the real one.
    if (m_hDC != m_hAttribDC)
        hOldObj = ::SelectObject(m_hDC, hObject);
    // With two DCs, the attribute DC's previous object is the one returned.
    if (m_hAttribDC != nullptr)
        hOldObj = ::SelectObject(m_hAttribDC, hObject);
    return hOldObj;
}

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    return SelectGdiObject(::GetStockObject(nIndex));
}

CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground)
{
    return CPalette::FromHandle(::SelectPalette(m_hDC, (HPALETTE)pPalette->GetSafeHandle(), bForceBackground));
}

// Settings that both handles must share: applied to the output DC, answered by the attribute DC.
#define BOTH_DC(call, attribCall) \
    do { \
        if (m_hDC != m_hAttribDC) \
            ::call; \
        if (m_hAttribDC != nullptr) \
            result = ::attribCall; \
    } while (0)

COLORREF CDC::SetBkColor(COLORREF crColor)
{
    // This initial value is what the caller gets when there is no attribute DC to ask, as in a
    // metafile DC without a reference. The other setters start from their own defaults in the same
    // way.
    COLORREF result = CLR_INVALID;
    // With a shared handle, only the attribute call runs, so the value returned is the one before
    // the change and not the colour just set.
    BOTH_DC(SetBkColor(m_hDC, crColor), SetBkColor(m_hAttribDC, crColor));
    return result;
}

int CDC::SetBkMode(int nBkMode)
{
    int result = 0;
    BOTH_DC(SetBkMode(m_hDC, nBkMode), SetBkMode(m_hAttribDC, nBkMode));
    return result;
}

COLORREF CDC::SetTextColor(COLORREF crColor)
{
    COLORREF result = CLR_INVALID;
    BOTH_DC(SetTextColor(m_hDC, crColor), SetTextColor(m_hAttribDC, crColor));
    return result;
}

int CDC::SetROP2(int nDrawMode)
{
    int result = 0;
    BOTH_DC(SetROP2(m_hDC, nDrawMode), SetROP2(m_hAttribDC, nDrawMode));
    return result;
}

int CDC::SetPolyFillMode(int nPolyFillMode)
{
    int result = 0;
    BOTH_DC(SetPolyFillMode(m_hDC, nPolyFillMode), SetPolyFillMode(m_hAttribDC, nPolyFillMode));
    return result;
}

int CDC::SetStretchBltMode(int nStretchMode)
{
    int result = 0;
    BOTH_DC(SetStretchBltMode(m_hDC, nStretchMode), SetStretchBltMode(m_hAttribDC, nStretchMode));
    return result;
}

UINT CDC::SetTextAlign(UINT nFlags)
{
    UINT result = GDI_ERROR;
    BOTH_DC(SetTextAlign(m_hDC, nFlags), SetTextAlign(m_hAttribDC, nFlags));
    return result;
}

int CDC::SetTextCharacterExtra(int nCharExtra)
{
    // This is the value SetTextCharacterExtra itself returns on failure.
    int result = 0x80000000;
    BOTH_DC(SetTextCharacterExtra(m_hDC, nCharExtra), SetTextCharacterExtra(m_hAttribDC, nCharExtra));
    return result;
}

int CDC::SetMapMode(int nMapMode)
{
    int result = 0;
    BOTH_DC(SetMapMode(m_hDC, nMapMode), SetMapMode(m_hAttribDC, nMapMode));
    return result;
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    POINT point = {};
    BOOL result = FALSE;
    // Only the attribute DC reports the old origin. Without one, the function returns (0, 0). The
    // same holds for the other origin and extent functions, which start from zeroed structures.
    BOTH_DC(SetViewportOrgEx(m_hDC, x, y, nullptr), SetViewportOrgEx(m_hAttribDC, x, y, &point));
    (void)result;
    return point;
}

CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight)
{
    POINT point = {};
    BOOL result = FALSE;
    BOTH_DC(OffsetViewportOrgEx(m_hDC, nWidth, nHeight, nullptr), OffsetViewportOrgEx(m_hAttribDC, nWidth, nHeight, &point));
    (void)result;
    return point;
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    SIZE size = {};
    BOOL result = FALSE;
    BOTH_DC(SetViewportExtEx(m_hDC, cx, cy, nullptr), SetViewportExtEx(m_hAttribDC, cx, cy, &size));
    (void)result;
    return size;
}

CSize CDC::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom)
{
    SIZE size = {};
    BOOL result = FALSE;
    // Each extent is multiplied by its numerator, then divided by its denominator. Factors of 1/2
    // on both axes turn 200 by 100 into 100 by 50, and the old 200 by 100 is returned.
    BOTH_DC(ScaleViewportExtEx(m_hDC, xNum, xDenom, yNum, yDenom, nullptr),
            ScaleViewportExtEx(m_hAttribDC, xNum, xDenom, yNum, yDenom, &size));
    (void)result;
    return size;
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    POINT point = {};
    BOOL result = FALSE;
    BOTH_DC(SetWindowOrgEx(m_hDC, x, y, nullptr), SetWindowOrgEx(m_hAttribDC, x, y, &point));
    (void)result;
    return point;
}

CPoint CDC::OffsetWindowOrg(int nWidth, int nHeight)
{
    POINT point = {};
    BOOL result = FALSE;
    BOTH_DC(OffsetWindowOrgEx(m_hDC, nWidth, nHeight, nullptr), OffsetWindowOrgEx(m_hAttribDC, nWidth, nHeight, &point));
    (void)result;
    return point;
}

CSize CDC::SetWindowExt(int cx, int cy)
{
    SIZE size = {};
    BOOL result = FALSE;
    BOTH_DC(SetWindowExtEx(m_hDC, cx, cy, nullptr), SetWindowExtEx(m_hAttribDC, cx, cy, &size));
    (void)result;
    return size;
}

CSize CDC::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom)
{
    SIZE size = {};
    BOOL result = FALSE;
    BOTH_DC(ScaleWindowExtEx(m_hDC, xNum, xDenom, yNum, yDenom, nullptr),
            ScaleWindowExtEx(m_hAttribDC, xNum, xDenom, yNum, yDenom, &size));
    (void)result;
    return size;
}

// Converts a size, not a position, so origins play no part and only the ratio of the extents
// matters. With a window extent of 1000 and a viewport extent of 200, 50 device units become 250
// logical ones.
void CDC::DPtoLP(LPSIZE lpSize) const
{
    CSize sizeWinExt = GetWindowExt();
    CSize sizeVpExt = GetViewportExt();
    // Extents are negative when an axis is flipped; abs keeps that from changing the sign of the
    // size. MulDiv uses a 64-bit intermediate product and rounds the result.
    lpSize->cx = ::MulDiv(lpSize->cx, abs(sizeWinExt.cx), abs(sizeVpExt.cx));
    lpSize->cy = ::MulDiv(lpSize->cy, abs(sizeWinExt.cy), abs(sizeVpExt.cy));
}

// The inverse of DPtoLP: with the same extents, 250 logical units become 50 device units.
void CDC::LPtoDP(LPSIZE lpSize) const
{
    CSize sizeWinExt = GetWindowExt();
    CSize sizeVpExt = GetViewportExt();
    lpSize->cx = ::MulDiv(lpSize->cx, abs(sizeVpExt.cx), abs(sizeWinExt.cx));
    lpSize->cy = ::MulDiv(lpSize->cy, abs(sizeVpExt.cy), abs(sizeWinExt.cy));
}

void CDC::DPtoHIMETRIC(LPSIZE lpSize) const
{
    int cxPerInch = GetDeviceCaps(LOGPIXELSX);
    int cyPerInch = GetDeviceCaps(LOGPIXELSY);
    // HIMETRIC units are 0.01 mm, so an inch has 2540. At 96 pixels per inch, 48 pixels become
    // 1270. The mapping mode is not considered.
    lpSize->cx = ::MulDiv(lpSize->cx, 2540, cxPerInch);
    lpSize->cy = ::MulDiv(lpSize->cy, 2540, cyPerInch);
}

void CDC::HIMETRICtoDP(LPSIZE lpSize) const
{
    int cxPerInch = GetDeviceCaps(LOGPIXELSX);
    int cyPerInch = GetDeviceCaps(LOGPIXELSY);
    // The reverse conversion: 1270 units at 96 pixels per inch give 48 pixels.
    lpSize->cx = ::MulDiv(lpSize->cx, cxPerInch, 2540);
    lpSize->cy = ::MulDiv(lpSize->cy, cyPerInch, 2540);
}

int CDC::ExcludeUpdateRgn(CWnd* pWnd)
{
    return ::ExcludeUpdateRgn(m_hDC, pWnd->m_hWnd);
}

CPoint CDC::MoveTo(int x, int y)
{
    POINT point = {};
    if (m_hDC != m_hAttribDC)
        ::MoveToEx(m_hDC, x, y, &point);
    // When both DCs exist, this call overwrites the point, so the attribute DC's old position is
    // returned.
    if (m_hAttribDC != nullptr)
        ::MoveToEx(m_hAttribDC, x, y, &point);
    return point;
}

BOOL CDC::LineTo(int x, int y)
{
    // The attribute DC keeps the current position in step.
    if (m_hAttribDC != nullptr && m_hDC != m_hAttribDC)
        ::MoveToEx(m_hAttribDC, x, y, nullptr);
    // Drawing goes to the output DC alone, and its result is the one reported.
    return ::LineTo(m_hDC, x, y);
}

// Opaque text output with an empty string paints the rectangle in the background colour, so no
// brush has to be created. The output DC's background colour stays set to clr afterwards, which
// affects later opaque text.
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    ::SetBkColor(m_hDC, clr);
    ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    RECT rect = {x, y, x + cx, y + cy};
    FillSolidRect(&rect, clr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clrTopLeft,
               clrBottomRight);
}

// Draws a one-pixel frame inside the given rectangle. The top and left edges stop one pixel short,
// leaving the top-right and bottom-left corners to the second colour.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
    FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
    // The negative width makes the strip extend left from the outer edge: with x = 10 and cx = 20
    // it spans 29 to 30, the last column inside. The bottom edge uses a negative height in the
    // same way.
    FillSolidRect(x + cx, y, -1, cy, clrBottomRight);
    FillSolidRect(x, y + cy, cx, -1, clrBottomRight);
}

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount)
{
    return ::TextOut(m_hDC, x, y, lpszString, nCount);
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount,
                     LPINT lpDxWidths)
{
    return ::ExtTextOut(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
}

CSize CDC::TabbedTextOut(int x, int y, LPCTSTR lpszString, int nCount, int nTabPositions,
                         LPINT lpnTabStopPositions, int nTabOrigin)
{
    LONG l = ::TabbedTextOut(m_hDC, x, y, lpszString, nCount, nTabPositions, lpnTabStopPositions, nTabOrigin);
    // The result packs the width into the low word and the height into the high word.
    return CSize(LOWORD(l), HIWORD(l));
}

int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
{
    return ::DrawText(m_hDC, lpszString, nCount, lpRect, nFormat);
}

// Measures with the attribute DC, so layout follows the reference device when output goes
// elsewhere. GetOutputTextExtent measures on the output DC instead. Both return a zero size if the
// call fails.
CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const
{
    SIZE size = {};
    ::GetTextExtentPoint32(m_hAttribDC, lpszString, nCount, &size);
    return size;
}

CSize CDC::GetOutputTextExtent(LPCTSTR lpszString, int nCount) const
{
    SIZE size = {};
    ::GetTextExtentPoint32(m_hDC, lpszString, nCount, &size);
    return size;
}

CSize CDC::GetTabbedTextExtent(LPCTSTR lpszString, int nCount, int nTabPositions, LPINT lpnTabStopPositions) const
{
    DWORD d = ::GetTabbedTextExtent(m_hAttribDC, lpszString, nCount, nTabPositions, lpnTabStopPositions);
    return CSize(LOWORD(d), HIWORD(d));
}

int CDC::GetTextFace(CString& rString) const
{
    // The zeroed buffer makes the string empty if no face name can be read.
    char face[LF_FACESIZE] = {};
    int n = ::GetTextFace(m_hAttribDC, LF_FACESIZE, face);
    rString = face;
    return n;
}

int CDC::StartDoc(LPCTSTR lpszDocName)
{
    // The zeroed fields leave the output file name null, so the job goes to the device itself.
    DOCINFO di = {};
    di.cbSize = sizeof(DOCINFO);
    di.lpszDocName = lpszDocName;
    return StartDoc(&di);
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd->m_hWnd)
{
    // If BeginPaint fails, Attach rejects the null handle and the constructor throws. The
    // destructor then does not run, so EndPaint is not called for a paint that never began.
    if (!Attach(::BeginPaint(m_hWnd, &m_ps)))
        AfxThrowResourceException();
}

CPaintDC::~CPaintDC()
{
    ::EndPaint(m_hWnd, &m_ps);
    // EndPaint has already released the DC through m_ps. Detaching clears the handle so that ~CDC
    // does not delete it.
    Detach();
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd->GetSafeHwnd())
{
    // A null window handle gives the DC of the whole screen.
    if (!Attach(::GetDC(m_hWnd)))
        AfxThrowResourceException();
}

// A DC from GetDC must be released, not deleted. Detach hands over the handle and leaves ~CDC with
// none.
CClientDC::~CClientDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd->GetSafeHwnd())
{
    // Unlike a client DC, this one covers the whole window, including the title bar and borders.
    if (!Attach(::GetWindowDC(m_hWnd)))
        AfxThrowResourceException();
}

CWindowDC::~CWindowDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}

CMetaFileDC::~CMetaFileDC()
{
    // An unclosed recording is discarded.
    if (m_hDC != nullptr) {
        HDC hDC = Detach();
        // Enhanced and old-style recordings need different close functions, so the type is checked
        // while the DC still exists. Closing yields a metafile handle, which is deleted at once.
        if (::GetObjectType(hDC) == OBJ_ENHMETADC)
            ::DeleteEnhMetaFile(::CloseEnhMetaFile(hDC));
        else
            ::DeleteMetaFile(::CloseMetaFile(hDC));
    }
}

BOOL CMetaFileDC::Create(LPCTSTR lpszFilename)
{
    HDC hDC = ::CreateMetaFile(lpszFilename);
    if (hDC == nullptr)
        return FALSE;
    // The handle is set directly rather than through Attach, so it is not entered in the map and
    // no attribute DC is set. Setters then affect only the output and return their default values.
    m_hDC = hDC;
    return TRUE;
}

BOOL CMetaFileDC::CreateEnhanced(CDC* pDCRef, LPCTSTR lpszFileName, LPCRECT lpBounds, LPCTSTR lpszDescription)
{
    HDC hDC = ::CreateEnhMetaFile(pDCRef->GetSafeHdc(), lpszFileName, lpBounds, lpszDescription);
    if (hDC == nullptr)
        return FALSE;
    m_hDC = hDC;
    // The attribute DC is borrowed from the reference, so that DC must stay alive while this
    // object uses it. Without a reference there is none.
    m_hAttribDC = pDCRef != nullptr ? pDCRef->m_hAttribDC : nullptr;
    return TRUE;
}

HMETAFILE CMetaFileDC::Close()
{
    HDC hDC = m_hDC;
    // Clearing the handles first keeps the destructor from discarding the recording. The caller
    // owns the returned metafile.
    m_hDC = nullptr;
    m_hAttribDC = nullptr;
    return ::CloseMetaFile(hDC);
}

// Counterpart of Close for a recording started with CreateEnhanced; the two must not be mixed.
HENHMETAFILE CMetaFileDC::CloseEnhanced()
{
    HDC hDC = m_hDC;
    m_hDC = nullptr;
    m_hAttribDC = nullptr;
    return ::CloseEnhMetaFile(hDC);
}

// Passing the output handle, as CDC::Attach does, changes nothing.
void CMetaFileDC::SetAttribDC(HDC hDC)
{
    // A metafile has no attributes of its own: only a separate reference DC can answer.
    if (hDC != m_hDC)
        CDC::SetAttribDC(hDC);
}
