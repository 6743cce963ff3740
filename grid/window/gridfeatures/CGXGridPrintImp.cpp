// Printing a grid page by page, and the print services of its properties: header and footer are
// measured and drawn from the properties' two tables with their tokens replaced. Page layout and
// tokens are portable (GXPrintLayout). The printer DC is mapped so that one logical unit is one
// screen pixel (the core's SetupDCMapping): the grid's sizes and fonts print at their screen size.
// Entry points: the core's print entries (OnGridBeginPrinting, OnGridPrint, OnGridEndPrinting, which
// reach OnBeginPrinting, OnPrint, OnEndPrinting),
// CGXProperties' print services while a grid prints, GXPrintGrid.
// A grid that fills its rows on demand is asked for about two pages ahead of every page through
// TestGridDimension; rows it adds are paged while the job runs. With the core's print-range mode
// it is asked for all its rows before the pages are laid out.
#include "CGXGridPrintImp.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "CGXAbstractPropertiesPrintImp.h"
#include "CGXAbstractDelayedRangePoolImp.h"
#include "CGXAbstractSpanCellPoolImp.h"
#include "CGXDelayedRangePool.h"
#include "CGXFeatureGlobals.h"
#include "CGXGridCore.h"
#include "CGXGridGlobals.h"
#include "GXSavedDC.h"
#include "CGXGridParam.h"
#include "CGXProperties.h"
#include "CGXPrintDeviceWndImp.h"
#include "CGXSpanCellPool.h"
#include "CGXStylesMap.h"
#include "GXPrintLayout.h"

#ifdef _WIN32
#include <afxdlgs.h>
#include <afxwin.h>

#include "CGXDrawingAndFormatting.h"
#endif

CGXGridPrintImp* GXCreateGridPrintImp() { return new CGXGridPrintImp; }

namespace {
// Wherever grids print, the print device's feature runs the print dialogs too.
const bool g_bPrintDeviceDialogs = (GXSetPrintDeviceImpMaker(&GXMakePrintDeviceWndImp), true);
// What TestGridDimension is told to reach the last row (column).
const ROWCOL kAllLines = 0xFFFFFFFE;
// The parameter object's slots of the print run's pools.
const int kPrintSpanPool = 5, kPrintDelayedPool = 6;
} // namespace

void AFXAPI GXCreatePrintSpanPools(CGXGridCore* pGrid)
{
    CGXGridParam* pParam = pGrid ? pGrid->GetParam() : nullptr;
    if (!pParam)
        return;
    const CGXFeatureGlobals* pFeatures = GXGetFeatureData();
    if (!pParam->m_apPools[kPrintSpanPool] && pFeatures->m_pSpanCellPoolImp)
        pParam->m_apPools[kPrintSpanPool] = pFeatures->m_pSpanCellPoolImp->CreatePool();
    if (!pParam->m_apPools[kPrintDelayedPool] && pFeatures->m_pDelayedRangePoolImp)
        pParam->m_apPools[kPrintDelayedPool] = pFeatures->m_pDelayedRangePoolImp->CreatePool();
    // Marked once the pools exist: a mark made while printing goes to the print pool alone.
    CGXRange table;
    pGrid->MarkFloatCellsDirty(table.SetTable(), -1);
}

void AFXAPI GXDeletePrintSpanPools(CGXGridCore* pGrid)
{
    CGXGridParam* pParam = pGrid ? pGrid->GetParam() : nullptr;
    if (!pParam)
        return;
    for (int nSlot : {kPrintSpanPool, kPrintDelayedPool}) {
        delete pParam->m_apPools[nSlot];
        pParam->m_apPools[nSlot] = nullptr;
    }
}

