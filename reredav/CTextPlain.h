// Text part writer. Plain 7-bit text is wrapped at the line length at blanks; text with 8-bit
// characters or lines too long for SMTP goes quoted-printable with its character set declared,
// so that it arrives byte for byte.
#pragma once

#include "CMIMEContentAgent.h"

#include <string>

class CTextPlain : public CMIMEContentAgent {
public:
    CTextPlain(int nContentType, UINT nWrapPos = 76);

    BOOL AppendPart(LPCTSTR szContent, LPCTSTR szParameters, int nEncoding, BOOL bPath,
                    CStringList& chunks) override;
    CString GetContentTypeString() override;
    CString BuildSubHeader(LPCTSTR szContent, LPCTSTR szParameters) override;

    // Character set of 8-bit text: the ANSI code page's registered name.
    static CString AnsiCharset();
    static UINT AnsiCodePage();
    static CString CharsetOf(UINT codePage);
    // Bytes of the character that starts at p in the code page, at most 'left'; 1 for a byte that
    // starts no whole character.
    static size_t CharLength(UINT codePage, const unsigned char* p, size_t left);
    // Line ends as CR LF: bare CR and bare LF become CR LF.
    static std::string NormalizeLineEnds(const std::string& text);
    // Wrap of lines longer than nWrapPos at blanks (a blank run is replaced by the line break).
    static std::string Wrap(const std::string& text, size_t nWrapPos);
    static std::string QuotedPrintable(const std::string& text);
    // TRUE when the text cannot go as 7-bit lines: a byte above 127 or NUL, or a line of more
    // than 998 characters.
    static bool NeedsQuotedPrintable(const std::string& text);

protected:
    UINT m_nWrapPos;
};
