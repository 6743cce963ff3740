// The date-time cell: values, conversions and the grid's keys in both trees; the window over the
// edited cell, its keys and mouse in the Windows tree. Entry points: Init, Draw, Store,
// TextToValue, OnGridKeyDown/OnGridChar/OnGridSysKeyDown (the grid's keys),
// OnLButtonUp (the grid's mouse) and OnWndMessage (the window's messages).
// Cells that are not being edited are painted by a hidden drawing window's gadgets (natively
// through the static cell).
// Find and replace work field by field in the edited cell (FindText, ReplaceSel, ReplaceAll); the
// clipboard belongs to the edited cell only.
#include "CGXDateTimeCtrl.h"


#include <algorithm>
#include <cstdlib>

#include "CGXCaptiveDateTimeCtrl.h"
#include "CGXDateTimeWndPart.h"
#include "CGXGridCombo.h"
#include "CGXGridCore.h"
#include "CGXGridParam.h"
#include "CGXStyle.h"
#include "CGXStylesMap.h"
#include "CGXUserAttribute.h"
#include "GXControlScope.h"
#include "GXCellWindow.h"
#include "GXControlClipboard.h"
#include "GXEditRules.h"
#include "GXFindRecord.h"
#include "GXGridStrings.h"

#ifdef _WIN32
#include "SECDTListGadget.h"
#include "SECDTNumericGadget.h"
#endif
#include "GXVirtualKeys.h"

GX_IMPLEMENT_CONTROL(CGXDateTimeCtrl, CGXStatic)

namespace {

const WORD kActivateAtOnce = 4;


// A choice list from the string table, the style that edits an attribute with it.
void AddChoiceAttribute(CGXStylesMap* pStylesMap, WORD nId, UINT nControl, UINT nChoices, BOOL bTabbed)
{
    CGXStyle style;
    style.SetControl(nControl);
    CString sChoices;
    if (GXLoadGridString(nChoices, sChoices))
        style.SetChoiceList(sChoices);
    if (bTabbed) {
        style.SetUserAttribute(51028, "1"); // key column
        style.SetUserAttribute(51029, "0"); // text column
        style.SetUserAttribute(51030, "0"); // only the text column shows
    }
    pStylesMap->AddUserAttribute(nId, &style);
}

} // namespace

CGXDateTimeCtrl::CGXDateTimeCtrl(CGXGridCore* pGrid, UINT nID) : CGXStatic(pGrid), m_nID(nID) {}

CGXDateTimeCtrl::~CGXDateTimeCtrl()
{
#ifdef _WIN32
    for (CGXDateTimeWndPart* p : {static_cast<CGXDateTimeWndPart*>(m_pDrawWnd), m_pWnd}) {
        if (p == nullptr)
            continue;
        if (p->m_hWnd != nullptr && ::IsWindow(p->m_hWnd))
            p->DestroyWindow();
        delete p;
    }
#endif
}

CGXDateTimeWndPart* CGXDateTimeCtrl::GetDrawingWnd() const
{
#ifdef _WIN32
    return m_pDrawWnd;
#else
    return nullptr;
#endif
}

CGXControl* PASCAL CGXDateTimeCtrl::CreateWithCalendar(CGXGridCore* pGrid)
{
    CGXDateTimeCtrl* p = new CGXDateTimeCtrl(pGrid, idWithCalendar);
    p->CreateControlWindows(styleWithCalendar, CRect(0, 0, 0, 0));
    return p;
}

CGXControl* PASCAL CGXDateTimeCtrl::CreateWithoutCalendar(CGXGridCore* pGrid)
{
    CGXDateTimeCtrl* p = new CGXDateTimeCtrl(pGrid, idWithoutCalendar);
    p->CreateControlWindows(styleWithoutCalendar, CRect(0, 0, 0, 0));
    return p;
}

void AFXAPI CGXDateTimeCtrl::RegisterUserAttributes(CGXStylesMap* pStylesMap)
{
    if (pStylesMap == NULL)
        return;
    AddChoiceAttribute(pStylesMap, idNoEditFields, 52542, 20060, FALSE); // drop-down check list
    pStylesMap->AddUserAttribute(idMinimum);
    pStylesMap->AddUserAttribute(idMaximum);
    AddChoiceAttribute(pStylesMap, idValidationMode, 52541, 20061, TRUE); // tabbed combo box
    AddChoiceAttribute(pStylesMap, idFormatType, 52541, 20062, TRUE);
    pStylesMap->AddUserAttribute(idCustomFormat);
    CGXStyle check;
    check.SetControl(52523).SetVerticalAlignment(4).SetHorizontalAlignment(1); // 3-D check box
    pStylesMap->AddUserAttribute(idFastInput, &check);
    pStylesMap->AddUserAttribute(idNumberInput);
}

CString CGXDateTimeCtrl::AttributeText(const CGXStyle& style, WORD nId)
{
    if (!style.HasUserAttribute(nId))
        return CString();
    return style.GetUserAttribute(nId).GetValueText();
}

void CGXDateTimeCtrl::StyleFormat(const CGXStyle& style, int& nKind, CString& sFormat)
{
    GXDateTimeValue::ChooseFormat(AttributeText(style, idFormatType), AttributeText(style, idCustomFormat), nKind,
                                  sFormat);
}

// ---- state ----

GX_IMPLEMENT_CELL_WINDOW(CGXDateTimeCtrl, CGXDateTimeWndPart, m_pWnd)

void CGXDateTimeCtrl::SetActive(BOOL bActive) { m_bActive = bActive && GetWndPtr() != nullptr; }

BOOL CGXDateTimeCtrl::IsActive() { return m_bActive; }

void CGXDateTimeCtrl::SetModify(BOOL bModified) { m_bModified = bModified; }

BOOL CGXDateTimeCtrl::GetModify() { return m_bModified; }

CSize CGXDateTimeCtrl::AddBorders(CSize size, const CGXStyle& style)
{
    return CGXStatic::AddBorders(CSize(size.cx + 5, size.cy), style);
}

// ---- values ----

