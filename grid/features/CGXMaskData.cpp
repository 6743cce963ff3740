/*
 * Keeps a mask and its text as parallel arrays indexed by position: the mask character, a literal
 * flag and the current character, where an empty string marks an empty input position. SetMask
 * fills the first two, and the setters, InsertChar and DeleteRange change the third after
 * EnsureData has brought it up to the mask's length. Those edits step from one input position to
 * the next with NextInputPos and PrevInputPos, which skip literals. The prompt is put in only when
 * text is shown, so it is never confused with a typed character. With no mask the same methods
 * treat the data as a plain character list.
 */
#include "CGXMaskData.h"

#include <cctype>
#include <climits>
#include <cstring>

#include "GXDoubleByte.h"

#ifdef _WIN32
#include <windows.h>
#endif

IMPLEMENT_DYNCREATE(CGXMaskData, CObject)

namespace {
// Returned by reference so that SetDoubleByteSystem can override the value, which is determined
// once, at the first call.
int& DoubleByteFlag()
{
#ifdef _WIN32
    static int flag = ::GetSystemMetrics(SM_DBCSENABLED) != 0;
#else
    static int flag = 0;
#endif
    return flag;
}

// Bytes of the character at p: 2 for a lead byte followed by a trail byte.
int CharLen(const char* p)
{
    // A lead byte right before the terminator counts as one byte, so a loop stepping by this
    // length cannot run past the end of the string.
    if (*p == 0)
        return 0;
    return GXIsLeadByte((BYTE)p[0]) && p[1] != 0 ? 2 : 1;
}

BOOL IsOneChar(const CString& ch)
{
    const int n = ch.GetLength();
    return n > 0 && CharLen(ch) == n;
}

#ifdef _WIN32
// A double-byte character as its wide character, 0 when it converts to none.
WCHAR Wide(const CString& ch)
{
    WCHAR w[2] = {0, 0};
    return ::MultiByteToWideChar(CP_ACP, 0, ch, ch.GetLength(), w, 2) == 1 ? w[0] : 0;
}
#endif

BOOL IsLetter(const CString& ch)
{
#ifdef _WIN32
    if (ch.GetLength() == 2) {
        const WCHAR w = Wide(ch);
        return w != 0 && ::IsCharAlphaW(w);
    }
    return ::IsCharAlphaA(ch[0]);
#else
    if (ch.GetLength() != 1)
        return FALSE;
    const unsigned char c = (unsigned char)ch[0];
    // ASCII and the Latin-1 letters.
    return std::isalpha(c) || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
#endif
}

BOOL IsDigitChar(const CString& ch)
{
#ifdef _WIN32
    if (ch.GetLength() == 2) {
        WORD type = 0;
        const WCHAR w = Wide(ch);
        return w != 0 && ::GetStringTypeW(CT_CTYPE1, &w, 1, &type) && (type & C1_DIGIT);
    }
#endif
    return ch.GetLength() == 1 && std::isdigit((unsigned char)ch[0]);
}

CString ChangeCase(const CString& ch, BOOL bUpper)
{
    CString out(ch);
#ifdef _WIN32
    if (out.GetLength() == 2) {
        WCHAR w = Wide(out);
        if (w == 0)
            return out;
        // CharUpperW and CharLowerW take a single character in place of a pointer when the high
        // part is zero, hence the casts. If the result does not convert back to one or two bytes,
        // the character stays as it was.
        w = (WCHAR)(ULONG_PTR)(bUpper ? ::CharUpperW((LPWSTR)(ULONG_PTR)w) : ::CharLowerW((LPWSTR)(ULONG_PTR)w));
        char buf[4] = {0};
        const int n = ::WideCharToMultiByte(CP_ACP, 0, &w, 1, buf, sizeof buf, NULL, NULL);
        if (n > 0 && n <= 2)
            out = CString(buf, n);
        return out;
    }
    char c = out[0];
    if (bUpper)
        ::CharUpperBuffA(&c, 1);
    else
        ::CharLowerBuffA(&c, 1);
    out.SetAt(0, c);
#else
    if (out.GetLength() == 1) {
        unsigned char c = (unsigned char)out[0];
        // Beyond ASCII the Latin-1 cases lie 0x20 apart, so 0xE9 becomes 0xC9. The signs 0xD7 and
        // 0xF7 are no letters, and 0xFF has no capital within Latin-1.
        if (c < 0x80)
            c = (unsigned char)(bUpper ? std::toupper(c) : std::tolower(c));
        else if (bUpper && c >= 0xE0 && c != 0xF7 && c != 0xFF)
            c = (unsigned char)(c - 0x20);
        else if (!bUpper && c >= 0xC0 && c <= 0xDE && c != 0xD7)
            c = (unsigned char)(c + 0x20);
        out.SetAt(0, (char)c);
    }
#endif
    return out;
}
} // namespace

