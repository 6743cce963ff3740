// The combo-box cell with its own drop-down list: values by the flag word, the arrow's place, and
// the list's life (ShowListPopup, the private list messages on the edit window, DestroyListWindow).
// Entry points: GetValue/GetControlText/TextToValue (values), OnGridSysKeyDown and
// OnClickedButton (dropping the list), OnComboWndMessage (the list's messages). Natively there is
// no list: only the values, the layout and the placement arithmetic run.
#include "CGXComboBox.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "CGXChild.h"
#include "CGXComboBoxButton.h"
#include "CGXGridCombo.h"
#include "CGXGridCore.h"
#include "CGXProperties.h"
#include "CGXStyle.h"
#include "GXCellWindow.h"
#include "GXChoiceList.h"
#include "GXControlScope.h"
#include "GXDrawHelpers.h"
#include "GXNumberFields.h"
#include "GXPooledStyle.h"
#ifdef _WIN32
#include "CGXEditWnd.h"
#endif

GX_IMPLEMENT_CONTROL(CGXComboBox, CGXEditControl)

namespace {

#ifdef _WIN32
// The combo's edit window offers its messages to the combo before the edit control sees them.
class CGXComboEditWnd : public CGXEditWnd {
public:
    explicit CGXComboEditWnd(CGXComboBox* pCombo) : CGXEditWnd(pCombo), m_pCombo(pCombo) {}

protected:
    LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override
    {
        // TRUE ends the message here, with lResult as its answer. WM_SETFOCUS is handled but
        // answered with FALSE, so the edit control still sees it.
        LRESULT lResult = 0;
        if (m_pCombo->OnComboWndMessage(nMessage, wParam, lParam, lResult))
            return lResult;
        return CGXEditWnd::WindowProc(nMessage, wParam, lParam);
    }

private:
    CGXComboBox* m_pCombo;
};
#endif

} // namespace

CGXComboBox::CGXComboBox(CGXGridCore* pGrid, UINT nID, UINT nListBoxID, UINT nFlags)
    : CGXEditControl(pGrid, nID), m_nFlags(nFlags), m_nListBoxID(nListBoxID)
{
    m_pButton = new CGXComboBoxButton(this, &m_bAlwaysButton);
    AddChild(m_pButton);
}

CGXComboBox::~CGXComboBox()
{
#ifdef _WIN32
    // The member is cleared before the window is destroyed, so a list message raised by the
    // destruction finds no popup and returns early. The font is deleted last because the list
    // window was using it.
    if (m_pPopup != nullptr) {
        GXPopupBusyScope busy;
        CGXGridCombo* pPopup = m_pPopup;
        m_pPopup = nullptr;
        pPopup->DestroyWindow();
        delete pPopup;
    }
    delete m_pListFont;
#endif
}

CRuntimeClass* CGXComboBox::GetWndRuntimeClass() { return CGXEditControl::GetWndRuntimeClass(); }

// ---- values ----

BOOL CGXComboBox::HasChoices(const CGXStyle& style) const
{
    // A style without a choice list counts as having no choices even when the control supports
    // them; the value methods then treat the cell's text as plain text.
    return m_bChoiceList && style.GetIncludeChoiceList();
}

// Returns the item's index from 0 and puts its text in strResult, or returns -1. The exact pass
// runs over the whole list before the looser one, so an exact item further down wins over an
// earlier partial fit. An empty text finds nothing here; ListIndexOf looks up an empty entry
// itself.
int CGXComboBox::FindChoiceListItem(CString& strResult, LPCTSTR pszText, LPCTSTR pszChoiceList, BOOL bExact)
{
    strResult.Empty();
    if (pszText == nullptr || *pszText == 0 || pszChoiceList == nullptr)
        return -1;
    const int nExact = GXFindInChoiceList(pszText, -1, pszChoiceList, FALSE, strResult, TRUE);
    if (nExact >= 0 || bExact)
        return nExact;
    return GXFindInChoiceList(pszText, -1, pszChoiceList, FALSE, strResult, FALSE);
}

BOOL CGXComboBox::OnGridChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!m_bStaticDisplay)
        return CGXEditControl::OnGridChar(nChar, nRepCnt, nFlags);
    // Control characters, a cell not initialised and a cell that may not change are reported as
    // not handled.
    if (nChar < 0x20 || nChar == 0x7F || !m_bInit || !CanChangeCell())
        return FALSE;
    NeedStyle();
    CString sFound;
    // The item is looked up before editing starts, so a key that fits no item neither activates
    // the cell nor changes it. TRUE still uses up the key.
    if (!HasChoices(Style()) ||
        FindChoiceListItem(sFound, CString((char)nChar), Style().GetChoiceList(), FALSE) < 0)
        return TRUE;
    if (!m_bActive) {
        if (!OnStartEditing())
            return FALSE;
        SetActive(TRUE);
    }
    SetCurrentText(sFound);
    return TRUE;
}

