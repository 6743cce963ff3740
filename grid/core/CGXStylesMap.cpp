/*
 * Registers base styles under numeric ids and finds them again by id, name or string resource.
 * Registration takes an id from the name or resource index, or a fresh one from NewId, and
 * StoreEntry then keeps a clone of the caller's style in m_BaseStyleMap, which owns the entries;
 * the two indexes hold ids only. Control names and user attributes live beside them in maps of
 * their own. Copying, archiving and profile access go to handlers held in the application data and
 * do nothing when the handler is not installed.
 */
#include "CGXStylesMap.h"

#include <memory>

#include "CGXAbstractGridDocSerializeImp.h"
#include "CGXAbstractGridParamCopyOperatorImp.h"
#include "CGXAbstractGridProfileImp.h"
#include "CGXGridGlobals.h"
#include "CGXStyle.h"
#include "GXGridStrings.h"
#include "GXPackedColor.h"

IMPLEMENT_SERIAL(CGXStylesMap, CObject, 0)

namespace {
const WORD kIdsCtrlHeader = 52520;
const UINT kNullPenStyle = 5; // PS_NULL
const int kColorBtnFace = 15;
} // namespace

// Clones the style so that each entry can delete its own; a null style stays null.
CGXStylesMap::BaseStyleInfo::BaseStyleInfo(const BaseStyleInfo& src)
    : nID(src.nID), nResourceID(src.nResourceID), sName(src.sName), pStyle(src.pStyle ? src.pStyle->Clone() : NULL),
      dwFlags(src.dwFlags)
{
}

CGXStylesMap::BaseStyleInfo::~BaseStyleInfo() { delete pStyle; }

CGXStylesMap::UserAttrInfo::UserAttrInfo(const UserAttrInfo& src)
    : nID(src.nID), sName(src.sName), pStyle(src.pStyle ? src.pStyle->Clone() : NULL)
{
}

CGXStylesMap::UserAttrInfo::~UserAttrInfo() { delete pStyle; }

CGXStylesMap::CGXStylesMap(CRuntimeClass* pStyleClass)
    : m_wStyleStandard(0), m_wStyleColHeader(0), m_wStyleRowHeader(0), m_sSection("Styles"),
      m_pStyleClass(pStyleClass != NULL ? pStyleClass : RUNTIME_CLASS(CGXStyle)), m_nLastId(0)
{
}

// The main constructor runs first, so the map is valid and empty with src's style class even when
// no copy feature is installed and the assignment copies nothing.
CGXStylesMap::CGXStylesMap(const CGXStylesMap& src) : CGXStylesMap(src.m_pStyleClass) { *this = src; }

CGXStylesMap::~CGXStylesMap() { Free(); }

CGXStylesMap& CGXStylesMap::operator=(const CGXStylesMap& src)
{
    CGXAbstractGridParamCopyOperatorImp* p = GXGetAppData()->m_pParamCopyOperatorImp;
    if (p != NULL && &src != this)
        p->CopyStylesMap(*this, src);
    return *this;
}

void CGXStylesMap::Serialize(CArchive& ar)
{
    if (CGXAbstractGridDocSerializeImp* p = GXGetAppData()->m_pDocSerializeImp)
        p->SerializeStylesMap(this, ar);
}

void CGXStylesMap::WriteProfile() const
{
    if (CGXAbstractGridProfileImp* p = GXGetAppData()->m_pProfileImp)
        p->WriteStylesMapProfile(*this);
}

void CGXStylesMap::ReadProfile()
{
    if (CGXAbstractGridProfileImp* p = GXGetAppData()->m_pProfileImp)
        p->ReadStylesMapProfile(*this);
}

CGXStylesMap* PASCAL CGXStylesMap::FromArchive(const CArchive& ar)
{
    // A real document is an object of the class layer too (single inheritance from CObject).
    CObject* p = reinterpret_cast<CObject*>(ar.m_pDocument);
    // The runtime class tells a styles map from a real document, for which the result is NULL.
    return p != NULL && p->IsKindOf(RUNTIME_CLASS(CGXStylesMap)) ? static_cast<CGXStylesMap*>(p) : NULL;
}

