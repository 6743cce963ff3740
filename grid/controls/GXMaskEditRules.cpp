#include "GXMaskEditRules.h"

#include <climits>
#include <vector>

#include "CGXMaskData.h"
#include "GXDoubleByte.h"
#include "GXEditRules.h"

#ifndef _WIN32
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_ESCAPE 0x1B
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_RIGHT 0x27
#define VK_F1 0x70
#define VK_F24 0x87
#else
#include <windows.h>
#endif

namespace GXMaskEditRules {

namespace {

// The content of every position, to put back when an edit must change nothing.
class Snapshot {
public:
    explicit Snapshot(const CGXMaskData& mask) { m_data.Copy(mask.m_astrData); }
    void Restore(CGXMaskData& mask) const { mask.m_astrData.Copy(m_data); }

private:
    CStringArray m_data;
};

// Characters of a text (a lead byte and its trail byte count as one).
int CharCount(const CString& s)
{
    int nChars = 0;
    for (const char* p = s; *p; nChars++)
        p += GXIsLeadByte((BYTE)p[0]) && p[1] != 0 ? 2 : 1;
    return nChars;
}

// Input positions before nPos: how many typed characters a setter that began at 0 took.
int InputPositionsBefore(const CGXMaskData& mask, int nPos)
{
    int n = 0;
    for (int i = 0; i < nPos; i++)
        n += mask.IsLiteral(i) ? 0 : 1;
    return n;
}

// Whether a position would take its prompt character as a typed one: where it would, the shown
// text cannot tell the prompt of an empty position from the character.
BOOL TakesPrompt(const CGXMaskData& mask, int nPos)
{
    CString ch = mask.GetPromptChar();
    return !mask.HasNoMask() && !mask.IsLiteral(nPos) && mask.ValidateChar(nPos, ch) && !ch.IsEmpty();
}

// A text in the shown form from nFrom on (literals in place, it may stop early) as the characters
// typed: a prompt character the position takes is that character (bTaken tells whether there was
// one), any other is an empty position (a blank). FALSE when a literal is not in its place or the
// text runs past the mask.
BOOL ShownAsTyped(const CGXMaskData& mask, const CString& sText, int nFrom, CString& sTyped, BOOL& bTaken)
{
    sTyped.Empty();
    bTaken = FALSE;
    int nPos = nFrom;
    for (const char* p = sText; *p; nPos++) {
        const int n = GXIsLeadByte((BYTE)p[0]) && p[1] != 0 ? 2 : 1;
        const CString ch(p, n);
        p += n;
        if (nPos >= mask.m_astrMask.GetSize())
            return FALSE;
        if (mask.IsLiteral(nPos)) {
            if (ch != mask.m_astrMask.GetAt(nPos))
                return FALSE;
        } else {
            const BOOL bPrompt = ch == mask.GetPromptChar();
            bTaken |= bPrompt && TakesPrompt(mask, nPos);
            sTyped += bPrompt && !TakesPrompt(mask, nPos) ? CString(" ") : ch;
        }
    }
    return TRUE;
}

void Order(int& nStart, int& nEnd)
{
    if (nStart > nEnd) {
        const int n = nStart;
        nStart = nEnd;
        nEnd = n;
    }
}

} // namespace

void InitMask(CGXMaskData& mask, const CString& sMask, const CString& sPrompt, int nMaxLength)
{
    mask.ResetMask();
    mask.SetPromptChar(sPrompt, FALSE);
    mask.SetMask(sMask);
    mask.SetMaxLength(nMaxLength > 0 ? nMaxLength : INT_MAX);
    mask.ResetData();
}

CharResult TypeChar(CGXMaskData& mask, int nStart, int nEnd, const CString& sChar, BOOL bInsert, int& nCaret)
{
    Order(nStart, nEnd);
    nCaret = nStart;
    const int p = mask.NextInputPos(nStart - 1);
    if (p < 0 || (nStart != nEnd && p >= nEnd))
        return charBeep;
    CString ch(sChar);
    if (!mask.ValidateChar(p, ch))
        return charRefused;
    const Snapshot before(mask);
    if (!bInsert) {
        if (p + 1 < nEnd)
            mask.DeleteRange(nEnd, p + 1);
        if (mask.SetInputText(sChar, p, FALSE) < 0) {
            before.Restore(mask);
            return charRefused;
        }
        nCaret = p + 1;
        return charStored;
    }
    if (p < nEnd)
        mask.DeleteRange(nEnd, p);
    int nNew = -1;
    if (!mask.InsertChar(p, ch, &nNew)) {
        before.Restore(mask);
        return charFull;
    }
    nCaret = nNew;
    return charStored;
}

BOOL Backspace(CGXMaskData& mask, int nStart, int nEnd, int& nCaret)
{
    Order(nStart, nEnd);
    nCaret = nStart;
    if (nStart == nEnd) {
        const int p = mask.PrevInputPos(nStart);
        if (p < 0)
            return FALSE;
        mask.DeleteRange(nStart, p);
        nCaret = p;
        return TRUE;
    }
    mask.DeleteRange(nEnd, nStart);
    const int n = mask.NextInputPos(nStart - 1);
    nCaret = n >= 0 ? n : mask.PrevInputPos(-1);
    if (nCaret < 0)
        nCaret = 0;
    return TRUE;
}

BOOL DeleteChar(CGXMaskData& mask, int nCaret)
{
    const int n = mask.NextInputPos(nCaret);
    if (n < 0) {
        mask.DeleteRange(nCaret + 1, nCaret);
        return TRUE;
    }
    if (n <= nCaret || n > mask.GetPosCount())
        return FALSE;
    mask.DeleteRange(n, nCaret);
    return TRUE;
}

BOOL ReplaceSel(CGXMaskData& mask, int nStart, int nEnd, const CString& sText, BOOL bInsert, BOOL bInputOnly,
                int& nCaret)
{
    Order(nStart, nEnd);
    nCaret = nStart;
    const int p = mask.NextInputPos(nStart - 1);
    if (p < 0 || (nStart != nEnd && p >= nEnd))
        return FALSE;
    const Snapshot before(mask);
    if (p < nEnd)
        mask.DeleteRange(nEnd, p);
    // A selection is replaced, never more: the characters behind it have moved up to p, and
    // writing over them would destroy what the user did not select. Overwrite mode writes over
    // what follows the caret only when nothing is selected.
    if (nStart != nEnd)
        bInsert = TRUE;
    // Each form is tried on the content with the selection gone, never on what a failed try left.
    const Snapshot cleared(mask);
    const int nChars = CharCount(sText);
    const BOOL bNoMask = mask.HasNoMask();
    if (!bInputOnly) {
        // The display form may begin with the literals that stand right before the input position
        // (the caret sits behind "(" of an empty phone mask), or at the input position itself.
        int nLiterals = p;
        while (nLiterals > 0 && mask.IsLiteral(nLiterals - 1))
            nLiterals--;
        const int anFrom[2] = {nLiterals, p};
        for (int i = nLiterals < p ? 0 : 1; i < 2; i++) {
            // A prompt character the position takes is typed there, as a whole value's paste reads it.
            CString sTyped;
            BOOL bTaken = FALSE;
            if (!bNoMask && ShownAsTyped(mask, sText, anFrom[i], sTyped, bTaken) && bTaken) {
                const int nPos = mask.SetInputText(sTyped, anFrom[i], bInsert);
                if (nPos >= 0 && InputPositionsBefore(mask, nPos) - InputPositionsBefore(mask, anFrom[i]) ==
                                     CharCount(sTyped) && mask.IsValid()) {
                    nCaret = nPos;
                    return TRUE;
                }
                cleared.Restore(mask);
                continue;
            }
            const int nPos = mask.SetDisplayText(sText, anFrom[i], bInsert);
            if (nPos >= 0 && nPos - anFrom[i] == nChars && mask.IsValid()) {
                nCaret = nPos;
                return TRUE;
            }
            cleared.Restore(mask);
        }
    }
    const int nPos = mask.SetInputText(sText, p, bInsert);
    // A text that does not fit whole in the room left is no paste at all: nothing of it is cut in.
    const BOOL bWhole = bNoMask ? nPos - p == nChars
                                : InputPositionsBefore(mask, nPos) - InputPositionsBefore(mask, p) == nChars;
    if (nPos >= 0 && bWhole && mask.IsValid()) {
        nCaret = nPos;
        return TRUE;
    }
    before.Restore(mask);
    return FALSE;
}

int ReplaceAll(CGXMaskData& mask, const CString& sFind, const CString& sReplace, BOOL bCase)
{
    if (sFind.IsEmpty())
        return 0;
    CString sShown;
    mask.GetDisplayText(sShown);
    std::vector<int> hits;
    for (int n = GXEditRules::Find(sShown, 0, sFind, bCase); n >= 0;
         n = GXEditRules::Find(sShown, n + sFind.GetLength(), sFind, bCase))
        hits.push_back(n);
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
        int nCaret = 0;
        ReplaceSel(mask, mask.ByteOffsetToPos(*it), mask.ByteOffsetToPos(*it + sFind.GetLength()), sReplace, TRUE,
                   FALSE, nCaret);
    }
    return (int)hits.size();
}

