// The grid's plain-text clipboard form: writing a cell with escapes, cutting a pasted text into
// tokens, unescaping them and measuring a pasted block. Portable; the clipboard itself is the
// cut-and-paste feature's.
#include "GXClipboardText.h"

#include "GXDoubleByte.h"

// Text is appended, so strOut may already hold earlier cells. The length and not a NUL ends the
// copy. With a cell of a, CR, LF, b the result is "a b" without escaping and a\r\nb, written out
// as escapes, with it.
void AFXAPI GXAppendClipboardCell(CString& strOut, const char* pszText, size_t nLength, BOOL bEscape)
{
    for (size_t i = 0; i < nLength; i++) {
        const unsigned char c = (unsigned char)pszText[i];
        // The trail byte of a pair can have the value of a backslash, so the pair is copied before
        // the switch can see it. A lead byte that ends the text has no partner and is copied
        // alone.
        if (GXIsLeadByte(c) && i + 1 < nLength) {
            strOut += (char)c;
            strOut += pszText[++i];
            continue;
        }
        switch (c) {
        case '\t':
            strOut += "\\t";
            break;
        case '\r':
        case '\n':
            if (bEscape) {
                strOut += c == '\r' ? "\\r" : "\\n";
            } else {
                strOut += ' ';
                // Skipping the LF makes a CR LF pair one blank. An LF followed by a CR still gives
                // two.
                if (c == '\r' && i + 1 < nLength && pszText[i + 1] == '\n')
                    i++;
            }
            break;
        case '\\':
            strOut += bEscape ? "\\\\" : "\\";
            break;
        default:
            strOut += (char)c;
        }
    }
}

CString AFXAPI GXUnescapeClipboardToken(const char* p, size_t nLength, BOOL bEscape)
{
    if (!bEscape)
        return CString(p, (int)nLength);
    CString s;
    for (size_t i = 0; i < nLength; i++) {
        const unsigned char c = (unsigned char)p[i];
        if (GXIsLeadByte(c) && i + 1 < nLength) {
            s += (char)c;
            s += p[++i];
            continue;
        }
        // A backslash that is the last byte has nothing to combine with and falls through to the
        // plain copy.
        if (c == '\\' && i + 1 < nLength) {
            const char e = p[i + 1];
            // Zero means that no known escape follows; then just the backslash is copied and the
            // next byte goes through the loop by itself. Both bytes of a known escape are consumed
            // together, so in \\n the second backslash cannot start a line break: the result is a
            // backslash and an n.
            const char cOut = e == 'r' ? '\r' : e == 'n' ? '\n' : e == 't' ? '\t' : e == '\\' ? '\\' : 0;
            if (cOut != 0) {
                s += cOut;
                i++;
                continue;
            }
        }
        s += (char)c;
    }
    return s;
}

GXClipboardTextReader::GXClipboardTextReader(const char* pBuffer, size_t nSize, const char* pszSeparators)
    : m_p(pBuffer), m_nSize(pBuffer ? nSize : 0), m_strSeparators(pszSeparators && *pszSeparators ? pszSeparators : "\t")
{
    // The text ends at its NUL, and empty lines at its end are no rows: a block copied from
    // elsewhere often ends in a blank line, which would empty the cells below the paste.
    size_t n = 0;
    while (n < m_nSize && m_p[n] != 0)
        n++;
    while (n > 0 && (m_p[n - 1] == '\r' || m_p[n - 1] == '\n'))
        n--;
    m_nSize = n;
    // A text made up of line breaks alone is trimmed to nothing and yields no token, not even an
    // empty one.
    m_bDone = m_nSize == 0;
}

BOOL GXClipboardTextReader::IsSeparator(unsigned char c) const
{
    for (int i = 0; i < m_strSeparators.GetLength(); i++)
        if ((unsigned char)m_strSeparators[i] == c)
            return TRUE;
    return FALSE;
}

// Each call starts at m_nPos and leaves it behind the character that ended the token. "a", tab,
// "b", CR LF, "c" gives a with Separator, b with LineBreak and c with EndOfText. A separator at
// the very end is followed by one more, empty token.
BOOL GXClipboardTextReader::Next(Token& token)
{
    if (m_bDone)
        return FALSE;
    size_t i = m_nPos;
    while (i < m_nSize) {
        const unsigned char c = (unsigned char)m_p[i];
        if (c == 0 || c == '\r' || c == '\n' || IsSeparator(c))
            break;
        // Stepping over both bytes keeps a trail byte that equals a separator from cutting the
        // character in two. A pair broken off by the end or a NUL advances by one.
        i += GXIsLeadByte(c) && i + 1 < m_nSize && m_p[i + 1] != 0 ? 2 : 1;
    }
    token.nStart = m_nPos;
    token.nLength = i - m_nPos;
    if (i >= m_nSize || m_p[i] == 0) {
        token.end = EndOfText;
        m_nPos = i;
        m_bDone = TRUE;
        return TRUE;
    }
    const char c = m_p[i];
    if (c == '\r' || c == '\n') {
        token.end = LineBreak;
        i++;
        if (c == '\r' && i < m_nSize && m_p[i] == '\n')
            i++;
        if (i >= m_nSize || m_p[i] == 0)
            m_bDone = TRUE;
    } else {
        token.end = Separator;
        i++;
    }
    m_nPos = i;
    return TRUE;
}

void AFXAPI GXCalcClipboardTextDimension(const char* pBuffer, size_t nSize, const char* pszSeparators,
                                         DWORD& nRows, DWORD& nCols)
{
    // These results stand for an empty text: no rows, one column.
    nRows = 0;
    nCols = 1;
    GXClipboardTextReader reader(pBuffer, nSize, pszSeparators);
    GXClipboardTextReader::Token token;
    DWORD nFields = 0;
    BOOL bLineHasText = FALSE;
    while (reader.Next(token)) {
        nFields++;
        // A separator counts as text, so a last line holding one tab is a row of two empty fields.
        bLineHasText = bLineHasText || token.nLength > 0 || token.end == GXClipboardTextReader::Separator;
        if (nFields > nCols)
            nCols = nFields;
        if (token.end == GXClipboardTextReader::LineBreak) {
            nRows++;
            nFields = 0;
            bLineHasText = FALSE;
        } else if (token.end == GXClipboardTextReader::EndOfText && bLineHasText) {
            nRows++;
        }
    }
}