namespace {

void SetTokenValue(CGXProperties* pProp, int nToken, const CString& value)
{
    if (pProp->m_sTokenValues.GetSize() <= nToken)
        pProp->m_sTokenValues.SetSize(nToken + 1);
    pProp->m_sTokenValues[nToken] = value;
}

struct tm LocalNow()
{
#ifndef _WIN32
    const time_t now = time(nullptr);
    struct tm t = {};
    localtime_r(&now, &t);
    return t;
#else
    // msvcrt misreads some TZ names: the system's own local time is used.
    SYSTEMTIME st;
    ::GetLocalTime(&st);
    struct tm t = {};
    t.tm_year = st.wYear - 1900;
    t.tm_mon = st.wMonth - 1;
    t.tm_mday = st.wDay;
    t.tm_hour = st.wHour;
    t.tm_min = st.wMinute;
    t.tm_sec = st.wSecond;
    t.tm_wday = st.wDayOfWeek;
    static const int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const bool bLeap = (st.wYear % 4 == 0 && st.wYear % 100 != 0) || st.wYear % 400 == 0;
    t.tm_yday = kDaysBefore[t.tm_mon] + st.wDay - 1 + (bLeap && t.tm_mon > 1 ? 1 : 0);
    t.tm_isdst = -1;
    return t;
#endif
}

} // namespace

// What the properties find under their address while a grid prints: their print services,
// handed on to the grid's print feature. It takes its registration away when it goes, so that
// a grid that goes in the middle of a run leaves no freed services behind.
class CGXGridPropertiesPrint : public CGXAbstractPropertiesPrintImp {
public:
    explicit CGXGridPropertiesPrint(CGXGridPrintImp& print) : m_print(print) {}
    ~CGXGridPropertiesPrint() override { Unregister(); }
    CGXGridPropertiesPrint(const CGXGridPropertiesPrint&) = delete;
    CGXGridPropertiesPrint& operator=(const CGXGridPropertiesPrint&) = delete;

    // The properties (or none) print through this object from now on.
    void Register(CGXProperties* pProp)
    {
        Unregister();
        if (pProp)
            GXRegisterObject(pProp, static_cast<CGXAbstractPropertiesPrintImp*>(this));
        m_pProp = pProp;
    }
    // Ends that, unless the properties print through another grid by now.
    void Unregister()
    {
        if (m_pProp && GXLookupRegisteredObject(m_pProp) == static_cast<CGXAbstractPropertiesPrintImp*>(this))
            GXUnregisterObject(m_pProp);
        m_pProp = nullptr;
    }

    void OnPrintHeaderAndFooter(CGXProperties* pProp, CDC* pDC, CPrintInfo* pInfo, CDocument* pDoc,
                                CGXGridParam* pParam) override
    {
        m_print.OnPrintHeaderAndFooter(pProp, pDC, pInfo, pDoc, pParam);
    }
    int CalcFooterHeight(CGXProperties* pProp, CDC* pDC, CPrintInfo*, UINT) override
    {
        return pProp ? m_print.CalcHeaderFooterHeight(pProp, pDC, &pProp->GetDataFooter(), nullptr) : 0;
    }
    void PrintHeader(CGXProperties* pProp, CDC* pDC, CPrintInfo* pInfo, const RECT& rect, CGXData* pArea,
                     UINT) override
    {
        m_print.PrintHeaderFooter(pProp, pDC, pInfo, CRect(rect), pArea, nullptr);
    }
    CString& GetPrintText(CString& strRet, CGXProperties* pProp, LPCTSTR pszText) override
    {
        strRet = pProp ? m_print.ReplaceTokens(pProp, pszText ? pszText : "") : CString();
        return strRet;
    }
    CString& GetPrintText(CString& strRet, CGXProperties* pProp, LPCTSTR pszText, UINT nPage) override
    {
        if (pProp) {
            CString s;
            s.Format("%u", nPage);
            SetTokenValue(pProp, GXPrintLayout::tokenPage, s);
        }
        return GetPrintText(strRet, pProp, pszText);
    }
    CString& SubstTokenText(CString& strRet, CGXProperties* pProp, LPCTSTR pszToken, UINT nPage) override
    {
        strRet.Empty();
        if (pProp == nullptr || pszToken == nullptr)
            return strRet;
        for (int i = 0; i < pProp->m_sTokenArray.GetSize(); i++) {
            if (pProp->m_sTokenArray[i] == pszToken) {
                if (i == GXPrintLayout::tokenPage) {
                    strRet.Format("%u", nPage);
                } else {
                    CString rest;
                    strRet = m_print.GetTokenText(pProp, i, rest);
                }
                break;
            }
        }
        return strRet;
    }

private:
    CGXGridPrintImp& m_print;
    CGXProperties* m_pProp = nullptr;
};

CGXGridPrintImp::CGXGridPrintImp() : m_pPropertiesPrint(std::make_unique<CGXGridPropertiesPrint>(*this)) {}

