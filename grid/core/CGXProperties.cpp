/*
 * Holds a grid's settings and fills them with defaults on construction, taking colour names,
 * marking names and the print unit from grid-wide resources. Archive, profile and copy work is
 * passed to handlers kept in the application data, and print work to an object registered for this
 * instance; where a handler is absent, the call leaves its target as it was or returns an empty
 * result. Colours live in two parallel arrays that share an index, while user properties are heap
 * entries owned through the map. Free releases both.
 */
#include "CGXProperties.h"

#include <memory>

#include "CGXAbstractGridDocSerializeImp.h"
#include "CGXAbstractGridParamCopyOperatorImp.h"
#include "CGXAbstractGridProfileImp.h"
#include "CGXAbstractPropertiesPrintImp.h"
#include "CGXGridGlobals.h"
#include "GXGridStrings.h"
#include "GXPackedColor.h"
#include "GXSysColorCache.h"

IMPLEMENT_SERIAL(CGXProperties, CObject, 0)

namespace {
const UINT kMarkingNameIds[CGXProperties::nMarkingNames] = {51006, 51007, 51008, 51009, 20059};

// A system colour as the colour table names it: 254 - index in the top byte, the colour's
// current value below.
COLORREF SysColorRef(int nIndex)
{
    // The cast comes before the shift so that the top byte is moved in unsigned 32-bit arithmetic.
    // The mask clears the colour's own top byte, which would otherwise mix with the index.
    return ((COLORREF)GXPackedColor::TopByte(3, (DWORD)nIndex) << 24) | (GXGetSysColorCache()->GetColor(nIndex) & 0xFFFFFF);
}

struct DefaultColor {
    UINT nNameID;
    int nSysColor; // -1: the fixed colour
    COLORREF color;
};

// The constructor adds these in order, so with distinct names their places here become the colour
// indexes 0 to 4. Reordering the table changes what GetColor returns for an index.
const DefaultColor kDefaultColors[] = {
    {52232, 17, 0},                 // "Grid Lines": COLOR_GRAYTEXT
    {52233, 2, 0},                  // "Fixed Lines": COLOR_ACTIVECAPTION
    {52234, -1, RGB(255, 0, 0)},    // "Tracking Line"
    {52236, -1, RGB(255, 0, 0)},    // "Dragging Line"
    {52235, 15, 0},                 // "Background": COLOR_BTNFACE
};

const char* const kTokens[] = {"$F", "$A", "$P", "$N", "$D", "$R"};
} // namespace

// The style is cloned because each entry's destructor deletes its own; sharing the pointer would
// delete it twice.
CGXProperties::UserPropertyInfo::UserPropertyInfo(const UserPropertyInfo& src)
    : nID(src.nID), sName(src.sName), pStyle(src.pStyle ? src.pStyle->Clone() : NULL)
{
}

CGXProperties::UserPropertyInfo::~UserPropertyInfo() { delete pStyle; }

// The body reads m_pAppData without a null test, so the global data must exist before any
// properties object does. The current-cell property is not registered here; that takes a separate
// call to AddDefaultUserProperties.
CGXProperties::CGXProperties()
    : m_pAppData(GXGetAppData()), m_b3dButtons(TRUE), m_bDisplayVertLines(TRUE), m_bDisplayHorzLines(TRUE),
      m_bMarkRowHeader(TRUE), m_bMarkColHeader(TRUE), m_bDisplayFlag6(FALSE), m_sSection("Grid"), m_nScale(100),
      m_bCenterHorizontal(TRUE), m_bCenterVertical(FALSE), m_bPrintColHeaders(TRUE), m_bPrintHorzLines(TRUE),
      m_bPrintRowHeaders(TRUE), m_bPrintVertLines(TRUE), m_nPageOrder(FALSE), m_bBlackWhite(TRUE), m_bPrintFrame(TRUE),
      m_nFirstPage(-1), m_awSettings()
{
    for (int i = 0; i < nMarkingNames; i++)
        GXLoadGridString(kMarkingNameIds[i], m_asMarkingNames[i]);

    // Top and bottom leave room for the header and footer, which sit their distance inside.
    const LONG nUnit = m_pAppData->m_nPrintUnit;
    // The casts cut off fractions: a print unit of 25 gives side margins of 25, top and bottom
    // margins of 37 (from 37.5) and distances of 10.
    m_nLeftMargin = m_nRightMargin = nUnit;
    m_nTopMargin = m_nBottomMargin = (LONG)(nUnit * 1.5);
    m_nDistTop = m_nDistBottom = (LONG)(nUnit * 0.4);

    for (const DefaultColor& c : kDefaultColors)
        AddColorProperty(c.nNameID, c.nSysColor >= 0 ? SysColorRef(c.nSysColor) : c.color);
    for (const char* t : kTokens)
        AddToken(t);

    // Both areas get their 10 rows and 3 columns before any style is stored in them. The texts
    // below go in as unexpanded tokens: the header's in column 2, the footer's in columns 1 and 3.
    for (CGXData* pData : {&m_DataFooter, &m_DataHeader}) {
        pData->SetRowCount(10);
        pData->SetColCount(3);
    }
    CGXStyle title;
    title.SetValue("$R");
    CGXFont bold;
    bold.SetWeight(700).SetSize(16);
    title.SetFont(bold);
    m_DataHeader.StoreStyleRowCol(1, 2, &title, gxCopy, 0);
    CGXStyle date;
    date.SetValue("$D");
    m_DataFooter.StoreStyleRowCol(1, 1, &date, gxCopy, 0);
    CGXStyle page;
    page.SetValue("$P/$N");
    m_DataFooter.StoreStyleRowCol(1, 3, &page, gxCopy, 0);
}

