/*
 * Tests bytes against a process-wide code page and assembles typed bytes into characters. The
 * half-finished character is kept by the caller, who must pass the same flag and byte variables
 * again for the next typed byte.
 */
#include "GXDoubleByte.h"

namespace {

UINT g_nCodePage = 0;

#ifndef _WIN32
// Lead-byte ranges of the double-byte code pages.
struct LeadRanges {
    UINT nCodePage;
    BYTE first1, last1, first2, last2;
};
const LeadRanges kLeadRanges[] = {
    {932, 0x81, 0x9F, 0xE0, 0xFC}, // Shift JIS
    {936, 0x81, 0xFE, 0x81, 0xFE}, // GBK
    {949, 0x81, 0xFE, 0x81, 0xFE}, // Unified Hangul
    {950, 0x81, 0xFE, 0x81, 0xFE}, // Big5
};
#endif

} // namespace

void AFXAPI GXSetLeadByteCodePage(UINT nCodePage) { g_nCodePage = nCodePage; }

UINT AFXAPI GXGetLeadByteCodePage() { return g_nCodePage; }

BOOL AFXAPI GXIsLeadByte(BYTE nByte)
{
#ifdef _WIN32
    return g_nCodePage ? ::IsDBCSLeadByteEx(g_nCodePage, nByte) : ::IsDBCSLeadByte(nByte);
#else
    // A code page not in the table, 0 included, has no lead bytes.
    for (const LeadRanges& r : kLeadRanges)
        if (r.nCodePage == g_nCodePage)
            return (nByte >= r.first1 && nByte <= r.last1) || (nByte >= r.first2 && nByte <= r.last2);
    return FALSE;
#endif
}

BOOL AFXAPI GXCharToString(UINT nChar, CString& strChar, BOOL& bPending, BYTE& nLeadByte)
{
    const BYTE nByte = (BYTE)nChar;
    // Comes before the lead-byte test because a second byte can itself lie in a lead-byte range:
    // under 932, 0x83 then 0x81 makes one character.
    if (bPending) {
        bPending = FALSE;
        const char both[3] = {(char)nLeadByte, (char)nByte, '\0'};
        strChar = both;
        return TRUE;
    }
    if (GXIsLeadByte(nByte)) {
        bPending = TRUE;
        nLeadByte = nByte;
        strChar.Empty();
        return TRUE;
    }
    strChar = CString((TCHAR)nByte, 1);
    return FALSE;
}