CGXGridPrintImp::~CGXGridPrintImp() = default;

CString CGXGridPrintImp::ReplaceTokens(CGXProperties* pProp, const CString& text)
{
    if (pProp == nullptr)
        return CString();
    return GXPrintLayout::ReplaceTokens(text, pProp->m_sTokenArray,
                                        [&](int nToken, CString& rest) { return GetTokenText(pProp, nToken, rest); });
}

CString CGXGridPrintImp::GetTokenText(CGXProperties* pProp, int nToken, CString& rest)
{
    if (pProp == nullptr)
        return CString();
    if (nToken == GXPrintLayout::tokenDate)
        return GXPrintLayout::FormatDate(ParseTokenFormat(pProp, rest), LocalNow());
    return GXPrintLayout::GetTokenText(nToken, pProp->m_sTokenValues, rest, LocalNow());
}

CString CGXGridPrintImp::ParseTokenFormat(CGXProperties*, CString& rest) { return GXPrintLayout::ParseTokenFormat(rest); }

#ifndef _WIN32
void CGXGridPrintImp::OnBeginPrinting(CGXGridCore*, CDC*, CPrintInfo*) {}
void CGXGridPrintImp::OnPrint(CGXGridCore*, CDC*, CPrintInfo*) {}
void CGXGridPrintImp::OnEndPrinting(CGXGridCore* pGrid, CDC*, CPrintInfo*) { GXDeletePrintSpanPools(pGrid); }
void CGXGridPrintImp::OnPrintHeaderAndFooter(CGXProperties*, CDC*, CPrintInfo*, CDocument*, CGXGridParam*) {}
int CGXGridPrintImp::CalcHeaderFooterHeight(CGXProperties*, CDC*, CGXData*, CGXStylesMap*) { return 0; }
void CGXGridPrintImp::PrintHeaderFooter(CGXProperties*, CDC*, CPrintInfo*, const CRect&, CGXData*, CGXStylesMap*) {}
#else