// Turns str into the value to store, in place, and returns FALSE for a text the cell can't hold.
// Without GXCB_TEXTFIT or GXCB_DISPLAYCHOICE every text passes unchanged. With GXCB_DISPLAYCHOICE
// and GXCB_ONEBASED, "Pear" in the list Apple, Pear has index 1 and becomes "2".
BOOL CGXComboBox::TextToChoiceValue(CString& str, const CGXStyle& style)
{
    if (!HasChoices(style) || (m_nFlags & (GXCB_TEXTFIT | GXCB_DISPLAYCHOICE)) == 0)
        return TRUE;
    CString sFound;
    // An item written exactly so (letter case too) first: items may differ only in case.
    const int nIndex = FindChoiceListItem(sFound, str, style.GetChoiceList(), FALSE);
    // A text that fits no item may be a position already. With GXCB_ONEBASED, "2" gives nAt 1 and,
    // if the list has that item, is written back as "2". Items are tried first, so an item whose
    // text is a number wins over the position of that number.
    if (nIndex < 0 && (m_nFlags & GXCB_DISPLAYCHOICE) != 0) {
        const int nBase = (m_nFlags & GXCB_ONEBASED) ? 1 : 0;
        const long long nAt = ValueToChoiceIndex(str, nBase);
        if (nAt >= 0 && GetChoiceListItem(sFound, style.GetChoiceList(), (int)nAt)) {
            str.Format("%d", (int)nAt + nBase);
            return TRUE;
        }
    }
    // An empty text is a valid empty value; any other unmatched text is refused and left as it
    // was.
    if (nIndex < 0)
        return str.IsEmpty();
    if ((m_nFlags & GXCB_DISPLAYCHOICE) == 0)
        str = sFound;
    else
        str.Format("%d", nIndex + ((m_nFlags & GXCB_ONEBASED) ? 1 : 0));
    return TRUE;
}

void CGXComboBox::SetValue(LPCTSTR pszRawValue)
{
    CGXEditControl::SetValue(pszRawValue);
    // The old pick is dropped before the early return, so it can't be taken for the new value's.
    m_bPicked = FALSE;
    if (!m_bInit || (m_nFlags & GXCB_DISPLAYCHOICE) == 0)
        return;
    // The text shown for a position may be shown for another too: the position set is kept.
    m_sPickedValue = pszRawValue != nullptr ? CString(pszRawValue) : m_pGrid->GetValueRowCol(m_nRow, m_nCol);
    // An empty entry is an item too: its position is kept while the cell shows nothing.
    m_bPicked = GetControlText(m_sPickedText, m_nRow, m_nCol, m_sPickedValue, Style());
}

BOOL CGXComboBox::GetValue(CString& strResult)
{
    if (!CGXEditControl::GetValue(strResult))
        return FALSE;
    // Searching by text finds the first of two equal items. In a zero-based list Red, Red, the
    // value 1 would come back as 0, so the remembered position is returned for as long as the text
    // is unchanged.
    if (m_bPicked && (m_nFlags & GXCB_DISPLAYCHOICE) && strResult == m_sPickedText) {
        strResult = m_sPickedValue;
        return TRUE;
    }
    // The edit takes only texts that fit (ValidateString); one that still fits nothing is empty.
    if (!TextToChoiceValue(strResult, Style()))
        strResult.Empty();
    return TRUE;
}

BOOL CGXComboBox::GetCopyText(ROWCOL nRow, ROWCOL nCol, LPCTSTR pszValue, const CGXStyle& style, CString& strResult)
{
    if ((m_nFlags & GXCB_DISPLAYCHOICE) == 0 || !HasChoices(style))
        return CGXEditControl::GetCopyText(nRow, nCol, pszValue, style, strResult);
    return GetChoiceCopyText(nRow, nCol, pszValue, style, strResult);
}

BOOL CGXComboBox::TextToValue(CString& str, ROWCOL nRow, ROWCOL nCol, const CGXStyle* pOldStyle)
{
    if (pOldStyle != nullptr)
        return TextToChoiceValue(str, *pOldStyle);
    // Without a style from the caller the cell's own is composed, because the choice list decides
    // what the text becomes.
    PooledStyle style(m_pGrid);
    m_pGrid->ComposeStyleRowCol(nRow, nCol, style.Get());
    return TextToChoiceValue(str, *style);
}

// Reads a stored position as an index from 0, or -1 if it names none. Spaces around the number and
// one sign are allowed. With nBase 1, "3" gives 2 and "0" gives -1.
long long PASCAL CGXComboBox::ValueToChoiceIndex(const CString& sValue, int nBase)
{
    // Only a number names a position: "zzz" or "2abc" is no item's value, not item 0 or 2.
    LPCTSTR p = sValue;
    while (*p == ' ')
        p++;
    if (*p == '+' || *p == '-')
        p++;
    if (*p < '0' || *p > '9')
        return -1;
    while (*p >= '0' && *p <= '9')
        p++;
    while (*p == ' ')
        p++;
    if (*p != 0)
        return -1;
    // The subtraction is done in 64 bits, so the lowest int less 1 stays negative instead of
    // wrapping to a large index. The upper check lets callers cast the result to int.
    const long long nIndex = (long long)GXNumberFields::LeadingInt(sValue) - nBase;
    return nIndex >= 0 && nIndex <= INT_MAX ? nIndex : -1;
}