// Delegating first gives the copy its defaults and the m_pAppData that operator= reads. Without a
// copy handler those defaults are what the new object keeps.
CGXProperties::CGXProperties(const CGXProperties& src) : CGXProperties() { *this = src; }

CGXProperties::~CGXProperties() { Free(); }

CGXProperties& CGXProperties::operator=(const CGXProperties& src)
{
    CGXAbstractGridParamCopyOperatorImp* p = m_pAppData->m_pParamCopyOperatorImp;
    if (p != NULL && &src != this)
        p->CopyProperties(*this, src);
    return *this;
}

void CGXProperties::Serialize(CArchive& ar)
{
    if (CGXAbstractGridDocSerializeImp* p = m_pAppData->m_pDocSerializeImp)
        p->SerializeProperties(this, ar);
}

void CGXProperties::AddDefaultUserProperties()
{
    // The names become one newline-separated list with no trailing newline, and the first is
    // preselected. They were loaded by the constructor. A repeated call replaces the style in the
    // existing entry.
    CString sChoices;
    for (int i = 0; i < nMarkingNames; i++) {
        if (i > 0)
            sChoices += "\n";
        sChoices += m_asMarkingNames[i];
    }
    CGXStyle style;
    style.SetChoiceList(sChoices);
    style.SetValue(m_asMarkingNames[0]);
    AddUserProperty(idCurrentCell, style);
}

void CGXProperties::WriteProfile() const
{
    if (CGXAbstractGridProfileImp* p = m_pAppData->m_pProfileImp)
        p->WritePropertiesProfile(*this);
}

void CGXProperties::ReadProfile()
{
    if (CGXAbstractGridProfileImp* p = m_pAppData->m_pProfileImp)
        p->ReadPropertiesProfile(*this);
}

// The registry is keyed by this object's address, so a copy does not share the registration of its
// source. The cast is unchecked: whatever is registered under that key must be a print
// implementation.
CGXAbstractPropertiesPrintImp* CGXProperties::PrintImp() const
{
    return static_cast<CGXAbstractPropertiesPrintImp*>(GXLookupRegisteredObject(this));
}

CString CGXProperties::GetPrintText(LPCTSTR pszText)
{
    CString s;
    if (CGXAbstractPropertiesPrintImp* p = PrintImp())
        p->GetPrintText(s, this, pszText);
    return s;
}

CString CGXProperties::GetPrintText(LPCTSTR pszText, UINT nPage)
{
    CString s;
    if (CGXAbstractPropertiesPrintImp* p = PrintImp())
        p->GetPrintText(s, this, pszText, nPage);
    return s;
}

void CGXProperties::PrintHeaderFooter(CDC* pDC, CPrintInfo* pInfo, CDocument* pDoc, CGXGridParam* pParam)
{
    if (CGXAbstractPropertiesPrintImp* p = PrintImp())
        p->OnPrintHeaderAndFooter(this, pDC, pInfo, pDoc, pParam);
}

int CGXProperties::CalcFooterHeight(CDC* pDC, CPrintInfo* pInfo, UINT nPage)
{
    if (CGXAbstractPropertiesPrintImp* p = PrintImp())
        return p->CalcFooterHeight(this, pDC, pInfo, nPage);
    return 0;
}