namespace {

CRect PageRect(CDC* pDC)
{
    CRect rect(0, 0, ::GetDeviceCaps(pDC->m_hDC, HORZRES), ::GetDeviceCaps(pDC->m_hDC, VERTRES));
    ::DPtoLP(pDC->m_hDC, (LPPOINT)&rect, 2);
    return rect;
}

// The print state of one pass: printing flag, standard font and the print rectangle, put back on
// every way out (the DC's own state by its saved state, taken before anything changes it).
class PrintScope {
public:
    PrintScope(CGXGridCore* pGrid, CDC* pDC, CPrintInfo* pInfo, BOOL bPageRect) : m_saved(pDC->m_hDC), m_pGrid(pGrid)
    {
        pGrid->SetPrinting(TRUE);
        m_hCursor = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
        pGrid->SetupDCMapping(pDC, TRUE);
        if (const CGXStyle* pStandard = pGrid->GetStandardStyle())
            pGrid->LoadFont(pDC, *pStandard, nullptr);
        if (bPageRect)
            pInfo->m_rectDraw = PageRect(pDC);
        pGrid->ApplyPrintMargins(pInfo);
        pGrid->m_rectPrint = pInfo->m_rectDraw;
        // Sizes kept in characters follow the printer font.
        pGrid->CalcCharSize(pDC, pGrid->m_nFontWidth, pGrid->m_nFontHeight);
    }
    ~PrintScope()
    {
        m_pGrid->SetPrinting(FALSE);
        m_pGrid->RecalcStandardFontMeasures();
        ::SetCursor(m_hCursor);
        try {
            m_pGrid->RedrawPending(GX_UPDATENOW);
        } catch (...) {
            // the screen is repainted at its next paint
        }
    }
    PrintScope(const PrintScope&) = delete;
    PrintScope& operator=(const PrintScope&) = delete;

private:
    GXSavedDC m_saved;
    CGXGridCore* m_pGrid;
    HCURSOR m_hCursor;
};

GXPrintLayout::Axis MakeAxis(CGXGridCore* pGrid, bool bRows, ROWCOL nFirst, ROWCOL nLast, long nExtent)
{
    GXPrintLayout::Axis a;
    const ROWCOL nFrozen = bRows ? pGrid->GetFrozenRows() : pGrid->GetFrozenCols();
    a.nCount = bRows ? pGrid->GetRowCount() : pGrid->GetColCount();
    a.nFirst = std::max(nFirst, nFrozen + 1);
    a.nLast = nLast;
    a.nExtent = nExtent;
    for (ROWCOL n = 0; n <= nFrozen; n++)
        a.nFixed += bRows ? pGrid->GetRowHeight(n) : pGrid->GetColWidth(n);
    if (bRows)
        a.size = [pGrid](ROWCOL n) { return pGrid->GetRowHeight(n); };
    else
        a.size = [pGrid](ROWCOL n) { return pGrid->GetColWidth(n); };
    if (const CGXProperties* pProp = pGrid->GetProperties()) {
        const CDWordArray& breaks = bRows ? pProp->m_awRowBreaks : pProp->m_awColBreaks;
        for (int i = 0; i < breaks.GetSize(); i++)
            a.breaks.push_back(breaks[i]);
    }
    a.nWindowFirst = bRows ? pGrid->m_nTopRow : pGrid->m_nLeftCol;
    return a;
}

void Store(CDWordArray& target, const std::vector<ROWCOL>& starts)
{
    target.SetSize((int)starts.size());
    for (size_t i = 0; i < starts.size(); i++)
        target[(int)i] = starts[i];
}

// When the grid has grown up to the end of the paged range (the last start), the lines from the
// last page on are paged again up to the new count. TRUE when anything was paged again.
bool RepageGrown(CGXGridCore* pGrid, bool bRows, long nExtent)
{
    CDWordArray& starts = bRows ? pGrid->m_awPageFirstRow : pGrid->m_awPageFirstCol;
    const INT_PTR n = starts.GetSize();
    const ROWCOL nCount = bRows ? pGrid->GetRowCount() : pGrid->GetColCount();
    if (n < 2 || nCount < starts[n - 1])
        return false;
    const GXPrintLayout::Paging tail = GXPrintLayout::PageAxis(MakeAxis(pGrid, bRows, starts[n - 2], nCount, nExtent));
    starts.SetSize(n - 2);
    for (ROWCOL nStart : tail.starts)
        starts.Add(nStart);
    return true;
}


// A header or footer cell: its style completed from the standard style, and its font made when it
// differs from the standard font. Height of "X" in that font.
struct BandCell {
    CGXStyle style;
    HFONT hFont = nullptr;
    ~BandCell()
    {
        if (hFont)
            ::DeleteObject(hFont);
    }
};

bool LoadBandCell(CGXData* pData, CGXStylesMap* pMap, ROWCOL nRow, ROWCOL nCol, BandCell& cell)
{
    if (!pData->GetStyleRowCol(nRow, nCol, cell.style, gxCopy, 0) || cell.style.GetValue().IsEmpty())
        return false;
    CGXStyle* pStandard = nullptr;
    if (pMap)
        pMap->LookupStyle(pMap->m_wStyleStandard, pStandard);
    if (pStandard)
        cell.style.MergeStyle(*pStandard, 1);
    if (cell.style.GetIncludeFont()) {
        const LOGFONT* pLf = cell.style.GetFont().GetLogFont();
        const LOGFONT* pStd = pStandard && pStandard->GetIncludeFont() ? pStandard->GetFont().GetLogFont() : nullptr;
        if (pLf && (!pStd || std::memcmp(pLf, pStd, 60) != 0))
            cell.hFont = ::CreateFontIndirect(pLf);
    }
    return true;
}

int CellHeight(CDC* pDC, const BandCell& cell)
{
    HGDIOBJ hOld = cell.hFont ? ::SelectObject(pDC->m_hDC, cell.hFont) : nullptr;
    SIZE size = {0, 0};
    ::GetTextExtentPoint32(pDC->m_hDC, "X", 1, &size);
    if (hOld)
        ::SelectObject(pDC->m_hDC, hOld);
    return size.cy;
}

} // namespace

int CGXGridPrintImp::CalcHeaderFooterHeight(CGXProperties*, CDC* pDC, CGXData* pData, CGXStylesMap* pMap)
{
    if (pDC == nullptr || pData == nullptr)
        return 0;
    int nMax = 0;
    for (ROWCOL nCol = 1; nCol <= 3; nCol++) {
        int nSum = 0;
        for (ROWCOL nRow = 1; nRow <= 10; nRow++) {
            BandCell cell;
            if (LoadBandCell(pData, pMap, nRow, nCol, cell))
                nSum += CellHeight(pDC, cell);
        }
        nMax = std::max(nMax, nSum);
    }
    return nMax;
}

