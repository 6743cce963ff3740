/*
 * Turns a text into one MIME part, sent either as wrapped 7-bit lines or as quoted-printable.
 * AppendPart and BuildSubHeader both normalize the line ends and run the same test on the same
 * text, so the transfer encoding the header declares matches the body that follows it. Normalizing
 * has to come first, because the test, the wrap and the encoder recognise only CR LF as a line
 * end.
 */
#include "CTextPlain.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Longest line SMTP carries, without its CR LF.
const size_t kMaxSmtpLine = 998;

} // namespace

CTextPlain::CTextPlain(int nContentType, UINT nWrapPos) : CMIMEContentAgent(nContentType), m_nWrapPos(nWrapPos) {}

CString CTextPlain::GetContentTypeString() { return CString("text/plain"); }

UINT CTextPlain::AnsiCodePage() {
#ifdef _WIN32
    return GetACP();
#else
    return 1252; // the code page of the Windows programs' default locale
#endif
}

CString CTextPlain::AnsiCharset() { return CharsetOf(AnsiCodePage()); }

CString CTextPlain::CharsetOf(UINT codePage) {
    // Mail readers know the double-byte code pages by their registered names only.
    static const struct {
        UINT codePage;
        const char* name;
    } kNames[] = {
        {932, "Shift_JIS"}, {936, "GBK"}, {949, "EUC-KR"}, {950, "Big5"}, {65001, "utf-8"},
    };
    for (const auto& n : kNames)
        if (n.codePage == codePage)
            return CString(n.name);
    // Any other code page gets a name built from its number: 1252 gives "windows-1252".
    CString name;
    name.Format("windows-%u", codePage);
    return name;
}

// The first byte decides the length, and the result never exceeds 'left'. In code page 932 the
// byte 0x83 gives 2, but 1 when it is the last byte of the text.
size_t CTextPlain::CharLength(UINT codePage, const unsigned char* p, size_t left) {
    if (left == 0)
        return 0;
    const unsigned char b = p[0];
    size_t length = 1;
    switch (codePage) {
    case 932: length = ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) ? 2 : 1; break;
    case 936: case 949: case 950: length = (b >= 0x81 && b <= 0xFE) ? 2 : 1; break;
    case 65001:
        length = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b <= 0xDF ? 2 : 1;
        // The chain above gives 3 for every byte from 0xF5 up, none of which can start a UTF-8
        // character, so they are put back to 1.
        if (b >= 0xF5)
            length = 1;
        // The bound is tested before p[i] is read, so a sequence cut off by the end of the text is
        // not read past its end.
        for (size_t i = 1; i < length; ++i)
            if (i >= left || (p[i] & 0xC0) != 0x80)
                return 1; // a broken sequence goes byte by byte
        break;
    default: break;
    }
    return length <= left ? length : left;
}

std::string CTextPlain::NormalizeLineEnds(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            out += "\r\n";
            // A CR LF pair is consumed as one line end; otherwise its LF would add a second one.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

bool CTextPlain::NeedsQuotedPrintable(const std::string& text) {
    size_t lineLength = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80 || c == 0)
            return true;
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            lineLength = 0;
            // A line of 998 characters passes and the 999th makes the answer true. The CR LF
            // itself is not counted.
            ++i;
        } else if (++lineLength > kMaxSmtpLine) {
            return true;
        }
    }
    return false;
}

// With nWrapPos 10, "hello big world" has blanks at 5 and 9. The later one is taken, giving "hello
// big" and "world".
std::string CTextPlain::Wrap(const std::string& text, size_t nWrapPos) {
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    size_t pos = 0;
    // The test is <= so that a text ending in CR LF gets one last pass with an empty rest, which
    // ends the loop without adding anything.
    while (pos <= text.size()) {
        size_t end = text.find("\r\n", pos);
        bool terminated = end != std::string::npos;
        if (!terminated)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        while (line.size() > nWrapPos) {
            // The last blank at or before the limit that follows some text, else the first after.
            size_t split = std::string::npos;
            // Indentation is never a split point: cutting there would trim the first part to
            // nothing and put out an empty line.
            bool seenText = false;
            for (size_t i = 0; i < line.size(); ++i) {
                if (!IsBlank(line[i]))
                    seenText = true;
                else if (seenText && (i <= nWrapPos || split == std::string::npos))
                    split = i;
                // A blank exactly at nWrapPos still counts, since the text before it is just
                // nWrapPos characters long.
                if (i >= nWrapPos && split != std::string::npos)
                    break;
            }
            if (split == std::string::npos)
                break; // one long word: left as it is
            size_t left = split;
            while (left > 0 && IsBlank(line[left - 1]))
                --left;
            size_t right = split;
            while (right < line.size() && IsBlank(line[right]))
                ++right;
            if (right == line.size())
                break; // only blanks follow: nothing to move to a new line
            out.append(line, 0, left);
            out += "\r\n";
            // At least one character of text and one blank go each time, so the loop comes to an
            // end.
            line.erase(0, right);
        }
        out += line;
        if (!terminated)
            break;
        out += "\r\n";
        pos = end + 2;
    }
    return out;
}

std::string CTextPlain::QuotedPrintable(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    size_t column = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += "\r\n";
            column = 0;
            ++i;
            continue;
        }
        // A blank before a line end or at the end of the text is written as =20 or =09, because
        // mail systems may strip trailing blanks.
        bool lineEndFollows = i + 1 == text.size() || text[i + 1] == '\r';
        bool literal = (c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !lineEndFollows);
        size_t width = literal ? 1 : 3;
        // A line holds at most 75 characters plus the '='. At column 72 a three-character code
        // still fits; at 73 it moves to the next line whole, so no code is split.
        if (column + width > 75) { // room for the soft break's '='
            out += "=\r\n";
            column = 0;
        }
        if (literal) {
            out += static_cast<char>(c);
        } else {
            // The high half of the byte comes first: 0xE9 becomes "=E9", and '=' itself becomes
            // "=3D".
            out += '=';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
        column += width;
    }
    return out;
}

// The parameters are appended straight after the type, so they must bring their own leading "; ".
CString CTextPlain::BuildSubHeader(LPCTSTR szContent, LPCTSTR szParameters) {
    std::string text = NormalizeLineEnds(szContent ? szContent : "");
    CString parameters(szParameters ? szParameters : "");
    CString header;
    if (NeedsQuotedPrintable(text)) {
        // A character set given by the caller wins. The search runs on a lower-case copy, so
        // "Charset=" is found too while the parameters keep their spelling.
        CString lower(parameters);
        lower.MakeLower();
        if (lower.Find("charset") < 0)
            parameters += "; charset=" + AnsiCharset();
        header.Format("Content-Type: %s%s\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n",
                      (LPCTSTR)GetContentTypeString(), (LPCTSTR)parameters);
    } else {
        header.Format("Content-Type: %s%s\r\nContent-Transfer-Encoding: 7Bit\r\n\r\n",
                      (LPCTSTR)GetContentTypeString(), (LPCTSTR)parameters);
    }
    return header;
}

BOOL CTextPlain::AppendPart(LPCTSTR szContent, LPCTSTR szParameters, int nEncoding, BOOL bPath,
                            CStringList& chunks) {
    std::string text = NormalizeLineEnds(szContent ? szContent : "");
    std::string body = NeedsQuotedPrintable(text) ? QuotedPrintable(text) : Wrap(text, m_nWrapPos);
    CString chunk = BuildSubHeader(szContent, szParameters);
    chunk += CString(body.c_str());
    chunks.AddTail(chunk);
    return TRUE;
}