CDocument* PASCAL CGXStylesMap::AsArchiveDocument(CGXStylesMap* pStylesMap)
{
    // The cast goes through CObject* because FromArchive reads the pointer back as a CObject*;
    // both sides must use the same base for the address to match.
    return reinterpret_cast<CDocument*>(static_cast<CObject*>(pStylesMap));
}

CGXStyle* CGXStylesMap::CreateStyle() const
{
    CObject* pObject = m_pStyleClass->CreateObject();
    // CreateObject can return NULL, and the cast of NULL is NULL, so that case ends in the plain
    // style as well.
    CGXStyle* pStyle = dynamic_cast<CGXStyle*>(pObject);
    if (pStyle == NULL) {
        // A class that is not a style cannot serve; fall back to the plain style.
        delete pObject;
        pStyle = new CGXStyle;
    }
    return pStyle;
}

WORD CGXStylesMap::NewId()
{
    // After 65536 registrations the counter comes round again: skip ids still in use so that a
    // new name never takes over another style's entry.
    for (DWORD n = 0; n <= 0xFFFF; n++) {
        // The WORD counter wraps by itself: starting at 65534, the loop tests 65534, 65535, 0, 1
        // and so on, each value once. The loop variable is a DWORD because a WORD could never pass
        // 0xFFFF and the loop would not end.
        const WORD nID = m_nLastId++;
        void* pv = NULL;
        if (!m_BaseStyleMap.Lookup(nID, pv))
            return nID;
    }
    AfxThrowMemoryException(); // every id is taken
}

// A known name keeps its id and only gets a new style, so ids that callers have kept still lead to
// the same entry.
WORD CGXStylesMap::RegisterStyle(LPCTSTR pszName, const CGXStyle& style, DWORD dwFlags)
{
    WORD nID;
    if (!m_mapNames.Lookup(pszName, nID)) {
        nID = NewId();
        m_mapNames.SetAt(pszName, nID);
    }
    StoreEntry(nID, style, pszName, 0, dwFlags);
    return nID;
}

WORD CGXStylesMap::RegisterStyleFromResource(UINT nResourceID, const CGXStyle& style, DWORD dwFlags)
{
    CString sName;
    // Without a string the entry is named from the number, so resource 52768 becomes "UA52768".
    if (!GXLoadGridString(nResourceID, sName))
        sName.Format("UA%u", nResourceID);
    WORD nID;
    if (!m_mapResourceIds.Lookup(nResourceID, nID)) {
        // A name already registered keeps its id, so that no two entries share one name.
        if (!m_mapNames.Lookup(sName, nID))
            nID = NewId();
        m_mapResourceIds.SetAt(nResourceID, nID);
    }
    // Written even for a known resource: if its string now loads differently, the new name leads
    // to the same id too.
    m_mapNames.SetAt(sName, nID);
    StoreEntry(nID, style, sName, nResourceID, dwFlags);
    return nID;
}

void CGXStylesMap::StoreEntry(WORD nID, const CGXStyle& style, LPCTSTR pszName, DWORD nResourceID, DWORD dwFlags)
{
    void* pv = NULL;
    if (m_BaseStyleMap.Lookup(nID, pv)) {
        BaseStyleInfo* pInfo = static_cast<BaseStyleInfo*>(pv);
        // The clone is made before the delete because style may be the very object stored here,
        // and because a Clone that throws then leaves the old style in place.
        CGXStyle* pClone = style.Clone();
        delete pInfo->pStyle;
        pInfo->pStyle = pClone;
        return;
    }
    // The unique_ptr owns the entry until SetAt has succeeded, so a throw from Clone or from the
    // map frees the entry and its style.
    std::unique_ptr<BaseStyleInfo> pInfo(new BaseStyleInfo);
    pInfo->nID = nID;
    pInfo->nResourceID = nResourceID;
    pInfo->sName = pszName;
    pInfo->pStyle = style.Clone();
    pInfo->dwFlags = dwFlags;
    m_BaseStyleMap.SetAt(nID, pInfo.get());
    pInfo.release();
}