BOOL CGXComboBox::GetControlText(CString& strResult, ROWCOL nRow, ROWCOL nCol, LPCTSTR pszRawValue,
                                 const CGXStyle& style)
{
    if ((m_nFlags & GXCB_DISPLAYCHOICE) == 0 || !HasChoices(style))
        return CGXEditControl::GetControlText(strResult, nRow, nCol, pszRawValue, style);
    // FALSE here and for an empty value means there is nothing to show. SetValue keeps the result
    // as m_bPicked, so an empty value is not remembered as a pick.
    if (pszRawValue == nullptr && !style.GetIncludeValue())
        return FALSE;
    const CString sValue = pszRawValue != nullptr ? CString(pszRawValue) : style.GetValue();
    if (sValue.IsEmpty()) {
        strResult.Empty();
        return FALSE;
    }
    CString sItem;
    // The position becomes the item's text first, and the base class then formats that text as it
    // would a plain value.
    GetChoiceListItem(sItem, style.GetChoiceList(), (int)ValueToChoiceIndex(sValue, (m_nFlags & GXCB_ONEBASED) ? 1 : 0));
    return CGXEditControl::GetControlText(strResult, nRow, nCol, sItem, style);
}

// Tells whether the edit may hold this text. The looser search is used so that typing can pass
// through partial texts: "Ap" is accepted on the way to "Apple". GetValue turns what is left into
// a whole item or its position.
BOOL CGXComboBox::ValidateString(const CString& sEdit)
{
    if (sEdit.IsEmpty() || !m_bChoiceList)
        return TRUE;
    if ((m_nFlags & (GXCB_TEXTFIT | GXCB_DISPLAYCHOICE)) == 0)
        return TRUE;
    if (!m_bInit)
        return TRUE;
    const CGXStyle& style = Style();
    // The text has to fit an item and the style brings no list, so a non-empty text is refused.
    if (!style.GetIncludeChoiceList())
        return FALSE;
    CString sFound;
    return FindChoiceListItem(sFound, sEdit, style.GetChoiceList(), FALSE) >= 0;
}

// Returns the list row to select for a text, or -1 for none. What sText means depends on the
// state: in an inactive cell with positions it is the stored number, so "3" with GXCB_ONEBASED
// gives row 2; in an active cell showing items it is the item's text. A position is not checked
// against the list's length here; FillListWindow does that.
int CGXComboBox::ListIndexOf(const CString& sText, const CGXStyle& style)
{
    if (!HasChoices(style))
        return -1;
    const int nBase = (m_nFlags & GXCB_ONEBASED) ? 1 : 0;
    const BOOL bPosition = (m_nFlags & (GXCB_ZEROBASED | GXCB_ONEBASED)) != 0;
    // A stored position names its item, an edited position number too.
    if (bPosition && (!IsActive() || (m_nFlags & GXCB_DISPLAYCHOICE) == 0))
        return sText.IsEmpty() ? -1 : (int)ValueToChoiceIndex(sText, nBase);
    // The edit shows an item: the position picked or set while the text is still its text, else
    // the item written so (letter case too), else the first that fits.
    if (bPosition && m_bPicked && sText == m_sPickedText)
        return (int)ValueToChoiceIndex(m_sPickedValue, nBase);
    CString sFound;
    // An empty text is the empty entry, where the list has one.
    if (sText.IsEmpty())
        return GXFindInChoiceList(sText, -1, style.GetChoiceList(), FALSE, sFound, TRUE);
    // The cell's own value names an item only whole ("Ap" is not Apple); a text being typed
    // opens the list on the first item it fits.
    const BOOL bTyped = IsActive() && GetModify();
    return FindChoiceListItem(sFound, sText, style.GetChoiceList(), !bTyped);
}

// ---- state ----

void CGXComboBox::SetActive(BOOL bActive)
{
#ifdef _WIN32
    // The cancel is posted, so the list is destroyed later from the message loop and not in the
    // middle of this call. OnListCancel clears m_pPopup before it calls SetActive(FALSE), so it
    // doesn't post another.
    if (!bActive && m_pPopup != nullptr && GetEditHwnd() != nullptr)
        ::PostMessage(GetEditHwnd(), GXWM_LISTCANCEL, 0, 0);
#endif
    CGXEditControl::SetActive(bActive);
}

void CGXComboBox::Init(ROWCOL nRow, ROWCOL nCol)
{
    CGXEditControl::Init(nRow, nCol);
#ifdef _WIN32
    // The arrow's area is repainted because the cell taking the control can need an arrow it did
    // not show before, as when the button belongs to the current cell only.
    if (m_pButton != nullptr && GetEditHwnd() != nullptr) {
        RECT rc;
        m_pButton->GetRect(rc);
        const CRect rect(rc);
        m_pGrid->InvalidateGridRect(&rect, TRUE);
    }
#endif
}

void CGXComboBox::Reset()
{
    // The list goes first: cancelling it restores the edit text and the pick, which needs the
    // cell's state still in place.
    ShowListPopup(FALSE);
    CGXEditControl::Reset();
}

BOOL CGXComboBox::Store() { return CGXEditControl::Store(); }

// ---- layout and drawing ----

CRect CGXComboBox::GetCellRect(ROWCOL nRow, ROWCOL nCol, LPRECT rectItem, const CGXStyle* pStyle)
{
    CRect rect = CGXStatic::GetCellRect(nRow, nCol, rectItem, pStyle);
    // The arrow's width is taken off the text area except where no arrow is shown: in a cell that
    // is not current, when the button is for the current cell only and not forced by
    // m_bAlwaysButton.
    const BOOL bNoArrowHere = m_bButtonInCurrentCellOnly && !m_bAlwaysButton && !m_pGrid->IsCurrentCell(nRow, nCol);
    if (!bNoArrowHere)
        rect.right -= nArrowWidth;
    return rect;
}