void CGXGridPrintImp::PrintHeaderFooter(CGXProperties* pProp, CDC* pDC, CPrintInfo*, const CRect& rect, CGXData* pData,
                                        CGXStylesMap* pMap)
{
    if (pDC == nullptr || pData == nullptr)
        return;
    static const UINT kAlign[3] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    const int nOldMode = ::SetBkMode(pDC->m_hDC, TRANSPARENT);
    for (ROWCOL nCol = 1; nCol <= 3; nCol++) {
        CRect band(rect.left + 8, rect.top, rect.right - 8, rect.bottom);
        for (ROWCOL nRow = 1; nRow <= 10; nRow++) {
            BandCell cell;
            if (!LoadBandCell(pData, pMap, nRow, nCol, cell))
                continue;
            const int nHeight = CellHeight(pDC, cell);
            const CString text = pProp ? ReplaceTokens(pProp, cell.style.GetValue()) : CString();
            HGDIOBJ hOld = cell.hFont ? ::SelectObject(pDC->m_hDC, cell.hFont) : nullptr;
            GXDrawingAndFormattingInstance()->DrawFormattedText(pDC, text, text.GetLength(),
                                                                CRect(band.left, band.top, band.right, band.top + nHeight),
                                                                DT_NOPREFIX | DT_NOCLIP | kAlign[nCol - 1]);
            if (hOld)
                ::SelectObject(pDC->m_hDC, hOld);
            band.top += nHeight;
        }
    }
    ::SetBkMode(pDC->m_hDC, nOldMode);
}

void CGXGridPrintImp::OnPrintHeaderAndFooter(CGXProperties* pProp, CDC* pDC, CPrintInfo* pInfo, CDocument* pDoc,
                                             CGXGridParam* pParam)
{
    if (pProp == nullptr || pDC == nullptr)
        return;
    SetTokenValue(pProp, GXPrintLayout::tokenFile, pDoc ? pDoc->GetTitle() : CString());
    CWinApp* pApp = AfxGetApp();
    SetTokenValue(pProp, GXPrintLayout::tokenApp, pApp && pApp->m_pszAppName ? pApp->m_pszAppName : "");
    CString sPages;
    if (pInfo)
        sPages.Format("%d", (int)pInfo->GetMaxPage());
    SetTokenValue(pProp, GXPrintLayout::tokenPages, sPages);
    SetTokenValue(pProp, GXPrintLayout::tokenPage,
                  pInfo ? GXPrintLayout::PageNumberText(pInfo->m_nCurPage, pInfo->GetMinPage(), pProp->m_nFirstPage)
                        : CString());
    SetTokenValue(pProp, GXPrintLayout::tokenTitle, pParam ? pParam->m_sTitle : CString());

    CGXStylesMap* pMap = pParam ? pParam->GetStylesMap() : nullptr;
    const CRect page = PageRect(pDC);
    const CRect draw = pInfo ? CRect(pInfo->m_rectDraw) : page;
    CRect header(draw.left, pProp->m_nDistTop, draw.right, pInfo ? draw.top : page.bottom);
    if (!pInfo)
        header.top = 0;
    PrintHeaderFooter(pProp, pDC, pInfo, header, &pProp->GetDataHeader(), pMap);
    const int nEnd = page.bottom - pProp->m_nDistBottom;
    const int nTop =
        std::max<int>(nEnd - CalcHeaderFooterHeight(pProp, pDC, &pProp->GetDataFooter(), pMap), draw.bottom);
    PrintHeaderFooter(pProp, pDC, pInfo, CRect(draw.left, nTop, draw.right, nEnd), &pProp->GetDataFooter(), pMap);
}

