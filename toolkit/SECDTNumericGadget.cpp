/*
 * Collects typed digits in m_nNewValue beside the shown m_nValue and offers the number to the
 * owner when typing ends. OnChar starts typing and ends it once the field is full; another key,
 * loss of focus or a cancel ends it through CommitTyping. The owner hears NfyTyping at the start
 * and end, and decides with NfyTest whether the number becomes the value. The limits are stored
 * here but not checked.
 */
#include "SECDTNumericGadget.h"

#ifdef _WIN32
#include <afxwin.h>
#endif

IMPLEMENT_DYNCREATE(SECDTNumericGadget, SECDTGadget)

namespace {
bool IsDigitKey(UINT vk) { return (vk >= '0' && vk <= '9') || (vk >= 0x60 && vk <= 0x69); } // VK_NUMPAD0..9
} // namespace

SECDTNumericGadget::SECDTNumericGadget() { m_nStyle = IsSelectable | IsEnabled; }

void SECDTNumericGadget::Initialise(SECDTGadgetOwner* pOwner, int nMin, int nMax, int nValue, BOOL bZeroPad,
                                    int nID) {
    SECDTGadget::Initialise(pOwner, nID);
    m_nMin = nMin;
    m_nMax = nMax;
    m_nValue = nValue;
    m_bZeroPad = bZeroPad;
    m_nDigits = DigitsFor(nMax);
}

void SECDTNumericGadget::GetText(CString& text) const {
    if ((m_nStyle & IsBlank) && !m_bTyping) {
        TCHAR c = m_pOwner ? m_pOwner->GetPlaceholderChar() : '_';
        text = CString(c, m_nDigits);
        return;
    }
    int shown = m_bTyping ? m_nNewValue : m_nValue;
    if (m_bZeroPad) {
        CString fmt;
        // Builds the format from the digit count: 2 gives "%02d", which shows 3 as "03".
        fmt.Format("%%0%dd", m_nDigits);
        text.Format(fmt, shown);
    } else {
        text.Format("%d", shown);
    }
}

BOOL SECDTNumericGadget::SetFocus(BOOL bFocus) {
    if (!bFocus && m_bTyping)
        CommitTyping();
    return SECDTGadget::SetFocus(bFocus);
}

void SECDTNumericGadget::OnKeyDown(UINT nChar) {
    // A digit's key-down comes before its character and must not end typing. Other keys commit
    // first, so a step starts from the typed number.
    if (m_bTyping && !IsDigitKey(nChar))
        CommitTyping();
    if (int action = StepActionForKey(nChar))
        NotifyOwner(action, m_nID, 0);
}

void SECDTNumericGadget::OnChar(UINT nChar) {
    if (nChar >= '0' && nChar <= '9') {
        int digit = int(nChar - '0');
        // Zeros in front of the first other digit count once: "00" waits for a digit, as "0" does.
        if (m_bTyping && digit == 0 && m_nNewValue == 0)
            return;
        if (!m_bTyping) {
            m_bTyping = TRUE;
            m_nNewValue = 0;
            m_nNewDigits = 0;
            NotifyOwner(NfyTyping, m_nID, 1);
        }
        // A leading zero adds nothing to the value but fills a place, so "03" in a two-digit
        // field is complete, as the field shows it.
        m_nNewValue = m_nNewValue * 10 + digit;
        ++m_nNewDigits;
        Invalidate();
        // In a two-digit field "1" waits, while "1" and "2" make 12 and commit at once.
        // NfyComplete, which may move the control to the next field, follows an accepted number
        // only.
        if (m_nNewDigits >= m_nDigits && CommitTyping())
            NotifyOwner(NfyComplete, m_nID, 0);
        return;
    }
    if (m_bTyping) {
        if (m_pOwner)
            m_pOwner->GadgetBeep();
        m_bTyping = FALSE;
        NotifyOwner(NfyTyping, m_nID, 0);
        Invalidate();
    }
}

void SECDTNumericGadget::OnCancelMode() {
    if (m_bTyping)
        CommitTyping();
}

BOOL SECDTNumericGadget::CommitTyping() {
    if (!m_bTyping)
        return FALSE;
    // Cleared before the owner is called, so a nested call, such as one from a focus change,
    // returns at once instead of committing twice.
    m_bTyping = FALSE;
    int typed = m_nNewValue;
    BOOL accepted = NotifyOwner(NfyTest, m_nID, typed);
    if (accepted) {
        // Stored before NfySet, so a SetValue the owner makes while handling it has the last word.
        m_nValue = typed;
        m_nStyle &= ~UINT(IsBlank);
        NotifyOwner(NfySet, m_nID, typed);
    } else if (m_pOwner) {
        m_pOwner->GadgetBeep();
    }
    Invalidate();
    NotifyOwner(NfyTyping, m_nID, 0);
    return accepted;
}

#ifdef _WIN32
void SECDTNumericGadget::CalcSize(CDC* pDC) {
    // Measures one zero per digit, "00" for two; DigitsFor gives at most 4, so five zeros are
    // enough.
    CSize size = pDC->GetTextExtent(CString("00000").Left(m_nDigits));
    m_rect.right = m_rect.left + size.cx;
    m_rect.bottom = m_rect.top + size.cy;
}

void SECDTNumericGadget::Draw(CDC* pDC) { DrawField(pDC); }
#else
void SECDTNumericGadget::CalcSize(CDC*) {}
void SECDTNumericGadget::Draw(CDC*) {}
#endif