WORD CGXStylesMap::GetStyleId(LPCTSTR pszName) const
{
    WORD nID = 0;
    if (pszName == NULL || !m_mapNames.Lookup(pszName, nID))
        return 0;
    return nID;
}

WORD CGXStylesMap::GetStyleIdFromResourceId(UINT nResourceID) const
{
    WORD nID = 0;
    if (!m_mapResourceIds.Lookup(nResourceID, nID))
        return 0;
    return nID;
}

// The returned pointer is the entry's own name buffer, so it must not be used after the entry is
// freed.
LPCTSTR CGXStylesMap::GetStyleName(WORD nID, UINT& nResourceID) const
{
    void* pv = NULL;
    if (!m_BaseStyleMap.Lookup(nID, pv)) {
        nResourceID = 0;
        return NULL;
    }
    const BaseStyleInfo* pInfo = static_cast<const BaseStyleInfo*>(pv);
    nResourceID = pInfo->nResourceID;
    return pInfo->sName;
}

// pStyle is left untouched when the id is unknown, so test the result before using it. The style
// still belongs to the map and is deleted when the entry is registered again or freed.
BOOL CGXStylesMap::LookupStyle(WORD nID, const CGXStyle*& pStyle) const
{
    void* pv = NULL;
    if (!m_BaseStyleMap.Lookup(nID, pv))
        return FALSE;
    pStyle = static_cast<const BaseStyleInfo*>(pv)->pStyle;
    return TRUE;
}

// Gives write access to the stored style itself: changes made through the pointer show in the map
// without a new registration.
BOOL CGXStylesMap::LookupStyle(WORD nID, CGXStyle*& pStyle) const
{
    void* pv = NULL;
    if (!m_BaseStyleMap.Lookup(nID, pv))
        return FALSE;
    pStyle = static_cast<BaseStyleInfo*>(pv)->pStyle;
    return TRUE;
}

POSITION CGXStylesMap::GetStartPosition() const { return m_mapNames.IsEmpty() ? NULL : m_mapNames.GetStartPosition(); }

// The walk follows the name index, so an entry with two names is visited once under each. A name
// whose id has no entry comes back with a null style and resource id 0.
void CGXStylesMap::GetNextStyle(POSITION& pos, WORD& nID, CString& sName, UINT& nResourceID, const CGXStyle*& pStyle) const
{
    m_mapNames.GetNextAssoc(pos, sName, nID);
    nResourceID = 0;
    pStyle = NULL;
    void* pv = NULL;
    if (m_BaseStyleMap.Lookup(nID, pv)) {
        const BaseStyleInfo* pInfo = static_cast<const BaseStyleInfo*>(pv);
        nResourceID = pInfo->nResourceID;
        pStyle = pInfo->pStyle;
    }
}

void CGXStylesMap::AddControlName(WORD nControlID)
{
    void* pv = NULL;
    if (m_ControlNameMap.Lookup(nControlID, pv))
        return;
    // Loaded before anything is allocated, so a missing string leaves the map unchanged.
    CString sName;
    if (!GXLoadGridString(nControlID, sName))
        AfxThrowResourceException();
    m_ControlNameMap.SetAt(nControlID, new CString(sName));
}

BOOL CGXStylesMap::GetControlName(WORD nControlID, CString& sName) const
{
    void* pv = NULL;
    if (!m_ControlNameMap.Lookup(nControlID, pv))
        return FALSE;
    sName = *static_cast<const CString*>(pv);
    return TRUE;
}

// An attribute that already exists is returned as it is and pStyle is ignored, so the first call
// decides the default style. The map keeps ownership of the returned entry.
CGXStylesMap::UserAttrInfo* CGXStylesMap::AddUserAttribute(WORD nID, const CGXStyle* pStyle)
{
    void* pv = NULL;
    if (m_UserAttrInfoMap.Lookup(nID, pv))
        return static_cast<UserAttrInfo*>(pv);
    std::unique_ptr<UserAttrInfo> pInfo(new UserAttrInfo);
    pInfo->nID = nID;
    if (!GXLoadGridString(nID, pInfo->sName))
        AfxThrowResourceException(); // the half-made entry goes with the unique_ptr
    pInfo->pStyle = CreateStyle();
    if (pStyle != NULL)
        pInfo->pStyle->CopyStyle(*pStyle);
    m_UserAttrInfoMap.SetAt(nID, pInfo.get());
    return pInfo.release();
}