CSize CGXComboBox::AddBorders(CSize size, const CGXStyle& style)
{
    // The arrow's width is always added, even for a cell that shows none now, so a column sized by
    // it still has room when the cell becomes current.
    return CGXStatic::AddBorders(CSize(size.cx + nArrowWidth, size.cy), style);
}

CSize CGXComboBox::CalcSize(CDC* pDC, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
                            const CGXStyle* pStandardStyle, BOOL bVert)
{
    // The static size is the lower limit for both directions. Below it, bVert selects one
    // measurement: the font's line height, or the width of the widest item. Items 40 and 65 pixels
    // wide give 65, before the arrow and the borders are added.
    const CSize sizeStatic = CGXStatic::CalcSize(pDC, nRow, nCol, style, pStandardStyle, bVert);
    CSize size(0, 0);
#ifdef _WIN32
    if (pDC != nullptr && pDC->m_hDC != nullptr) {
        CFont* pOld = LoadFont(pDC, style, pStandardStyle);
        if (bVert) {
            TEXTMETRIC tm = {};
            if (::GetTextMetrics(pDC->m_hDC, &tm))
                size.cy = tm.tmHeight + tm.tmExternalLeading + 1;
        } else if (HasChoices(style)) {
            CString sChoices = style.GetChoiceList();
            CString sLine;
            for (int i = 0; GetChoiceListItem(sLine, sChoices, i); i++) {
                SIZE ext = {0, 0};
                ::GetTextExtentPoint32(pDC->m_hDC, sLine, sLine.GetLength(), &ext);
                size.cx = std::max(size.cx, ext.cx);
            }
        }
        // The font that was selected before goes back, so the caller's device context is left with
        // its own.
        if (pOld != nullptr)
            pDC->SelectObject(pOld);
    }
#endif
    size = AddBorders(size, style);
    return CSize(std::max(size.cx, sizeStatic.cx), std::max(size.cy, sizeStatic.cy));
}

void CGXComboBox::Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
                       const CGXStyle* pStandardStyle)
{
    // A static cell being edited is drawn with its current, perhaps unsaved, value, since no edit
    // window shows it. Printing uses the style it was given.
    if (m_bStaticDisplay && IsInitFor(nRow, nCol) && IsActive() && !m_pGrid->IsPrinting()) {
        CString sValue;
        GetValue(sValue);
        // The value is set on a clone because the caller's style is const and must keep the stored
        // value.
        CGXStyle* pClone = style.Clone();
        pClone->SetValue(sValue);
        CGXStatic::Draw(pDC, rect, nRow, nCol, *pClone, pStandardStyle);
        delete pClone;
        return;
    }
    CGXEditControl::Draw(pDC, rect, nRow, nCol, style, pStandardStyle);
}

void CGXComboBox::OnInitChildren(ROWCOL nRow, ROWCOL nCol, const CRect& rect)
{
    // Style() belongs to the cell the control is initialised for, so it is passed only for that
    // cell; for any other cell it would describe the wrong one.
    if (m_pButton != nullptr)
        m_pButton->SetRect(GXCellWindow::ArrowRect(this, nRow, nCol, rect, IsInitFor(nRow, nCol) ? &Style() : nullptr,
                                                   m_bAlwaysButton, m_bFitArrowToText, m_nArrowMargin, m_nTextHeight));
}

// ---- the list's place ----

void CGXComboBox::CalcListRect(CRect& rect, const CRect& rectCell)
{
    // The list starts directly below the cell and as wide as it, in grid coordinates.
    // nDropDownHeight is an upper limit: PlaceList only shortens the list.
    rect.SetRect(rectCell.left, rectCell.bottom, rectCell.right, rectCell.bottom + nDropDownHeight);
}

CRect PASCAL CGXComboBox::PlaceList(CRect rect, const CRect& rectCellScreen, const CRect& rectDesktop,
                                    int nTextHeight, int nItems, int nItemHeight)
{
    // The height needed is that of all items plus half an item. With a text height of 16, 5 items
    // and an item height of 16, h is 88, so a rectangle 200 high is cut to 88, while one 60 high
    // stays and scrolls.
    const int h = nTextHeight * nItems + nItemHeight / 2;
    if (h < rect.Height())
        rect.bottom = rect.top + h;
    // The move lines up the right edges of list and cell: a list 150 wide under a cell 100 wide
    // goes 50 to the left. A list as wide as its cell does not move.
    if (rect.right > rectDesktop.right)
        rect.OffsetRect(-(rect.Width() - rectCellScreen.Width()), 0);
    // Too low for the screen: the list opens above the cell.
    if (rect.bottom > rectDesktop.bottom)
        rect.OffsetRect(0, -(rectCellScreen.Height() + rect.Height()));
    // Whatever still lies outside the screen is cut off, so a list opened above a cell near the
    // top may come out shorter.
    rect.IntersectRect(rect, rectDesktop);
    return rect;
}

// ---- dropping the list by the user ----

BOOL CGXComboBox::OnGridSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar != 0x28 /* VK_DOWN */ || !m_bInit)
        return CGXEditControl::OnGridSysKeyDown(nChar, nRepCnt, nFlags);
    return DropListFromGrid();
}

BOOL CGXComboBox::OnGridKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // F4 drops the list as Alt+Down does, as in any combo box.
    if (nChar == 0x73 /* VK_F4 */ && m_bInit && !GXKeyHeld(0x11 /* VK_CONTROL */) && !GXKeyHeld(0x12 /* VK_MENU */))
        return DropListFromGrid();
    return CGXEditControl::OnGridKeyDown(nChar, nRepCnt, nFlags);
}

