/*
 * Escapes plain text byte by byte and wraps it as a group, and puts a document header around
 * stored values that lack one.
 */
#include "GXRtfText.h"

#include "GXDoubleByte.h"

namespace GXRtfText {

CString Escape(const CString& sPlain)
{
    static const char kHex[] = "0123456789abcdef";
    CString out;
    const int n = sPlain.GetLength();
    for (int i = 0; i < n; i++) {
        const unsigned char c = (unsigned char)sPlain[i];
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += (char)c;
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < n && sPlain[i + 1] == '\n')
                i++;
            // The space ends the control word; without it a following "b" would be read as part of
            // "\parb".
            out += "\\par ";
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (c >= 0x80 || c < 0x20) {
            out += "\\'";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += (char)c;
        }
    }
    return out;
}

CString PlainToGroup(const CString& sPlain, int nMaxLength)
{
    CString sText(sPlain);
    // The cut comes before escaping, so it counts the text's own bytes and cannot split an escape.
    if (nMaxLength > 0 && sText.GetLength() > nMaxLength) {
        int nCut = 0;
        // Whole characters only: a lead byte never stays without its trail byte.
        while (nCut < nMaxLength) {
            const int nLen = GXIsLeadByte((BYTE)sText[nCut]) && nCut + 1 < sText.GetLength() ? 2 : 1;
            // With a limit of 3 and a double-byte character at bytes 2 and 3, the cut stays at 2.
            if (nCut + nLen > nMaxLength)
                break;
            nCut += nLen;
        }
        sText = sText.Left(nCut);
    }
    return "{" + Escape(sText) + "}";
}

BOOL IsDocument(const CString& sRtf)
{
    return sRtf.Left(5) == "{\\rtf" || sRtf.Left(6) == "{\\urtf";
}

CString ToDocument(const CString& sValue)
{
    if (IsDocument(sValue))
        return sValue;
    // The space keeps a value such as "23" from turning the header into "\rtf123"; a brace needs
    // none.
    return "{\\rtf1" + CString(sValue.Left(1) == "{" ? "" : " ") + sValue + "}";
}

} // namespace GXRtfText