void CGXDateTimeCtrl::Init(ROWCOL nRow, ROWCOL nCol)
{
    CGXStatic::Init(nRow, nCol);
#ifdef _WIN32
    if (GetWndPtr() == nullptr)
        CreateControlWindows(m_dwStyle != 0 ? m_dwStyle : styleWithoutCalendar, CRect(0, 0, 1, 1));
#endif
    SetActive(FALSE);
    NeedStyle();
    const CGXStyle& style = Style();
    m_bNumberInput = std::atoi(AttributeText(style, idNumberInput)) != 0;
    ApplyStyleToWindow(style);
    SetValue(style.GetIncludeValue() ? (LPCTSTR)style.GetValue() : "");
#ifdef _WIN32
    if (m_pWnd != nullptr) {
        COleDateTime minimum(DATE(GXDateTimeValue::kMinSerial)), maximum(DATE(GXDateTimeValue::kMaxSerial));
        COleDateTime dt;
        if (GXDateTimeValue::TextToDate(AttributeText(style, idMinimum), m_bNumberInput, dt))
            minimum = dt;
        if (GXDateTimeValue::TextToDate(AttributeText(style, idMaximum), m_bNumberInput, dt))
            maximum = dt;
        m_pWnd->SetDateTimeRange(minimum, maximum, std::atoi(AttributeText(style, idValidationMode)));
        const CString sFast = AttributeText(style, idFastInput);
        m_pWnd->SetAutoAdvance(style.HasUserAttribute(idFastInput) ? std::atoi(sFast) != 0 : TRUE);
    }
#endif
    if (GetWndPtr() != nullptr && (GXCellWindow::ActivationOptions(m_pGrid) & kActivateAtOnce) && OnStartEditing())
        SetActive(TRUE);
    SetModify(FALSE);
}

void CGXDateTimeCtrl::ApplyStyleToWindow(const CGXStyle& style)
{
    int nKind = GXDateTimeValue::kindShortDate;
    CString sFormat;
    StyleFormat(style, nKind, sFormat);
    m_bFormatHasDate = GXDateTimeValue::FormatHasDate(sFormat);
#ifdef _WIN32
    if (m_pWnd == nullptr)
        return;
    m_pWnd->SetLockedFields(GXDateTimeValue::LockMaskFromChoices(std::atol(AttributeText(style, idNoEditFields))));
    ApplyFormatFromStyle(m_pWnd, style);
#endif
}

#ifdef _WIN32
BOOL CGXDateTimeCtrl::ApplyFormatFromStyle(CGXBDateTimeCtrl* pWnd, const CGXStyle& style)
{
    int nKind = GXDateTimeValue::kindShortDate;
    CString sFormat;
    StyleFormat(style, nKind, sFormat);
    if (nKind == GXDateTimeValue::kindCustom)
        pWnd->SetCustomFormat(sFormat);
    else
        pWnd->SetFormatType(nKind);
    return GXDateTimeValue::FormatHasDate(sFormat);
}
#endif

void CGXDateTimeCtrl::SetValue(LPCTSTR pszRawValue)
{
#ifdef _WIN32
    if (m_pWnd == nullptr) {
        CGXStatic::SetValue(pszRawValue);
        return;
    }
    COleDateTime dt;
    if (!GXDateTimeValue::TextToDate(pszRawValue != NULL ? pszRawValue : "", m_bNumberInput, dt))
        dt = GXDateTimeValue::NoValueDate(m_bFormatHasDate);
    m_pWnd->SetDateTimeValue(dt);
    m_dtLoaded = dt;
#else
    CGXStatic::SetValue(pszRawValue);
#endif
}

BOOL CGXDateTimeCtrl::GetValue(CString& strResult)
{
#ifdef _WIN32
    // A held day (31 over April) is no date yet: the value the window holds beside it is a date
    // nobody typed.
    if (HoldsTypedDay())
        return FALSE;
    if (m_bInit && m_bModified && m_pWnd != nullptr) {
        strResult = GXDateTimeValue::StoredText(m_pWnd->GetDateTime(), m_bValueAsNumber);
        return TRUE;
    }
#endif
    return CGXStatic::GetValue(strResult);
}

void CGXDateTimeCtrl::GetCurrentText(CString& strResult)
{
#ifdef _WIN32
    // A held day (31 over April) is no date: the text is the fields as they show, not the month's
    // last day the window holds beside it.
    if (HoldsTypedDay()) {
        m_pWnd->GetWindowText(strResult);
        return;
    }
    if (m_bInit && m_bModified && m_pWnd != nullptr) {
        CString sFormat;
        m_pWnd->GetFormatText(sFormat);
        strResult = GXDateTimeValue::DisplayText(SECDateTimeFormat::Parse(sFormat, SECDateTimeFormat::LocaleNames()),
                                                 m_pWnd->GetDateTime());
        return;
    }
#endif
    CGXStatic::GetCurrentText(strResult);
}

BOOL CGXDateTimeCtrl::SetCurrentText(const CString& str)
{
#ifdef _WIN32
    if (!m_bInit || m_pWnd == nullptr)
        return FALSE;
    if (!m_bActive)
        SetActive(TRUE);
    COleDateTime dt(DATE(0.0));
    if (!str.IsEmpty()) {
        if (!ValidateString(str) || !ReadText(str, Style(), dt))
            return FALSE;
    }
    m_pWnd->SetDateTimeValue(dt);
    OnModifyCell();
    return TRUE;
#else
    return CGXStatic::SetCurrentText(str);
#endif
}

BOOL CGXDateTimeCtrl::Store()
{
    if (!m_bInit || !m_bModified)
        return TRUE;
    if (HoldsTypedDay()) {
        m_pGrid->Beep(); // no date to store; the edit goes on
        return FALSE;
    }
    CString sValue;
    if (!GetValue(sValue))
        return TRUE;
    SetActive(FALSE);
    FreeStyle();
    const BOOL bStored =
        m_pGrid->StoredOrUnchanged([&] { return m_pGrid->SetValueRange(CGXRange(m_nRow, m_nCol), sValue, GX_INVALIDATE); });
    if (bStored)
        SetModify(FALSE);
    return bStored;
}

BOOL CGXDateTimeCtrl::OnValidate()
{
#ifdef _WIN32
    CommitTypedDigits(); // before the value is checked
    // A typed day still waiting for a month that has it (31 over February) makes no date: the
    // edit is refused and goes on, the day showing as typed.
    if (HoldsTypedDay()) {
        m_pGrid->Beep();
        return FALSE;
    }
#endif
    return CGXStatic::OnValidate();
}

void CGXDateTimeCtrl::CommitTypedDigits()
{
#ifdef _WIN32
    if (m_pWnd != nullptr && m_pWnd->IsTypingDigits()) {
        const int nCur = m_pWnd->GetCurrentGadget();
        if (nCur >= 0 && nCur < m_pWnd->GetGadgetCount())
            m_pWnd->GetGadget(nCur)->OnCancelMode();
    }
#endif
}

BOOL CGXDateTimeCtrl::HoldsTypedDay() const
{
#ifdef _WIN32
    return m_bInit && m_bActive && m_pWnd != nullptr && m_pWnd->GetHeldDay() != 0;
#else
    return FALSE;
#endif
}

BOOL CGXDateTimeCtrl::OnStartEditing()
{
    if (!CGXStatic::OnStartEditing())
        return FALSE;
    EnsureCurrentField();
    return TRUE;
}