BOOL CGXComboBox::DropListFromGrid()
{
    // Editing may be refused, and then no list opens. Otherwise the cell is made active before the
    // list opens, so that the list selects its row from the edit's text.
    if (!OnStartEditing())
        return FALSE;
    SetActive(TRUE);
    // The list is placed from the cell's rectangle, so the cell must be scrolled into view and
    // painted before the list opens.
    if (!m_pGrid->ScrollCellInView(m_nRow, m_nCol, GX_UPDATENOW))
        Refresh();
    m_pGrid->UpdateGridWindow();
    ShowListPopup(TRUE);
    return TRUE;
}

void CGXComboBox::OnClickedButton(CGXChild* pChild)
{
    if (!IsActive()) {
        if (!OnStartEditing())
            return;
        SetActive(TRUE);
        Refresh();
    }
    m_pGrid->UpdateGridWindow();
    // The arrow works as a switch: a click while the list is shown cancels it.
    ShowListPopup(!IsListShown());
    CGXEditControl::OnClickedButton(pChild);
}

BOOL CGXComboBox::OnGridMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT nMessage, int& nResult)
{
#ifdef _WIN32
    if (IsListShown()) {
        // The click that closes the list is discarded, so it does not also act on the cell under
        // the mouse. The 1 in lParam tells OnListCancel to leave the cell being edited.
        nResult = MA_ACTIVATEANDEAT;
        if (GetEditHwnd() != nullptr)
            ::SendMessage(GetEditHwnd(), GXWM_LISTCANCEL, 0, 1);
        return TRUE;
    }
#endif
    return CGXEditControl::OnGridMouseActivate(pDesktopWnd, nHitTest, nMessage, nResult);
}

LRESULT CGXComboBox::OnGridScroll(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT lResult)
{
    // The popup is placed in screen coordinates once, when it opens. Scrolling would move the cell
    // away from it, so the list is closed first.
    if (nMessage == 0x115 /* WM_VSCROLL */ || nMessage == 0x114 /* WM_HSCROLL */)
        ShowListPopup(FALSE);
    return CGXEditControl::OnGridScroll(nMessage, wParam, lParam, lResult);
}

void CGXComboBox::ReplaceSel(LPCTSTR pszReplaceText)
{
#ifdef _WIN32
    if (IsActive()) {
        // A null text is sent as an empty one, which deletes the selection. The FALSE makes the
        // replacement one that can't be undone in the edit control.
        SendEdit(EM_REPLACESEL, FALSE, (LPARAM)(pszReplaceText != nullptr ? pszReplaceText : ""));
        SetModify(TRUE);
        OnModifyCell();
        return;
    }
#endif
    CGXEditControl::ReplaceSel(pszReplaceText);
}

BOOL CGXComboBox::IsListShown() { return m_pPopup != nullptr; }

#ifdef _WIN32

// ---- the list's life (Windows tree) ----

BOOL CGXComboBox::CreateControl(DWORD dwStyle)
{
    // The combo's own edit window must exist before the base class creates the control: the list
    // messages are sent to that window, and its WindowProc passes them to OnComboWndMessage.
    if (m_pWnd == nullptr)
        m_pWnd = new CGXComboEditWnd(this);
    return CGXEditControl::CreateControl(dwStyle);
}

CGXGridCombo* CGXComboBox::CreateListPopup(CWnd* pParentWnd, const CRect& rect)
{
    return new CGXGridCombo(pParentWnd, this, rect);
}

CWnd* CGXComboBox::CreateListWindow(CGXGridCombo* pPopup, UINT nID)
{
    // The default applies only while no style is set, so one set earlier is kept.
    if (m_dwListBoxStyle == 0)
        m_dwListBoxStyle = WS_VSCROLL | LBS_NOTIFY;
    CRect rect;
    pPopup->GetClientRect(&rect);
    rect.InflateRect(-1, 0);
    CGXComboListBox* pList = new CGXComboListBox(this);
    // The list fills its popup rather than shrinking to whole items.
    const DWORD dwStyle = m_dwListBoxStyle | WS_VISIBLE | WS_BORDER | WS_CHILD | LBS_NOINTEGRALHEIGHT;
    // The system's combo list class; a plain list serves where it is missing.
    if (!pList->CreateEx(0, "COMBOLBOX", "", dwStyle, rect, pPopup, nID) &&
        !pList->CreateEx(0, "LISTBOX", "", dwStyle, rect, pPopup, nID)) {
        // The window object is deleted here on failure; the null result makes ShowListPopup take
        // the popup down again.
        delete pList;
        return nullptr;
    }
    return pList;
}

CWnd* CGXComboBox::ListWindow() const { return m_pPopup != nullptr ? m_pPopup->GetListBox() : nullptr; }

