// The rich edit cell: values as RTF (natively the window-free parts: storing plain text as an
// escaped group, the row-height rule), under Windows the edit window over the current cell, the
// rendering of other cells into their rectangles and the row that grows with the text.
// A style's font, text colour and alignment move into the rich text when they are stored, and
// the text's formats come back as a style (GXRtfFormat is the window-free half).
#include "CGXRichEditCtrl.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "CGXGridCore.h"
#include "CGXGridParam.h"
#include "CGXStyle.h"
#include "CGXUserAttributeMap.h"
#include "GXCellWindow.h"
#include "GXControlScope.h"
#include "GXDrawHelpers.h"
#include "GXFindRecord.h"
#include "GXPooledStyle.h"
#include "GXRtfText.h"

#ifdef _WIN32
#include <richedit.h>

#include "CGXRichEditWnd.h"
#include "GXControlClipboard.h"
#endif

// Keeps a cell's value as RTF and shows it through the system's rich edit control. One edit window
// lies over the current cell while it is active; companion windows parked out of sight measure,
// draw, read and reformat the values of cells that are not being edited. Init streams the value
// into the edit window, editing marks the window modified, and Store streams its text back into
// the grid. A change in the window passes through OnCommand to FitRow, which measures the text and
// sets the row height. Without Windows the window operations are stubs and values are handled as
// plain strings.
GX_IMPLEMENT_CONTROL(CGXRichEditCtrl, CGXControl)

BOOL CGXRichEditCtrl::s_bSuppressResize = FALSE;

namespace {

// The bit Init tests in the grid parameter's m_wActivateCell; when it is set, a cell becomes
// active as soon as it is bound, provided OnStartEditing agrees.
const WORD kActivateAtInit = 4;

} // namespace

CGXRichEditCtrl::CGXRichEditCtrl(CGXGridCore* pGrid) : CGXControl(pGrid) {}

// The companions are children of the edit window and are destroyed before it. IsWindow covers
// handles whose window has already gone together with its parent. The CGXRichEditWnd object
// belongs to this control and is deleted even when its window no longer exists.
CGXRichEditCtrl::~CGXRichEditCtrl()
{
#ifdef _WIN32
    for (HWND& h : m_ahCompanion) {
        if (h != nullptr && ::IsWindow(h))
            ::DestroyWindow(h);
        h = nullptr;
    }
    if (m_pWnd != nullptr) {
        if (m_pWnd->m_hWnd != nullptr && ::IsWindow(m_pWnd->m_hWnd))
            m_pWnd->DestroyWindow();
        delete m_pWnd;
    }
#endif
}

// Answers the height to set, with 0 meaning that the row stays as it is. Shrinking stops at nInit:
// needed 18, current 40 and initial 20 give 20. Growing stops at nMax when that is positive:
// needed 50, current 20 and maximum 40 give 40.
int PASCAL CGXRichEditCtrl::NewRowHeight(int nNeeded, int nCurrent, int nInit, BOOL bShrink, int nMax)
{
    if (nNeeded <= 0)
        return 0;
    if (nNeeded <= nCurrent) {
        const int nTarget = std::max(nNeeded, nInit);
        return bShrink && nTarget < nCurrent ? nTarget : 0;
    }
    const int nTarget = nMax > 0 ? std::min(nNeeded, nMax) : nNeeded;
    // The limit can lie below the present height. Needed 50, current 45 and maximum 40 give 0, so
    // a growing text does not make the row smaller.
    return nTarget > nCurrent ? nTarget : 0;
}

// ---- values (both trees) ----

BOOL CGXRichEditCtrl::TextToValue(CString& str, ROWCOL nRow, ROWCOL nCol, const CGXStyle* pOldStyle)
{
    // 0 stands for no stored maximum. The limit comes from the caller's style when there is one,
    // else from a composed style that is given back after the number has been read.
    int nMax = 0;
    if (pOldStyle != nullptr) {
        if (pOldStyle->GetIncludeMaxLength())
            nMax = pOldStyle->GetMaxLength();
    } else {
        CGXStyle* pStyle = m_pGrid->CreateStyle();
        m_pGrid->ComposeStyleRowCol(nRow, nCol, pStyle);
        if (pStyle->GetIncludeMaxLength())
            nMax = pStyle->GetMaxLength();
        m_pGrid->RecycleStyle(pStyle);
    }
    str = GXRtfText::PlainToGroup(str, nMax);
    return TRUE;
}

BOOL CGXRichEditCtrl::StoreTextToCells(ROWCOL nRow, ROWCOL nCol, const CString& str, UINT nFlags,
                                       const CGXStyle* pStyle)
{
    if (pStyle == nullptr) {
        // Given back to the pool however the store ends, a throwing one included.
        PooledStyle composed(m_pGrid);
        m_pGrid->ComposeStyleRowCol(nRow, nCol, composed.Get());
        // The class-qualified call bypasses a derived override and returns to this function with a
        // style in hand, so the recursion ends after one level.
        return CGXRichEditCtrl::StoreTextToCells(nRow, nCol, str, nFlags, composed.Get());
    }
    BOOL bStored = FALSE;
    if (!m_pGrid->IsReadOnly() && !pStyle->GetReadOnly()) {
        CString sValue(str);
        // PastedRichText writes sValue only when it succeeds. When it refuses, TextToValue still
        // finds the plain text there and turns it into an RTF group; both routes therefore store
        // RTF.
        if (PastedRichText(nRow, nCol, str, *pStyle, sValue) || TextToValue(sValue, nRow, nCol, pStyle))
            bStored = m_pGrid->SetValueRange(CGXRange(nRow, nCol), sValue, nFlags);
    }
    return bStored;
}

BOOL CGXRichEditCtrl::PastedRichText(ROWCOL nRow, ROWCOL nCol, const CString& str, const CGXStyle& style,
                                     CString& sRtf)
{
#ifdef _WIN32
    // Only inside the grid's paste, which holds the clipboard open: the rich text a rich cell's copy
    // put beside the plain text, when that is the text pasted here. Other programs' texts and other
    // stores of a text keep the plain text.
    if (::GetOpenClipboardWindow() == NULL || ::GetOpenClipboardWindow() != m_pGrid->GetGridHwnd())
        return FALSE;
    CString sClip, sPlain;
    // All three steps must succeed: the clipboard holds the format, the data is a whole RTF
    // document, and its plain text can be read for the comparison below.
    if (!GXReadClipboardText(::RegisterClipboardFormat("Rich Text Format"), sClip) || !GXRtfText::IsDocument(sClip) ||
        !GetControlText(sPlain, nRow, nCol, sClip, style))
        return FALSE;
    CString sText(str);
    // Line ends behind the text are left out of the comparison, since the two sources may differ
    // in the final paragraph mark: "abc" and "abc\r\n" count as the same text.
    sText.TrimRight("\r\n");
    sPlain.TrimRight("\r\n");
    const int nMax = style.GetIncludeMaxLength() ? (int)style.GetMaxLength() : 0;
    // A text over the style's maximum length is refused here and takes the plain route, where
    // TextToValue hands the limit to the conversion.
    if (sPlain != sText || (nMax > 0 && sPlain.GetLength() > nMax))
        return FALSE;
    sRtf = sClip;
    return TRUE;
#else
    (void)nRow, (void)nCol, (void)str, (void)style, (void)sRtf;
    return FALSE;
#endif
}

// For an active cell the live window text counts, not yet stored edits included; otherwise it is
// the value in the bound style. An unbound control has no value and answers FALSE.
BOOL CGXRichEditCtrl::GetValue(CString& strResult)
{
    if (!m_bInit)
        return FALSE;
    if (m_bActive && GetEditHwnd() != nullptr)
        strResult = StreamOutRtf(GetEditHwnd());
    else
        strResult = Style().GetValue();
    return TRUE;
}

BOOL CGXRichEditCtrl::Store()
{
    if (m_pStyle == nullptr || !GetModify())
        return TRUE; // nothing to store is no failure
    CString sValue;
    // The value has to be read before SetActive(FALSE), because GetValue looks into the window
    // only while the cell is active.
    if (!GetValue(sValue))
        return TRUE;
    SetActive(FALSE);
    const BOOL bStored =
        m_pGrid->StoredOrUnchanged([&] { return m_pGrid->SetValueRange(CGXRange(m_nRow, m_nCol), sValue, GX_INVALIDATE); });
    // After a failed store the modified flag stays set, so the edit is not taken for stored and a
    // later Store tries again.
    if (bStored)
        SetModify(FALSE);
    return bStored;
}

GX_IMPLEMENT_CELL_WINDOW(CGXRichEditCtrl, CGXRichEditWnd, m_pWnd)

HWND CGXRichEditCtrl::GetEditHwnd() const
{
#ifdef _WIN32
    return m_pWnd != nullptr ? m_pWnd->m_hWnd : nullptr;
#else
    return nullptr;
#endif
}

// The window messages of the control go through here with whatever handle the edit window has at
// the time, which is null before the window exists.
LRESULT CGXRichEditCtrl::SendEdit(UINT nMessage, WPARAM wParam, LPARAM lParam) const
{
    return GXCellWindow::Send(GetEditHwnd(), nMessage, wParam, lParam);
}

void CGXRichEditCtrl::SetActive(BOOL bActive)
{
    // Only the step from inactive to active renews the style, so an edit starts from the cell's
    // present attributes. Calling it again on an active cell leaves the style alone, and without a
    // window the control cannot become active.
    if (bActive && !m_bActive && GetEditHwnd() != nullptr) {
        m_bActive = TRUE;
        FreeStyle();
        NeedStyle();
        return;
    }
    m_bActive = bActive && GetEditHwnd() != nullptr;
}

BOOL CGXRichEditCtrl::IsActive() { return m_bActive; }

