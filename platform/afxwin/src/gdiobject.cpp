/*
 * Ties GDI handles to C++ objects that delete them. The create functions hand a new handle to
 * Attach, which records the object in a process-wide map, and FromHandle goes the other way,
 * giving the recorded object or a temporary wrapper for the calling thread. Detach undoes Attach,
 * and DeleteObject is Detach followed by the GDI call.
 */
#include <afxwin.h>

#include "handlemap.h"

IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

namespace {
CHandleMap<CGdiObject>& GdiMap()
{
    // Never destroyed: workers may still use it while the process runs its static destructors.
    static CHandleMap<CGdiObject>* const map =
        new CHandleMap<CGdiObject>([](CGdiObject* p, void* h) { p->m_hObject = (HGDIOBJ)h; },
                                   [](CGdiObject* p) { p->m_hObject = nullptr; });
    return *map;
}
} // namespace

CGdiObject::~CGdiObject()
{
    // A temporary wrapper arrives here with m_hObject already cleared by the map's detach
    // callback, so the handle it only borrowed survives.
    DeleteObject();
}

HGDIOBJ CGdiObject::GetSafeHandle() const
{
    const CGdiObject* p = Opaque(this);
    return p == nullptr ? nullptr : p->m_hObject;
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject)
{
    return GdiMap().FromHandle(hObject);
}

void CGdiObject::DeleteTempMap()
{
    GdiMap().DeleteTemporaries();
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    // A failed create call arrives as null: the object then keeps the handle it had.
    if (hObject == nullptr)
        return FALSE;
    if (m_hObject != nullptr)
        DeleteObject(); // re-creating an object replaces its handle
    m_hObject = hObject;
    GdiMap().SetPermanent(hObject, this);
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    // Only the registered object may drop the map entry; a wrapper that is not registered leaves
    // it alone.
    if (h != nullptr && GdiMap().LookupPermanent(h) == this)
        GdiMap().RemoveHandle(h);
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == nullptr)
        return FALSE;
    // Detach comes first, so the map has forgotten the handle before GDI can give its value to a
    // new object.
    return ::DeleteObject(Detach());
}

CBrush::CBrush(CBitmap* pBitmap)
{
    CreatePatternBrush(pBitmap);
}

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap)
{
    return Attach(::CreatePatternBrush((HBITMAP)pBitmap->GetSafeHandle()));
}

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC)
{
    LOGFONT logFont = {};
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfHeight = nPointSize;
    lstrcpyn(logFont.lfFaceName, lpszFaceName, LF_FACESIZE);
    return CreatePointFontIndirect(&logFont, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC)
{
    HDC hDC = pDC != nullptr ? pDC->m_hAttribDC : ::GetDC(nullptr);
    // lfHeight is in tenths of a point: convert to logical units of the DC.
    LOGFONT logFont = *lpLogFont;
    // 720 is 72 points per inch times ten: at 96 dpi a size of 120 (12 points) gives 96 * 120 /
    // 720 = 16 pixels.
    POINT pt = {0, ::MulDiv(::GetDeviceCaps(hDC, LOGPIXELSY), logFont.lfHeight, 720)};
    ::DPtoLP(hDC, &pt, 1);
    // Mapping the origin too and subtracting it removes any window or viewport offset, leaving a
    // pure height.
    POINT ptOrg = {0, 0};
    ::DPtoLP(hDC, &ptOrg, 1);
    // A negative lfHeight asks for character height instead of cell height.
    logFont.lfHeight = -abs(pt.y - ptOrg.y);
    if (pDC == nullptr)
        ::ReleaseDC(nullptr, hDC);
    return CreateFontIndirect(&logFont);
}

BOOL CBitmap::LoadBitmap(LPCTSTR lpszResourceName)
{
    return Attach(::LoadBitmap(AfxGetResourceHandle(), lpszResourceName));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    return Attach(::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight));
}

BOOL CBitmap::CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight)
{
    return Attach(::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight));
}

BOOL CPalette::CreateHalftonePalette(CDC* pDC)
{
    return Attach(::CreateHalftonePalette(pDC->GetSafeHdc()));
}