// Closing goes through the cancel message; opening builds the popup and its list at a token size,
// saves the cell's state, then sets font and colours, fills the list, places it and shows it. The
// size depends on the items and the font, so those steps must keep their order.
void CGXComboBox::ShowListPopup(BOOL bShow)
{
    if (!bShow) {
        // The message is sent, not posted, so the list is gone when this returns. An active cell
        // passes TRUE and stays in editing.
        if (m_pPopup != nullptr && GetEditHwnd() != nullptr)
            ::SendMessage(GetEditHwnd(), GXWM_LISTCANCEL, 0, IsActive());
        return;
    }
    if (m_pPopup != nullptr || !m_bInit || GridWnd() == nullptr || GridWnd()->m_hWnd == nullptr)
        return;
    m_pGrid->m_bDropDownOpen = TRUE;
    CGXStyle* pStyle = m_pGrid->CreateStyle();
    m_pGrid->ComposeStyleRowCol(m_nRow, m_nCol, pStyle);
    const CRect rectCell = GetCellRect(m_nRow, m_nCol, nullptr, pStyle);
    CRect rectDesktop;
    ::GetClientRect(::GetDesktopWindow(), &rectDesktop);

    CWnd* pList = nullptr;
    {
        // Creating the windows can move the focus; the grid is told to ignore that, or it could
        // take it for the user leaving the cell.
        GXFlagScope guard(m_pGrid->m_bIgnoreFocus, TRUE);
        m_pGrid->m_bDropDownShowing = TRUE;
        m_pPopup = CreateListPopup(GridWnd(), CRect(0, 0, 1, 1));
        pList = m_pPopup != nullptr && m_pPopup->m_hWnd != nullptr ? CreateListWindow(m_pPopup, m_nListBoxID) : nullptr;
    }
    if (pList == nullptr) {
        // Without its windows there is no list to show.
        if (m_pPopup != nullptr) {
            CGXGridCombo* pPopup = m_pPopup;
            m_pPopup = nullptr;
            GXPopupBusyScope busy;
            DestroyListWindow(pPopup);
        }
        // Both flags were set above for a list that never appeared; left set, they would tell the
        // grid that one is open.
        m_pGrid->m_bDropDownShowing = m_pGrid->m_bDropDownOpen = FALSE;
        m_pGrid->RecycleStyle(pStyle);
        return;
    }
    m_pPopup->SetListBox(pList);
    // This is the state OnListCancel puts back. It must be taken before the list can be used,
    // because GXWM_LISTCHANGED applies a selection to the cell while the list is still open.
    m_strBeforeList = GetWndText();
    m_bModifiedBeforeList = GetModify();
    m_bPickedBeforeList = m_bPicked;
    m_sPickedValueBeforeList = m_sPickedValue;
    m_sPickedTextBeforeList = m_sPickedText;

    delete m_pListFont;
    m_pListFont = new CFont;
    LOGFONT lf;
    if (pStyle->GetIncludeFont()) {
        pStyle->GetFont().GetLogFontZoomed(lf, m_pGrid->GetZoom());
    } else {
        ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
        // The stock font knows nothing of the grid's zoom, so its height is scaled here: -12 at
        // 150 percent becomes -18.
        lf.lfHeight = lf.lfHeight * m_pGrid->GetZoom() / 100;
    }
    if (m_pListFont->CreateFontIndirect(&lf))
        pList->SendMessage(WM_SETFONT, (WPARAM)(HFONT)*m_pListFont, TRUE);

    COLORREF rgbText = GXResolveColor(pStyle->GetTextColor());
    COLORREF rgbBack = GXResolveColor(pStyle->GetInteriorBrush().GetColor());
    if (m_pGrid->PrintsBlackAndWhite()) {
        rgbText = RGB(0, 0, 0);
        rgbBack = RGB(255, 255, 255);
    }
    m_pPopup->SetColors(rgbText, rgbBack);

    // The list is filled before it is measured, since its height comes from the item count.
    FillListWindow(pList);
    CRect rect;
    CalcListRect(rect, rectCell);
    ::MapWindowPoints(m_pGrid->GetGridHwnd(), nullptr, (LPPOINT)&rect, 2);
    CRect rectCellScreen = rectCell;
    ::MapWindowPoints(m_pGrid->GetGridHwnd(), nullptr, (LPPOINT)&rectCellScreen, 2);
    // The height is measured with the list's own font and then kept; a later opening uses the
    // stored value as long as it is not 0.
    if (m_nTextHeight == 0) {
        CClientDC dc(pList);
        HGDIOBJ hOld = ::SelectObject(dc.m_hDC, (HFONT)*m_pListFont);
        TEXTMETRIC tm = {};
        if (::GetTextMetrics(dc.m_hDC, &tm))
            m_nTextHeight = tm.tmHeight;
        ::SelectObject(dc.m_hDC, hOld);
    }
    const int nCount = (int)pList->SendMessage(LB_GETCOUNT);
    const int nItemHeight = (int)pList->SendMessage(LB_GETITEMHEIGHT, 0);
    // Both list queries can answer LB_ERR, which is negative, so they are raised to 0 before they
    // enter the height.
    rect = PlaceList(rect, rectCellScreen, rectDesktop, m_nTextHeight, std::max(0, nCount), std::max(0, nItemHeight));

    {
        GXPopupBusyScope busy;
        GXFlagScope guard(m_pGrid->m_bIgnoreFocus, TRUE);
        m_pPopup->SetWindowPos(&CWnd::wndTopMost, rect.left, rect.top, rect.Width(), rect.Height(), SWP_SHOWWINDOW);
        ::SetWindowPos(pList->m_hWnd, nullptr, 0, 0, rect.Width(), rect.Height(), SWP_SHOWWINDOW | SWP_NOZORDER);
        pList->SetFocus();
        // A value that names no item opens the list with none selected: Enter or Tab then stores
        // nothing, where a first item selected for it would replace the value.
        const int nSel = (int)pList->SendMessage(LB_GETCURSEL);
        pList->UpdateWindow();
        if (nSel != LB_ERR)
            pList->SendMessage(LB_SETTOPINDEX, nSel);
    }
    m_pGrid->m_bDropDownShowing = FALSE;
    m_pGrid->RecycleStyle(pStyle);
}