void CGXGridPrintImp::OnBeginPrinting(CGXGridCore* pGrid, CDC* pDC, CPrintInfo* pInfo)
{
    if (pGrid == nullptr || pDC == nullptr || pInfo == nullptr)
        return;
    // The properties print through this feature while the grid prints.
    m_pPropertiesPrint->Register(pGrid->GetProperties());
    PrintScope scope(pGrid, pDC, pInfo, TRUE);
    if (pGrid->m_nPrintRangeMode == 1 || (pGrid->m_nPrintRangeMode == 2 && !pInfo->m_bPreview))
        pGrid->TestGridDimension(kAllLines, kAllLines);
    GXCreatePrintSpanPools(pGrid);
    pGrid->m_awPageFirstCol.RemoveAll();
    pGrid->m_awPageFirstRow.RemoveAll();
    const CRect rect = pGrid->m_rectPrint;
    const ROWCOL nRows = pGrid->GetRowCount(), nCols = pGrid->GetColCount();
    const BOOL bSelection = (pInfo->m_pPD->m_pd.Flags & PD_SELECTION) != 0;
    CGXGridParam* pParam = pGrid->GetParam();
    if (bSelection && (pParam == nullptr || pParam->m_SelRects.IsEmpty())) {
        // The part of the window's cells that fits on one page.
        const GXPrintLayout::Axis cols = MakeAxis(pGrid, false, pGrid->m_nLeftCol, nCols, rect.Width());
        const GXPrintLayout::Axis rows = MakeAxis(pGrid, true, pGrid->m_nTopRow, nRows, rect.Height());
        pGrid->m_awPageFirstCol.Add(cols.nFirst);
        pGrid->m_awPageFirstCol.Add(std::min(GXPrintLayout::CutLine(cols, cols.nFirst), nCols + 1));
        pGrid->m_awPageFirstRow.Add(rows.nFirst);
        pGrid->m_awPageFirstRow.Add(std::min(GXPrintLayout::CutLine(rows, rows.nFirst), nRows + 1));
        pInfo->SetMaxPage(1);
        return;
    }
    CGXRange range;
    range.SetTable();
    if (bSelection && pParam && !pParam->m_SelRects.IsEmpty())
        range = *static_cast<CGXRange*>(pParam->m_SelRects.GetHead());
    range.ExpandToCells(pGrid->GetFrozenRows() + 1, pGrid->GetFrozenCols() + 1, nRows, nCols);
    GXPrintLayout::Axis colAxis = MakeAxis(pGrid, false, range.left, std::min(range.right, nCols), rect.Width());
    GXPrintLayout::Axis rowAxis = MakeAxis(pGrid, true, range.top, std::min(range.bottom, nRows), rect.Height());
    colAxis.bSelection = rowAxis.bSelection = bSelection != FALSE;
    const GXPrintLayout::Paging cols = GXPrintLayout::PageAxis(colAxis);
    const GXPrintLayout::Paging rows = GXPrintLayout::PageAxis(rowAxis);
    Store(pGrid->m_awPageFirstCol, cols.starts);
    Store(pGrid->m_awPageFirstRow, rows.starts);
    pGrid->m_nWindowPageCol = cols.nWindowPage;
    pGrid->m_nWindowPageRow = rows.nWindowPage;
    const UINT nPages = GXPrintLayout::PageCount(cols, rows);
    pInfo->SetMaxPage(nPages);
    CString sPages;
    sPages.Format(" / %u", nPages);
    pInfo->m_strPageDesc += sPages;
    if (pInfo->m_bPreview) {
        const CGXProperties* pProp = pGrid->GetProperties();
        pInfo->m_nCurPage = GXPrintLayout::PageOf(cols.nWindowPage, rows.nWindowPage, pProp ? pProp->m_nPageOrder : 0,
                                                  (int)cols.starts.size() - 1, (int)rows.starts.size() - 1);
    }
}