BOOL PASCAL CGXMaskData::IsDoubleByteSystem() { return DoubleByteFlag(); }

void PASCAL CGXMaskData::SetDoubleByteSystem(BOOL b) { DoubleByteFlag() = b ? 1 : 0; }

CGXMaskData::CGXMaskData() : m_strPrompt("_"), m_bFreeText(1), m_nMaxLength(INT_MAX) {}

CGXMaskData::~CGXMaskData() {}

void CGXMaskData::ResetMask()
{
    m_abLiteral.RemoveAll();
    m_astrMask.RemoveAll();
}

// The test for 0 is needed because strchr also finds the terminator of the list.
BOOL CGXMaskData::IsMaskChar(TCHAR c) const { return c != 0 && std::strchr("#&?ALU", c) != NULL; }

BOOL CGXMaskData::IsLiteral(int nPos) const
{
    return nPos >= 0 && nPos < m_abLiteral.GetSize() && m_abLiteral.GetAt(nPos) != 0;
}

// False past the end of the data, so a position not yet filled by EnsureData counts neither as
// empty nor as typed.
BOOL CGXMaskData::IsPrompt(int nPos) const
{
    return nPos >= 0 && nPos < m_astrData.GetSize() && m_astrData.GetAt(nPos).IsEmpty();
}

CString CGXMaskData::Shown(int nPos) const
{
    const CString s = m_astrData.GetAt(nPos);
    return s.IsEmpty() && !HasNoMask() ? m_strPrompt : s;
}

BOOL CGXMaskData::IsTyped(int nPos) const
{
    return nPos >= 0 && nPos < m_astrData.GetSize() && nPos < MaskCount() && !IsLiteral(nPos) && !IsPrompt(nPos);
}

// The mask (##)\# gives five positions: literal, two digits, literal, and a literal # from the
// escape. A double-byte character is always a literal, and a lone backslash at the end adds
// nothing. The data is left alone here; ResetData, or a setter called with position -1, refills it
// for the new mask.
void CGXMaskData::SetMask(LPCTSTR pszMask)
{
    ResetMask();
    if (pszMask == NULL || *pszMask == 0) {
        m_nMaxLength = INT_MAX;
        return;
    }
    BOOL bEscape = FALSE;
    for (const char* p = pszMask; *p;) {
        const int n = CharLen(p);
        const CString ch(p, n);
        p += n;
        if (n == 2 || bEscape) {
            m_astrMask.Add(ch);
            m_abLiteral.Add(1);
            bEscape = FALSE;
        } else if (ch[0] == '\\') {
            bEscape = TRUE;
        } else {
            m_astrMask.Add(ch);
            m_abLiteral.Add(IsMaskChar(ch[0]) ? 0 : 1);
        }
    }
}

// Only appends, so characters already held keep their positions.
void CGXMaskData::EnsureData()
{
    for (int i = m_astrData.GetSize(); i < MaskCount(); i++)
        m_astrData.Add(IsLiteral(i) ? m_astrMask.GetAt(i) : CString());
}

void CGXMaskData::ResetData()
{
    m_astrData.RemoveAll();
    EnsureData();
}

BOOL CGXMaskData::ValidateChar(int nPos, CString& ch) const
{
    if (HasNoMask())
        return TRUE;
    if (nPos < 0 || nPos >= MaskCount() || IsLiteral(nPos))
        return FALSE;
    // An empty position holds nothing; a blank empties it. A typed prompt character is a character
    // like any other.
    if (ch.IsEmpty())
        return TRUE;
    if (!IsOneChar(ch))
        return FALSE;
    // A blank empties the position under every mask character, even &, which otherwise takes
    // anything.
    if (ch == " ") {
        ch.Empty();
        return TRUE;
    }
    const CString& m = m_astrMask.GetAt(nPos);
    switch (m[0]) {
    case '#': return IsDigitChar(ch);
    case '&': return TRUE;
    case '?': return IsLetter(ch);
    case 'A': return IsLetter(ch) || IsDigitChar(ch);
    case 'L':
    case 'U':
        if (!IsLetter(ch))
            return FALSE;
        ch = ChangeCase(ch, m[0] == 'U');
        return TRUE;
    default: return FALSE;
    }
}

