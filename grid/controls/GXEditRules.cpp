// The edit cell control's window-free rules: text building, find, replace-all, key hand-over,
// window style and window rectangle.
#include "GXEditRules.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace GXEditRules {

namespace {

// A lower-cased copy of the same length, so that positions found in it hold in the original.
std::string Lower(const CString& s)
{
    // Built with an explicit length, so the copy has as many characters as the source even if it
    // contains a null character.
    std::string out((LPCTSTR)s, (size_t)s.GetLength());
#ifdef _WIN32
    if (!out.empty())
        ::CharLowerBuffA(&out[0], (DWORD)out.size());
#else
    for (char& c : out)
        c = (char)std::tolower((unsigned char)c);
#endif
    return out;
}

std::string Plain(const CString& s) { return std::string((LPCTSTR)s, (size_t)s.GetLength()); }

int Clamp(int n, int nMax) { return std::max(0, std::min(n, nMax)); }

} // namespace

// The ends may come in either order and beyond the text: "abcdef" with 4, 2 and "X" is swapped to
// 2, 4 and gives "abXef".
CString ReplaceSelection(const CString& sText, int nSelStart, int nSelEnd, const CString& sInsert)
{
    const int nLen = sText.GetLength();
    int nStart = Clamp(nSelStart, nLen);
    int nEnd = nSelEnd < 0 ? nLen : Clamp(nSelEnd, nLen); // -1 ends at the end, as EM_SETSEL has it
    if (nEnd < nStart)
        std::swap(nStart, nEnd);
    return sText.Left(nStart) + sInsert + sText.Mid(nEnd);
}

int Find(const CString& sText, int nFrom, const CString& sFind, BOOL bCase)
{
    // A start equal to the length is accepted and simply finds nothing, since the searched text is
    // not empty here.
    if (sFind.IsEmpty() || nFrom < 0 || nFrom > sText.GetLength())
        return -1;
    const std::string text = bCase ? Plain(sText) : Lower(sText);
    const std::string find = bCase ? Plain(sFind) : Lower(sFind);
    const size_t nPos = text.find(find, (size_t)nFrom);
    return nPos == std::string::npos ? -1 : (int)nPos;
}

// Returns the number of replacements; sResult holds the unchanged text when that is 0. Unlike
// Find, a start outside the text is clamped, not refused.
int ReplaceAll(const CString& sText, int nFrom, const CString& sFind, const CString& sReplace, BOOL bCase,
               CString& sResult)
{
    sResult = sText;
    if (sFind.IsEmpty())
        return 0;
    const int nStart = Clamp(nFrom, sText.GetLength());
    const std::string original = Plain(sText);
    // Hits are located in this copy but the kept stretches are taken from the original, so text
    // that is not replaced keeps its case.
    const std::string search = bCase ? original : Lower(sText);
    const std::string find = bCase ? Plain(sFind) : Lower(sFind);
    const std::string replace = Plain(sReplace);
    std::string out = original.substr(0, (size_t)nStart);
    int nCount = 0;
    size_t nPos = (size_t)nStart;
    for (;;) {
        const size_t nHit = search.find(find, nPos);
        if (nHit == std::string::npos)
            break;
        out.append(original, nPos, nHit - nPos);
        out += replace;
        // Searching resumes behind the hit in the source, never in the inserted text, so replacing
        // "a" by "aa" ends; "aa" in "aaa" counts once and leaves the last "a".
        nPos = nHit + find.size();
        nCount++;
    }
    if (nCount == 0)
        return 0;
    out.append(original, nPos, std::string::npos);
    sResult = CString(out.data(), (int)out.size());
    return nCount;
}

BOOL KeyGoesToGrid(UINT nKey, const KeyState& s)
{
    // Left and right leave the cell only when the caret has nowhere to go; a selection starting at
    // 0 stays with the edit, which can still collapse it.
    const BOOL bAtStart = s.nSelStart == 0 && s.nSelEnd == 0;
    const BOOL bAtEnd = s.nSelStart >= s.nTextLen;
    switch (nKey) {
    case VK_TAB:
    case VK_ESCAPE:
    case VK_PRIOR:
    case VK_NEXT:
        return TRUE;
    case VK_UP:
        return s.nCaretLine <= 0;
    case VK_DOWN:
        return s.nCaretLine >= s.nLineCount - 1;
    case VK_RETURN:
        return !s.bWantReturn;
    case VK_LEFT:
        return s.bRtl ? bAtEnd : bAtStart;
    case VK_RIGHT:
        return s.bRtl ? bAtStart : bAtEnd;
    default:
        return nKey >= VK_F1 && nKey <= VK_F24;
    }
}

DWORD EditAlignment(DWORD dtHorzAlign)
{
    // Left has no bit of its own (DT_LEFT is 0), so it is the default, as is centre and right set
    // together.
    switch (dtHorzAlign & (DT_CENTER | DT_RIGHT)) {
    case DT_CENTER: return ES_CENTER;
    case DT_RIGHT: return ES_RIGHT;
    default: return ES_LEFT;
    }
}

DWORD CalcStyle(const StyleInput& in)
{
    DWORD dwAlign = in.bNoAlign ? 0 : in.dwAlign;
    DWORD dwEdit = ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL;
    if (in.bAllowEnter)
        dwEdit |= ES_WANTRETURN;
    DWORD dwWindow = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    // Up to a third of a line of spare height still counts as one line: with a line height of 15,
    // client heights up to 20.
    const BOOL bOneLineFits = in.nClientHeight - in.nLineHeight / 3 <= in.nLineHeight;
    if (!in.bWrap || (!in.bVertScroll && bOneLineFits)) {
        // In a multiline edit this style turns word wrap off, so a wrapping cell one line high
        // without a scroll bar scrolls sideways instead.
        dwEdit |= ES_AUTOHSCROLL;
        // A text wider than the window scrolls from its start whatever the alignment.
        if (in.nTextWidth > in.nClientWidth - in.nWidestChar)
            dwAlign = 0;
    } else if (in.bVertScroll) {
        dwWindow |= WS_VSCROLL;
    }
    return dwWindow | dwEdit | dwAlign;
}

CRect TextRect(const CRect& rectText, int nLineHeight, BOOL bWrap, DWORD dtVertAlign, DWORD dtHorzAlign)
{
    CRect rect = rectText;
    if (!bWrap) {
        // A line of 16 in a rectangle from 0 to 40 starts at 12 and ends at 28; a line taller than
        // the rectangle keeps the top.
        if (dtVertAlign == DT_VCENTER)
            rect.top += std::max((LONG)0, (LONG)((rect.bottom - nLineHeight - rect.top) / 2));
        else if (dtVertAlign == DT_BOTTOM && rect.bottom - nLineHeight >= rect.top)
            rect.top = rect.bottom - nLineHeight;
        rect.bottom = std::min(rect.bottom, rect.top + (LONG)nLineHeight);
    }
    if ((dtHorzAlign & (DT_CENTER | DT_RIGHT)) == DT_RIGHT)
        rect.right += 1;
    return rect;
}

} // namespace GXEditRules
