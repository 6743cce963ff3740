// What the screen shows of a window's client rectangle, read from the window's DC without painting
// it again: one 0x00RRGGBB value a pixel, row by row.
#pragma once

#include <afxwin.h>

#include <vector>

inline std::vector<COLORREF> ScreenPixels(HWND hWnd, const CRect& rect)
{
    std::vector<COLORREF> pixels;
    HDC hdc = ::GetDC(hWnd);
    HDC mem = ::CreateCompatibleDC(hdc);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = rect.Width();
    bi.bmiHeader.biHeight = -rect.Height();
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HBITMAP bmp = ::CreateDIBSection(hdc, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    ::BitBlt(mem, 0, 0, rect.Width(), rect.Height(), hdc, rect.left, rect.top, SRCCOPY);
    ::GdiFlush();
    const DWORD* p = static_cast<const DWORD*>(pBits);
    pixels.assign(p, p + rect.Width() * rect.Height());
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
    ::ReleaseDC(hWnd, hdc);
    return pixels;
}