void CGXDateTimeCtrl::EnsureCurrentField()
{
#ifdef _WIN32
    if (m_pWnd == nullptr)
        return;
    const int nCur = m_pWnd->GetCurrentGadget();
    const BOOL bSelectable = nCur >= 0 && nCur < m_pWnd->GetGadgetCount() &&
                             (m_pWnd->GetGadget(nCur)->GetStyle() & SECDTGadget::IsSelectable) != 0;
    if (!bSelectable)
        m_pWnd->SetCurrentField(m_pWnd->FirstField());
#endif
}

BOOL CGXDateTimeCtrl::GetControlText(CString& strResult, ROWCOL nRow, ROWCOL nCol, LPCTSTR pszRawValue,
                                     const CGXStyle& style)
{
    strResult.Empty();
    const CString sText = pszRawValue != NULL ? CString(pszRawValue) : style.GetValue();
    if (sText.IsEmpty())
        return FALSE;
    COleDateTime dt;
    if (!GXDateTimeValue::TextToDate(sText, FALSE, dt))
        return FALSE;
    int nKind = 0;
    CString sFormat;
    StyleFormat(style, nKind, sFormat);
    strResult = GXDateTimeValue::DisplayText(SECDateTimeFormat::Parse(sFormat, SECDateTimeFormat::LocaleNames()), dt);
    return TRUE;
}

BOOL CGXDateTimeCtrl::GetComparableValue(ROWCOL nRow, ROWCOL nCol, const CGXStyle& style, CString& strResult)
{
    CGXStatic::GetComparableValue(nRow, nCol, style, strResult);
    COleDateTime dt;
    if (!strResult.IsEmpty() && GXDateTimeValue::TextToDate(strResult, FALSE, dt))
        strResult.Format("%f", double(dt.m_dt));
    return TRUE;
}

BOOL CGXDateTimeCtrl::ReadText(const CString& sText, const CGXStyle& style, COleDateTime& dt,
                               const COleDateTime* pBase) const
{
    int nKind = 0;
    CString sFormat;
    StyleFormat(style, nKind, sFormat);
    return GXDateTimeValue::ReadCellText(sText, sFormat, m_sSeparators, dt, pBase);
}

BOOL CGXDateTimeCtrl::CellValue(const CGXStyle& style, COleDateTime& dt)
{
    return style.GetIncludeValue() && GXDateTimeValue::TextToDate(style.GetValue(), FALSE, dt);
}

BOOL CGXDateTimeCtrl::TextToValue(CString& str, ROWCOL nRow, ROWCOL nCol, const CGXStyle* pOldStyle)
{
    CGXStyle* pComposed = nullptr;
    if (pOldStyle == nullptr) {
        pComposed = m_pGrid->CreateStyle();
        m_pGrid->ComposeStyleRowCol(nRow, nCol, pComposed);
        pOldStyle = pComposed;
    }
    BOOL bDone = FALSE;
    // A pasted or set text is read over the cell's value, as typing is: the fields its format does
    // not show keep the value's.
    COleDateTime dt, base;
    CString sTrimmed = str;
    sTrimmed.Trim();
    if (sTrimmed.IsEmpty()) {
        str.Empty(); // an emptied cell has no value
        bDone = TRUE;
    } else if (ReadText(str, *pOldStyle, dt, CellValue(*pOldStyle, base) ? &base : nullptr)) {
        str = GXDateTimeValue::StoredText(dt, m_bValueAsNumber);
        bDone = TRUE;
    }
    if (pComposed != nullptr)
        m_pGrid->RecycleStyle(pComposed);
    return bDone;
}

// ---- the grid's keys ----

BOOL CGXDateTimeCtrl::ClearCell()
{
    if (!m_bInit || !CanChangeCell())
        return FALSE;
    SetActive(FALSE);
    SetModify(FALSE);
    return m_pGrid->SetControlTextRowCol(m_nRow, m_nCol, CString(), GX_UPDATENOW);
}

BOOL CGXDateTimeCtrl::StartEditingAt(BOOL bLast)
{
    m_pGrid->ScrollCellInView(m_nRow, m_nCol, GX_UPDATENOW);
    if (!OnStartEditing())
        return FALSE;
    SetActive(TRUE);
    Refresh();
#ifdef _WIN32
    // Home and End: the first or the last field, whatever field the window had in another cell.
    m_pWnd->SetCurrentField(bLast ? m_pWnd->LastField() : m_pWnd->FirstField());
#endif
    return TRUE;
}

BOOL CGXDateTimeCtrl::OnGridKeyDown(UINT nChar, UINT, UINT)
{
    if (GXKeyHeld(kVkControl))
        return FALSE;
    switch (nChar) {
    case kVkDelete:
        // A read-only cell keeps its value.
        if (!m_bInit || GXKeyHeld(kVkShift) || !CanChangeCell() || !OnValidateCell() || !OnStartEditing())
            return FALSE;
        ClearCell();
        return FALSE;
    case kVkHome:
    case kVkEnd:
        if (GetWndPtr() == nullptr || !m_bInit)
            return FALSE;
        return StartEditingAt(nChar == kVkEnd);
    default:
        return FALSE;
    }
}

BOOL CGXDateTimeCtrl::OnGridChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (GetWndPtr() == nullptr || nChar < 0x20 || nChar == 0x7F)
        return FALSE;
    return OnGridDoubleByteChar(CString((char)nChar), nRepCnt, nFlags);
}

BOOL CGXDateTimeCtrl::OnGridDoubleByteChar(const CString& sChar, UINT, UINT)
{
    if (m_bActive)
        return TRUE;
    if (GetWndPtr() == nullptr || !m_bInit || !CanChangeCell() || !OnStartEditing())
        return FALSE;
    SetActive(TRUE);
    Refresh();
#ifdef _WIN32
    m_pWnd->SetCurrentField(m_pWnd->FirstField());
    // The typed character is the field's first input.
    if (sChar.GetLength() == 1)
        ::PostMessage(m_pWnd->m_hWnd, WM_CHAR, (WPARAM)(BYTE)sChar[0], 1);
#endif
    return TRUE;
}

BOOL CGXDateTimeCtrl::OnGridSysKeyDown(UINT nChar, UINT, UINT)
{
#ifdef _WIN32
    if (nChar != kVkDown || m_pWnd == nullptr || !m_bInit || m_pWnd->GetGadgetCount() == 0 || !OnStartEditing())
        return FALSE;
    SetActive(TRUE);
    if (!m_pGrid->ScrollCellInView(m_nRow, m_nCol, GX_UPDATENOW))
        Refresh();
    m_pGrid->UpdateGridWindow();
    if (m_dwStyle & SECDateTimeCtrl::DropDown)
        m_pWnd->ShowPopupCalendar();
    return TRUE;
#else
    (void)nChar;
    return FALSE;
#endif
}

// ---- styles stored into the edited cell ----

