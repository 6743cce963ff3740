/*
 * Implements a byte string with its own heap buffer, a stored length and a capacity. A capacity of
 * 0 means the string points at one shared empty buffer, which must be neither written nor freed; a
 * larger capacity means it owns the buffer, which has one extra byte for the ending zero. Most
 * changes go through AssignCopy, ConcatInPlace or Reserve, and SetLength then writes the
 * terminator. Operations that need more room build a second string and move it in, so their
 * arguments may point into the string being changed.
 */
#include "qelafx/string.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "qelafx/exception.h"

namespace {

// Shared by all empty strings without a buffer, so that creating or emptying one allocates
// nothing.
char g_emptyString[1] = {'\0'};

// Atomic, so the hook can be exchanged while another thread is loading a string.
std::atomic<AFX_LOADSTRING_PROC> g_loadString{nullptr};

// Folds just the 26 ASCII letters, whatever the locale; accented characters are left alone.
inline unsigned char FoldAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? (unsigned char)(c - 'A' + 'a') : c;
}

inline bool IsSpace(unsigned char c)
{
    // The range from '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage
    // return.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

int SafeLen(LPCSTR p)
{
    if (p == NULL)
        return 0;
    size_t n = std::strlen(p);
    // Lengths are ints, and the limit leaves room for the ending zero.
    if (n > (size_t)INT_MAX - 1)
        AfxThrowMemoryException();
    return (int)n;
}

bool IsResourceId(LPCSTR p)
{
    // A pointer value from 1 to 0xFFFF is taken as a resource number, the form MAKEINTRESOURCE
    // produces. Null is not a number and is left to the callers.
    return p != NULL && ((uintptr_t)p >> 16) == 0;
}

// Bytes are compared as unsigned, so 0xE9 sorts after 'z'. A string that is a prefix of the other
// meets its zero first and sorts lower.
int CompareFolded(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        unsigned char ca = FoldAscii((unsigned char)*a);
        unsigned char cb = FoldAscii((unsigned char)*b);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

// strcmp promises just the sign of its result; this makes it exactly -1, 0 or 1.
int Sign(int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

} // namespace

CString::CString() : m_pchData(g_emptyString), m_nDataLength(0), m_nAllocLength(0) {}

CString::CString(const CString& stringSrc) : CString()
{
    AssignCopy(stringSrc.m_pchData, stringSrc.m_nDataLength);
}

CString::CString(CString&& stringSrc) noexcept
    : m_pchData(stringSrc.m_pchData), m_nDataLength(stringSrc.m_nDataLength), m_nAllocLength(stringSrc.m_nAllocLength)
{
    // The source must let go of the buffer, or both destructors would free it. It is left as a
    // usable empty string.
    stringSrc.m_pchData = g_emptyString;
    stringSrc.m_nDataLength = 0;
    stringSrc.m_nAllocLength = 0;
}

CString::CString(TCHAR ch, int nRepeat) : CString()
{
    if (nRepeat > 0) {
        Reserve(nRepeat, false);
        std::memset(m_pchData, (unsigned char)ch, (size_t)nRepeat);
        SetLength(nRepeat);
    }
}

CString::CString(LPCSTR lpsz) : CString()
{
    // A resource number must not be read as text. Null goes to AssignCopy with length 0 and gives
    // an empty string.
    if (IsResourceId(lpsz))
        LoadString((UINT)(uintptr_t)lpsz);
    else
        AssignCopy(lpsz, SafeLen(lpsz));
}

CString::CString(LPCWSTR lpsz) : CString()
{
    *this = lpsz;
}

CString::CString(LPCSTR lpch, int nLength) : CString()
{
    // Copies exactly nLength characters and does not stop at a zero, so the text may contain
    // zeros.
    if (lpch != NULL && nLength > 0)
        AssignCopy(lpch, nLength);
}

CString::CString(const unsigned char* psz) : CString((LPCSTR)psz) {}

CString::~CString()
{
    // Only an owned buffer is freed; the shared empty one has capacity 0.
    if (m_nAllocLength > 0)
        delete[] m_pchData;
}

void CString::Reserve(int nChars, bool keep)
{
    if (nChars < 0)
        AfxThrowMemoryException();
    // A buffer that is large enough is left as it is, contents and length included, even when keep
    // is false.
    if (nChars <= m_nAllocLength)
        return;
    // Grow geometrically so that repeated += stays linear.
    int nAlloc = nChars;
    // Doubles when that is more than was asked: capacity 100 and a request for 101 gives 200. The
    // INT_MAX / 2 test keeps the doubling from overflowing.
    if (m_nAllocLength > 0 && m_nAllocLength < INT_MAX / 2 && nAlloc < m_nAllocLength * 2)
        nAlloc = m_nAllocLength * 2;
    // The nothrow form lets a failure be reported as the library's own memory exception.
    char* p = new (std::nothrow) char[(size_t)nAlloc + 1];
    if (p == NULL)
        AfxThrowMemoryException();
    // The extra byte copies the ending zero too.
    if (keep)
        std::memcpy(p, m_pchData, (size_t)m_nDataLength + 1);
    else
        p[0] = '\0';
    // The old buffer is freed only after the new one exists, so a failed allocation leaves the
    // string unchanged.
    if (m_nAllocLength > 0)
        delete[] m_pchData;
    m_pchData = p;
    m_nAllocLength = nAlloc;
    if (!keep)
        m_nDataLength = 0;
}

void CString::SetLength(int nLen)
{
    // The caller must already have made sure that nLen fits the capacity. With capacity 0 the
    // terminator is not written, because the buffer is the shared one.
    m_nDataLength = nLen;
    if (m_nAllocLength > 0)
        m_pchData[nLen] = '\0';
}

void CString::AssignCopy(const char* src, int nLen)
{
    // Assigning nothing gives the buffer back instead of keeping it for later.
    if (nLen <= 0) {
        Empty();
        return;
    }
    if (nLen > m_nAllocLength) {
        // src may point into our own buffer: copy before freeing it.
        CString tmp;
        tmp.Reserve(nLen, false);
        std::memcpy(tmp.m_pchData, src, (size_t)nLen);
        tmp.SetLength(nLen);
        *this = std::move(tmp);
        return;
    }
    // The source may be a part of this same buffer, so the ranges can overlap and memcpy would not
    // do.
    std::memmove(m_pchData, src, (size_t)nLen);
    SetLength(nLen);
}

void CString::ConcatInPlace(const char* src, int nLen)
{
    if (nLen <= 0)
        return;
    // Written as a subtraction, because adding the two lengths first could overflow.
    if (nLen > INT_MAX - 1 - m_nDataLength)
        AfxThrowMemoryException();
    int nNew = m_nDataLength + nLen;
    if (nNew > m_nAllocLength) {
        // In s += s the source is this string's own buffer, so both pieces are copied before the
        // move frees it.
        CString tmp;
        int nAlloc = nNew;
        if (m_nAllocLength < INT_MAX / 2 && m_nAllocLength * 2 > nAlloc)
            nAlloc = m_nAllocLength * 2; // geometric growth keeps repeated += linear
        tmp.Reserve(nAlloc, false);
        std::memcpy(tmp.m_pchData, m_pchData, (size_t)m_nDataLength);
        std::memcpy(tmp.m_pchData + m_nDataLength, src, (size_t)nLen);
        tmp.SetLength(nNew);
        *this = std::move(tmp);
        return;
    }
    std::memmove(m_pchData + m_nDataLength, src, (size_t)nLen);
    SetLength(nNew);
}

void CString::Empty()
{
    if (m_nAllocLength > 0)
        delete[] m_pchData;
    m_pchData = g_emptyString;
    m_nDataLength = 0;
    m_nAllocLength = 0;
}

TCHAR CString::GetAt(int nIndex) const
{
    ASSERT(nIndex >= 0 && nIndex <= m_nDataLength);
    // An index equal to the length is accepted and yields the ending zero. Anything further out
    // also returns zero, even where ASSERT does nothing.
    if (nIndex < 0 || nIndex > m_nDataLength)
        return '\0';
    return m_pchData[nIndex];
}

void CString::SetAt(int nIndex, TCHAR ch)
{
    ASSERT(nIndex >= 0 && nIndex < m_nDataLength);
    // The terminator cannot be replaced, and an empty string rejects each index, so the shared
    // buffer stays untouched.
    if (nIndex >= 0 && nIndex < m_nDataLength)
        m_pchData[nIndex] = ch;
}

CString& CString::operator=(const CString& stringSrc)
{
    if (this != &stringSrc)
        AssignCopy(stringSrc.m_pchData, stringSrc.m_nDataLength);
    return *this;
}

CString& CString::operator=(CString&& stringSrc) noexcept
{
    // Moving a string onto itself would free the buffer and then keep pointing at it.
    if (this != &stringSrc) {
        if (m_nAllocLength > 0)
            delete[] m_pchData;
        m_pchData = stringSrc.m_pchData;
        m_nDataLength = stringSrc.m_nDataLength;
        m_nAllocLength = stringSrc.m_nAllocLength;
        stringSrc.m_pchData = g_emptyString;
        stringSrc.m_nDataLength = 0;
        stringSrc.m_nAllocLength = 0;
    }
    return *this;
}

CString& CString::operator=(TCHAR ch)
{
    AssignCopy(&ch, 1);
    return *this;
}

CString& CString::operator=(LPCSTR lpsz)
{
    // Unlike the constructor, this always takes the pointer as text and never as a resource
    // number; null empties the string.
    AssignCopy(lpsz, SafeLen(lpsz));
    return *this;
}

CString& CString::operator=(LPCWSTR lpsz)
{
    // Wide text becomes ANSI: characters beyond Latin-1 have no single byte here and become '?'.
    Empty();
    if (lpsz == NULL)
        return *this;
    int n = 0;
    while (lpsz[n] != 0)
        ++n;
    if (n == 0)
        return *this;
    // Each wide unit becomes one byte, so n is the exact size.
    Reserve(n, false);
    for (int i = 0; i < n; ++i)
        m_pchData[i] = (lpsz[i] < 0x100) ? (char)(unsigned char)lpsz[i] : '?';
    SetLength(n);
    return *this;
}

CString& CString::operator=(const unsigned char* psz)
{
    return *this = (LPCSTR)psz;
}

CString& CString::operator+=(const CString& string)
{
    ConcatInPlace(string.m_pchData, string.m_nDataLength);
    return *this;
}

CString& CString::operator+=(TCHAR ch)
{
    ConcatInPlace(&ch, 1);
    return *this;
}

CString& CString::operator+=(LPCTSTR lpsz)
{
    ConcatInPlace(lpsz, SafeLen(lpsz));
    return *this;
}

CString AFXAPI operator+(const CString& string1, const CString& string2)
{
    CString s(string1);
    s += string2;
    return s;
}

CString AFXAPI operator+(const CString& string, TCHAR ch)
{
    CString s(string);
    s += ch;
    return s;
}

CString AFXAPI operator+(TCHAR ch, const CString& string)
{
    CString s(ch);
    s += string;
    return s;
}

CString AFXAPI operator+(const CString& string, LPCTSTR lpsz)
{
    CString s(string);
    s += lpsz;
    return s;
}

CString AFXAPI operator+(LPCTSTR lpsz, const CString& string)
{
    CString s(lpsz);
    s += string;
    return s;
}

int CString::Compare(LPCTSTR lpsz) const
{
    // Null compares like an empty string. The comparison ends at the first zero, so text after an
    // embedded zero does not count.
    return Sign(std::strcmp(m_pchData, lpsz != NULL ? lpsz : ""));
}

int CString::CompareNoCase(LPCTSTR lpsz) const
{
    return CompareFolded(m_pchData, lpsz != NULL ? lpsz : "");
}

int CString::Collate(LPCTSTR lpsz) const
{
    // The programs run in the C locale, where collation is byte order.
    return Compare(lpsz);
}

int CString::CollateNoCase(LPCTSTR lpsz) const
{
    return CompareNoCase(lpsz);
}

CString CString::Mid(int nFirst, int nCount) const
{
    if (nFirst < 0)
        nFirst = 0;
    if (nCount < 0)
        nCount = 0;
    if (nFirst > m_nDataLength)
        nFirst = m_nDataLength;
    // Comparing against the remaining length avoids adding nFirst and nCount, which could
    // overflow. On "hello", Mid(3, 10) is cut to 2 characters and gives "lo".
    if (nCount > m_nDataLength - nFirst)
        nCount = m_nDataLength - nFirst;
    return CString(m_pchData + nFirst, nCount);
}

CString CString::Mid(int nFirst) const
{
    // The full length is more than enough as a count; the other overload cuts it to what remains.
    return Mid(nFirst, m_nDataLength);
}

CString CString::Left(int nCount) const
{
    return Mid(0, nCount);
}

CString CString::Right(int nCount) const
{
    if (nCount < 0)
        nCount = 0;
    if (nCount > m_nDataLength)
        nCount = m_nDataLength;
    // On "hello", Right(2) starts at 5 - 2 = 3 and gives "lo".
    return CString(m_pchData + m_nDataLength - nCount, nCount);
}

void CString::MakeUpper()
{
    for (int i = 0; i < m_nDataLength; ++i) {
        if (m_pchData[i] >= 'a' && m_pchData[i] <= 'z')
            m_pchData[i] = (char)(m_pchData[i] - 'a' + 'A');
    }
}

void CString::MakeLower()
{
    for (int i = 0; i < m_nDataLength; ++i)
        m_pchData[i] = (char)FoldAscii((unsigned char)m_pchData[i]);
}

void CString::MakeReverse()
{
    std::reverse(m_pchData, m_pchData + m_nDataLength);
}

int CString::Replace(TCHAR chOld, TCHAR chNew)
{
    int n = 0;
    if (chOld == chNew)
        return 0;
    for (int i = 0; i < m_nDataLength; ++i) {
        if (m_pchData[i] == chOld) {
            m_pchData[i] = chNew;
            ++n;
        }
    }
    return n;
}

int CString::Replace(LPCTSTR lpszOld, LPCTSTR lpszNew)
{
    int nOld = SafeLen(lpszOld);
    if (nOld == 0)
        return 0;
    // A null replacement has length 0, so the matches are simply removed.
    int nNew = SafeLen(lpszNew);
    CString result;
    int count = 0;
    int start = 0;
    for (;;) {
        // The search goes on after each match in the old text, never in the inserted text, so
        // replacing "a" with "aa" ends: "a-a" becomes "aa-aa" with a count of 2.
        const char* hit = std::strstr(m_pchData + start, lpszOld);
        if (hit == NULL)
            break;
        int at = (int)(hit - m_pchData);
        result.ConcatInPlace(m_pchData + start, at - start);
        result.ConcatInPlace(lpszNew, nNew);
        start = at + nOld;
        ++count;
    }
    // Without a match the string keeps its buffer.
    if (count == 0)
        return 0;
    result.ConcatInPlace(m_pchData + start, m_nDataLength - start);
    *this = std::move(result);
    return count;
}

int CString::Remove(TCHAR chRemove)
{
    int out = 0;
    for (int i = 0; i < m_nDataLength; ++i) {
        // Kept characters slide down in place. The write index never passes the read index, so no
        // unread character is overwritten: "a-b-" without '-' ends with out = 2 and "ab".
        if (m_pchData[i] != chRemove)
            m_pchData[out++] = m_pchData[i];
    }
    int removed = m_nDataLength - out;
    if (removed > 0)
        SetLength(out);
    return removed;
}

int CString::Insert(int nIndex, TCHAR ch)
{
    return Insert(nIndex, CString(ch));
}

int CString::Insert(int nIndex, LPCTSTR pstr)
{
    if (nIndex < 0)
        nIndex = 0;
    if (nIndex > m_nDataLength)
        nIndex = m_nDataLength;
    // The result is assembled separately, so pstr may point into this string. An index outside the
    // text has been moved to the nearer end.
    CString result(m_pchData, nIndex);
    result += pstr;
    result.ConcatInPlace(m_pchData + nIndex, m_nDataLength - nIndex);
    *this = std::move(result);
    return m_nDataLength;
}

int CString::Delete(int nIndex, int nCount)
{
    if (nIndex < 0)
        nIndex = 0;
    if (nCount > 0 && nIndex < m_nDataLength) {
        if (nCount > m_nDataLength - nIndex)
            nCount = m_nDataLength - nIndex;
        // Moves the tail down over the gap: Delete(1, 2) on "abcdef" moves the 6 - 1 - 2 = 3
        // characters "def" and leaves "adef". The ranges may overlap, hence memmove.
        std::memmove(m_pchData + nIndex, m_pchData + nIndex + nCount, (size_t)(m_nDataLength - nIndex - nCount));
        SetLength(m_nDataLength - nCount);
    }
    return m_nDataLength;
}

void CString::TrimRight()
{
    int n = m_nDataLength;
    // The cast to unsigned keeps characters above 0x7F from becoming negative and failing the
    // range test wrongly.
    while (n > 0 && IsSpace((unsigned char)m_pchData[n - 1]))
        --n;
    if (n != m_nDataLength)
        SetLength(n);
}

void CString::TrimRight(TCHAR chTarget)
{
    int n = m_nDataLength;
    while (n > 0 && m_pchData[n - 1] == chTarget)
        --n;
    if (n != m_nDataLength)
        SetLength(n);
}

void CString::TrimRight(LPCTSTR lpszTargets)
{
    if (lpszTargets == NULL)
        return;
    int n = m_nDataLength;
    while (n > 0 && std::strchr(lpszTargets, m_pchData[n - 1]) != NULL)
        --n;
    if (n != m_nDataLength)
        SetLength(n);
}

void CString::TrimLeft()
{
    int n = 0;
    while (n < m_nDataLength && IsSpace((unsigned char)m_pchData[n]))
        ++n;
    // With nothing to trim, n is 0 and Delete changes nothing.
    Delete(0, n);
}

void CString::TrimLeft(TCHAR chTarget)
{
    int n = 0;
    while (n < m_nDataLength && m_pchData[n] == chTarget)
        ++n;
    Delete(0, n);
}

void CString::TrimLeft(LPCTSTR lpszTargets)
{
    if (lpszTargets == NULL)
        return;
    int n = 0;
    while (n < m_nDataLength && std::strchr(lpszTargets, m_pchData[n]) != NULL)
        ++n;
    Delete(0, n);
}

void CString::Trim()
{
    // The right end goes first, so the left trim has fewer characters to move.
    TrimRight();
    TrimLeft();
}

void CString::Trim(TCHAR chTarget)
{
    TrimRight(chTarget);
    TrimLeft(chTarget);
}

void CString::Trim(LPCTSTR lpszTargets)
{
    TrimRight(lpszTargets);
    TrimLeft(lpszTargets);
}

int CString::Find(TCHAR ch) const
{
    return Find(ch, 0);
}

int CString::Find(TCHAR ch, int nStart) const
{
    if (nStart < 0)
        nStart = 0;
    if (nStart >= m_nDataLength || ch == '\0')
        return -1;
    // Searches by length and so sees past embedded zeros, whereas the substring search stops at
    // the first one.
    const void* p = std::memchr(m_pchData + nStart, (unsigned char)ch, (size_t)(m_nDataLength - nStart));
    return p == NULL ? -1 : (int)((const char*)p - m_pchData);
}

int CString::Find(LPCTSTR lpszSub) const
{
    return Find(lpszSub, 0);
}

int CString::Find(LPCTSTR lpszSub, int nStart) const
{
    if (lpszSub == NULL)
        return -1;
    if (nStart < 0)
        nStart = 0;
    // A start equal to the length is allowed, so an empty substring is found there: on "abc",
    // Find("", 3) returns 3.
    if (nStart > m_nDataLength)
        return -1;
    const char* p = std::strstr(m_pchData + nStart, lpszSub);
    return p == NULL ? -1 : (int)(p - m_pchData);
}

int CString::ReverseFind(TCHAR ch) const
{
    if (ch == '\0')
        return -1;
    for (int i = m_nDataLength - 1; i >= 0; --i) {
        if (m_pchData[i] == ch)
            return i;
    }
    return -1;
}

int CString::FindOneOf(LPCTSTR lpszCharSet) const
{
    if (lpszCharSet == NULL || *lpszCharSet == '\0')
        return -1;
    size_t n = std::strcspn(m_pchData, lpszCharSet);
    // strcspn returns the length when no character matches, which becomes -1 here.
    return (int)n < m_nDataLength ? (int)n : -1;
}

void AFX_CDECL CString::Format(LPCTSTR lpszFormat, ...)
{
    va_list args;
    va_start(args, lpszFormat);
    FormatV(lpszFormat, args);
    va_end(args);
}

void AFX_CDECL CString::Format(UINT nFormatID, ...)
{
    CString format;
    // If the load fails, the format is empty.
    format.LoadString(nFormatID);
    va_list args;
    va_start(args, nFormatID);
    FormatV(format, args);
    va_end(args);
}

// The text is completely built before it is assigned, so an argument may point into this string.
void CString::FormatV(LPCTSTR lpszFormat, va_list argList)
{
    *this = AfxFormatV(lpszFormat, argList);
}

BOOL CString::LoadString(UINT nID)
{
    Empty();
    // The hook is read once into a local, so the pointer tested is the pointer called even if it
    // is exchanged in between.
    AFX_LOADSTRING_PROC pfn = g_loadString.load();
    if (pfn == NULL)
        return FALSE;
    if (!pfn(nID, *this)) {
        // Discards anything the hook wrote before it reported failure.
        Empty();
        return FALSE;
    }
    return TRUE;
}

AFX_LOADSTRING_PROC AFXAPI AfxSetLoadStringProc(AFX_LOADSTRING_PROC pfn)
{
    // Returns the previous hook so that a caller can put it back; passing null makes LoadString
    // return FALSE.
    return g_loadString.exchange(pfn);
}

LPTSTR CString::GetBuffer(int nMinBufLength)
{
    // A request shorter than the text is raised to its length, so existing characters are kept. If
    // the caller changes the length by writing, ReleaseBuffer must follow to bring the stored
    // length up to date.
    if (nMinBufLength < m_nDataLength)
        nMinBufLength = m_nDataLength;
    if (nMinBufLength == 0 && m_nAllocLength == 0)
        nMinBufLength = 1; // the caller writes into it: never hand out the shared empty string
    Reserve(nMinBufLength, true);
    return m_pchData;
}

void CString::ReleaseBuffer(int nNewLength)
{
    if (m_nAllocLength == 0) {
        m_nDataLength = 0;
        return;
    }
    // A negative length means the text is measured up to its zero, and the search does not go
    // beyond the capacity.
    if (nNewLength < 0)
        nNewLength = (int)strnlen(m_pchData, (size_t)m_nAllocLength);
    if (nNewLength > m_nAllocLength)
        nNewLength = m_nAllocLength;
    SetLength(nNewLength);
}

LPTSTR CString::GetBufferSetLength(int nNewLength)
{
    if (nNewLength < 0)
        nNewLength = 0;
    GetBuffer(nNewLength);
    // The length is set before the caller writes. Characters added beyond the old text are not
    // initialised, so the caller has to fill them.
    SetLength(nNewLength);
    return m_pchData;
}

void CString::FreeExtra()
{
    if (m_nAllocLength > m_nDataLength) {
        // A copy allocates exactly the length it needs, and moving it in releases the larger
        // buffer. An empty string ends up without a buffer.
        CString tmp(m_pchData, m_nDataLength);
        *this = std::move(tmp);
    }
}

// The lengths are checked because Compare stops at an embedded zero and could call strings of
// different length equal.
bool AFXAPI operator==(const CString& s1, const CString& s2) { return s1.GetLength() == s2.GetLength() && s1.Compare(s2) == 0; }
bool AFXAPI operator==(const CString& s1, LPCTSTR s2) { return s1.Compare(s2) == 0; }
bool AFXAPI operator==(LPCTSTR s1, const CString& s2) { return s2.Compare(s1) == 0; }
bool AFXAPI operator!=(const CString& s1, const CString& s2) { return !(s1 == s2); }
bool AFXAPI operator!=(const CString& s1, LPCTSTR s2) { return s1.Compare(s2) != 0; }
bool AFXAPI operator!=(LPCTSTR s1, const CString& s2) { return s2.Compare(s1) != 0; }
bool AFXAPI operator<(const CString& s1, const CString& s2) { return s1.Compare(s2) < 0; }
bool AFXAPI operator<(const CString& s1, LPCTSTR s2) { return s1.Compare(s2) < 0; }
// With the plain text on the left the operands are swapped, so the test is reversed: s1 < s2 holds
// when s2 compares greater than s1.
bool AFXAPI operator<(LPCTSTR s1, const CString& s2) { return s2.Compare(s1) > 0; }
bool AFXAPI operator>(const CString& s1, const CString& s2) { return s1.Compare(s2) > 0; }
bool AFXAPI operator>(const CString& s1, LPCTSTR s2) { return s1.Compare(s2) > 0; }
bool AFXAPI operator>(LPCTSTR s1, const CString& s2) { return s2.Compare(s1) < 0; }
bool AFXAPI operator<=(const CString& s1, const CString& s2) { return s1.Compare(s2) <= 0; }
bool AFXAPI operator<=(const CString& s1, LPCTSTR s2) { return s1.Compare(s2) <= 0; }
bool AFXAPI operator<=(LPCTSTR s1, const CString& s2) { return s2.Compare(s1) >= 0; }
bool AFXAPI operator>=(const CString& s1, const CString& s2) { return s1.Compare(s2) >= 0; }
bool AFXAPI operator>=(const CString& s1, LPCTSTR s2) { return s1.Compare(s2) >= 0; }
bool AFXAPI operator>=(LPCTSTR s1, const CString& s2) { return s2.Compare(s1) <= 0; }
