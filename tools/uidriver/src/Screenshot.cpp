#include "qeluidriver/Screenshot.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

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

// Only the unobscured part of a window can be read back from the display: what another window
// covers comes back black, since the display keeps no pixels of covered windows. Tests that keep
// screenshots of another program's windows therefore run alone (RUN_SERIAL), and check the
// capture with Unpainted().
Image CaptureRect(const Window& window) {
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

}  // namespace

Image Screenshot::Capture(const Window& window) {
    if (!window.Exists()) throw UiError("cannot capture: " + window.Describe());
    window.BringToTop();
    // RDW_UPDATENOW paints at once, also in another program: its thread is sent the paint messages,
    // and the answer to a message sent afterwards says that it has handled them.
    RedrawWindow(window.Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW);
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(window.Handle(), WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored);
    Wait::Pause(100);  // the display server draws what the program sent it
    return CaptureRect(window);
}

Image Screenshot::Save(const Window& window, const std::string& path) {
    Image img = Capture(window);
    if (!img.Save(path)) throw UiError("cannot write " + path);
    return img;
}

Image Screenshot::CapturePainted(const Window& window, unsigned timeoutMs) {
    Image image = Capture(window);
    Wait::Poll([&] {
        if (Unpainted(window, image).empty()) return true;
        image = Capture(window);
        return Unpainted(window, image).empty();
    }, timeoutMs);
    return image;
}

std::string Screenshot::Unpainted(const Window& window, const Image& image) {
    const RECT outer = window.ScreenRect();
    auto black = [&](int x, int y) { return (image.Pixel(x, y) & 0xFFFFFFu) == 0; };
    std::string problems;
    std::vector<RECT> children;
    for (const Window& child : window.Children()) {
        if (!IsWindowVisible(child.Handle())) continue;
        RECT r = child.ScreenRect();
        OffsetRect(&r, -outer.left, -outer.top);
        RECT clipped = {std::max<LONG>(r.left, 0), std::max<LONG>(r.top, 0), std::min<LONG>(r.right, image.Width()),
                        std::min<LONG>(r.bottom, image.Height())};
        if (clipped.right <= clipped.left || clipped.bottom <= clipped.top) continue;
        children.push_back(clipped);
        long dark = 0, all = 0;
        for (int y = clipped.top; y < clipped.bottom; ++y)
            for (int x = clipped.left; x < clipped.right; ++x, ++all) dark += black(x, y);
        if (dark * 2 > all)
            problems += "control " + child.ClassName() + " " + std::to_string(child.Id()) + " is mostly black; ";
    }
    auto insideChild = [&](int x, int y) {
        for (const RECT& r : children)
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
        return false;
    };
    const int tile = 16;
    for (int ty = 0; ty + tile <= image.Height(); ty += tile)
        for (int tx = 0; tx + tile <= image.Width(); tx += tile) {
            if (insideChild(tx, ty) || insideChild(tx + tile - 1, ty + tile - 1)) continue;
            bool allBlack = true;
            for (int y = ty; allBlack && y < ty + tile; ++y)
                for (int x = tx; allBlack && x < tx + tile; ++x) allBlack = black(x, y);
            if (allBlack)
                problems += "a black block at (" + std::to_string(tx) + "," + std::to_string(ty) + "); ";
        }
    return problems;
}

}  // namespace qel::ui