KeyAction NavigateKey(const CGXMaskData& mask, UINT nKey, BOOL bShift, int nStart, int nEnd, int& nNewStart,
                      int& nNewEnd)
{
    Order(nStart, nEnd);
    nNewStart = nStart;
    nNewEnd = nEnd;
    const int nCount = mask.GetPosCount();
    const BOOL bSel = nStart != nEnd;
    switch (nKey) {
    case VK_ESCAPE:
    case VK_TAB:
    case VK_RETURN:
    case VK_PRIOR:
    case VK_NEXT:
        return keyGrid;
    case VK_HOME:
        if (bShift) {
            nNewStart = 0;
            nNewEnd = nStart;
        } else {
            nNewStart = nNewEnd = mask.NextInputPos(-1) >= 0 ? mask.NextInputPos(-1) : 0;
        }
        return keySelect;
    case VK_END:
        if (bShift) {
            nNewEnd = nCount;
        } else {
            nNewStart = nNewEnd = mask.ClampCaretPos(nCount);
        }
        return keySelect;
    case VK_LEFT: {
        if (bShift)
            return keyDefault;
        if (bSel) {
            const int p = mask.PrevInputPos(nStart + 1);
            nNewStart = nNewEnd = p >= 0 ? p : nStart;
            return keySelect;
        }
        // Nothing to type before the caret (position 0, or only literals before it): the move
        // belongs to the grid.
        const int p = nStart <= 0 ? -1 : mask.PrevInputPos(nStart);
        if (p < 0)
            return keyGrid;
        nNewStart = nNewEnd = p;
        return keySelect;
    }
    case VK_RIGHT: {
        if (bShift)
            return keyDefault;
        if (bSel) {
            const int n = mask.NextInputPos(nEnd - 1);
            nNewStart = nNewEnd = n >= 0 ? n : mask.ClampCaretPos(nCount);
            return keySelect;
        }
        if (nStart >= nCount)
            return keyGrid;
        const int n = mask.NextInputPos(nStart);
        nNewStart = nNewEnd = n >= 0 && n > nStart ? n : mask.ClampCaretPos(nCount);
        return keySelect;
    }
    default:
        if (nKey >= VK_F1 && nKey <= VK_F24)
            return keyGrid;
        return keyDefault;
    }
}