void CGXGridPrintImp::OnPrint(CGXGridCore* pGrid, CDC* pDC, CPrintInfo* pInfo)
{
    if (pGrid == nullptr || pDC == nullptr || pInfo == nullptr || pGrid->m_awPageFirstCol.GetSize() < 2 ||
        pGrid->m_awPageFirstRow.GetSize() < 2)
        return;
    PrintScope scope(pGrid, pDC, pInfo, FALSE);
    const CGXProperties* pProp = pGrid->GetProperties();
    int nPageCols = 0, nPageRows = 0, nPageCol = 0, nPageRow = 0;
    auto position = [&]() {
        nPageCols = (int)pGrid->m_awPageFirstCol.GetSize() - 1;
        nPageRows = (int)pGrid->m_awPageFirstRow.GetSize() - 1;
        GXPrintLayout::PagePosition(std::max<UINT>(pInfo->m_nCurPage, 1) - 1, pProp ? pProp->m_nPageOrder : 0,
                                    nPageCols, nPageRows, nPageCol, nPageRow);
        nPageCol = std::min(nPageCol, nPageCols - 1);
        nPageRow = std::min(nPageRow, nPageRows - 1);
    };
    position();
    if ((pInfo->m_pPD->m_pd.Flags & PD_SELECTION) == 0) {
        // A grid that fills its rows on demand is asked for about two pages beyond this page's
        // start; what it added is paged.
        const CRect& rect = pGrid->m_rectPrint;
        const int nRowHeight = std::max(pGrid->GetDefaultRowHeight(), 1);
        const int nColWidth = std::max(pGrid->GetDefaultColWidth(), 1);
        pGrid->TestGridDimension(pGrid->m_awPageFirstRow[nPageRow] + 2 * (ROWCOL)std::max(rect.Height(), 0) / nRowHeight,
                                 pGrid->m_awPageFirstCol[nPageCol] + 4 * (ROWCOL)std::max(rect.Width(), 0) / nColWidth);
        const bool bRows = RepageGrown(pGrid, true, rect.Height());
        const bool bCols = RepageGrown(pGrid, false, rect.Width());
        if (bRows || bCols) {
            pInfo->SetMaxPage((UINT)(pGrid->m_awPageFirstCol.GetSize() - 1) * (UINT)(pGrid->m_awPageFirstRow.GetSize() - 1));
            position();
        }
    }
    const ROWCOL nRows = pGrid->GetRowCount(), nCols = pGrid->GetColCount();
    const ROWCOL nTop = pGrid->m_awPageFirstRow[nPageRow], nLeft = pGrid->m_awPageFirstCol[nPageCol];
    const ROWCOL nNextRow = std::min<ROWCOL>(pGrid->m_awPageFirstRow[nPageRow + 1], nRows + 1);
    const ROWCOL nNextCol = std::min<ROWCOL>(pGrid->m_awPageFirstCol[nPageCol + 1], nCols + 1);
    pGrid->m_nPrintTopRow = nTop;
    pGrid->m_nPrintLeftCol = nLeft;
    const ROWCOL nFrozenRows = pGrid->GetFrozenRows(), nFrozenCols = pGrid->GetFrozenCols();
    const ROWCOL nLastRow = nFrozenRows + (nNextRow > nTop ? nNextRow - nTop : 1);
    const ROWCOL nLastCol = nFrozenCols + (nNextCol > nLeft ? nNextCol - nLeft : 1);
    int nWidth = 0, nHeight = 0;
    for (ROWCOL c = 0; c <= nLastCol; c++)
        nWidth += pGrid->GetColWidth(pGrid->GetCol(c));
    for (ROWCOL r = 0; r <= nLastRow; r++)
        nHeight += pGrid->GetRowHeight(pGrid->GetRow(r));
    CRect& rect = pGrid->m_rectPrint;
    if (pProp && pProp->m_bCenterHorizontal)
        rect.left += std::max(rect.Width() - nWidth, 0) / 2;
    if (pProp && pProp->m_bCenterVertical)
        rect.top += std::max(rect.Height() - nHeight, 0) / 2;
    rect = CRect(rect.left, rect.top, rect.left + nWidth, rect.top + nHeight);

    pGrid->PrintHeaderFooter(pDC, pInfo);
    if (pProp && pProp->m_bPrintFrame) {
        // With the cell offset setting the cells' last line lies one unit inside: so does the frame.
        const int nShrink = pGrid->GetParam() && pGrid->GetParam()->m_nCellOffset ? 1 : 0;
        const int cx = nWidth - nShrink, cy = nHeight - nShrink;
        pGrid->PaintDragLine(pDC, rect.left - 1, rect.top - 1, cx + 3, 2, 0, 0, 0);
        pGrid->PaintDragLine(pDC, rect.left - 1, rect.top + cy, cx + 3, 2, 0, 0, 0);
        pGrid->PaintDragLine(pDC, rect.left - 1, rect.top - 1, 2, cy + 3, 0, 0, 0);
        pGrid->PaintDragLine(pDC, rect.left + cx, rect.top - 1, 2, cy + 3, 0, 0, 0);
    }
    {
        GXSavedDC clip(pDC->m_hDC);
        ::IntersectClipRect(pDC->m_hDC, rect.left, rect.top, rect.right, rect.bottom);
        pGrid->DrawGridArea(0, 0, nLastRow, nLastCol, pDC);
    }
    pInfo->m_bContinuePrinting = !(nNextRow > nRows && nNextCol > nCols && nPageRow == nPageRows - 1 &&
                                   nPageCol == nPageCols - 1);
}