void CGXStylesMap::Free()
{
    FreeStyles();
    FreeNames();
    POSITION pos = m_UserAttrInfoMap.GetStartPosition();
    while (pos != NULL) {
        WORD nID;
        void* pv;
        m_UserAttrInfoMap.GetNextAssoc(pos, nID, pv);
        delete static_cast<UserAttrInfo*>(pv);
    }
    m_UserAttrInfoMap.RemoveAll();
}

void CGXStylesMap::FreeStyles()
{
    POSITION pos = m_BaseStyleMap.GetStartPosition();
    while (pos != NULL) {
        WORD nID;
        void* pv;
        m_BaseStyleMap.GetNextAssoc(pos, nID, pv);
        delete static_cast<BaseStyleInfo*>(pv);
    }
    m_BaseStyleMap.RemoveAll();
    m_mapNames.RemoveAll();
    // The resource index goes with the entries it points at, or a later registration of the
    // same resource would reuse an id that no longer exists.
    m_mapResourceIds.RemoveAll();
    pos = m_mwpIdInfo.GetStartPosition();
    while (pos != NULL) {
        WORD nID;
        CObject* pObject;
        m_mwpIdInfo.GetNextAssoc(pos, nID, pObject);
        delete pObject;
    }
    m_mwpIdInfo.RemoveAll();
    // Numbering can restart because no entry is left for a new id to collide with.
    m_nLastId = 0;
}

void CGXStylesMap::FreeNames()
{
    POSITION pos = m_ControlNameMap.GetStartPosition();
    while (pos != NULL) {
        WORD nID;
        void* pv;
        m_ControlNameMap.GetNextAssoc(pos, nID, pv);
        delete static_cast<CString*>(pv);
    }
    m_ControlNameMap.RemoveAll();
}

// One scratch style serves for all three: registration stores a clone, so the scratch can be
// cleared with Free and filled again. On a freshly emptied map with three different names the ids
// come out as 0 for the standard style, 1 for the column header and 2 for the row header.
void CGXStylesMap::CreateStandardStyles()
{
    std::unique_ptr<CGXStyle> pStyle(CreateStyle());
    const CGXGridGlobals* pGlobals = GXGetAppData();
    const COLORREF btnFace = GXPackedColor::ToEncoded(3, kColorBtnFace);

    pStyle->SetDefault();
    CGXFont font;
    font.SetDefaultFont();
    font.SetSize(8);
    pStyle->SetFont(font, gxOverride);
    m_wStyleStandard = RegisterStyleFromResource(CGXStylesMap::idsStandard, *pStyle, 1);

    pStyle->Free();
    // Both flags must be on for the null pen to be set; either one alone leaves the borders
    // untouched.
    if (pGlobals->m_bFlatHeaders && pGlobals->m_bNoHeaderBorders)
        pStyle->SetBorders(-1, CGXPen(kNullPenStyle, 1, RGB(0, 0, 0)));
    CGXFont bold;
    bold.SetWeight(700);
    pStyle->SetFont(bold, gxOverride);
    pStyle->SetInteriorColor(btnFace);
    pStyle->SetHorizontalAlignment(DT_CENTER);
    pStyle->SetVerticalAlignment(DT_VCENTER);
    pStyle->SetControl(kIdsCtrlHeader);
    m_wStyleColHeader = RegisterStyleFromResource(CGXStylesMap::idsColHeader, *pStyle, 1);

    pStyle->Free();
    if (pGlobals->m_bFlatHeaders && pGlobals->m_bNoHeaderBorders)
        pStyle->SetBorders(-1, CGXPen(kNullPenStyle, 1, RGB(0, 0, 0)));
    // Unlike the column header, this style is given no font and no alignment here.
    pStyle->SetControl(kIdsCtrlHeader);
    pStyle->SetInteriorColor(btnFace);
    m_wStyleRowHeader = RegisterStyleFromResource(CGXStylesMap::idsRowHeader, *pStyle, 1);
}