BOOL ValueFits(CGXMaskData& mask, const CString& sValue)
{
    // The setter stops quietly at a character it refuses or at the end of the mask (or of the
    // maximum length of free text): the value fits only when every character found its place.
    const int nTyped = mask.SetInputText(sValue, -1, FALSE);
    if (sValue.IsEmpty())
        return TRUE;
    if (nTyped < 0)
        return FALSE;
    if (!mask.HasNoMask())
        return InputPositionsBefore(mask, nTyped) == CharCount(sValue);
    CString sTaken;
    mask.GetInputText(sTaken, 0, -1, FALSE);
    return CharCount(sTaken) >= CharCount(sValue);
}

BOOL FormatValue(CGXMaskData& mask, const CString& sValue, BOOL bShowEmptyMask, CString& sDisplay)
{
    sDisplay.Empty();
    if (sValue.IsEmpty() && !bShowEmptyMask)
        return TRUE;
    if (!ValueFits(mask, sValue)) {
        // Shown as it is: a cut value would be copied, searched and stored as if it were the value.
        sDisplay = sValue;
        return FALSE;
    }
    mask.GetDisplayText(sDisplay);
    return TRUE;
}

CString CopyTextOf(const CGXMaskData& mask, int nStart, int nEnd)
{
    Order(nStart, nEnd);
    CString s;
    if (mask.HasNoMask()) {
        if (nEnd > nStart)
            mask.GetDisplayText(s, nStart, nEnd - 1);
        return s;
    }
    BOOL bBlanked = FALSE;
    for (int i = nStart; i < nEnd && i < mask.m_astrData.GetSize(); i++) {
        const CString& ch = mask.m_astrData.GetAt(i);
        if (!ch.IsEmpty() || mask.IsLiteral(i)) {
            s += ch;
        } else if (TakesPrompt(mask, i)) {
            s += ' ';
            bBlanked = TRUE;
        } else {
            s += mask.GetPromptChar();
        }
    }
    if (bBlanked)
        s.TrimRight(' ');
    return s;
}