void CGXGridPrintImp::OnEndPrinting(CGXGridCore* pGrid, CDC*, CPrintInfo*)
{
    if (pGrid == nullptr)
        return;
    pGrid->InvalidateGridRect(nullptr, TRUE);
    GXDeletePrintSpanPools(pGrid);
    m_pPropertiesPrint->Unregister();
}

namespace {

// One document on a printer DC and the grid's print run in it, ended on every way out: a run
// begun is ended (the grid drops its print state) and a document not finished is aborted. The
// printer's DC stays its owner's.
class PrintJob {
public:
    PrintJob(CGXGridCore* pGrid, HDC hDC, CPrintInfo* pInfo) : m_pGrid(pGrid), m_pInfo(pInfo)
    {
        m_dc.Attach(hDC);
        m_dc.m_bPrinting = TRUE;
    }
    ~PrintJob()
    {
        EndRun();
        if (m_bDocument)
            ::AbortDoc(m_dc.m_hDC);
        m_dc.Detach();
    }
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    CDC* DC() { return &m_dc; }
    BOOL StartDocument(const DOCINFO& di)
    {
        m_bDocument = ::StartDoc(m_dc.m_hDC, &di) > 0;
        return m_bDocument;
    }
    void BeginRun()
    {
        m_bRun = TRUE;
        m_pGrid->OnGridBeginPrinting(&m_dc, m_pInfo);
    }
    void EndRun()
    {
        if (!m_bRun)
            return;
        m_bRun = FALSE;
        m_pGrid->OnGridEndPrinting(&m_dc, m_pInfo);
    }
    BOOL EndDocument()
    {
        m_bDocument = FALSE;
        return ::EndDoc(m_dc.m_hDC) > 0;
    }

private:
    CGXGridCore* m_pGrid;
    CPrintInfo* m_pInfo;
    CDC m_dc;
    BOOL m_bDocument = FALSE;
    BOOL m_bRun = FALSE;
};

} // namespace

BOOL AFXAPI GXPrintGrid(CGXGridCore* pGrid, HDC hPrinterDC, LPCTSTR pszDocName, LPCTSTR pszOutput, CPrintInfo* pInfo)
{
    if (pGrid == nullptr || pGrid->m_pPrintImp == nullptr || hPrinterDC == nullptr)
        return FALSE;
    CPrintInfo info;
    CPrintInfo* pUse = pInfo ? pInfo : &info;
    PrintJob job(pGrid, hPrinterDC, pUse);
    DOCINFO di = {};
    di.cbSize = sizeof di;
    di.lpszDocName = pszDocName ? pszDocName : "Grid";
    di.lpszOutput = pszOutput;
    if (!job.StartDocument(di))
        return FALSE;
    job.BeginRun();
    BOOL bOk = TRUE;
    // A page may add pages (a grid that grows while it prints): the end is read anew each time.
    for (UINT nPage = std::max<UINT>(pUse->GetFromPage(), 1); nPage <= std::min(pUse->GetMaxPage(), pUse->GetToPage()) && bOk;
         nPage++) {
        pUse->m_nCurPage = nPage;
        bOk = ::StartPage(hPrinterDC) > 0;
        if (!bOk)
            break;
        // The page in the units the print feature maps the DC to.
        {
            GXSavedDC mapped(hPrinterDC);
            pGrid->SetupDCMapping(job.DC(), TRUE);
            pUse->m_rectDraw = PageRect(job.DC());
        }
        pGrid->OnGridPrint(job.DC(), pUse);
        bOk = ::EndPage(hPrinterDC) > 0;
        if (!pUse->m_bContinuePrinting)
            break;
    }
    job.EndRun();
    // A document that failed is aborted as the job goes.
    return bOk && job.EndDocument();
}
#endif
