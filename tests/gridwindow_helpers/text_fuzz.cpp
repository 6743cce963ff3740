// Any cell text or choice list: lines and fields stay inside the text and their buffers, a sort
// keeps every line, line breaks cover the text in order, and hit tests land on a character.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "GXChoiceList.h"
#include "GXDoubleByte.h"
#include "GXTextLayout.h"

namespace {

// Bytes of varying width, so that breaks fall in different places.
struct Varying : GXTextMeasure {
    int TextWidth(LPCTSTR p, int n) const override
    {
        int w = 0;
        for (int i = 0; i < n; i++)
            w += 1 + ((unsigned char)p[i] % 7);
        return w;
    }
};

std::vector<std::string> LinesOf(CString text)
{
    std::vector<std::string> v;
    CString line;
    while (!text.IsEmpty()) {
        GXExtractLine(text, line);
        v.emplace_back((LPCTSTR)line);
    }
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const int nField = (int)(data[0] % 5) - 1;
    const int nWidth = data[1];
    GXSetLeadByteCodePage((data[2] & 1) ? 932 : 0);
    // The rest without NULs, as a text.
    std::string s;
    for (size_t i = 3; i < size; i++)
        if (data[i])
            s.push_back((char)data[i]);
    const CString text(s.c_str());
    const int nLen = text.GetLength();

    char buf[9];
    std::memset(buf, 0x5A, sizeof buf);
    GXGetTabField(text, nField, buf, 8);
    if (buf[8] != 0x5A || std::strlen(buf) > 7)
        std::abort();

    CString found;
    const int nFound = GXFindInChoiceList(s.size() > 2 ? s.substr(0, 2).c_str() : "", nField, text, data[2] & 2, found,
                                          data[2] & 4);
    if (nFound < 0 && !found.IsEmpty())
        std::abort();

    CString sorted = text;
    GXSortChoiceList(sorted, nField, data[2] & 2);
    std::vector<std::string> before = LinesOf(text), after = LinesOf(sorted);
    if ((data[2] & 2) && !before.empty()) {
        if (after.empty() || after[0] != before[0])
            std::abort(); // the title line stays first
    }
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    if (before != after)
        std::abort();

    const Varying measure;
    std::vector<int> st((size_t)nLen + 1), en((size_t)nLen + 1);
    const UINT nFormat = (data[2] & 8 ? GX_DT_WORDBREAK : 0) | (data[2] & 16 ? GX_DT_SINGLELINE : 0);
    const int nLines = GXBreakLines(measure, text, nLen, nWidth, nFormat, st.data(), en.data(), nLen + 1);
    int prev = 0;
    for (int i = 0; i < nLines; i++) {
        if (st[(size_t)i] < prev || en[(size_t)i] < st[(size_t)i] || en[(size_t)i] > nLen)
            std::abort();
        prev = en[(size_t)i];
    }
    const CRect rc(0, 0, nWidth, 200);
    const int nAt = GXCharIndexAtPoint(measure, text, nLen, rc, CPoint(data[1] / 2, data[0]), nFormat, 9, data[2] & 32);
    if (nAt < -1 || nAt > nLen || (nLen > 0 && nAt < 0))
        std::abort();
    // A text shortened or replaced to fit does fit.
    const int nMode = data[0] % 3;
    const CString fitted = GXFitText(measure, text, nLen, nWidth, nMode, data[2] & 64);
    if (nMode == GX_ELLIPSIS_NONE ? fitted != text
                                  : fitted != text && measure.TextWidth(fitted, fitted.GetLength()) > nWidth)
        std::abort();
    return 0;
}