BOOL CopyValue(CGXMaskData& mask, const CString& sValue, CString& sCopy)
{
    sCopy.Empty();
    if (sValue.IsEmpty())
        return TRUE;
    if (!ValueFits(mask, sValue)) {
        sCopy = sValue;
        return FALSE;
    }
    sCopy = CopyTextOf(mask, 0, mask.GetPosCount());
    return TRUE;
}

BOOL TextToValue(CGXMaskData& mask, CString& sText)
{
    // The setters stop quietly at a character they refuse or at the end of the mask; a text fits
    // only when every one of its characters found its place. Free text is cut to its length.
    const BOOL bMask = !mask.HasNoMask();
    const int nChars = CharCount(sText);
    CString sTyped;
    BOOL bTaken = FALSE;
    if (bMask && ShownAsTyped(mask, sText, 0, sTyped, bTaken)) {
        const int nTyped = mask.SetInputText(sTyped, -1, FALSE);
        if (nTyped >= 0 && mask.IsValid() && InputPositionsBefore(mask, nTyped) == CharCount(sTyped)) {
            mask.GetInputText(sText, 0, -1, TRUE);
            return TRUE;
        }
    }
    const int nShown = mask.SetDisplayText(sText, -1, FALSE);
    if (nShown < 0 || !mask.IsValid() || (bMask && nShown != nChars)) {
        const int nTyped = mask.SetInputText(sText, -1, FALSE);
        if (nTyped < 0 || (bMask && InputPositionsBefore(mask, nTyped) != nChars))
            return FALSE;
    }
    mask.GetInputText(sText, 0, -1, TRUE);
    return TRUE;
}

CString InputTextOf(const CGXMaskData& mask, int nStart, int nEnd)
{
    Order(nStart, nEnd);
    CString s;
    if (nEnd > nStart)
        mask.GetInputText(s, nStart, nEnd - 1, TRUE);
    return s;
}

} // namespace GXMaskEditRules
