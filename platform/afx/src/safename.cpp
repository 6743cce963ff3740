#include "qelsafename.h"

#include <cstring>

namespace {

BOOL Refuse(CString* pWhy, const CString& why)
{
    if (pWhy)
        *pWhy = why;
    return FALSE;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Windows opens a device for a name whose part before the first dot (trailing blanks dropped) is
// a device name, whatever the extension: "nul.rec" is the null device.
bool IsDeviceName(LPCSTR name)
{
    std::size_t stem = std::strcspn(name, ".");
    while (stem > 0 && name[stem - 1] == ' ')
        --stem;
    char up[8] = {};
    if (stem < 3 || stem >= sizeof up)
        return false;
    for (std::size_t i = 0; i < stem; ++i)
        up[i] = Upper(name[i]);
    static const char* const kPlain[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* d : kPlain)
        if (std::strcmp(up, d) == 0)
            return true;
    // COM and LPT with one digit, the superscript digits of the ANSI code page included.
    if (stem == 4 && (std::strncmp(up, "COM", 3) == 0 || std::strncmp(up, "LPT", 3) == 0)) {
        unsigned char d = static_cast<unsigned char>(up[3]);
        return (d >= '0' && d <= '9') || d == 0xB9 || d == 0xB2 || d == 0xB3;
    }
    return false;
}

} // namespace

BOOL QelIsSafeFileName(LPCSTR name, CString* pWhy)
{
    if (!name || !*name)
        return Refuse(pWhy, "is empty");
    for (LPCSTR p = name; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        CString why;
        if (c < 0x20 || c == 0x7F) {
            why.Format("contains the control character 0x%02X", c);
            return Refuse(pWhy, why);
        }
        if (c == '\\' || c == '/') {
            why.Format("contains the path separator '%c'", c);
            return Refuse(pWhy, why);
        }
        if (std::strchr(":*?\"<>|", c)) {
            why.Format("contains the character '%c', which a file name cannot hold", c);
            return Refuse(pWhy, why);
        }
    }
    if (std::strstr(name, ".."))
        return Refuse(pWhy, "contains \"..\"");
    if (IsDeviceName(name))
        return Refuse(pWhy, "is a device name");
    return TRUE;
}