// Searches strictly after nPos, so -1 finds the first input position. Gives -1 when none is left,
// but returns nPos itself when it already lies at or past the bound.
int CGXMaskData::NextInputPos(int nPos) const
{
    const int nBound = HasNoMask() ? m_nMaxLength : MaskCount();
    if (nBound < 1 || nPos >= nBound)
        return nPos;
    for (int i = nPos < 0 ? 0 : nPos + 1; i < nBound; i++)
        if (!IsLiteral(i))
            return i;
    return -1;
}

int CGXMaskData::PrevInputPos(int nPos) const
{
    // Free text has one position more than it has characters, so the caret can also stand behind
    // the last one.
    const int nBound = HasNoMask() ? m_astrData.GetSize() + 1 : MaskCount();
    if (nBound < 1)
        return nPos;
    if (nPos <= 0)
        return nPos - 1;
    for (int i = (nPos - 1 < nBound - 1 ? nPos - 1 : nBound - 1); i >= 0; i--)
        if (!IsLiteral(i))
            return i;
    return -1;
}

// Keeps the caret from standing behind empty positions. With mask ##-## showing 12-__, a caret at
// 4 steps back over the empty positions 4 and 3 to the typed one at 1 and ends at 2, right after
// it. With nothing typed before it, the caret goes to the first input position.
int CGXMaskData::ClampCaretPos(int nPos) const
{
    if (HasNoMask())
        return nPos < m_astrData.GetSize() ? nPos : m_astrData.GetSize();
    const int nCount = MaskCount();
    int p = nPos;
    if (nPos >= nCount && nPos != 0) {
        p = nPos - 1;
        if (IsTyped(p))
            return nPos;
    }
    // A caret on a typed character may stay, and so may one on a literal whose next input position
    // is typed.
    const int q = IsLiteral(p) ? NextInputPos(p) : p;
    if (IsTyped(q))
        return p;
    if (IsLiteral(p))
        p = PrevInputPos(p);
    while (p > 0 && IsPrompt(p))
        p = PrevInputPos(p);
    if (p > 0)
        return p + 1;
    if (p == 0 && !IsPrompt(0))
        return 1;
    return NextInputPos(-1);
}

int CGXMaskData::SetInputText(LPCTSTR pszText, int nPos, BOOL bInsert)
{
    if (HasNoMask())
        return SetDisplayText(pszText, nPos, bInsert);
    if (nPos == -1) {
        ResetData();
        nPos = 0;
    }
    const int nCount = MaskCount();
    if (nPos < 0 || nPos >= nCount)
        return -1;
    EnsureData();
    if (IsLiteral(nPos)) {
        nPos = NextInputPos(nPos);
        if (nPos < 0 || nPos >= nCount)
            return -1;
    }
    // With mask ##-##, the text 1234 fills 0 and 1, skips the literal at 2 and fills 3 and 4.
    // Unlike SetDisplayText, it does not expect literals in the text: 12-34 stops at the hyphen,
    // which is no digit for position 3. What was stored before the stop is kept.
    for (const char* p = pszText != NULL ? pszText : ""; *p;) {
        const int n = CharLen(p);
        CString ch(p, n);
        p += n;
        if (nPos >= nCount)
            break;
        if (IsLiteral(nPos)) {
            nPos = NextInputPos(nPos);
            if (nPos < 0 || nPos >= nCount)
                break;
        }
        if (!ValidateChar(nPos, ch))
            break;
        if (bInsert) {
            int nNew;
            if (!InsertChar(nPos, ch, &nNew))
                break;
        } else {
            m_astrData.SetAt(nPos, ch);
        }
        nPos++;
    }
    return nPos;
}