void CGXComboBox::FillListWindow(CWnd* pList)
{
    if (pList == nullptr || !m_bInit)
        return;
    CGXStyle* pStyle = m_pGrid->CreateStyle();
    m_pGrid->ComposeStyleRowCol(m_nRow, m_nCol, pStyle);
    if (HasChoices(*pStyle)) {
        const CString sChoices = pStyle->GetChoiceList();
        CString sLine;
        // The rows must keep the order of the choice list: ApplyListSelection stores the row
        // number as the value for position lists.
        for (int i = 0; GetChoiceListItem(sLine, sChoices, i); i++)
            pList->SendMessage(LB_ADDSTRING, 0, (LPARAM)(LPCTSTR)sLine);
    }
    CString sText;
    // An active cell may hold a text not yet stored, so the edit window is asked; otherwise the
    // stored value counts. ListIndexOf makes the same distinction.
    if (IsActive())
        sText = GetWndText();
    else
        sText = pStyle->GetValue();
    const int nSel = ListIndexOf(sText, *pStyle);
    m_pGrid->RecycleStyle(pStyle);
    // A stored position beyond the list, such as 9 among 3 items, selects nothing.
    if (nSel >= 0 && nSel < (int)pList->SendMessage(LB_GETCOUNT))
        pList->SendMessage(LB_SETCURSEL, (WPARAM)nSel);
}

// Puts the selected row into the cell as a modified value. With none selected the cell is left
// untouched. Row 2 gives "2" with GXCB_ZEROBASED, "3" with GXCB_ONEBASED, and otherwise its text.
void CGXComboBox::ApplyListSelection(CWnd* pList)
{
    if (pList == nullptr)
        return;
    const int nSel = (int)pList->SendMessage(LB_GETCURSEL);
    if (nSel == LB_ERR)
        return;
    CString sText;
    if (m_nFlags & GXCB_ZEROBASED) {
        sText.Format("%d", nSel);
    } else if (m_nFlags & GXCB_ONEBASED) {
        sText.Format("%d", nSel + 1);
    } else {
        // The length leaves out the terminating zero, hence the extra character in the buffer. An
        // empty item or an error skips the read and leaves sText empty.
        const int nLen = (int)pList->SendMessage(LB_GETTEXTLEN, nSel);
        if (nLen > 0) {
            pList->SendMessage(LB_GETTEXT, nSel, (LPARAM)sText.GetBuffer(nLen + 1));
            sText.ReleaseBuffer(nLen);
        }
    }
    SetActive(TRUE);
    SetValue(sText);
    SendEdit(EM_SETSEL, 0, -1);
    SendEdit(EM_SCROLLCARET);
    // Set after SetValue, so the pick counts as an edit whatever state SetValue left the flag in.
    SetModify(TRUE);
    if (m_bStaticDisplay)
        Refresh();
    else if (GetEditHwnd() != nullptr)
        ::InvalidateRect(GetEditHwnd(), nullptr, TRUE);
}

void CGXComboBox::DestroyListWindow(CGXGridCombo* pPopup)
{
    // The popup comes as an argument because the callers have already cleared m_pPopup. The font
    // is deleted after the windows that use it.
    if (pPopup != nullptr) {
        pPopup->DestroyWindow();
        delete pPopup;
    }
    delete m_pListFont;
    m_pListFont = nullptr;
}

// ---- the list's messages on the edit window ----

BOOL CGXComboBox::IsFocusInside() const
{
    const HWND hFocus = ::GetFocus();
    if (hFocus == nullptr)
        return FALSE;
    if (hFocus == GetEditHwnd())
        return TRUE;
    return m_pPopup != nullptr && m_pPopup->m_hWnd != nullptr && ::IsChild(m_pPopup->m_hWnd, hFocus);
}

// Closes the list and keeps its selection, unless the cell may not be changed; then it only
// closes.
void CGXComboBox::OnListDone()
{
    GXFlagScope guard(m_pGrid->m_bIgnoreFocus, TRUE);
    m_pGrid->m_bDropDownOpen = FALSE;
    // One closing can be reported twice, since a check list posts this message again when it loses
    // the focus. The second finds no popup and stops here.
    if (m_pPopup == nullptr)
        return;
    NeedStyle();
    if (CanChangeCell())
        ApplyListSelection(ListWindow());
    // The focus is looked at before the popup is destroyed, because destroying the focused list
    // moves it.
    const BOOL bInside = IsFocusInside();
    CGXGridCombo* pPopup = m_pPopup;
    m_pPopup = nullptr;
    {
        GXPopupBusyScope busy;
        DestroyListWindow(pPopup);
    }
    OnModifyCell();
    // The edit takes the focus only if it was in the list or the edit, or has landed on the grid.
    // If the user has gone to another window, it stays there.
    if (GetEditHwnd() != nullptr && (bInside || ::GetFocus() == m_pGrid->GetGridHwnd()))
        ::SetFocus(GetEditHwnd());
}

