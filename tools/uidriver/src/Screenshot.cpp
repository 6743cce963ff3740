#include "qeluidriver/Screenshot.h"

#include <windows.h>

#include <cstring>

#include "qeluidriver/UiError.h"
#include "qeluidriver/Wait.h"

namespace qel::ui {
namespace {

// Owns a screen or window DC for the length of one copy.
class DcLease {
public:
    DcLease(HWND hwnd, HDC dc) : hwnd_(hwnd), dc_(dc) {}
    ~DcLease() {
        if (dc_) ReleaseDC(hwnd_, dc_);
    }
    DcLease(const DcLease&) = delete;
    DcLease& operator=(const DcLease&) = delete;
    HDC Get() const { return dc_; }

private:
    HWND hwnd_;
    HDC dc_;
};

// Copies `width` x `height` pixels at (x, y) of `source` into an image.
Image Copy(HDC source, int x, int y, int width, int height) {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;  // top row first
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(source, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dib) throw UiError("cannot create a DIB section for a capture");
    HDC mem = CreateCompatibleDC(source);
    HGDIOBJ old = SelectObject(mem, dib);
    const BOOL ok = BitBlt(mem, 0, 0, width, height, source, x, y, SRCCOPY | CAPTUREBLT);
    GdiFlush();
    Image img(width, height);
    if (ok) {
        for (int row = 0; row < height; ++row)
            std::memcpy(img.Row(row), static_cast<const std::uint8_t*>(bits) + static_cast<std::size_t>(row) * width * 4,
                        static_cast<std::size_t>(width) * 4);
    }
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(dib);
    if (!ok) throw UiError("BitBlt failed for a capture (error " + std::to_string(GetLastError()) + ")");
    img.MakeOpaque();
    return img;
}

}  // namespace

Image Screenshot::Capture(const Window& window) {
    if (!window.Exists()) throw UiError("cannot capture: " + window.Describe());
    window.BringToTop();
    RedrawWindow(window.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    Wait::Pause(300);  // the owner paints when its queue is empty

    const RECT r = window.ScreenRect();
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    if (width <= 0 || height <= 0) throw UiError("cannot capture a window without size: " + window.Describe());

    {
        DcLease dc(window.Handle(), GetWindowDC(window.Handle()));
        if (dc.Get()) {
            Image img = Copy(dc.Get(), 0, 0, width, height);
            if (!img.IsBlank()) return img;
        }
    }
    // Some drivers give no window DC for another program's window: copy from the screen instead.
    DcLease screen(nullptr, GetDC(nullptr));
    if (!screen.Get()) throw UiError("no screen DC for a capture");
    return Copy(screen.Get(), r.left, r.top, width, height);
}

Image Screenshot::Save(const Window& window, const std::string& path) {
    Image img = Capture(window);
    if (!img.Save(path)) throw UiError("cannot write " + path);
    return img;
}

}  // namespace qel::ui