int CGXMaskData::SetDisplayText(LPCTSTR pszText, int nPos, BOOL bInsert)
{
    if (pszText == NULL)
        pszText = "";
    if (nPos == -1) {
        ResetData();
        nPos = 0;
    }
    if (nPos < 0)
        return -1;
    const BOOL bNoMask = HasNoMask();
    // Overwriting free text sizes the array once up front instead of growing it for each
    // character; the end of the method cuts it to the maximum length.
    if (bNoMask && !bInsert) {
        int nChars = 0;
        for (const char* p = pszText; *p; p += CharLen(p))
            nChars++;
        if (m_astrData.GetSize() < nPos + nChars && (long long)nPos + nChars <= INT_MAX)
            m_astrData.SetSize(nPos + nChars);
    }
    if (!bNoMask) {
        if (nPos > MaskCount())
            return -1;
        EnsureData();
    }
    for (const char* p = pszText; *p;) {
        if (!bNoMask && nPos >= MaskCount())
            break;
        if (bNoMask && nPos >= m_nMaxLength && !bInsert)
            break; // the rest is cut anyway
        const int n = CharLen(p);
        CString ch(p, n);
        p += n;
        if (!bNoMask && IsLiteral(nPos)) {
            // A literal in the text must match the mask exactly. When inserting it is only stepped
            // over, since literals never shift. On a mismatch the characters before it stay
            // stored.
            if (ch != m_astrMask.GetAt(nPos))
                return -1;
            if (!bInsert)
                m_astrData.SetAt(nPos, ch);
        } else {
            if (!bNoMask && ch == m_strPrompt)
                ch.Empty(); // the shown form shows an empty position as the prompt
            if (!ValidateChar(nPos, ch))
                return -1;
            if (bInsert) {
                int nNew;
                if (!InsertChar(nPos, ch, &nNew))
                    return -1;
            } else {
                m_astrData.SetAtGrow(nPos, ch);
            }
        }
        nPos++;
    }
    if (bNoMask) {
        if (m_astrData.GetSize() > m_nMaxLength)
            m_astrData.SetSize(m_nMaxLength < 0 ? 0 : m_nMaxLength);
    } else {
        // EnsureData never shortens, so entries left from a longer text or mask are dropped here.
        m_astrData.SetSize(MaskCount());
    }
    return nPos;
}

void CGXMaskData::GetDisplayText(CString& strOut, int nFirst, int nLast) const
{
    strOut.Empty();
    const int nCount = m_astrData.GetSize();
    if (nFirst < 0)
        nFirst = 0;
    if (nLast < 0 || nLast >= nCount)
        nLast = nCount - 1;
    for (int i = nFirst; i <= nLast; i++)
        strOut += Shown(i);
}

void CGXMaskData::GetInputText(CString& strOut, int nFirst, int nLast, BOOL bTrimRight) const
{
    if (HasNoMask()) {
        GetDisplayText(strOut, nFirst, nLast);
        return;
    }
    strOut.Empty();
    const int nCount = m_astrData.GetSize() < MaskCount() ? m_astrData.GetSize() : MaskCount();
    if (nFirst < 0)
        nFirst = 0;
    if (nLast < 0 || nLast >= nCount)
        nLast = nCount - 1;
    for (int i = nFirst; i <= nLast; i++) {
        if (IsLiteral(i))
            continue;
        // An empty position gives a blank, which keeps later characters in their places: 1_-34
        // under ##-## reads as "1 34", and SetInputText turns the blank back into an empty
        // position.
        strOut += IsPrompt(i) ? CString(" ") : m_astrData.GetAt(i);
    }
    if (bTrimRight)
        strOut.TrimRight();
}

// Stores ch without validating it; SetInputText and SetDisplayText do that before they call.
BOOL CGXMaskData::InsertChar(int nPos, const CString& ch, int* pnNewPos)
{
    if (pnNewPos != NULL)
        *pnNewPos = -1;
    if (HasNoMask()) {
        if (nPos < 0 || nPos > m_astrData.GetSize() || m_astrData.GetSize() >= m_nMaxLength)
            return FALSE;
        m_astrData.InsertAt(nPos, ch);
        if (pnNewPos != NULL)
            *pnNewPos = nPos + 1;
        return TRUE;
    }
    const int nCount = MaskCount();
    if (nPos < 0 || nPos >= nCount)
        return FALSE;
    if (IsLiteral(nPos)) {
        nPos = NextInputPos(nPos);
        if (nPos < 0)
            return FALSE;
    }
    EnsureData();
    const int nLastInput = PrevInputPos(nCount);
    if (nLastInput < 0)
        return FALSE;
    // Finds the last filled input position. If it is the very last one, the shift would push a
    // character out, so the insert is refused.
    int q = nLastInput;
    while (q >= 0 && IsPrompt(q))
        q = PrevInputPos(q);
    if (q == nLastInput)
        return FALSE; // full
    // Runs from right to left so that no character is overwritten before it has moved. Inserting 9
    // at 1 into 12-3_ moves 3 from position 3 to 4 and 2 from 1 to 3, giving 19-23. Shifted
    // characters are not checked against their new positions; IsValid does that.
    for (int i = q; i >= nPos && i >= 0; i = PrevInputPos(i)) {
        const int nTo = NextInputPos(i);
        if (nTo >= 0 && nTo < nCount)
            m_astrData.SetAt(nTo, m_astrData.GetAt(i));
    }
    m_astrData.SetAt(nPos, ch);
    if (pnNewPos != NULL) {
        const int nNext = NextInputPos(nPos);
        *pnNewPos = nNext >= 0 ? nNext : nPos + 1;
    }
    return TRUE;
}

