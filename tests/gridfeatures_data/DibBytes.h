// Packed bitmaps built for tests: a 40-byte (or longer) info header, no colour table, 24-bit rows
// bottom-up, each pixel's colour from a function of (x, y) with y counted from the top.
#pragma once

#include <functional>
#include <vector>

#include "GXGlobalMemory.h"

namespace gridtest {

inline std::vector<unsigned char> PackedDib(int w, int h, const std::function<unsigned long(int, int)>& color,
                                            unsigned nHeaderSize = 40)
{
    const int stride = (w * 3 + 3) / 4 * 4;
    std::vector<unsigned char> b(nHeaderSize + (size_t)stride * (size_t)(h < 0 ? -h : h), 0);
    auto put32 = [&](size_t at, unsigned long v) {
        for (int i = 0; i < 4; i++)
            b[at + (size_t)i] = (unsigned char)(v >> (8 * i));
    };
    put32(0, nHeaderSize);
    put32(4, (unsigned long)w);
    put32(8, (unsigned long)h);
    b[12] = 1;
    b[14] = 24;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const unsigned long c = color(x, h - 1 - y);
            unsigned char* p = &b[nHeaderSize + (size_t)y * stride + (size_t)x * 3];
            p[0] = (unsigned char)(c >> 16), p[1] = (unsigned char)(c >> 8), p[2] = (unsigned char)c;
        }
    return b;
}

inline HGLOBAL PackedDibBlock(const std::vector<unsigned char>& b)
{
    return GXGlobalFromBytes(b.data(), b.size(), GMEM_MOVEABLE);
}

} // namespace gridtest