void CGXProperties::PrintHeader(CDC* pDC, CPrintInfo* pInfo, const RECT& rect, CGXData* pArea, UINT nPage)
{
    if (CGXAbstractPropertiesPrintImp* p = PrintImp())
        p->PrintHeader(this, pDC, pInfo, rect, pArea, nPage);
}

CString CGXProperties::SubstTokenText(LPCTSTR pszToken, UINT nPage)
{
    CString s;
    if (CGXAbstractPropertiesPrintImp* p = PrintImp())
        p->SubstTokenText(s, this, pszToken, nPage);
    return s;
}

int CGXProperties::AddColorProperty(UINT nNameID, COLORREF color)
{
    CString sName;
    // An empty string counts as missing too. Otherwise two nameless colours would look like
    // duplicates to AddColor, and the second would be dropped.
    if (!GXLoadGridString(nNameID, sName) || sName.IsEmpty())
        sName.Format("COLOR%u", nNameID);
    return AddColor(sName, color);
}

int CGXProperties::AddColor(LPCTSTR pszName, COLORREF color)
{
    // The comparison is case-sensitive, so names differing only in case get separate entries.
    for (int i = 0; i < m_ColorNameArray.GetSize(); i++)
        if (m_ColorNameArray[i] == pszName)
            return i;
    const int n = (int)m_ColorNameArray.Add(CString(pszName));
    // Storing at the index returned by the name array keeps name and colour at the same position.
    m_ColorArray.SetAtGrow(n, color);
    return n;
}

COLORREF CGXProperties::GetColor(int nIndex) const
{
    // The 0 returned here is also the value of black, so callers who must tell them apart should
    // check GetColorCount.
    if (nIndex < 0 || nIndex >= m_ColorArray.GetSize())
        return 0;
    return m_ColorArray[nIndex];
}

int CGXProperties::AddToken(LPCTSTR pszToken) { return (int)m_sTokenArray.Add(CString(pszToken)); }

CGXProperties::UserPropertyInfo* CGXProperties::AddUserProperty(WORD nID, const CGXStyle& style)
{
    // Cloning comes before the old style is deleted, because the argument may be the very style
    // stored under this id, as returned by GetUserPropertyStyle.
    CGXStyle* pClone = style.Clone();
    void* pv = NULL;
    UserPropertyInfo* pInfo;
    if (m_UserPropertyInfoMap.Lookup(nID, pv)) {
        pInfo = static_cast<UserPropertyInfo*>(pv);
        // Only the style is replaced; the entry's address and name stay the same.
        delete pInfo->pStyle;
    } else {
        // The unique_ptr frees the entry if naming it or inserting it throws. Once SetAt succeeds,
        // the map owns it, and the returned pointer is only borrowed.
        std::unique_ptr<UserPropertyInfo> pNew(new UserPropertyInfo);
        pNew->nID = nID;
        if (!GXLoadGridString(nID, pNew->sName))
            pNew->sName.Format("USERPROP%u", (UINT)nID);
        m_UserPropertyInfoMap.SetAt(nID, pNew.get());
        pInfo = pNew.release();
    }
    pInfo->pStyle = pClone;
    return pInfo;
}

const CGXStyle& CGXProperties::GetUserPropertyStyle(WORD nID) const
{
    void* pv = NULL;
    // The returned reference lasts until the property is replaced or Free runs.
    if (m_UserPropertyInfoMap.Lookup(nID, pv) && static_cast<UserPropertyInfo*>(pv)->pStyle != NULL)
        return *static_cast<UserPropertyInfo*>(pv)->pStyle;
    return m_styleDefault;
}

// Tokens, marking names and the header and footer areas are kept. The map holds bare pointers, so
// entries are deleted by hand and the map then emptied, which makes a later Free, such as the
// destructor's, harmless.
void CGXProperties::Free()
{
    m_ColorNameArray.RemoveAll();
    m_ColorArray.RemoveAll();
    POSITION pos = m_UserPropertyInfoMap.GetStartPosition();
    while (pos != NULL) {
        WORD nID;
        void* pv;
        m_UserPropertyInfoMap.GetNextAssoc(pos, nID, pv);
        delete static_cast<UserPropertyInfo*>(pv);
    }
    m_UserPropertyInfoMap.RemoveAll();
}