// The modified state lives in the edit window itself; no member mirrors it, so GetModify has to
// ask the window each time.
void CGXRichEditCtrl::SetModify(BOOL bModified) { SendEdit(0x00B9 /* EM_SETMODIFY */, (WPARAM)bModified); }

BOOL CGXRichEditCtrl::GetModify() { return SendEdit(0x00B8 /* EM_GETMODIFY */) != 0; }

CSize CGXRichEditCtrl::AddBorders(CSize size, const CGXStyle& style)
{
#ifdef _WIN32
    const int nFrame = std::max(2, ::GetSystemMetrics(SM_CXFRAME) / 2);
#else
    const int nFrame = 2;
#endif
    // The width grows by one and a half frames before the base adds its borders. In integer
    // arithmetic a frame of 2 adds 3 pixels and a frame of 3 adds 4.
    size.cx += nFrame * 3 / 2;
    return CGXControl::AddBorders(size, style);
}

#ifdef _WIN32

// ---- the platform's rich edit and its streams ----

CString PASCAL CGXRichEditCtrl::RichEditClass()
{
    // Runs once per process. The newer library is tried first, and the loaded one is not released,
    // since the window class exists only while its library stays loaded. An empty name means that
    // no rich edit is available, which makes CreateControlWindows fail.
    static const CString sClass = [] {
        if (::LoadLibraryA("riched20.dll") != nullptr)
            return CString("RichEdit20A");
        if (::LoadLibraryA("riched32.dll") != nullptr)
            return CString("RICHEDIT");
        return CString();
    }();
    return sClass;
}