// The character at nEnd itself is kept. Free text clamps a range that is out of bounds, while a
// mask ignores it.
void CGXMaskData::DeleteRange(int nEnd, int nStart)
{
    if (HasNoMask()) {
        const int nCount = m_astrData.GetSize();
        if (nStart < 0)
            nStart = 0;
        if (nEnd > nCount)
            nEnd = nCount;
        if (nStart < nEnd)
            m_astrData.RemoveAt(nStart, nEnd - nStart);
        return;
    }
    const int nCount = MaskCount();
    if (nEnd < 0 || nEnd > nCount || nStart < 0 || nStart > nEnd)
        return;
    EnsureData();
    if (IsLiteral(nStart)) {
        nStart = NextInputPos(nStart);
        if (nStart < 0 || nStart > nEnd)
            return;
    }
    // The first character to keep; -1 when none follows the range, and then the rest is only
    // cleared.
    int nSrc = nEnd >= nCount ? -1 : IsLiteral(nEnd) ? NextInputPos(nEnd) : nEnd;
    int nDst = nStart;
    // Closes the gap over input positions alone: removing 1 up to 3 from 12-34 gives 13-4_, the
    // hyphen staying in place.
    while (nSrc >= 0 && nSrc < nCount && nDst >= 0 && nDst < nCount) {
        m_astrData.SetAt(nDst, m_astrData.GetAt(nSrc));
        nDst = NextInputPos(nDst);
        nSrc = NextInputPos(nSrc);
    }
    while (nDst >= 0 && nDst < nCount) {
        m_astrData.SetAt(nDst, CString());
        nDst = NextInputPos(nDst);
    }
}

BOOL CGXMaskData::IsValid() const
{
    if (HasNoMask())
        return m_astrData.GetSize() <= m_nMaxLength;
    const int nCount = m_astrData.GetSize() < MaskCount() ? m_astrData.GetSize() : MaskCount();
    for (int i = 0; i < nCount; i++) {
        if (IsLiteral(i)) {
            if (m_astrData.GetAt(i) != m_astrMask.GetAt(i))
                return FALSE;
            continue;
        }
        // Works on a copy, so a letter whose case differs from L or U passes and is not changed.
        // Empty positions pass too, so valid does not mean complete.
        CString ch = m_astrData.GetAt(i);
        if (!ValidateChar(i, ch))
            return FALSE;
    }
    return TRUE;
}

int CGXMaskData::PosToByteOffset(int nPos) const
{
    if (!IsDoubleByteSystem() || nPos == -1)
        return nPos;
    if (nPos < 1)
        return 0;
    long long nBytes = 0;
    // Positions past the data count one byte each. The sum is kept in long long and capped at
    // INT_MAX.
    for (int i = 0; i < nPos; i++)
        nBytes += i < m_astrData.GetSize() ? Shown(i).GetLength() : 1;
    return nBytes > INT_MAX ? INT_MAX : (int)nBytes;
}

int CGXMaskData::ByteOffsetToPos(int nOffset) const
{
    if (!IsDoubleByteSystem() || nOffset == -1)
        return nOffset;
    if (nOffset < 1)
        return 0;
    int nPos = 0, nBytes = 0;
    // An offset inside a double-byte character gives the position after it: with such a character
    // first, offsets 1 and 2 both give 1.
    while (nBytes < nOffset) {
        nBytes += nPos < m_astrData.GetSize() ? Shown(nPos).GetLength() : 1;
        nPos++;
    }
    return nPos;
}

BOOL CGXMaskData::SetPromptChar(const CString& strPrompt, BOOL bUpdateData)
{
    CString prompt = strPrompt.IsEmpty() ? CString("_") : strPrompt;
    if (!IsOneChar(prompt))
        return FALSE;
    (void)bUpdateData; // empty positions show whatever prompt is set
    m_strPrompt = prompt;
    return TRUE;
}
