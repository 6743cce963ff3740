// A small reader of the RTF that plain text is escaped into: a group's text with the escapes
// undone (\\ \{ \} \'hh \par \tab), other control words skipped, group depth checked. Shared by the
// native tests and the fuzz target as the oracle of the escaper.
#pragma once

#include <cctype>
#include <string>

namespace rtfcheck {

// The text of an RTF fragment; ok is false when braces do not balance or a '{' or '}' stands
// unescaped inside the outermost group (what an injected group would leave).
inline std::string Decode(const std::string& rtf, bool& ok, int nDepthAllowed = 1)
{
    std::string out;
    ok = true;
    int depth = 0;
    auto hex = [](char c) { return std::isdigit((unsigned char)c) ? c - '0' : (std::tolower((unsigned char)c) - 'a' + 10); };
    for (size_t i = 0; i < rtf.size(); i++) {
        const char c = rtf[i];
        if (c == '{') {
            if (++depth > nDepthAllowed)
                ok = false;
        } else if (c == '}') {
            if (--depth < 0)
                ok = false;
        } else if (c == '\\') {
            if (i + 1 >= rtf.size()) {
                ok = false;
                break;
            }
            const char n = rtf[i + 1];
            if (n == '\\' || n == '{' || n == '}') {
                out += n;
                i++;
            } else if (n == '\'') {
                if (i + 3 >= rtf.size() || !std::isxdigit((unsigned char)rtf[i + 2]) ||
                    !std::isxdigit((unsigned char)rtf[i + 3])) {
                    ok = false;
                    break;
                }
                out += (char)(hex(rtf[i + 2]) * 16 + hex(rtf[i + 3]));
                i += 3;
            } else if (std::isalpha((unsigned char)n)) {
                size_t j = i + 1;
                while (j < rtf.size() && std::isalpha((unsigned char)rtf[j]))
                    j++;
                const std::string word = rtf.substr(i + 1, j - i - 1);
                if (j < rtf.size() && rtf[j] == ' ')
                    j++;
                if (word == "par")
                    out += '\n';
                else if (word == "tab")
                    out += '\t';
                else
                    ok = false; // no other control word may come out of plain text
                i = j - 1;
            } else {
                ok = false;
            }
        } else {
            if ((unsigned char)c >= 0x80 || c == '\r' || c == '\n')
                ok = false; // 8-bit bytes and raw line breaks must be escaped
            out += c;
        }
    }
    if (depth != 0)
        ok = false;
    return out;
}

// The plain text with its line breaks (CR LF, CR, LF) as single LFs: what the escaper keeps.
inline std::string NormalizeBreaks(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); i++) {
        if (s[i] == '\r') {
            out += '\n';
            if (i + 1 < s.size() && s[i + 1] == '\n')
                i++;
        } else {
            out += s[i];
        }
    }
    return out;
}

} // namespace rtfcheck
