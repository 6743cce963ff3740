// Plain text from anywhere (typed, pasted, stored through the grid) is escaped into a cell's RTF
// group: whatever the bytes, the group must balance, carry no control word or group of the text's
// own, no raw 8-bit byte or line break, and read back as the text (line breaks as LF), cut to the
// maximum length given in the first byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../../grid/controls/GXRtfText.h"
#include "RtfDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int nMax = data[0] % 8; // 0: no limit
    std::string plain(reinterpret_cast<const char*>(data + 1), size - 1);
    plain = plain.substr(0, plain.find('\0')); // a cell text ends at its zero byte
    const CString group = GXRtfText::PlainToGroup(CString(plain.c_str()), nMax);
    bool ok = false;
    const std::string back = rtfcheck::Decode(std::string((LPCTSTR)group, group.GetLength()), ok);
    if (!ok)
        std::abort();
    const std::string expected = rtfcheck::NormalizeBreaks(nMax > 0 && (int)plain.size() > nMax
                                                               ? plain.substr(0, nMax)
                                                               : plain);
    if (back != expected)
        std::abort();
    return 0;
}
