// A 32-bit top-down surface in a memory device context, for tests that read back what was painted
// pixel for pixel.
#pragma once

#include <windows.h>

#include <cstdint>

class MemorySurface {
public:
    MemorySurface(int w, int h) : width(w), height(h) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        dc = ::CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        bitmap = ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        pixels = static_cast<const std::uint32_t*>(bits);
        old = ::SelectObject(dc, bitmap);
    }
    ~MemorySurface() {
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
    }
    MemorySurface(const MemorySurface&) = delete;
    MemorySurface& operator=(const MemorySurface&) = delete;

    void Fill(COLORREF colour) {
        RECT r{0, 0, width, height};
        HBRUSH b = ::CreateSolidBrush(colour);
        ::FillRect(dc, &r, b);
        ::DeleteObject(b);
    }
    // 0xRRGGBB of a pixel, after what GDI still holds back has been drawn.
    std::uint32_t Pixel(int x, int y) const {
        ::GdiFlush();
        return pixels[y * width + x] & 0xFFFFFFu;
    }

    const int width, height;
    HDC dc = nullptr;

private:
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    const std::uint32_t* pixels = nullptr;
};