// Closes the list and puts back the text, pick and modified flag saved when it opened. A nonzero
// lParam keeps the cell in editing; otherwise the cell is deactivated unless it was already
// modified or the grid keeps it active.
void CGXComboBox::OnListCancel(WPARAM, LPARAM lParam)
{
    m_pGrid->m_bDropDownOpen = FALSE;
    if (m_pPopup == nullptr)
        return;
    GXFlagScope guard(m_pGrid->m_bIgnoreFocus, TRUE);
    CWnd* pList = ListWindow();
    const BOOL bFocusOnList = pList != nullptr && ::GetFocus() == pList->m_hWnd;
    // A cell edited before the list opened (an earlier pick) goes on being edited.
    const BOOL bKeep = lParam != 0 || (bFocusOnList && m_pGrid->m_bKeepActive) || m_bModifiedBeforeList;
    CGXGridCombo* pPopup = m_pPopup;
    m_pPopup = nullptr;
    {
        GXPopupBusyScope busy;
        DestroyListWindow(pPopup);
    }
    if (GetWndText() != m_strBeforeList) {
        SetWndText(m_strBeforeList);
        SendEdit(EM_SETSEL, 0, -1);
    }
    // A pick made before the list opened again stays the cell's.
    m_bPicked = m_bPickedBeforeList;
    m_sPickedValue = m_sPickedValueBeforeList;
    m_sPickedText = m_sPickedTextBeforeList;
    // The flag is restored after the text, since setting the text can change it.
    SetModify(m_bModifiedBeforeList);
    if (bKeep) {
        if (GetEditHwnd() != nullptr)
            ::SetFocus(GetEditHwnd());
        if (GetModify())
            OnModifyCell();
        return;
    }
    SetActive(FALSE);
    SetModify(FALSE);
    Refresh();
    // The keyboard stays with the grid instead of going nowhere with the list.
    if (bFocusOnList || ::GetFocus() == nullptr)
        ::SetFocus(m_pGrid->GetGridHwnd());
}

void CGXComboBox::OnListKillFocus(HWND)
{
    if (m_pPopup == nullptr)
        return;
    const HWND hFocus = ::GetFocus();
    const HWND hGrid = m_pGrid->GetGridHwnd();
    // No window of this thread has the focus, as when another program comes to the front: the list
    // is cancelled without asking for the cell to stay active.
    if (hFocus == nullptr) {
        ::SendMessage(GetEditHwnd(), GXWM_LISTCANCEL, 0, 0);
        return;
    }
    const BOOL bInPopup = hFocus == m_pPopup->m_hWnd || ::IsChild(m_pPopup->m_hWnd, hFocus);
    // Focus moving within the popup, to the grid or to one of its child windows leaves the list
    // open.
    if (bInPopup || hFocus == hGrid || m_pGrid->IsGridWindowChildHwnd(hFocus))
        return;
    // The grid holds the focus while the list is cancelled. OnListCancel may move the focus
    // itself, so the window the user went to gets it back last.
    GXFlagScope guard(m_pGrid->m_bIgnoreFocus, TRUE);
    ::SetFocus(hGrid);
    ::SendMessage(GetEditHwnd(), GXWM_LISTCANCEL, 0, 0);
    ::SetFocus(hFocus);
}

BOOL CGXComboBox::OnComboWndMessage(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    lResult = 0;
    switch (nMessage) {
    case GXWM_LISTDONE:
        OnListDone();
        return TRUE;
    case GXWM_LISTCANCEL:
        OnListCancel(wParam, lParam);
        return TRUE;
    case GXWM_LISTCHANGED:
        // A changed selection goes into the cell at once while the list stays open; a later cancel
        // undoes it from the saved state.
        if (m_pPopup != nullptr && CanChangeCell()) {
            ApplyListSelection(ListWindow());
            OnModifyCell();
        }
        return TRUE;
    case GXWM_LISTKILLFOCUS:
        OnListKillFocus((HWND)wParam);
        return TRUE;
    case WM_SETFOCUS:
        // An edit window that regains the focus closes the list but stays in editing. When
        // OnListCancel sets this focus itself, m_pPopup is already null, so the call does not
        // repeat.
        if (m_pPopup != nullptr)
            OnListCancel(0, 1);
        return FALSE;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Alt+Down and F4 drop the list.
        if (nMessage == WM_KEYDOWN ? wParam != VK_F4 || GXKeyHeld(VK_CONTROL) : wParam != VK_DOWN)
            return FALSE;
        // The key is used up even when the list is already open.
        if (!IsListShown()) {
            if (!m_pGrid->ScrollCellInView(m_nRow, m_nCol, GX_UPDATENOW))
                Refresh();
            m_pGrid->UpdateGridWindow();
            ShowListPopup(TRUE);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

#else // natively there is no list window

BOOL CGXComboBox::CreateControl(DWORD dwStyle) { return CGXEditControl::CreateControl(dwStyle); }
CGXGridCombo* CGXComboBox::CreateListPopup(CWnd*, const CRect&) { return nullptr; }
CWnd* CGXComboBox::CreateListWindow(CGXGridCombo*, UINT) { return nullptr; }
// DropListFromGrid still activates the cell and returns TRUE here; only the list is left out.
void CGXComboBox::ShowListPopup(BOOL) {}
void CGXComboBox::ApplyListSelection(CWnd*) {}
void CGXComboBox::FillListWindow(CWnd*) {}
void CGXComboBox::DestroyListWindow(CGXGridCombo*) {}
BOOL CGXComboBox::OnComboWndMessage(UINT, WPARAM, LPARAM, LRESULT& lResult)
{
    lResult = 0;
    return FALSE;
}

#endif
