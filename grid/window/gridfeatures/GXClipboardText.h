// The grid's plain-text clipboard form, without windows: one cell's text written with its escapes,
// a pasted text cut into cells, a token unescaped, and the size of a pasted block. Cells of a row
// are separated by a separator, rows by CR LF; with escaping, tabs, line breaks and backslashes
// inside a cell survive the round trip.
#pragma once

#include <afx.h>

#include <cstddef>

// Appends one cell's text. A tab becomes \t always; with bEscape a CR becomes \r, a LF \n and a
// backslash \\ (else "\n" typed into a cell would come back as a line break); without it each CR,
// LF or CR LF pair becomes one blank. Double-byte characters are copied whole.
void AFXAPI GXAppendClipboardCell(CString& strOut, const char* pszText, size_t nLength, BOOL bEscape);

// A cell's text from a pasted token: with bEscape \r, \n, \t and \\ give CR, LF, tab and a
// backslash; a backslash before anything else stays. Without it the token is taken as it is.
CString AFXAPI GXUnescapeClipboardToken(const char* p, size_t nLength, BOOL bEscape);

// Cuts a pasted text into tokens: CR, LF and each character of the separator set end one. A CR LF
// pair is one line break; the text ends at a NUL or the end of the buffer, and the line breaks
// before its end make no rows (a blank line there stores nothing). Never reads past the buffer.
class GXClipboardTextReader {
public:
    enum End { Separator, LineBreak, EndOfText };
    struct Token {
        size_t nStart = 0;  // offset of the token's first byte
        size_t nLength = 0;
        End end = EndOfText;
    };

    // An empty separator set means a tab.
    GXClipboardTextReader(const char* pBuffer, size_t nSize, const char* pszSeparators);
    // FALSE when the text has no further token.
    BOOL Next(Token& token);
    size_t GetPosition() const { return m_nPos; }

private:
    BOOL IsSeparator(unsigned char c) const;

    const char* m_p;
    size_t m_nSize;
    CString m_strSeparators;
    size_t m_nPos = 0;
    BOOL m_bDone = FALSE;
};

// Rows: the line breaks, plus one for a last line that is not empty and not ended by a break;
// columns: the most fields in a line, at least 1.
void AFXAPI GXCalcClipboardTextDimension(const char* pBuffer, size_t nSize, const char* pszSeparators,
                                         DWORD& nRows, DWORD& nCols);