namespace {

// A read position over a text owned by the caller. The text must outlive the EM_STREAMIN message,
// which StreamInRtf ensures by keeping it in a local variable until the message returns.
struct StreamInState {
    const char* pData;
    LONG nLeft;
};

// Delivers the next piece of the text and moves the position on. With 10 bytes left and 8 wanted,
// the calls hand over 8, then 2, then 0, and zero bytes tell the control that the stream has
// ended.
DWORD CALLBACK ReadRtf(DWORD_PTR dwCookie, LPBYTE pBuf, LONG nWanted, LONG* pnGot)
{
    StreamInState* p = reinterpret_cast<StreamInState*>(dwCookie);
    const LONG n = std::max(0L, std::min(nWanted, p->nLeft));
    if (n > 0)
        memcpy(pBuf, p->pData, (size_t)n);
    p->pData += n;
    p->nLeft -= n;
    *pnGot = n;
    return 0;
}

DWORD CALLBACK WriteRtf(DWORD_PTR dwCookie, LPBYTE pBuf, LONG nLen, LONG* pnDone)
{
    CString* p = reinterpret_cast<CString*>(dwCookie);
    if (nLen <= 0) {
        *pnDone = 0;
        // A value other than 0 stops the stream; there is nothing to append for an empty piece.
        return 1;
    }
    *p += CString(reinterpret_cast<const char*>(pBuf), (int)nLen);
    *pnDone = nLen;
    return 0;
}

// The format that text without formats of its own takes in a window: plain, automatic colour,
// then what pcf masks. The rich edit keeps the last formats applied to its whole text as that
// default, so a bare group streamed in after a bold text would come out bold.
void SetPlainDefault(HWND h, const CHARFORMAT* pcf)
{
    CHARFORMAT plain = {};
    plain.cbSize = sizeof plain;
    // Font name and size are not in the mask, so the window's present defaults for them stay
    // unless pcf brings its own.
    plain.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_COLOR;
    plain.dwEffects = CFE_AUTOCOLOR;
    ::SendMessage(h, EM_SETCHARFORMAT, SCF_DEFAULT, (LPARAM)&plain);
    if (pcf != nullptr && pcf->dwMask != 0)
        ::SendMessage(h, EM_SETCHARFORMAT, SCF_DEFAULT, (LPARAM)pcf);
}


// Text in automatic colour takes a given colour while a picture of the window is made and goes
// back to automatic colour afterwards: the rich edit paints such text in the system's window text
// colour whatever the device context says. The selection is kept.
class AutoColourScope {
public:
    // Collects the runs before any colour is changed, because the search recognises them by the
    // automatic colour that Colour takes away.
    AutoColourScope(HWND h, COLORREF rgb) : m_h(h)
    {
        ::SendMessage(h, EM_EXGETSEL, 0, (LPARAM)&m_sel);
        CHARRANGE all = {0, -1};
        ::SendMessage(h, EM_EXSETSEL, 0, (LPARAM)&all);
        ::SendMessage(h, EM_EXGETSEL, 0, (LPARAM)&all);
        // The range 0 to -1 selects everything; reading the selection back gives the real end
        // position, and an empty text has no runs to collect.
        if (all.cpMax > 0)
            Collect(0, all.cpMax);
        Colour(rgb, 0);
    }
    ~AutoColourScope()
    {
        // With the automatic-colour effect set, the colour value 0 is ignored. The user's
        // selection comes back last, since colouring a run moves the selection.
        Colour(0, CFE_AUTOCOLOR);
        ::SendMessage(m_h, EM_EXSETSEL, 0, (LPARAM)&m_sel);
    }
    AutoColourScope(const AutoColourScope&) = delete;
    AutoColourScope& operator=(const AutoColourScope&) = delete;

private:
    // The runs in automatic colour within [cpMin, cpMax): a range of one colour is whole, any
    // other is halved (a few messages per run, not one per character).
    void Collect(LONG cpMin, LONG cpMax)
    {
        CHARRANGE range = {cpMin, cpMax};
        ::SendMessage(m_h, EM_EXSETSEL, 0, (LPARAM)&range);
        CHARFORMAT cf = {};
        cf.cbSize = sizeof cf;
        ::SendMessage(m_h, EM_GETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
        // The control clears CFM_COLOR from the mask when the range holds several colours. A range
        // of one character cannot be divided further, which ends the recursion.
        if ((cf.dwMask & CFM_COLOR) != 0 || cpMax - cpMin <= 1) {
            if ((cf.dwEffects & CFE_AUTOCOLOR) == 0)
                return;
            // Joins neighbouring halves again. When characters 0 to 5 of 8 are automatic, the
            // range 0-4 is recorded whole, 4-6 is added to it, and 6-8 is dropped, leaving the
            // single run 0-6.
            if (!m_runs.empty() && m_runs.back().cpMax == cpMin)
                m_runs.back().cpMax = cpMax;
            else
                m_runs.push_back(range);
            return;
        }
        const LONG cpMid = cpMin + (cpMax - cpMin) / 2;
        Collect(cpMin, cpMid);
        Collect(cpMid, cpMax);
    }
    // Works on the recorded positions and not on the present colours, so the same runs are found
    // when the colour is taken off again.
    void Colour(COLORREF rgb, DWORD dwEffects)
    {
        for (CHARRANGE run : m_runs) {
            ::SendMessage(m_h, EM_EXSETSEL, 0, (LPARAM)&run);
            CHARFORMAT cf = {};
            cf.cbSize = sizeof cf;
            cf.dwMask = CFM_COLOR;
            cf.dwEffects = dwEffects;
            cf.crTextColor = rgb;
            ::SendMessage(m_h, EM_SETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
        }
    }

    HWND m_h;
    CHARRANGE m_sel = {};
    // Character positions taken at construction. The text must not change while the object lives,
    // or the destructor would reset the wrong characters.
    std::vector<CHARRANGE> m_runs;
};

} // namespace

BOOL PASCAL CGXRichEditCtrl::StreamInRtf(HWND hWnd, const CString& sRtf)
{
    if (hWnd == nullptr)
        return FALSE;
    const CString sDoc = GXRtfText::ToDocument(sRtf);
    // state points into sDoc, which stays alive until the message has finished; the control calls
    // ReadRtf during the message, not later.
    StreamInState state = {sDoc, (LONG)sDoc.GetLength()};
    EDITSTREAM es = {};
    es.dwCookie = reinterpret_cast<DWORD_PTR>(&state);
    es.pfnCallback = &ReadRtf;
    ::SendMessage(hWnd, EM_STREAMIN, SF_RTF, (LPARAM)&es);
    // ReadRtf itself reports no error, so an error found here comes from the control's own reading
    // of the RTF.
    return es.dwError == 0;
}

// The pieces are appended to s while the message runs. A missing window gives an empty text, which
// a caller cannot tell from a failed stream.
CString PASCAL CGXRichEditCtrl::StreamOutRtf(HWND hWnd)
{
    CString s;
    if (hWnd == nullptr)
        return s;
    EDITSTREAM es = {};
    es.dwCookie = reinterpret_cast<DWORD_PTR>(&s);
    es.pfnCallback = &WriteRtf;
    ::SendMessage(hWnd, EM_STREAMOUT, SF_RTF, (LPARAM)&es);
    return s;
}

// Creates only what is missing, so it can be called again at any time and completes a set that was
// left partial by a failure. TRUE means that the edit window and all companions exist.
BOOL CGXRichEditCtrl::CreateControlWindows(DWORD dwStyle, UINT nID)
{
    const CString sClass = RichEditClass();
    CWnd* pGrid = m_pGrid->GetGridWnd();
    if (sClass.IsEmpty() || pGrid == nullptr || pGrid->m_hWnd == nullptr)
        return FALSE;
    // The windows start hidden whatever style the caller passes; Draw shows the edit window once
    // it lies over its cell.
    const DWORD dwBase = (dwStyle & ~(WS_VISIBLE | WS_BORDER)) | WS_CHILD;
    if (m_pWnd == nullptr)
        m_pWnd = new CGXRichEditWnd(this);
    // When creation fails the CGXRichEditWnd object remains without a handle, which is why other
    // methods test m_hWnd as well as m_pWnd.
    if (m_pWnd->m_hWnd == nullptr &&
        !m_pWnd->CreateEx(0, sClass, "", dwBase | ES_MULTILINE, CRect(0, 0, 10, 10), pGrid, nID))
        return FALSE;
    const HINSTANCE hInst = (HINSTANCE)::GetWindowLongPtr(m_pWnd->m_hWnd, GWLP_HINSTANCE);
    BOOL bAll = TRUE;
    // The measuring companion first (id 0: its size requests come to the edit window), then the others.
    const int order[nCompanions] = {compMeasure, compDraw, compText, compStyle};
    for (int n : order) {
        if (m_ahCompanion[n] != nullptr)
            continue;
        const DWORD dw = n == compMeasure ? dwBase | ES_MULTILINE : dwBase | WS_BORDER | ES_MULTILINE;
        // Being a child of the edit window, the measuring companion sends its size notifications
        // there, where OnWndMessage picks them up. The position keeps these windows out of the
        // visible area.
        m_ahCompanion[n] = ::CreateWindowExA(0, sClass, "", dw, 30000, 30000, 100, 100, m_pWnd->m_hWnd,
                                             (HMENU)(UINT_PTR)(n == compMeasure ? 0 : nID), hInst, nullptr);
        bAll = bAll && m_ahCompanion[n] != nullptr;
    }
    return bAll;
}

// Returns companion n holding the given RTF. The window is shared: the next call with the same n
// and another text replaces the content, so a caller has to finish with the handle before that.
HWND CGXRichEditCtrl::Companion(int n, const CString& sRtf)
{
    // A cell may be drawn or read before any cell was edited: the windows come with the first need.
    if (GetCompanionHwnd(n) == nullptr)
        CreateControlWindows(ES_MULTILINE, idControl);
    HWND h = GetCompanionHwnd(n);
    if (h == nullptr)
        return nullptr;
    // The same text is not streamed twice. An empty text is loaded every time, because an empty
    // cache entry also marks a window whose content no longer matches any value.
    if (m_asCache[n] != sRtf || sRtf.IsEmpty()) {
        // The defaults must be reset before the text goes in, as a group without formats takes
        // them while it is being read.
        SetPlainDefault(h, nullptr);
        StreamInRtf(h, sRtf);
        m_asCache[n] = sRtf;
    }
    return h;
}


void CGXRichEditCtrl::ApplyFormats()
{
    // The cell style's formats are the defaults of text that brings none of its own.
    if (m_pWnd == nullptr || m_pWnd->m_hWnd == nullptr)
        return;
    PARAFORMAT pf;
    CHARFORMAT cf;
    // Has to run before the value is streamed in, as Init does it, because the character defaults
    // act on text that arrives afterwards.
    m_pWnd->StyleToFormat(pf, cf, &Style());
    SetPlainDefault(m_pWnd->m_hWnd, &cf);
    SendEdit(EM_SETPARAFORMAT, 0, (LPARAM)&pf);
}

// Moves font, text colour and alignment of the new style into the rich text and stores the rest as
// an ordinary style. The active cell takes the formats in its window, on the selection; any other
// cell has its value reformatted as a whole in a companion.
BOOL CGXRichEditCtrl::StoreStyleRowCol(ROWCOL nRow, ROWCOL nCol, const CGXStyle* pStyle, int mtType, int nType,
                                       const CGXStyle* pOldStyle)
{
    if (GetEditHwnd() == nullptr && pStyle != nullptr)
        CreateControlWindows(ES_MULTILINE, idControl);
    // Copy, exclude and remove-all take attributes away or replace the style whole: nothing of
    // them moves into the rich text, and the text itself must not be re-stored through them.
    if (pStyle == nullptr || mtType == gxCopy || mtType == gxExclude || mtType == 4 || m_pWnd == nullptr ||
        GetCompanionHwnd(compText) == nullptr)
        return CGXControl::StoreStyleRowCol(nRow, nCol, pStyle, mtType, nType, pOldStyle);
    PARAFORMAT pfNew, pfCur;
    CHARFORMAT cfNew, cfCur;
    m_pWnd->StyleToFormat(pfNew, cfNew, pStyle);
    m_pWnd->StyleToFormat(pfCur, cfCur, pOldStyle);
    const BOOL bOwnActive = m_bActive && IsInitFor(nRow, nCol);
    const BOOL bNewFormats = pfNew.dwMask != 0 || cfNew.dwMask != 0;
    // Without formats, a value or a control type there is nothing to move into the text, and the
    // base class stores the style alone.
    if (!bNewFormats && !pStyle->GetIncludeValue() && !pStyle->GetIncludeControl())
        return CGXControl::StoreStyleRowCol(nRow, nCol, pStyle, mtType, nType, pOldStyle);
    // A read-only cell takes nothing, the text being looked at in it included.
    if (bOwnActive && !CanChangeCell())
        return CGXControl::StoreStyleRowCol(nRow, nCol, pStyle, mtType, nType, pOldStyle);
    // For the active cell a new bold font goes to the selected words in the window. The same store
    // on another cell, or one that brings its own value, rewrites the stored RTF.
    const BOOL bIntoValue = !bOwnActive || pStyle->GetIncludeValue();
    // A value that comes with the style wins over the old one, so new text and new formats stored
    // together end up in the same RTF.
    const CString sRtf = pStyle->GetIncludeValue() ? pStyle->GetValue()
                         : pOldStyle != nullptr ? pOldStyle->GetValue() : CString();
    // An empty cell keeps its formats in the style: there is no text to carry them.
    if (bIntoValue && sRtf.IsEmpty())
        return CGXControl::StoreStyleRowCol(nRow, nCol, pStyle, mtType, nType, pOldStyle);
    CGXStyle* pCopy = m_pGrid->CreateStyle();
    *pCopy = *pStyle;
    // These attributes travel inside the RTF from here on; left in the copy, they would be stored
    // a second time in the style.
    pCopy->SetIncludeHorizontalAlignment(FALSE).SetIncludeTextColor(FALSE).SetIncludeFont(FALSE);
    if (bIntoValue) {
        HWND h = GetCompanionHwnd(compText);
        // A bare group (a plain text stored as a value) has no formats of its own: it takes the
        // cell's present ones. A document keeps its own.
        const BOOL bBare = !GXRtfText::IsDocument(sRtf);
        SetPlainDefault(h, bBare ? &cfCur : nullptr);
        StreamInRtf(h, sRtf);
        ::SendMessage(h, EM_SETSEL, 0, -1);
        if (bBare && pfCur.dwMask != 0)
            ::SendMessage(h, EM_SETPARAFORMAT, 0, (LPARAM)&pfCur);
        // The new formats are applied after the cell's present ones, so they win where both set
        // the same attribute.
        if (cfNew.dwMask != 0)
            ::SendMessage(h, EM_SETCHARFORMAT, SCF_SELECTION, (LPARAM)&cfNew);
        if (pfNew.dwMask != 0)
            ::SendMessage(h, EM_SETPARAFORMAT, 0, (LPARAM)&pfNew);
        pCopy->SetValue(StreamOutRtf(h));
        m_asCache[compText].Empty(); // the window holds the reformatted text now
    } else {
        if (cfNew.dwMask != 0)
            SendEdit(EM_SETCHARFORMAT, SCF_SELECTION, (LPARAM)&cfNew);
        if (pfNew.dwMask != 0)
            SendEdit(EM_SETPARAFORMAT, 0, (LPARAM)&pfNew);
        // The window's text is ahead of the stored value now; the modified flag makes a later
        // Store write it.
        SetModify(TRUE);
        OnModifyCell();
    }
    BOOL bStored = FALSE;
    const CGXUserAttributeMap* pAttributes = pCopy->GetUserAttributeMap();
    // On the active path a style that brought just font, colour or alignment is empty by now, so
    // the base store is skipped and the answer is FALSE. On the other path the copy always carries
    // a value.
    if (pCopy->GetIncludeMask() != 0 || (pAttributes != nullptr && !pAttributes->IsEmpty()))
        bStored = CGXControl::StoreStyleRowCol(nRow, nCol, pCopy, mtType, nType, pOldStyle);
    m_pGrid->RecycleStyle(pCopy);
    return bStored;
}

// Reads formats back out of the text into a style. For the active cell the formats are those of
// the selection and the value is the live text; for other cells the whole value is loaded into the
// style companion and selected.
BOOL CGXRichEditCtrl::UpdateStyleFromText(ROWCOL nRow, ROWCOL nCol, CGXStyle& style)
{
    PARAFORMAT pf = {};
    CHARFORMAT cf = {};
    pf.cbSize = sizeof pf;
    cf.cbSize = sizeof cf;
    if (m_pWnd == nullptr)
        return FALSE;
    if (m_bActive && IsInitFor(nRow, nCol)) {
        SendEdit(EM_GETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
        SendEdit(EM_GETPARAFORMAT, 0, (LPARAM)&pf);
        style.SetValue(StreamOutRtf(GetEditHwnd()));
    } else if (style.GetIncludeValue() && !style.GetValue().IsEmpty()) {
        HWND h = Companion(compStyle, style.GetValue());
        if (h == nullptr)
            return FALSE;
        ::SendMessage(h, EM_SETSEL, 0, -1);
        ::SendMessage(h, EM_GETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
        ::SendMessage(h, EM_GETPARAFORMAT, 0, (LPARAM)&pf);
    } else {
        return FALSE;
    }
    m_pWnd->FormatToStyle(style, pf, cf);
    // The control clears the mask bits of attributes that vary within the selection, so the mask
    // tells whether any uniform format was found.
    return (pf.dwMask & PFM_ALIGNMENT) != 0 || cf.dwMask != 0;
}

// ---- binding, values and drawing ----

void CGXRichEditCtrl::Init(ROWCOL nRow, ROWCOL nCol)
{
    CGXControl::Init(nRow, nCol);
    if (GetEditHwnd() == nullptr)
        CreateControlWindows(ES_MULTILINE, idControl);
    NeedStyle();
    const CGXGridParam* pParam = m_pGrid->GetParam();
    // Activation depends on the parameter bit and on OnStartEditing, which is not asked when the
    // bit is clear.
    SetActive(pParam != nullptr && (pParam->m_wActivateCell & kActivateAtInit) && OnStartEditing());
    m_bAutoSize = Style().GetIncludeAutoSize() && Style().GetAutoSize();
    // The order counts: the style's formats become the window's defaults first, and the value
    // streamed in next uses them wherever it has none of its own.
    ApplyFormats();
    StreamInRtf(GetEditHwnd(), m_pGrid->GetValueRowCol(nRow, nCol));
    SendEdit(EM_SETSEL, 0, -1);
    // Loading the value is no edit. The flag is cleared after the last loading step, so Store has
    // nothing to write until something really changes.
    SetModify(FALSE);
    // The row height at binding is the lower limit for shrinking; 0 is kept when shrinking is off.
    m_nInitRowHeight = m_bShrink ? m_pGrid->GetRowHeight(nRow) : 0;
}

void CGXRichEditCtrl::SetValue(LPCTSTR pszRawValue)
{
    StreamInRtf(GetEditHwnd(), pszRawValue != NULL ? pszRawValue : "");
}

void CGXRichEditCtrl::GetCurrentText(CString& strResult)
{
    strResult.Empty();
    HWND h = GetEditHwnd();
    if (h == nullptr)
        return;
    const int nLen = ::GetWindowTextLength(h);
    if (nLen > 0) {
        LPTSTR p = strResult.GetBuffer(nLen + 1);
        const int nGot = ::GetWindowText(h, p, nLen + 1);
        // The reported length may be larger than the number of characters copied, so the string's
        // length is taken from the copy and held between 0 and nLen.
        strResult.ReleaseBuffer(std::max(0, std::min(nGot, nLen)));
    }
}

BOOL CGXRichEditCtrl::SetCurrentText(const CString& str)
{
    if (!m_bInit)
        return FALSE;
    if (!m_bActive)
        SetActive(TRUE);
    // A text that fails validation leaves the window as it was, yet the method still answers TRUE
    // for a bound cell.
    if (ValidateString(str)) {
        // The plain text is escaped into a group first; streamed in raw, its braces and
        // backslashes would be read as RTF commands.
        StreamInRtf(GetEditHwnd(), GXRtfText::PlainToGroup(str));
        SetModify(TRUE);
        OnModifyCell();
    }
    return TRUE;
}

BOOL CGXRichEditCtrl::GetControlText(CString& strResult, ROWCOL, ROWCOL, LPCTSTR pszRawValue, const CGXStyle& style)
{
    strResult.Empty();
    const CString sValue = pszRawValue != NULL ? CString(pszRawValue) : style.GetValue();
    // An empty value needs no window. It counts as an answer when the caller passed the raw value
    // or the style holds one.
    if (sValue.IsEmpty())
        return pszRawValue != NULL || style.GetIncludeValue();
    HWND h = Companion(compText, sValue);
    if (h == nullptr) {
        // No window to read the RTF with: the value as it is.
        strResult = sValue;
        return TRUE;
    }
    const int nLen = ::GetWindowTextLength(h);
    if (nLen > 0) {
        LPTSTR p = strResult.GetBuffer(nLen + 1);
        const int nGot = ::GetWindowText(h, p, nLen + 1);
        strResult.ReleaseBuffer(std::max(0, std::min(nGot, nLen)));
    }
    return TRUE;
}

void CGXRichEditCtrl::Hide() { GXCellWindow::Hide(m_pGrid, GetEditHwnd(), 0); }

// Lets the measuring companion lay out the text at the given width and ask for its ideal size. The
// answer is the height in pixels, or -1 when there is no window, no width or no size request.
int CGXRichEditCtrl::MeasureHeight(const CString& sRtf, int nWidth)
{
    HWND h = Companion(compMeasure, sRtf);
    if (h == nullptr || nWidth <= 0)
        return -1;
    ::MoveWindow(h, 30000, 30000, nWidth, 100, FALSE);
    ::SendMessage(h, EM_SETTARGETDEVICE, 0, 0);
    ::SendMessage(h, EM_SETEVENTMASK, 0, ENM_REQUESTRESIZE);
    m_rectRequested.SetRectEmpty();
    {
        // The notification arrives while the message is being sent, and OnWndMessage records the
        // rectangle only as long as this flag is set.
        GXFlagScope measuring(m_bMeasuring, TRUE);
        ::SendMessage(h, EM_REQUESTRESIZE, 0, 0);
    }
    // The rectangle was emptied before the request, so a null one here means that no notification
    // came.
    return m_rectRequested.IsRectNull() ? -1 : m_rectRequested.Height();
}

CSize CGXRichEditCtrl::CalcSize(CDC* pDC, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
                                const CGXStyle* pStandardStyle, BOOL bVert)
{
    const CRect rect = GetCellRect(nRow, nCol, NULL, &style);
    const int nHeight = MeasureHeight(style.GetValue(), rect.Width());
    if (nHeight < 0)
        return CGXControl::CalcSize(pDC, nRow, nCol, style, pStandardStyle, bVert);
    // One pixel is added to the measured height, the same as in FitRow, so both lead to the same
    // row height.
    return AddBorders(CSize(rect.Width(), nHeight + 1), style);
}

void CGXRichEditCtrl::FitRow()
{
    // Runs only for the bound, active, current cell of a style with automatic size, and not while
    // a drawing, a paste or another FitRow holds resizing back.
    if (s_bSuppressResize || !m_bInit || !m_bAutoSize || !m_bActive || !m_pGrid->IsCurrentCell(m_nRow, m_nCol))
        return;
    // Setting the row height redraws the cell and can bring further change messages; without the
    // flag those would start FitRow again from within.
    GXFlagScope suppress(s_bSuppressResize, TRUE);
    const CRect rectText = GetCellRect(m_nRow, m_nCol);
    // The live text is copied into the measuring companion, so the edit window keeps its size,
    // selection and scroll position.
    const int nNeeded = MeasureHeight(StreamOutRtf(GetEditHwnd()), rectText.Width());
    if (nNeeded < 0)
        return;
    const int nCurrent = m_pGrid->GetRowHeight(m_nRow);
    const CSize borders = AddBorders(CSize(0, nNeeded + 1), Style());
    // The row may grow to the visible grid below the frozen rows, less a pixel.
    const CRect rectGrid = m_pGrid->GetGridRect();
    const int nFrozen = m_pGrid->CalcSumOfRowHeights(0, m_pGrid->GetFrozenRows());
    // A grid 300 pixels high with 40 pixels of frozen rows allows a row of 259; the result stays
    // at least 1 even when the frozen rows fill the grid.
    const int nMax = std::max(1, rectGrid.Height() - nFrozen - 1);
    const int nNew = NewRowHeight(borders.cy, nCurrent, m_nInitRowHeight, m_bShrink, nMax);
    if (nNew > 0) {
        m_pGrid->SetRowHeight(m_nRow, m_nRow, nNew, nullptr, GX_UPDATENOW);
        m_pGrid->ScrollCellInView(m_nRow, m_nCol, GX_UPDATENOW);
    }
}

namespace {

// Whether the whole text of a rich edit window is in one font that scales with a device's
// mapping (a TrueType font). A raster font cannot be scaled: on a finer device it would come out
// smaller than on the screen.
BOOL ScalesWithTheDevice(HWND hRich)
{
    CHARRANGE sel = {}, all = {0, -1};
    ::SendMessage(hRich, EM_EXGETSEL, 0, (LPARAM)&sel);
    ::SendMessage(hRich, EM_EXSETSEL, 0, (LPARAM)&all);
    CHARFORMAT cf = {};
    cf.cbSize = sizeof cf;
    ::SendMessage(hRich, EM_GETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
    ::SendMessage(hRich, EM_EXSETSEL, 0, (LPARAM)&sel);
    // A text in several fonts comes back without CFM_FACE in the mask and counts as not scalable.
    if ((cf.dwMask & CFM_FACE) == 0 || cf.szFaceName[0] == '\0')
        return FALSE;
    LOGFONTA lf = {};
    // A sample size is enough, since only the kind of font and its name are looked at.
    lf.lfHeight = -20;
    lf.lfCharSet = cf.bCharSet;
    lf.lfPitchAndFamily = cf.bPitchAndFamily;
    lstrcpynA(lf.lfFaceName, cf.szFaceName, LF_FACESIZE);
    HDC hScreen = ::GetDC(nullptr);
    HFONT hFont = ::CreateFontIndirectA(&lf);
    BOOL bTrueType = FALSE;
    if (hScreen != nullptr && hFont != nullptr) {
        HGDIOBJ hOld = ::SelectObject(hScreen, hFont);
        TEXTMETRICA tm = {};
        char szFace[LF_FACESIZE] = {};
        // Windows substitutes a font it does not have. Comparing the name actually selected keeps
        // a TrueType substitute from passing for the wanted font.
        bTrueType = ::GetTextMetricsA(hScreen, &tm) && (tm.tmPitchAndFamily & TMPF_TRUETYPE) != 0 &&
                    ::GetTextFaceA(hScreen, LF_FACESIZE, szFace) > 0 && lstrcmpiA(szFace, cf.szFaceName) == 0;
        ::SelectObject(hScreen, hOld);
    }
    if (hFont != nullptr)
        ::DeleteObject(hFont);
    if (hScreen != nullptr)
        ::ReleaseDC(nullptr, hScreen);
    return bTrueType;
}

} // namespace

// The text of a cell not being edited is formatted into a screen bitmap and copied onto the DC: a
// rich edit control draws nothing into a printer DC, and one logical unit of a printed page is
// one screen pixel. On a device finer than the screen (a printer) the bitmap has the device
// pixels the text rectangle covers and its DC maps the logical units onto them, so the text is
// drawn at the device's resolution (only a text in one TrueType font: a raster font does not
// scale); else it has the rectangle's logical size. Black and white
// turns every pixel that is not the background black, the rest white.
void CGXRichEditCtrl::DrawRichTextOnDevice(HDC hdc, HWND hRich, const CRect& rectText, COLORREF rgbBack,
                                           BOOL bBlackWhite)
{
    const int cx = rectText.Width(), cy = rectText.Height();
    // An empty rectangle has nothing to draw, and a side above 8192 is not drawn at all, which
    // bounds the bitmap created below.
    if (cx <= 0 || cy <= 0 || cx > 8192 || cy > 8192)
        return;
    CRect rectDevice = rectText;
    ::LPtoDP(hdc, reinterpret_cast<POINT*>(&rectDevice), 2);
    rectDevice.NormalizeRect();
    int dx = rectDevice.Width(), dy = rectDevice.Height();
    // A text of 200 by 50 units on a printer with six device pixels per unit gives 1200 by 300,
    // which is 360,000 pixels and well under the limit. At the limit of 16,777,216 pixels, 4 bytes
    // each, the bitmap takes 64 MB.
    const BOOL bFiner = dx > cx && dy > cy && dx <= 8192 && dy <= 8192 && (long long)dx * dy <= 16LL * 1024 * 1024 &&
                        ScalesWithTheDevice(hRich);
    if (!bFiner) {
        // Without the finer resolution the bitmap has one pixel per logical unit, and the final
        // stretch enlarges it as needed.
        dx = cx;
        dy = cy;
    }
    HDC hScreen = ::GetDC(nullptr);
    HDC hMem = hScreen != nullptr ? ::CreateCompatibleDC(hScreen) : nullptr;
    if (hScreen != nullptr)
        ::ReleaseDC(nullptr, hScreen);
    if (hMem == nullptr)
        return;
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = dx;
    bmi.bmiHeader.biHeight = -dy; // top-down
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pvBits = nullptr;
    HBITMAP hbm = ::CreateDIBSection(hMem, &bmi, DIB_RGB_COLORS, &pvBits, nullptr, 0);
    if (hbm == nullptr || pvBits == nullptr) {
        if (hbm != nullptr)
            ::DeleteObject(hbm);
        ::DeleteDC(hMem);
        return;
    }
    // The previous bitmap is remembered, because hbm has to be selected out of the DC before it
    // can be deleted.
    HGDIOBJ hOld = ::SelectObject(hMem, hbm);
    // Drawing goes on in cell units: cx by cy logical units cover all dx by dy pixels, so the fill
    // and the text need no separate scaling.
    if (bFiner) {
        ::SetMapMode(hMem, MM_ANISOTROPIC);
        ::SetWindowExtEx(hMem, cx, cy, nullptr);
        ::SetViewportExtEx(hMem, dx, dy, nullptr);
    }
    const RECT rcAll = {0, 0, cx, cy};
    HBRUSH hBack = ::CreateSolidBrush(rgbBack);
    ::FillRect(hMem, &rcAll, hBack);
    ::DeleteObject(hBack);
    ::SetBkMode(hMem, TRANSPARENT);
    const int nPxX = ::GetDeviceCaps(hMem, LOGPIXELSX), nPxY = ::GetDeviceCaps(hMem, LOGPIXELSY);
    FORMATRANGE fr = {};
    fr.hdc = fr.hdcTarget = hMem;
    // EM_FORMATRANGE counts in twips, 1440 to the inch: a width of 200 pixels at 96 per inch
    // becomes 3000.
    fr.rc.right = cx * 1440 / nPxX;
    fr.rc.bottom = cy * 1440 / nPxY;
    fr.rcPage = fr.rc;
    fr.chrg.cpMin = 0;
    fr.chrg.cpMax = -1;
    ::SendMessage(hRich, EM_FORMATRANGE, FALSE, 0);
    // The control caches layout data for a device between such calls. The call with a null range
    // before this one drops what an earlier device left, and the one after it frees the data
    // again.
    const LRESULT nFormatted = ::SendMessage(hRich, EM_FORMATRANGE, TRUE, (LPARAM)&fr);
    ::SendMessage(hRich, EM_FORMATRANGE, FALSE, 0);
    if (nFormatted == 0) {
        // Nothing formatted (Wine's rich edit formats no range into a bitmap): the control paints
        // its client area into the bitmap at the cell's size instead.
        ::SetWindowPos(hRich, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::SendMessage(hRich, EM_SETBKGNDCOLOR, 0, (LPARAM)rgbBack);
        ::SendMessage(hRich, WM_PRINTCLIENT, (WPARAM)hMem, PRF_CLIENT | PRF_ERASEBKGND);
    }
    ::GdiFlush();
    // GDI may hold drawing calls back; the flush above makes sure they have reached the bitmap
    // before its memory is read directly.
    DWORD* pPixel = static_cast<DWORD*>(pvBits);
    if (bBlackWhite) {
        // A 32-bit bitmap pixel keeps blue in its lowest byte, while a COLORREF keeps red there,
        // so the channels are put in the other order: RGB(255, 128, 0) becomes 0xFF8000.
        const DWORD dwBack = (DWORD)GetRValue(rgbBack) << 16 | (DWORD)GetGValue(rgbBack) << 8 | GetBValue(rgbBack);
        for (size_t n = 0, nAll = (size_t)dx * (size_t)dy; n < nAll; n++)
            pPixel[n] = (pPixel[n] & 0xffffff) == dwBack ? 0xffffff : 0;
    }
    ::SelectObject(hMem, hOld);
    ::StretchDIBits(hdc, rectText.left, rectText.top, cx, cy, 0, 0, dx, dy, pvBits, &bmi, DIB_RGB_COLORS,
                    SRCCOPY);
    ::DeleteObject(hbm);
    ::DeleteDC(hMem);
}

// Paints in one of two ways. Cells that are not being edited, and every cell on a printed page,
// are rendered from their value through the drawing companion. The active cell gets its
// background, and the live edit window is then placed over it.
void CGXRichEditCtrl::Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
                           const CGXStyle* pStandardStyle)
{
    const CRect rectText = GetCellRect(nRow, nCol, &rect, &style);
    if (!IsInitFor(nRow, nCol) || !m_bActive || m_pGrid->IsPrinting() || GetEditHwnd() == nullptr) {
        DrawBackground(pDC, rect, style, TRUE);
        if (rectText.Width() < 2 || rectText.Height() < 2 || style.GetValue().IsEmpty() || pDC == nullptr)
            return;
        HWND h = Companion(compDraw, style.GetValue());
        if (h == nullptr || ::GetWindowTextLength(h) == 0)
            return;
        const BOOL bBlackWhite = m_pGrid->PrintsBlackAndWhite();
        const COLORREF rgbBack = bBlackWhite || !style.GetIncludeInterior()
                                     ? RGB(255, 255, 255)
                                     : GXCellWindow::BackgroundColor(m_pGrid, style);
        // Text without a colour of its own shows in the style's text colour.
        AutoColourScope autoColour(h, GXCellWindow::TextColor(m_pGrid, style));
        // autoColour is still alive during this call and puts the companion's automatic colour
        // back when the block is left, so the cached window can serve the next cell with another
        // text colour.
        DrawRichTextOnDevice(pDC->m_hDC, h, rectText, rgbBack, bBlackWhite);
        CGXControl::Draw(pDC, rect, nRow, nCol, style, pStandardStyle);
        return;
    }
    // Moving and setting up the window can cause change messages; the flag keeps them from
    // resizing the row in the middle of a paint.
    GXFlagScope suppress(s_bSuppressResize, TRUE);
    DrawBackground(pDC, rect, style, TRUE);
    // The window lies in the grid window's client coordinates, whatever the DC's are.
    CRect rectCell = m_pGrid->CalcRectFromCell(nRow, nCol);
    const CRect rectWnd = GetCellRect(nRow, nCol, &rectCell, &style);
    // Moved without repainting; the window is invalidated and updated once at the end, after its
    // colour, options and position have been set.
    m_pWnd->MoveWindow(rectWnd, FALSE);
    const COLORREF rgbBack =
        style.GetIncludeInterior() ? GXCellWindow::BackgroundColor(m_pGrid, style) : RGB(255, 255, 255);
    SendEdit(EM_SETBKGNDCOLOR, 0, (LPARAM)rgbBack);
    SendEdit(EM_SETTARGETDEVICE, 0, 0);
    m_bAutoSize = style.GetIncludeAutoSize() && style.GetAutoSize();
    SendEdit(EM_SETEVENTMASK, 0, (LPARAM)m_dwEventMask);
    // This option decides whether Return becomes part of the text. WndKeyDown and WndChar read it
    // back from the window to decide who gets the key.
    const DWORD dwOptions = m_dwOptions | (style.GetAllowEnter() ? ECO_WANTRETURN : 0);
    SendEdit(EM_SETOPTIONS, ECOOP_SET, (LPARAM)dwOptions);
    SendEdit(EM_SETREADONLY, !CanChangeCell());
    SetActive(TRUE);
    GXCellWindow::TakeFocusFromGrid(m_pGrid, GetEditHwnd());
    SendEdit(EM_SCROLL, SB_PAGEUP);
    SendEdit(EM_SCROLLCARET);
    // Without a stored maximum 0 is passed, which makes the control use its own default limit.
    SendEdit(EM_EXLIMITTEXT, 0, style.GetIncludeMaxLength() ? (LPARAM)style.GetMaxLength() : 0);
    m_pWnd->ShowWindow(SW_SHOW);
    m_pWnd->Invalidate();
    m_pWnd->UpdateWindow();
    CGXControl::Draw(pDC, rect, nRow, nCol, style, pStandardStyle);
}

// ---- keys, mouse, clipboard ----

BOOL CGXRichEditCtrl::StartEditing(BOOL bEnd)
{
    if (!OnStartEditing())
        return FALSE;
    // A control not bound yet binds itself to the grid's current cell; without a current cell
    // there is nothing to edit.
    if (!m_bInit) {
        ROWCOL nRow = 0, nCol = 0;
        if (!m_pGrid->GetCurrentCell(&nRow, &nCol))
            return FALSE;
        Init(nRow, nCol);
    }
    SetActive(TRUE);
    // Start and end are equal, so nothing is selected and the caret stands behind the text or in
    // front of it.
    const LONG nPos = bEnd ? ::GetWindowTextLength(GetEditHwnd()) : 0;
    CHARRANGE cr = {nPos, nPos};
    SendEdit(EM_EXSETSEL, 0, (LPARAM)&cr);
    return TRUE;
}

BOOL CGXRichEditCtrl::OnGridKeyDown(UINT nChar, UINT, UINT)
{
    if (GetEditHwnd() == nullptr || GXKeyHeld(VK_CONTROL))
        return FALSE;
    switch (nChar) {
    case VK_END:
    case VK_HOME:
        // End puts the caret behind the text and Home in front of it.
        if (!StartEditing(nChar == VK_END))
            return FALSE;
        break;
    case VK_DELETE:
        // All conditions are asked before anything is changed, so a refusal leaves text and state
        // untouched and the key counts as unhandled.
        if (GXCellWindow::DirectDeletion(m_pGrid) || !m_bInit || GXKeyHeld(VK_SHIFT) || !CanChangeCell() || !OnValidateCell() ||
            !OnStartEditing())
            return FALSE;
        SetActive(TRUE);
        SetCurrentText("");
        SetModify(TRUE);
        OnModifyCell();
        break;
    default:
        return FALSE;
    }
    if (!m_pGrid->ScrollCellInView(m_nRow, m_nCol, GX_UPDATENOW))
        Refresh();
    return TRUE;
}

BOOL CGXRichEditCtrl::OnGridChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Control characters and the delete character do not begin an edit.
    if (GetEditHwnd() == nullptr || nChar < 0x20 || nChar == 0x7F)
        return FALSE;
    return OnGridDoubleByteChar(CString((char)nChar), nRepCnt, nFlags);
}

BOOL CGXRichEditCtrl::OnGridDoubleByteChar(const CString& sChar, UINT, UINT)
{
    if (GetEditHwnd() == nullptr || !m_bInit || !CanChangeCell())
        return FALSE;
    const int nLimit = Style().GetIncludeMaxLength() ? Style().GetMaxLength() : 0;
    // In an active cell the character goes to the end of the text, wherever the caret was.
    if (m_bActive) {
        const int nLen = ::GetWindowTextLength(GetEditHwnd());
        CHARRANGE cr = {nLen, nLen};
        SendEdit(EM_EXSETSEL, 0, (LPARAM)&cr);
        CString sText;
        GetCurrentText(sText);
        // The limit counts bytes: with a maximum of 10 and 9 already there, a two-byte character
        // would make 11 and is dropped. The key still counts as handled.
        if ((nLimit == 0 || sText.GetLength() + sChar.GetLength() <= nLimit) && ValidateString(sText + sChar))
            ReplaceSel(sChar);
        return TRUE;
    }
    if (!ValidateString(sChar) || !OnStartEditing())
        return FALSE;
    SetActive(TRUE);
    // On a cell not yet active the typed character replaces the whole text.
    SetCurrentText(sChar);
    const LONG nLen = ::GetWindowTextLength(GetEditHwnd());
    CHARRANGE cr = {nLen, nLen};
    SendEdit(EM_EXSETSEL, 0, (LPARAM)&cr);
    Refresh();
    return TRUE;
}

BOOL CGXRichEditCtrl::OnLButtonUp(UINT nFlags, CPoint pt)
{
    if (GetEditHwnd() != nullptr && m_bInit &&
        GXCellWindow::ClickActivates(GXCellWindow::ActivationOptions(m_pGrid), TRUE)) {
        if (!GXCellWindow::Activate(this))
            return FALSE;
        Refresh();
        m_pGrid->UpdateGridWindow();
        // The click goes on into the window, which places the caret.
        CRect rectCell = m_pGrid->CalcRectFromCell(m_nRow, m_nCol);
        const CRect rectText = GetCellRect(m_nRow, m_nCol, &rectCell);
        // The grid's point becomes a point in the edit window: a click at x 112 on a text area
        // starting at 100 arrives as 12.
        const LPARAM lParam = MAKELPARAM(pt.x - rectText.left, pt.y - rectText.top);
        SendEdit(WM_LBUTTONDOWN, MK_LBUTTON, lParam);
        SendEdit(WM_LBUTTONUP, 0, lParam);
    }
    CGXControl::OnLButtonUp(nFlags, pt);
    return TRUE;
}

BOOL CGXRichEditCtrl::OnLButtonDblClk(UINT nFlags, CPoint pt)
{
    if (GetEditHwnd() != nullptr && m_bInit && !m_bActive &&
        GXCellWindow::DoubleClickActivates(GXCellWindow::ActivationOptions(m_pGrid)) && GXCellWindow::Activate(this))
        Refresh();
    // The base class runs for its effects; the double-click counts as handled whatever it answers.
    return CGXControl::OnLButtonDblClk(nFlags, pt) || TRUE;
}

BOOL CGXRichEditCtrl::Copy()
{
    // The window puts the text on the clipboard with its formatting ("Rich Text Format"); a cell
    // not being edited is copied whole.
    if (m_bInit && GetEditHwnd() != nullptr && m_pGrid->IsCurrentCell(m_nRow, m_nCol)) {
        if (!m_bActive) {
            // The text without the paragraph mark the window ends with: copied, the mark pasted an
            // empty line behind the text. Positions count a paragraph break as one character.
            const int nLen = ::GetWindowTextLength(GetEditHwnd());
            CString sText;
            ::GetWindowText(GetEditHwnd(), sText.GetBuffer(nLen + 1), nLen + 1);
            sText.ReleaseBuffer();
            // Shortening each break to one character makes the length match the control's
            // positions: "a\r\nb\r\n" becomes "a\rb", and the first 3 positions are selected.
            sText.Replace("\r\n", "\r");
            sText.TrimRight("\r\n");
            SendEdit(EM_SETSEL, 0, sText.GetLength());
        }
        SendEdit(WM_COPY);
        return TRUE;
    }
    return CGXControl::Copy();
}

BOOL CGXRichEditCtrl::Cut()
{
    // Only an active cell lets the window cut its selection; otherwise the base class deals with
    // the whole cell.
    if (m_bInit && m_bActive) {
        if (!CanChangeCell())
            return FALSE;
        SendEdit(WM_CUT);
        return TRUE;
    }
    return CGXControl::Cut();
}

BOOL CGXRichEditCtrl::CanPaste()
{
    if (!m_bInit)
        return CGXControl::CanPaste();
    if (!CanChangeCell())
        return FALSE;
    // Rich text alone is enough to allow a paste; for other formats the base class decides.
    if (::IsClipboardFormatAvailable(::RegisterClipboardFormat("Rich Text Format")))
        return TRUE;
    return CGXControl::CanPaste();
}

BOOL CGXRichEditCtrl::Paste()
{
    if (!m_bInit || !CanChangeCell())
        return FALSE;
    if (!m_bActive) {
        if (!OnStartEditing())
            return FALSE;
        SetActive(TRUE);
        // With everything selected, a paste into a cell not yet edited replaces its whole text
        // instead of adding to it.
        SendEdit(EM_SETSEL, 0, -1);
    }
    {
        // The paste sends change messages while it runs. Resizing is held back until this block
        // ends, so FitRow below runs once on the complete text; called inside the block it would
        // return at once.
        GXFlagScope suppress(s_bSuppressResize, TRUE);
        // The window takes "Rich Text Format" with its formatting, else plain text.
        SendEdit(WM_PASTE);
    }
    SetModify(TRUE);
    OnModifyCell();
    Refresh();
    m_pGrid->UpdateGridWindow();
    FitRow();
    return TRUE;
}

void CGXRichEditCtrl::ReplaceSel(LPCTSTR pszReplaceText)
{
    if (!m_bActive) {
        CGXControl::ReplaceSel(pszReplaceText);
        return;
    }
    if (!CanChangeCell())
        return;
    // TRUE makes the replacement undoable in the window, and a null text deletes the selection.
    SendEdit(EM_REPLACESEL, TRUE, (LPARAM)(pszReplaceText != NULL ? pszReplaceText : ""));
    SetModify(TRUE);
    OnModifyCell();
}

namespace {

// Where the record's text next occurs in a rich edit window at or after nFrom; FALSE when it does not.
BOOL FindInRichText(HWND hWnd, const GXFindRecord& record, LONG nFrom, CHARRANGE& hit)
{
    FINDTEXTEXA ft = {};
    ft.chrg.cpMin = std::max(0L, nFrom);
    ft.chrg.cpMax = -1;
    ft.lpstrText = record.strFind;
    // Newer rich edit versions search backwards unless FR_DOWN is given.
    const WPARAM wFlags = FR_DOWN | (record.bCase ? FR_MATCHCASE : 0);
    // An empty match counts as none, so the replace loop cannot stay on one spot.
    if (::SendMessage(hWnd, EM_FINDTEXTEX, wFlags, (LPARAM)&ft) < 0 || ft.chrgText.cpMax <= ft.chrgText.cpMin)
        return FALSE;
    hit = ft.chrgText;
    return TRUE;
}

// Every occurrence at or after nFrom selected and handed to replace (which puts the replacement
// over the selection); the search goes on behind each replacement. The number replaced.
template <typename Replace>
int ReplaceInRichText(HWND hWnd, const GXFindRecord& record, LONG nFrom, Replace replace)
{
    const LONG nStep = record.strReplace.GetLength();
    int nCount = 0;
    CHARRANGE hit = {0, 0};
    while (FindInRichText(hWnd, record, nFrom, hit)) {
        ::SendMessage(hWnd, EM_EXSETSEL, 0, (LPARAM)&hit);
        replace();
        // Going on behind the replacement keeps its own text from being searched. Replacing "a" by
        // "aa" in "aba" gives "aaba" after the first step; the search goes on at 2 and finds the
        // last "a" at 3.
        nFrom = hit.cpMin + nStep;
        nCount++;
    }
    return nCount;
}

} // namespace

BOOL CGXRichEditCtrl::FindText(const void* pFindState, ROWCOL nRow, ROWCOL nCol, BOOL bFromSelStart, BOOL bSelect)
{
    const GXFindRecord* pRecord = static_cast<const GXFindRecord*>(pFindState);
    if (pRecord == nullptr || pRecord->strFind.IsEmpty())
        return FALSE;
    // Another cell: its value's text (the companion's) is what is searched.
    if (!IsInitFor(nRow, nCol) || !m_bActive || GetEditHwnd() == nullptr)
        return GXCellWindow::FindInCell(this, *pRecord, nRow, nCol, bSelect);
    CHARRANGE sel = {0, 0};
    SendEdit(EM_EXGETSEL, 0, (LPARAM)&sel);
    // Starting one character into a selection finds the next occurrence instead of the one already
    // selected: a selection of 4 to 7 starts at 5. A bare caret, or bFromSelStart, starts at the
    // position itself.
    const LONG nFrom = sel.cpMin + (sel.cpMax > sel.cpMin && !bFromSelStart ? 1 : 0);
    CHARRANGE hit = {0, 0};
    if (!FindInRichText(GetEditHwnd(), *pRecord, nFrom, hit))
        return FALSE;
    if (bSelect) {
        m_pGrid->ScrollCellInView(nRow, nCol, GX_UPDATENOW);
        SendEdit(EM_EXSETSEL, 0, (LPARAM)&hit);
    }
    return TRUE;
}

BOOL CGXRichEditCtrl::ReplaceAll(const void* pFindState, ROWCOL nRow, ROWCOL nCol)
{
    const GXFindRecord* pRecord = static_cast<const GXFindRecord*>(pFindState);
    if (pRecord == nullptr || pRecord->strFind.IsEmpty())
        return FALSE;
    if (IsInitFor(nRow, nCol) && m_bActive && GetEditHwnd() != nullptr) {
        if (!CanChangeCell())
            return FALSE;
        CHARRANGE sel = {0, 0};
        SendEdit(EM_EXGETSEL, 0, (LPARAM)&sel);
        const CString sReplace = pRecord->strReplace;
        // In the active cell replacing begins at the start of the selection, not of the text. Each
        // replacement goes through ReplaceSel, which marks the edit, and Store then writes the
        // result at once.
        if (ReplaceInRichText(GetEditHwnd(), *pRecord, sel.cpMin, [&] { ReplaceSel(sReplace); }) == 0)
            return FALSE;
        return Store();
    }
    CGXStyle* pStyle = m_pGrid->CreateStyle();
    m_pGrid->ComposeStyleRowCol(nRow, nCol, pStyle);
    // What is needed is copied out of the style before it goes back to the grid.
    const BOOL bReadOnly = m_pGrid->IsReadOnly() || pStyle->GetReadOnly();
    const CString sValue = pStyle->GetValue();
    m_pGrid->RecycleStyle(pStyle);
    if (bReadOnly || sValue.IsEmpty())
        return FALSE;
    HWND h = Companion(compText, sValue);
    if (h == nullptr)
        return FALSE;
    const CString sReplace = pRecord->strReplace;
    // FALSE records no undo step, which the companion has no use for. Another cell is searched
    // from its beginning.
    if (ReplaceInRichText(h, *pRecord, 0, [&] { ::SendMessage(h, EM_REPLACESEL, FALSE, (LPARAM)(LPCTSTR)sReplace); }) == 0)
        return FALSE;
    const CString sNew = StreamOutRtf(h);
    m_asCache[compText] = sNew; // the companion now holds the replaced value
    return m_pGrid->SetValueRange(CGXRange(nRow, nCol), sNew, GX_UPDATENOW);
}

void CGXRichEditCtrl::GetSelectedText(CString& strResult)
{
    if (!m_bActive) {
        GetCurrentText(strResult);
        return;
    }
    CHARRANGE cr = {0, 0};
    SendEdit(EM_EXGETSEL, 0, (LPARAM)&cr);
    GetCurrentText(strResult);
    // Without a selection the whole text from above is the result.
    if (cr.cpMax > cr.cpMin) {
        // Two bytes per character leave room for double-byte text, plus a spare pair for the
        // terminator: 5 selected characters take 12 bytes.
        std::string s(std::max(0L, cr.cpMax - cr.cpMin) * 2 + 2, '\0');
        const LRESULT n = SendEdit(EM_GETSELTEXT, 0, (LPARAM)&s[0]);
        strResult = CString(s.c_str(), (int)std::max<LRESULT>(0, std::min<LRESULT>(n, (LRESULT)s.size())));
    }
}

BOOL CGXRichEditCtrl::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Only changes of the edit window in an active cell count. Loading a value into a cell that is
    // not active therefore does not report an edit.
    if (HIWORD(wParam) != EN_CHANGE || !m_bActive || (HWND)lParam != GetEditHwnd())
        return FALSE;
    OnModifyCell();
    FitRow();
    return TRUE;
}

// TRUE means that the message is dealt with and lResult is its answer; FALSE leaves it to the
// window's own handling.
BOOL CGXRichEditCtrl::OnWndMessage(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    lResult = 0;
    switch (nMessage) {
    case WM_GETDLGCODE:
        // The window asks for arrows, Tab and all other keys, so that a dialog around the grid
        // does not take them before WndKeyDown sees them.
        lResult = m_pWnd->CallDefault(nMessage, wParam, lParam) | DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS;
        return TRUE;
    case WM_KEYDOWN:
        return WndKeyDown((UINT)wParam, LOWORD(lParam), HIWORD(lParam));
    case WM_CHAR:
        return WndChar((UINT)wParam, LOWORD(lParam), HIWORD(lParam));
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
        if (m_pGrid->ProcessKeys(m_pWnd, nMessage, (UINT)wParam, LOWORD(lParam), HIWORD(lParam)))
            return TRUE;
        return FALSE;
    case WM_KILLFOCUS:
        // The window finishes its own handling of the lost focus before the grid is told, which
        // may react by storing the cell.
        lResult = m_pWnd->CallDefault(nMessage, wParam, lParam);
        NotifyGridKillFocus(CWnd::FromHandle((HWND)wParam));
        return TRUE;
    case WM_LBUTTONDOWN:
        // A click or a key in the window shows that the user is editing again, so resizing is
        // allowed from here on.
        s_bSuppressResize = FALSE;
        return FALSE;
    case WM_NOTIFY: {
        const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
        // The measuring companion's answer to EM_REQUESTRESIZE. A request that comes outside
        // MeasureHeight is used up without being recorded.
        if (pHdr != nullptr && pHdr->code == EN_REQUESTRESIZE && pHdr->hwndFrom == m_ahCompanion[compMeasure]) {
            if (m_bMeasuring)
                m_rectRequested = reinterpret_cast<const REQRESIZE*>(lParam)->rc;
            return TRUE;
        }
        return FALSE;
    }
    case WM_CONTEXTMENU:
        lResult = m_pGrid->SendGridMessage(nMessage, wParam, lParam);
        return TRUE;
    default:
        return FALSE;
    }
}

// Decides whether the grid or the window gets a key. Keys that would move the caret out of the
// text go to the grid, and TRUE keeps the window from acting on them too.
BOOL CGXRichEditCtrl::WndKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const LPARAM lParam = MAKELPARAM(nRepCnt, nFlags);
    s_bSuppressResize = FALSE;
    // While the cell is not active the grid gets every key, and the window sees none of them
    // whatever the grid answers.
    if (!m_bActive)
        return m_pGrid->ProcessKeys(m_pWnd, WM_KEYDOWN, nChar, nRepCnt, nFlags) || TRUE;
    if (m_bInit)
        m_pGrid->ScrollCellInView(m_nRow, m_nCol, GX_UPDATENOW);
    const BOOL bCtrl = GXKeyHeld(VK_CONTROL);
    const BOOL bShift = GXKeyHeld(VK_SHIFT);
    CHARRANGE cr = {0, 0};
    SendEdit(EM_EXGETSEL, 0, (LPARAM)&cr);
    const LONG nLen = ::GetWindowTextLength(GetEditHwnd());
    BOOL bToGrid = FALSE;
    switch (nChar) {
    case VK_TAB:
    case VK_ESCAPE:
    case VK_PRIOR:
    case VK_NEXT:
        bToGrid = TRUE;
        break;
    case VK_RETURN:
        // Return goes to the grid unless the window wants it for a line break; with Ctrl held it
        // stays with the window.
        bToGrid = !bCtrl && (::GetWindowLong(GetEditHwnd(), GWL_STYLE) & ES_WANTRETURN) == 0 &&
                  (SendEdit(EM_GETOPTIONS) & ECO_WANTRETURN) == 0;
        break;
    case VK_LEFT:
        // At the very start of the text the key has nowhere to go in the window, so it moves the
        // grid's current cell instead.
        bToGrid = !bCtrl && cr.cpMin == 0;
        break;
    case VK_RIGHT:
        bToGrid = !bCtrl && cr.cpMax >= nLen;
        break;
    case VK_UP:
        bToGrid = !bCtrl && SendEdit(EM_EXLINEFROMCHAR, 0, cr.cpMin) == 0;
        break;
    case VK_DOWN:
        bToGrid = !bCtrl && SendEdit(EM_EXLINEFROMCHAR, 0, cr.cpMax) + 1 >= SendEdit(EM_GETLINECOUNT);
        break;
    case VK_INSERT:
        // Shift+Insert pastes, Ctrl+Insert copies a selection, and Shift+Delete below cuts one,
        // all through the control's own commands. Without a selection, the copy and cut keys stay
        // with the window.
        if (bShift) {
            Paste();
            return TRUE;
        }
        if (bCtrl && cr.cpMax > cr.cpMin) {
            Copy();
            return TRUE;
        }
        break;
    case VK_DELETE:
        if (bShift && cr.cpMax > cr.cpMin) {
            Cut();
            return TRUE;
        }
        break;
    case 0x43: // Ctrl+C, Ctrl+V, Ctrl+X: the grid's clipboard commands
    case 0x56:
    case 0x58:
        bToGrid = bCtrl;
        break;
    default:
        bToGrid = nChar >= VK_F1 && nChar <= VK_F24;
        break;
    }
    if (bToGrid) {
        m_pGrid->ProcessKeys(m_pWnd, WM_KEYDOWN, nChar, nRepCnt, nFlags);
        return TRUE;
    }
    (void)lParam;
    return FALSE;
}

// Checks a character before the window inserts it. FALSE lets the window insert it, TRUE drops it.
BOOL CGXRichEditCtrl::WndChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const HWND hWnd = GetEditHwnd();
    if (!m_bInit || !m_bActive || hWnd == nullptr || (::GetWindowLong(hWnd, GWL_STYLE) & ES_READONLY) != 0 ||
        !CanChangeCell() || (nChar == VK_BACK && nRepCnt == 0))
        return TRUE;
    m_pGrid->ScrollCellInView(m_nRow, m_nCol, GX_UPDATENOW);
    if (GXKeyHeld(VK_CONTROL)) {
        // With Ctrl held, the codes 3, 0x16 and 0x18 are Ctrl+C, Ctrl+V and Ctrl+X. TRUE keeps the
        // window from carrying out the same command a second time.
        switch (nChar) {
        case 3:
            Copy();
            return TRUE;
        case 0x16:
            Paste();
            return TRUE;
        case 0x18:
            Cut();
            return TRUE;
        default:
            return FALSE; // Ctrl+Return's line feed and the like: the window's own way
        }
    }
    if (nChar == VK_TAB || nChar == VK_ESCAPE || (nChar == VK_RETURN && (SendEdit(EM_GETOPTIONS) & ECO_WANTRETURN) == 0))
        return TRUE; // those keys went to the grid; the window adds nothing for them
    if (nChar < 0x20)
        return FALSE;
    CString sChar;
    // A double-byte character arrives as two messages. The first byte is remembered and passed on
    // unchecked; the second completes the character, which is then validated as a whole.
    if (m_nLeadByte != 0) {
        sChar += (char)m_nLeadByte;
        sChar += (char)nChar;
        m_nLeadByte = 0;
    } else if (::IsDBCSLeadByte((BYTE)nChar)) {
        m_nLeadByte = (BYTE)nChar;
        return FALSE;
    } else {
        sChar = CString((char)nChar);
    }
    CHARRANGE cr = {0, 0};
    SendEdit(EM_EXGETSEL, 0, (LPARAM)&cr);
    CString sText;
    GetCurrentText(sText);
    // The window's positions are held within the text's length, and the end is not allowed before
    // the start.
    const int nStart = (int)std::max(0L, std::min<LONG>(cr.cpMin, sText.GetLength()));
    const int nEnd = (int)std::max<LONG>(nStart, std::min<LONG>(cr.cpMax, sText.GetLength()));
    // The text as it would be after the key: "abcd" with positions 1 to 3 selected and an "x"
    // typed gives "axd".
    const CString sNew = sText.Left(nStart) + sChar + sText.Mid(nEnd);
    if (!ValidateString(sNew)) {
        OnInvalidText(sChar);
        return TRUE;
    }
    return FALSE; // the window inserts it
}

#else // natively there is no rich edit window

CString PASCAL CGXRichEditCtrl::RichEditClass() { return CString(); }
BOOL PASCAL CGXRichEditCtrl::StreamInRtf(HWND, const CString&) { return FALSE; }
CString PASCAL CGXRichEditCtrl::StreamOutRtf(HWND) { return CString(); }
// FALSE tells callers that no window exists; GetEditHwnd and Companion answer null to match.
BOOL CGXRichEditCtrl::CreateControlWindows(DWORD, UINT) { return FALSE; }
HWND CGXRichEditCtrl::Companion(int, const CString&) { return nullptr; }
void CGXRichEditCtrl::ApplyFormats() {}
BOOL CGXRichEditCtrl::StoreStyleRowCol(ROWCOL nRow, ROWCOL nCol, const CGXStyle* pStyle, int mtType, int nType,
                                       const CGXStyle* pOldStyle)
{
    // With no window to carry formats, font, colour and alignment stay in the style as ordinary
    // attributes.
    return CGXControl::StoreStyleRowCol(nRow, nCol, pStyle, mtType, nType, pOldStyle);
}
BOOL CGXRichEditCtrl::UpdateStyleFromText(ROWCOL nRow, ROWCOL nCol, CGXStyle& style)
{
    return CGXControl::UpdateStyleFromText(nRow, nCol, style);
}
void CGXRichEditCtrl::Init(ROWCOL nRow, ROWCOL nCol)
{
    CGXControl::Init(nRow, nCol);
    NeedStyle();
    // Kept as in the Windows version, so the lower limit for shrinking is known here too.
    m_nInitRowHeight = m_bShrink ? m_pGrid->GetRowHeight(nRow) : 0;
}
void CGXRichEditCtrl::SetValue(LPCTSTR) {}
void CGXRichEditCtrl::GetCurrentText(CString& strResult) { strResult.Empty(); }
// Nothing is changed; the answer follows the same rule as with a window, TRUE for a bound cell.
BOOL CGXRichEditCtrl::SetCurrentText(const CString&) { return m_bInit; }
// Without a window the value is its own text.
BOOL CGXRichEditCtrl::GetControlText(CString& strResult, ROWCOL, ROWCOL, LPCTSTR pszRawValue, const CGXStyle& style)
{
    strResult = pszRawValue != NULL ? CString(pszRawValue) : style.GetValue();
    return TRUE;
}
void CGXRichEditCtrl::Hide() {}
// -1 is the answer for a text that could not be measured.
int CGXRichEditCtrl::MeasureHeight(const CString&, int) { return -1; }
CSize CGXRichEditCtrl::CalcSize(CDC* pDC, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
                                const CGXStyle* pStandardStyle, BOOL bVert)
{
    return CGXControl::CalcSize(pDC, nRow, nCol, style, pStandardStyle, bVert);
}
void CGXRichEditCtrl::FitRow() {}
void CGXRichEditCtrl::Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
                           const CGXStyle* pStandardStyle)
{
    // Only the background and the base class's drawing appear; the RTF value itself is not
    // rendered.
    DrawBackground(pDC, rect, style, TRUE);
    CGXControl::Draw(pDC, rect, nRow, nCol, style, pStandardStyle);
}
// Editing cannot begin without a window, so the key handlers below leave their keys unhandled as
// well.
BOOL CGXRichEditCtrl::StartEditing(BOOL) { return FALSE; }
BOOL CGXRichEditCtrl::OnGridKeyDown(UINT, UINT, UINT) { return FALSE; }
BOOL CGXRichEditCtrl::OnGridChar(UINT, UINT, UINT) { return FALSE; }
BOOL CGXRichEditCtrl::OnGridDoubleByteChar(const CString&, UINT, UINT) { return FALSE; }
// The base class gets the release, and the event counts as handled whatever it answers, as in the
// Windows version.
BOOL CGXRichEditCtrl::OnLButtonUp(UINT nFlags, CPoint pt) { return CGXControl::OnLButtonUp(nFlags, pt) || TRUE; }
BOOL CGXRichEditCtrl::OnLButtonDblClk(UINT nFlags, CPoint pt) { return CGXControl::OnLButtonDblClk(nFlags, pt) || TRUE; }
BOOL CGXRichEditCtrl::Copy() { return CGXControl::Copy(); }
BOOL CGXRichEditCtrl::Cut() { return CGXControl::Cut(); }
BOOL CGXRichEditCtrl::Paste() { return FALSE; }
BOOL CGXRichEditCtrl::CanPaste() { return FALSE; }
void CGXRichEditCtrl::ReplaceSel(LPCTSTR pszReplaceText) { CGXControl::ReplaceSel(pszReplaceText); }
BOOL CGXRichEditCtrl::FindText(const void* pFindState, ROWCOL nRow, ROWCOL nCol, BOOL bFromSelStart, BOOL bSelect)
{
    return CGXControl::FindText(pFindState, nRow, nCol, bFromSelStart, bSelect);
}
BOOL CGXRichEditCtrl::ReplaceAll(const void* pFindState, ROWCOL nRow, ROWCOL nCol)
{
    // Find and replace rest entirely on the base class here, which gets the same record and cell.
    return CGXControl::ReplaceAll(pFindState, nRow, nCol);
}
void CGXRichEditCtrl::GetSelectedText(CString& strResult) { CGXControl::GetSelectedText(strResult); }
BOOL CGXRichEditCtrl::OnCommand(WPARAM, LPARAM) { return FALSE; }
BOOL CGXRichEditCtrl::OnWndMessage(UINT, WPARAM, LPARAM, LRESULT&) { return FALSE; }
BOOL CGXRichEditCtrl::WndKeyDown(UINT, UINT, UINT) { return FALSE; }
BOOL CGXRichEditCtrl::WndChar(UINT, UINT, UINT) { return FALSE; }

#endif