BOOL CGXDateTimeCtrl::StoreStyleRowCol(ROWCOL nRow, ROWCOL nCol, const CGXStyle* pStyle, int mtType, int nType,
                                       const CGXStyle* pOldStyle)
{
    const BOOL bModified = GetModify();
#ifdef _WIN32
    // The inherited store shows the stored value again; a changed one is kept for a new format.
    const BOOL bKeepEdit = bModified && m_bActive && IsInitFor(nRow, nCol) && m_pWnd != nullptr;
    const COleDateTime dtEdited = bKeepEdit ? m_pWnd->GetDateTime() : COleDateTime();
#endif
    if (!CGXStatic::StoreStyleRowCol(nRow, nCol, pStyle, mtType, nType, pOldStyle))
        return FALSE;
    if ((mtType != gxOverride && mtType != gxApplyNew) || !m_pGrid->IsCurrentCell(nRow, nCol) || pStyle == nullptr)
        return TRUE;
    if (pStyle->GetIncludeValue()) {
        // A value from outside wins over an edit not yet begun; a begun edit goes on.
        if (!bModified)
            Reset();
        return TRUE;
    }
    const BOOL bFormat = pStyle->HasUserAttribute(idNoEditFields) || pStyle->HasUserAttribute(idFormatType) ||
                         pStyle->HasUserAttribute(idCustomFormat);
    if (bFormat && mtType != gxCopy && m_bInit && IsInitFor(nRow, nCol)) {
        // The window shows the edited value in the new format.
        FreeStyle();
        ApplyStyleToWindow(Style());
#ifdef _WIN32
        if (bKeepEdit) {
            m_pWnd->SetDateTimeValue(dtEdited);
            m_pWnd->UpdateGadgetValues();
        }
#endif
        EnsureCurrentField();
        SetModify(bModified);
        Refresh();
        return TRUE;
    }
    // Neither value nor format (a colour for an edited cell): a begun edit goes on as it was.
    if (bModified && m_bActive && IsInitFor(nRow, nCol))
        return TRUE;
    Reset();
    return TRUE;
}

// ---- clipboard ----

BOOL CGXDateTimeCtrl::Copy()
{
    if (!m_bInit || !m_pGrid->IsCurrentCell(m_nRow, m_nCol))
        return FALSE;
    // A changed value is copied as it shows, digits being typed taken as the edit's end takes them;
    // the stored one as the cell it is.
    CommitTypedDigits();
    if (m_bModified)
        return CGXStatic::Copy();
#ifdef _WIN32
    {
        GXClipboardScope clipboard(m_pGrid->GetGridHwnd());
        if (!clipboard.IsOpen())
            return FALSE;
        if (clipboard.IsOwn())
            ::EmptyClipboard();
    }
#endif
    return m_pGrid->CopyCellsDirectRange(CGXRange(m_nRow, m_nCol));
}

BOOL CGXDateTimeCtrl::Paste()
{
    if (!m_bInit || !m_bActive || !CanChangeCell())
        return FALSE;
#ifdef _WIN32
    // The text goes into the current field, or replaces the value when it is a whole date.
    CString sText;
    if (!GXReadPastedText(m_pGrid->GetGridHwnd(), sText))
        return FALSE;
    if (!ValidatePaste(sText))
        return FALSE;
    ResetFindState(); // a paste goes into the current field, not over a find hit
    ReplaceSel(sText);
    return TRUE;
#else
    return FALSE;
#endif
}

BOOL CGXDateTimeCtrl::CanPaste()
{
    if (!m_bInit || !m_bActive || !CanChangeCell())
        return FALSE;
#ifdef _WIN32
    return ::IsClipboardFormatAvailable(CF_TEXT);
#else
    return FALSE;
#endif
}

void CGXDateTimeCtrl::ResetFindState()
{
    m_nFindRow = m_nFindCol = 0x7FFFFFFF;
    m_sFindText.Empty();
    m_nFindNextField = 0;
}

// ---- the window part's notifications ----

BOOL CGXDateTimeCtrl::OnWndChanging()
{
    ResetFindState();
    if (!m_bInit || !CanChangeCell())
        return FALSE;
    SetModify(TRUE);
    return TRUE;
}

void CGXDateTimeCtrl::OnWndChanged()
{
#ifdef _WIN32
    // A refused typed date gave back the value the cell was loaded with: nothing was changed, and an
    // empty cell stays empty rather than taking the date its window showed meanwhile.
    if (m_pWnd != nullptr && m_pWnd->IsTypedRunRefused() && m_pWnd->GetDateTime() == m_dtLoaded)
        SetModify(FALSE);
#endif
    Refresh();
    if (m_bModified)
        OnModifyCell();
}

#ifdef _WIN32

BOOL CGXDateTimeCtrl::CreateControlWindows(DWORD dwStyle, const RECT& rect)
{
    m_dwStyle = dwStyle;
    CWnd* pParent = m_pGrid->GetGridWnd();
    if (pParent == nullptr || pParent->m_hWnd == nullptr)
        return FALSE;
    const DWORD dwWndStyle = (dwStyle | WS_CHILD | WS_TABSTOP) & ~WS_VISIBLE;
    // The drawing window lies off-screen; it only lays out and paints gadgets for other cells.
    if (m_pDrawWnd == nullptr)
        m_pDrawWnd = new CGXCaptiveDateTimeCtrl;
    if (m_pDrawWnd->m_hWnd == nullptr &&
        !m_pDrawWnd->Create(0, dwWndStyle, CRect(30000, 30000, 30500, 30100), pParent, m_nID + 2))
        return FALSE;
    if (m_pWnd == nullptr)
        m_pWnd = new CGXDateTimeWndPart(this);
    if (m_pWnd->m_hWnd != nullptr)
        return TRUE;
    // Hidden until a cell is edited.
    return m_pWnd->Create(0, dwWndStyle, rect, pParent, m_nID);
}

void CGXDateTimeCtrl::Hide()
{
    // The focus stays where it is (a drawing pass hides the window while the user works in it), and
    // an open calendar keeps the window it hangs from over the cell, still being edited.
    if (m_pWnd != nullptr && m_pWnd->GetGridPopup() == nullptr)
        GXCellWindow::Hide(m_pGrid, m_pWnd->m_hWnd, GXCellWindow::hideMoveAway);
}

void CGXDateTimeCtrl::Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
                           const CGXStyle* pStandardStyle)
{
    if (!IsInitFor(nRow, nCol) || !m_bActive || m_pGrid->IsPrinting() || m_pWnd == nullptr || m_pWnd->m_hWnd == nullptr) {
        DrawWithoutWindow(pDC, rect, nRow, nCol, style, pStandardStyle);
        return;
    }
    m_pWnd->SetFieldColors(GXCellWindow::TextColor(m_pGrid, style), GXCellWindow::BackgroundColor(m_pGrid, style));
    DrawBackground(pDC, rect, style, TRUE);
    // The cell's font at the grid's zoom; the window keeps it while it edits this cell.
    m_cellWnd.SetCellFont(m_pWnd->m_hWnd, m_pGrid, style, TRUE);
    CRect rectClientCell = m_pGrid->CalcRectFromCell(nRow, nCol);
    const CRect r = GetCellRect(nRow, nCol, &rectClientCell, &style);
    m_pWnd->MoveWindow(r, FALSE);
    m_pWnd->ShowWindow(SW_SHOW);
    m_pWnd->Invalidate(FALSE);
    m_pWnd->UpdateWindow();
    GXCellWindow::TakeFocusFromGrid(m_pGrid, m_pWnd->m_hWnd);
    AddRectToGridList(r);
    CGXControl::Draw(pDC, rect, nRow, nCol, style, pStandardStyle);
}

