/*
 * Turns letters and step keys into requests that the owner change which text of a list is shown.
 * Typed characters gather in m_strSearch; Search looks for an item with that prefix and offers its
 * index with NfyTest, then NfySet. The index is not stored here: m_nValue moves when the owner
 * answers with SetValue. A pause, a step key, a cancel or a failed search ends the search and
 * drops the prefix.
 */
#include "SECDTListGadget.h"

#ifdef _WIN32
#include <afxwin.h>
#endif

IMPLEMENT_DYNCREATE(SECDTListGadget, SECDTGadget)

namespace {
bool IsLeadByte(char c) {
#ifdef _WIN32
    return ::IsDBCSLeadByte(BYTE(c)) != FALSE;
#else
    (void)c;
    return false;
#endif
}
} // namespace

SECDTListGadget::SECDTListGadget() { m_nStyle = IsSelectable | IsEnabled; }

void SECDTListGadget::Initialise(SECDTGadgetOwner* pOwner, const CStringArray& texts, int nValue, int nID) {
    SECDTGadget::Initialise(pOwner, nID);
    m_texts.RemoveAll();
    m_texts.Append(texts);
    m_nCount = int(m_texts.GetSize());
    m_nValue = nValue;
}

void SECDTListGadget::GetText(CString& text) const {
    // The control gives a blank list the value -1, so an index outside the list is an expected
    // state and shows placeholders.
    if ((m_nStyle & IsBlank) || m_nValue < 0 || m_nValue >= m_nCount) {
        TCHAR c = m_pOwner ? m_pOwner->GetPlaceholderChar() : '_';
        text = CString(c, 80);
        return;
    }
    text = m_texts[m_nValue];
}

void SECDTListGadget::StopSearch() {
    m_strSearch.Empty();
    m_dbcs[0] = 0;
    // The flag keeps StopTimer to the case where a search has its timer running.
    if (m_bSearchTimer) {
        StopTimer();
        m_bSearchTimer = FALSE;
    }
}

void SECDTListGadget::OnKeyDown(UINT nChar) {
    if (int action = StepActionForKey(nChar)) {
        StopSearch();
        NotifyOwner(action, m_nID, 0);
    }
}

void SECDTListGadget::OnCancelMode() { StopSearch(); }

void SECDTListGadget::OnTimer() { StopSearch(); }

BOOL SECDTListGadget::Search(const CString& prefix, int nStart) {
    if (m_nCount <= 0)
        return FALSE;
    int len = prefix.GetLength();
    for (int i = 0; i < m_nCount; ++i) {
        // The double modulo wraps at both ends: with 12 items a start of 12 gives 0, and a start
        // of -1 gives 11.
        int index = ((nStart + i) % m_nCount + m_nCount) % m_nCount;
        const CString& item = m_texts[index];
        if (item.GetLength() < len || item.Left(len).CompareNoCase(prefix) != 0)
            continue;
        // The owner can refuse an item, and the search then goes on to the next match.
        if (NotifyOwner(NfyTest, m_nID, index)) {
            NotifyOwner(NfySet, m_nID, index);
            return TRUE;
        }
    }
    return FALSE;
}

void SECDTListGadget::OnChar(UINT nChar) {
    char c = char(nChar & 0xFF);
    CString typed;
    if (m_dbcs[0]) {
        typed += m_dbcs[0];
        typed += c;
        m_dbcs[0] = 0;
    } else if (IsLeadByte(c)) {
        m_dbcs[0] = c; // wait for the trail byte
        return;
    } else {
        if (BYTE(c) < 0x20)
            return; // control characters are no search
        typed = c;
    }

    int start;
    if (m_strSearch.IsEmpty()) {
        m_strSearch = typed;
        start = m_nValue + 1;
    } else if (m_strSearch.GetLength() == typed.GetLength() && m_strSearch.CompareNoCase(typed) == 0) {
        start = m_nValue + 1; // the same letter again: the next item that begins with it
    } else {
        m_strSearch += typed;
        // A longer prefix starts at the current item, so it stays if it still fits: after "j" has
        // found June, "ju" keeps June rather than moving on to July.
        start = m_nValue;
    }
    if (!Search(m_strSearch, start)) {
        if (m_pOwner)
            m_pOwner->GadgetBeep();
        StopSearch();
        return;
    }
    m_bSearchTimer = StartTimer(SearchTimeout);
}

#ifdef _WIN32
void SECDTListGadget::CalcSize(CDC* pDC) {
    int cx = 0, cy = 0;
    for (int i = 0; i < m_nCount; ++i) {
        CRect r(0, 0, 0, 0);
        pDC->DrawText(m_texts[i], &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX | DT_EXTERNALLEADING);
        // The box takes the widest and the tallest text, so it need not change as the value steps.
        cx = r.Width() > cx ? r.Width() : cx;
        cy = r.Height() > cy ? r.Height() : cy;
    }
    if (cy == 0)
        cy = pDC->GetTextExtent(CString("0")).cy;
    m_rect.right = m_rect.left + cx;
    m_rect.bottom = m_rect.top + cy;
}

void SECDTListGadget::Draw(CDC* pDC) { DrawField(pDC); }
#else
void SECDTListGadget::CalcSize(CDC*) {}
void SECDTListGadget::Draw(CDC*) {}
#endif