void CGXDateTimeCtrl::DrawWithoutWindow(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
                                        const CGXStyle* pStandardStyle)
{
    if (m_pDrawWnd == nullptr || m_pDrawWnd->m_hWnd == nullptr)
        CreateControlWindows(m_dwStyle != 0 ? m_dwStyle : styleWithoutCalendar, CRect(0, 0, 1, 1));
    if (m_pDrawWnd == nullptr || m_pDrawWnd->m_hWnd == nullptr) {
        CGXStatic::Draw(pDC, rect, nRow, nCol, style, pStandardStyle);
        return;
    }
    CFont* pOldFont = LoadFont(pDC, style, pStandardStyle);
    DrawBackground(pDC, rect, style, TRUE);
    CRect rectItem = rect;
    const CRect rectText = GetCellRect(nRow, nCol, &rectItem, &style);
    if (rectText.Width() > 1 && rectText.Height() > 1) {
        const BOOL bValue = LoadCellIntoWindow(m_pDrawWnd, style);
        // The gadgets measure with the cell's font and take the text rectangle's size.
        if (CFont* pFont = pDC->GetCurrentFont())
            m_pDrawWnd->SendMessage(WM_SETFONT, (WPARAM)pFont->m_hObject, FALSE);
        ::SetWindowPos(m_pDrawWnd->m_hWnd, nullptr, 30000, 30000, rectText.Width(), rectText.Height(),
                       SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
        m_pDrawWnd->PlaceGadgets();
        const COLORREF rgbBack = GXCellWindow::BackgroundColor(m_pGrid, style);
        const COLORREF rgbText = GXCellWindow::TextColor(m_pGrid, style);
        // The button and the spin show in the current cell (not printed), or in every cell when
        // asked; a read-only current cell shows no spin.
        const BOOL bCurrent = m_pGrid->IsCurrentCell(nRow, nCol) && !m_pGrid->IsPrinting();
        const BOOL bReadOnly = style.GetReadOnly() || IsReadOnly();
        const BOOL bButton = m_bAlwaysShowButton || bCurrent;
        const BOOL bSpin = m_bAlwaysShowSpin || (bCurrent && !bReadOnly);
        m_pDrawWnd->DrawGadgetsInCell(pDC, rectText, rgbText, rgbBack, bValue, bButton, bSpin);
    }
    CGXControl::Draw(pDC, rect, nRow, nCol, style, pStandardStyle);
    if (pOldFont != nullptr)
        pDC->SelectObject(pOldFont);
}

void CGXDateTimeCtrl::ActivateAtPoint(UINT nFlags, CPoint pt, BOOL bDblClk)
{
    if (m_pWnd == nullptr || !m_bInit)
        return;
    CRect rectClientCell = m_pGrid->CalcRectFromCell(m_nRow, m_nCol);
    const CRect r = GetCellRect(m_nRow, m_nCol, &rectClientCell, &Style());
    CPoint ptWnd(pt.x - r.left, pt.y - r.top);
    m_pWnd->MoveWindow(r, FALSE);
    const int nHit = r.PtInRect(pt) ? m_pWnd->GadgetAt(ptWnd) : -1;
    // A single click on a cell without a value starts nothing (a double click does).
    if (!bDblClk && m_pGrid->GetValueRowCol(m_nRow, m_nCol).IsEmpty())
        return;
    if (nHit >= 0 && (m_pWnd->GetGadget(nHit)->GetStyle() & SECDTGadget::IsFixed) == 0 &&
        (m_pWnd->GetGadget(nHit)->GetStyle() & SECDTGadget::IsSelectable))
        m_pWnd->SetCurrentField(nHit);
    else
        EnsureCurrentField();
    if (!OnStartEditing())
        return;
    SetActive(TRUE);
    Refresh();
    if (nHit >= 0) {
        // The click reaches the gadget too: a spin or button click takes effect at once.
        m_pGrid->UpdateGridWindow();
        const LPARAM lPt = MAKELPARAM(ptWnd.x, ptWnd.y);
        m_pWnd->SendMessage(WM_LBUTTONDOWN, nFlags | MK_LBUTTON, lPt);
        m_pWnd->SendMessage(WM_LBUTTONUP, nFlags, lPt);
    }
}

BOOL CGXDateTimeCtrl::OnLButtonUp(UINT nFlags, CPoint pt)
{
    if (m_pWnd == nullptr || m_pWnd->m_hWnd == nullptr || !m_bInit || m_pWnd->GetGadgetCount() == 0)
        return FALSE;
    // A click on the cell's margin, outside its text area, starts nothing.
    CRect rectClientCell = m_pGrid->CalcRectFromCell(m_nRow, m_nCol);
    if (!GetCellRect(m_nRow, m_nCol, &rectClientCell, &Style()).PtInRect(pt))
        return FALSE;
    {
        GXFlagScope guard(m_pGrid->m_bIgnoreFocus, TRUE);
        // Any click option starts editing here (the click counts as one on the text).
        if (GXCellWindow::ClickActivates(GXCellWindow::ActivationOptions(m_pGrid), TRUE) && !m_bActive)
            ActivateAtPoint(nFlags, pt, FALSE);
        CGXStatic::OnLButtonUp(nFlags, pt);
    }
    return TRUE;
}

BOOL CGXDateTimeCtrl::OnLButtonDblClk(UINT nFlags, CPoint pt)
{
    if (m_pWnd == nullptr || m_pWnd->m_hWnd == nullptr)
        return FALSE;
    if (!m_bActive) {
        ActivateAtPoint(nFlags, pt, TRUE);
        CGXStatic::OnLButtonDblClk(nFlags, pt);
        return TRUE;
    }
    return CGXStatic::OnLButtonDblClk(nFlags, pt);
}

BOOL CGXDateTimeCtrl::OnWndMessage(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    lResult = 0;
    switch (nMessage) {
    case WM_GETDLGCODE:
        lResult = DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
        return TRUE;
    case WM_KEYDOWN: {
        const UINT nChar = (UINT)wParam;
        if (!m_bActive)
            return m_pGrid->ProcessKeys(m_pWnd, WM_KEYDOWN, nChar, LOWORD(lParam), HIWORD(lParam)) || TRUE;
        if (m_bInit)
            m_pGrid->ScrollCellInView(m_nRow, m_nCol, GX_UPDATENOW);
        if (GXKeyHeld(kVkControl))
            return m_pGrid->ProcessKeys(m_pWnd, WM_KEYDOWN, nChar, LOWORD(lParam), HIWORD(lParam)) || TRUE;
        BOOL bToGrid = nChar == kVkReturn || nChar == kVkEscape || nChar == kVkPrior || nChar == kVkNext ||
                       (nChar >= kVkF1 && nChar <= kVkF24 && nChar != VK_F4);
        if (nChar == kVkTab) {
            const BOOL bBack = GXKeyHeld(kVkShift);
            const int nCur = m_pWnd->GetCurrentGadget();
            const BOOL bEdge = bBack ? m_pWnd->IsFirstField() : m_pWnd->IsLastField();
            bToGrid = !m_bTabBetweenFields || bEdge;
            if (!bToGrid) {
                m_pWnd->SetCurrentField(bBack ? nCur - 1 : nCur + 1);
                EnsureCurrentField();
                // Skip literals in between.
                while (m_pWnd->GetCurrentGadget() >= 0 &&
                       !(m_pWnd->GetGadget(m_pWnd->GetCurrentGadget())->GetStyle() & SECDTGadget::IsSelectable))
                    m_pWnd->SetCurrentField(m_pWnd->GetCurrentGadget() + (bBack ? -1 : 1));
                return TRUE;
            }
        }
        if (nChar == kVkDelete) {
            ClearCell(); // refused for a read-only cell
            return TRUE;
        }
        if (bToGrid) {
            m_pGrid->ProcessKeys(m_pWnd, WM_KEYDOWN, nChar, LOWORD(lParam), HIWORD(lParam));
            return TRUE;
        }
        return FALSE; // the window's own field keys
    }
    case WM_CHAR: {
        const UINT nChar = (UINT)wParam;
        if (!m_bInit || !m_bActive || !CanChangeCell() || nChar == kVkBack || m_pWnd->GetGadgetCount() == 0)
            return TRUE;
        m_pGrid->ScrollCellInView(m_nRow, m_nCol, GX_UPDATENOW);
        if (GXKeyHeld(kVkControl) && (nChar == 3 || nChar == 22 || nChar == 24)) {
            // Ctrl+C, Ctrl+V, Ctrl+X: the cell's own clipboard.
            if (nChar == 22) {
                Paste();
                return TRUE;
            }
            GXClipboardScope clipboard(m_pGrid->GetGridHwnd());
            if (clipboard.IsOpen()) {
                ::EmptyClipboard();
                if (nChar == 3)
                    Copy();
                else
                    Cut();
            }
            return TRUE;
        }
        if (nChar == kVkReturn || nChar == 10 || nChar == kVkTab || nChar == kVkEscape)
            return TRUE;
        lResult = m_pWnd->CallDefault(nMessage, wParam, lParam);
        // A held day and digits that do not fill their field yet change no value, but the cell is
        // being changed: it must be validated, which commits the digits, and stored.
        if (m_pWnd->GetHeldDay() != 0 || m_pWnd->IsTypingDigits())
            SetModify(TRUE);
        OnModifyCell();
        return TRUE;
    }
    case WM_SYSKEYDOWN:
        if (wParam == kVkDown && (m_dwStyle & SECDateTimeCtrl::DropDown) && m_pWnd->GetGadgetCount() > 0) {
            m_pWnd->ShowPopupCalendar();
            return TRUE;
        }
        if (m_pGrid->ProcessKeys(m_pWnd, WM_SYSKEYDOWN, (UINT)wParam, LOWORD(lParam), HIWORD(lParam)))
            return TRUE;
        return FALSE;
    // Key releases go to the grid first. Every change of the value already tells the grid
    // (OnWndChanged), so a release or a click does not tell it again.
    case WM_KEYUP:
    case WM_SYSCHAR:
    case WM_SYSKEYUP:
        return m_pGrid->ProcessKeys(m_pWnd, nMessage, (UINT)wParam, LOWORD(lParam), HIWORD(lParam));
    case WM_LBUTTONUP: {
        GXFlagScope guard(m_pGrid->m_bIgnoreFocus, TRUE);
        lResult = m_pWnd->CallDefault(nMessage, wParam, lParam);
        return TRUE;
    }
    case WM_SETFOCUS:
        m_pWnd->ResetScrollOffset();
        return FALSE; // the window part's own handling
    case WM_KILLFOCUS:
        lResult = m_pWnd->CallDefault(nMessage, wParam, lParam);
        // While a drop-down (the calendar) is busy the cell is still being edited: the grid
        // leaves it alone.
        if (!CGXGridCombo::s_bPopupBusy)
            NotifyGridKillFocus(CWnd::FromHandle((HWND)wParam));
        return TRUE;
    case WM_ERASEBKGND:
        GXCellWindow::EraseBackground(m_pGrid, m_pWnd->m_hWnd, wParam, m_pStyle);
        lResult = TRUE;
        return TRUE;
    default:
        return FALSE;
    }
}

// ---- find and replace ----

BOOL CGXDateTimeCtrl::LoadCellIntoWindow(CGXDateTimeWndPart* pWnd, const CGXStyle& style)
{
    const BOOL bNumberInput = std::atoi(AttributeText(style, idNumberInput)) != 0;
    int nKind = GXDateTimeValue::kindShortDate;
    CString sFormat;
    StyleFormat(style, nKind, sFormat);
    COleDateTime dt;
    const BOOL bValue =
        GXDateTimeValue::TextToDate(style.GetIncludeValue() ? style.GetValue() : CString(), bNumberInput, dt);
    if (!bValue)
        dt = GXDateTimeValue::NoValueDate(nKind != GXDateTimeValue::kindTime && nKind != GXDateTimeValue::kindCustom);
    ApplyFormatFromStyle(pWnd, style);
    pWnd->SetDateTimeValue(dt);
    return bValue;
}

int CGXDateTimeCtrl::FindField(const CGXDateTimeWndPart* pWnd, const GXFindRecord& record, int nFrom, BOOL bExact)
{
    CString sFind = record.strFind;
    if (!record.bCase)
        sFind.MakeUpper();
    // A number field matches a find text that is a number (not "15 Jan", which spans fields).
    const BOOL bNumber = !sFind.IsEmpty() && sFind.GetLength() <= 9 &&
                         std::all_of((LPCTSTR)sFind, (LPCTSTR)sFind + sFind.GetLength(),
                                     [](char c) { return c >= '0' && c <= '9'; });
    for (int i = std::max(nFrom, pWnd->GetFixedCount()); i < pWnd->GetGadgetCount(); i++) {
        const SECDTGadget* pGadget = pWnd->GetGadget(i);
        if (pGadget->IsKindOf(RUNTIME_CLASS(SECDTListGadget))) {
            CString sItem;
            pGadget->GetText(sItem);
            if (!bExact && !record.bCase)
                sItem.MakeUpper();
            if (bExact ? sItem == record.strFind : sItem.Find(sFind) >= 0)
                return i;
        } else if (pGadget->IsKindOf(RUNTIME_CLASS(SECDTNumericGadget))) {
            // Its number, or its digits as they show ("05" in a padded day).
            CString sNumber, sShown;
            sNumber.Format("%d", pGadget->GetValue());
            pGadget->GetText(sShown);
            if (bExact ? sNumber == record.strFind || sShown == record.strFind
                       : bNumber && std::atoi(sFind) == pGadget->GetValue())
                return i;
        }
    }
    return -1;
}

BOOL CGXDateTimeCtrl::SetFieldText(int nField, const CString& sText, BOOL* pbFieldText)
{
    if (pbFieldText != nullptr)
        *pbFieldText = FALSE;
    if (m_pWnd == nullptr || nField < 0 || nField >= m_pWnd->GetGadgetCount())
        return FALSE;
    SECDTGadget* pGadget = m_pWnd->GetGadget(nField);
    CString sTrimmed = sText;
    sTrimmed.Trim();
    int nValue = -1;
    if (pGadget->IsKindOf(RUNTIME_CLASS(SECDTNumericGadget))) {
        if (!sTrimmed.IsEmpty() && sTrimmed.GetLength() <= 9 &&
            std::all_of((LPCTSTR)sTrimmed, (LPCTSTR)sTrimmed + sTrimmed.GetLength(),
                        [](char c) { return c >= '0' && c <= '9'; }))
            nValue = std::atoi(sTrimmed);
    } else if (pGadget->IsKindOf(RUNTIME_CLASS(SECDTListGadget))) {
        const SECDTListGadget* pList = static_cast<const SECDTListGadget*>(pGadget);
        // The item equal to the text, else the first that begins with it.
        for (int i = 0; i < pList->GetCount() && nValue < 0 && !sTrimmed.IsEmpty(); i++)
            if (pList->GetItem(i).CompareNoCase(sTrimmed) == 0)
                nValue = i;
        for (int i = 0; i < pList->GetCount() && nValue < 0 && !sTrimmed.IsEmpty(); i++)
            if (pList->GetItem(i).Left(sTrimmed.GetLength()).CompareNoCase(sTrimmed) == 0)
                nValue = i;
    }
    if (nValue < 0)
        return FALSE;
    if (pbFieldText != nullptr)
        *pbFieldText = !pGadget->IsKindOf(RUNTIME_CLASS(SECDTNumericGadget)) ||
                       sTrimmed.GetLength() <= static_cast<SECDTNumericGadget*>(pGadget)->GetDigits();
    const int nID = pGadget->GetID();
    return m_pWnd->SendFieldNotify(SECDTGadget::NfyTest, nID, nValue) &&
           m_pWnd->SendFieldNotify(SECDTGadget::NfySet, nID, nValue);
}

BOOL CGXDateTimeCtrl::FindText(const void* pFindState, ROWCOL nRow, ROWCOL nCol, BOOL bCurrentPos, BOOL bSetCell)
{
    const GXFindRecord* pRecord = static_cast<const GXFindRecord*>(pFindState);
    if (pRecord == nullptr || pRecord->strFind.IsEmpty())
        return FALSE;
    if (!IsInitFor(nRow, nCol) || !m_bActive || m_pWnd == nullptr) {
        if (!bCurrentPos && m_pGrid->IsCurrentCell(nRow, nCol))
            return FALSE;
        if (!GXCellWindow::FindInCell(this, *pRecord, nRow, nCol, bSetCell))
            return FALSE;
        // Found in the shown text but in no single field (the edited window took no field hit):
        // a replacement works on the shown text.
        if (bSetCell && IsInitFor(nRow, nCol) && m_bActive &&
            !(m_nFindRow == nRow && m_nFindCol == nCol && m_sFindText == pRecord->strFind)) {
            m_nFindRow = nRow;
            m_nFindCol = nCol;
            m_sFindText = pRecord->strFind;
            m_bFindCase = pRecord->bCase;
            m_nFindNextField = kShownTextHit;
        }
        return TRUE;
    }
    // The edited cell: field by field, going on after the last hit of the same text here.
    int nFrom = 0;
    if (m_nFindRow == nRow && m_nFindCol == nCol && m_sFindText == pRecord->strFind)
        nFrom = bCurrentPos ? m_nFindNextField - 1 : m_nFindNextField;
    const int nHit = FindField(m_pWnd, *pRecord, nFrom, FALSE);
    if (nHit < 0)
        // The shown-text hit is still where it was.
        return bCurrentPos && IsShownTextHit(pRecord->strFind);
    if (bSetCell) {
        m_pGrid->ScrollCellInView(nRow, nCol, GX_UPDATENOW);
        m_pWnd->SetCurrentField(nHit);
        m_nFindRow = nRow;
        m_nFindCol = nCol;
        m_sFindText = pRecord->strFind;
        m_bFindCase = pRecord->bCase;
        m_nFindNextField = nHit + 1;
    }
    return TRUE;
}

BOOL CGXDateTimeCtrl::IsShownTextHit(const CString& sFind) const
{
    return m_nFindNextField == kShownTextHit && IsInitFor(m_nFindRow, m_nFindCol) && m_sFindText == sFind;
}

BOOL CGXDateTimeCtrl::SetWindowValueFromText(const CString& sText)
{
    // The fields the format does not show keep the window's value, a pasted time its day.
    COleDateTime dt;
    const COleDateTime base = m_pWnd->GetDateTime();
    return ReadText(sText, Style(), dt, &base) && SetWindowDate(dt);
}

BOOL CGXDateTimeCtrl::SetWindowDate(const COleDateTime& dt)
{
    if (!OnWndChanging())
        return FALSE;
    m_pWnd->SetDateTimeValue(dt);
    m_pWnd->UpdateGadgetValues();
    OnWndChanged();
    return TRUE;
}

void CGXDateTimeCtrl::ReplaceSel(LPCTSTR pszReplaceText)
{
    const CString sText = pszReplaceText != NULL ? pszReplaceText : "";
    if (!m_bInit || !CanChangeCell())
        return;
    if (!m_bActive || m_pWnd == nullptr) {
        // Through the cell's text conversion: a text that is no date leaves the value alone.
        m_pGrid->SetControlTextRowCol(m_nRow, m_nCol, sText, GX_UPDATENOW);
        return;
    }
    if (sText.IsEmpty()) {
        ClearCell(); // as Delete: the cell has no value
        return;
    }
    if (IsShownTextHit(m_sFindText)) {
        // The hit spans fields: the shown text with the hit replaced becomes the value; what the
        // text does not show (the time of a date, a two-digit year's century) stays.
        CString sShown;
        if (m_bModified)
            GetCurrentText(sShown);
        else
            GetControlText(sShown, m_nRow, m_nCol, NULL, Style());
        const int nPos = GXEditRules::Find(sShown, 0, m_sFindText, m_bFindCase);
        if (nPos < 0 ||
            !SetWindowValueFromText(sShown.Left(nPos) + sText + sShown.Mid(nPos + m_sFindText.GetLength())))
            m_pGrid->Beep();
        return;
    }
    const int nCur = m_pWnd->GetCurrentGadget();
    const ROWCOL nFindRow = m_nFindRow, nFindCol = m_nFindCol;
    const CString sFindText = m_sFindText;
    const int nFindNext = m_nFindNextField;
    const BOOL bFindCase = m_bFindCase;
    // A field's own text goes into the current field; a date in the cell's format (a copy of a
    // cell), another date or a serial number replaces the value.
    // A number of no more digits than the field shows, or a name of its list, is the field's, refused
    // there: read as a serial day it would be another date altogether ("75" in the minutes).
    BOOL bFieldText = FALSE;
    BOOL bDone = nCur >= m_pWnd->GetFixedCount() && SetFieldText(nCur, sText, &bFieldText);
    if (!bDone && !bFieldText)
        bDone = SetWindowValueFromText(sText);
    if (!bDone) {
        m_pGrid->Beep();
        return;
    }
    // The search goes on after the replaced field.
    m_nFindRow = nFindRow;
    m_nFindCol = nFindCol;
    m_sFindText = sFindText;
    m_bFindCase = bFindCase;
    m_nFindNextField = nFindNext;
}

BOOL CGXDateTimeCtrl::ReplaceAll(const void* pFindState, ROWCOL nRow, ROWCOL nCol)
{
    const GXFindRecord* pRecord = static_cast<const GXFindRecord*>(pFindState);
    if (pRecord == nullptr || pRecord->strFind.IsEmpty() || m_pWnd == nullptr || m_pDrawWnd == nullptr)
        return FALSE;
    const BOOL bEdited = IsInitFor(nRow, nCol) && m_bActive;
    if (!bEdited) {
        // Another cell: only one that may change and has a value, and only when a field shows
        // the find text.
        CGXStyle* pStyle = m_pGrid->CreateStyle();
        m_pGrid->ComposeStyleRowCol(nRow, nCol, pStyle);
        const BOOL bCandidate = !pStyle->GetReadOnly() && !IsReadOnly() && LoadCellIntoWindow(m_pDrawWnd, *pStyle) &&
                                FindField(m_pDrawWnd, *pRecord, 0, TRUE) >= 0;
        m_pGrid->RecycleStyle(pStyle);
        if (!bCandidate)
            return FALSE;
        m_pGrid->ScrollCellInView(nRow, nCol, GX_UPDATENOW);
        if (!m_pGrid->IsCurrentCell(nRow, nCol) && !m_pGrid->SetCurrentCell(nRow, nCol, 0x24))
            return FALSE;
        if (!IsInitFor(nRow, nCol))
            Init(nRow, nCol);
        SetActive(TRUE);
        if (!m_bActive)
            return FALSE;
    }
    // Every field whose text matches, each once (a replacement that matches again is not
    // replaced a second time).
    BOOL bReplaced = FALSE;
    for (int nField = FindField(m_pWnd, *pRecord, 0, !bEdited); nField >= 0;
         nField = FindField(m_pWnd, *pRecord, nField + 1, !bEdited)) {
        m_pWnd->SetCurrentField(nField);
        m_nFindRow = nRow;
        m_nFindCol = nCol;
        m_sFindText = pRecord->strFind;
        m_nFindNextField = nField + 1;
        if (SetFieldText(nField, pRecord->strReplace))
            bReplaced = TRUE;
    }
    Refresh();
    // Replaced cells are stored inside the grid's replace step (one undo step with the others).
    if (bReplaced && !bEdited)
        Store();
    return bReplaced;
}

void CGXDateTimeCtrl::GetSelectedText(CString& strResult)
{
    strResult.Empty();
    if (!m_bActive || m_pWnd == nullptr)
        return;
    const int nCur = m_pWnd->GetCurrentGadget();
    if (nCur < m_pWnd->GetFixedCount() || nCur >= m_pWnd->GetGadgetCount())
        return;
    const SECDTGadget* pGadget = m_pWnd->GetGadget(nCur);
    if (pGadget->IsKindOf(RUNTIME_CLASS(SECDTNumericGadget)))
        strResult.Format("%d", pGadget->GetValue());
    else if (pGadget->IsKindOf(RUNTIME_CLASS(SECDTListGadget)))
        pGadget->GetText(strResult);
}

#else // natively there is no window: values and conversions only

BOOL CGXDateTimeCtrl::CreateControlWindows(DWORD dwStyle, const RECT&)
{
    m_dwStyle = dwStyle;
    return FALSE;
}
void CGXDateTimeCtrl::Hide() {}
void CGXDateTimeCtrl::Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
                           const CGXStyle* pStandardStyle)
{
    CGXStatic::Draw(pDC, rect, nRow, nCol, style, pStandardStyle);
}
void CGXDateTimeCtrl::ActivateAtPoint(UINT, CPoint, BOOL) {}
BOOL CGXDateTimeCtrl::OnLButtonUp(UINT nFlags, CPoint pt) { return CGXStatic::OnLButtonUp(nFlags, pt); }
BOOL CGXDateTimeCtrl::OnLButtonDblClk(UINT nFlags, CPoint pt) { return CGXStatic::OnLButtonDblClk(nFlags, pt); }
BOOL CGXDateTimeCtrl::OnWndMessage(UINT, WPARAM, LPARAM, LRESULT&) { return FALSE; }
// Without the window the static cell's search over the display text answers.
BOOL CGXDateTimeCtrl::FindText(const void* pFindState, ROWCOL nRow, ROWCOL nCol, BOOL bCurrentPos, BOOL bSetCell)
{
    return CGXStatic::FindText(pFindState, nRow, nCol, bCurrentPos, bSetCell);
}
void CGXDateTimeCtrl::ReplaceSel(LPCTSTR pszReplaceText)
{
    if (m_bInit && CanChangeCell())
        m_pGrid->SetControlTextRowCol(m_nRow, m_nCol, pszReplaceText != NULL ? pszReplaceText : "", GX_UPDATENOW);
}
BOOL CGXDateTimeCtrl::ReplaceAll(const void* pFindState, ROWCOL nRow, ROWCOL nCol)
{
    return CGXStatic::ReplaceAll(pFindState, nRow, nCol);
}
void CGXDateTimeCtrl::GetSelectedText(CString& strResult) { CGXStatic::GetSelectedText(strResult); }

#endif
