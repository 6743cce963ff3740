// A calculator key's drawing: frames in the shared system colours, then the image or the label.
#include "CGXBCalcBtn.h"

#ifdef _WIN32
#include "GXSysColorCache.h"

namespace {

// One-pixel frame: top and left in one colour, bottom and right in the other; the rectangle
// shrinks by one pixel.
void Frame(HDC hDC, RECT& r, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    // An opaque ExtTextOut without text fills the rectangle with the background colour, so no
    // brush has to be made or freed.
    auto fill = [hDC](int l, int t, int w, int h, COLORREF c) {
        ::SetBkColor(hDC, c);
        RECT rc = {l, t, l + w, t + h};
        ::ExtTextOut(hDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    };
    const int w = r.right - r.left, h = r.bottom - r.top;
    // The top and left lines stop one pixel short, which leaves the top right and bottom left
    // corners to the second colour.
    fill(r.left, r.top, w - 1, 1, clrTopLeft);
    fill(r.left, r.top, 1, h - 1, clrTopLeft);
    fill(r.right - 1, r.top, 1, h, clrBottomRight);
    fill(r.left, r.bottom - 1, w, 1, clrBottomRight);
    ::InflateRect(&r, -1, -1);
}

} // namespace

void CGXBCalcBtn::Draw(HDC hDC, HFONT hFont) const
{
    const GXSysColorCache* c = GXGetSysColorCache();
    // A copy, since each Frame call shrinks it; what is left at the end is the face.
    RECT r = m_rect;
    // Pressed takes three frames and raised two, so the pressed face is one pixel smaller on each
    // side and the centred content stays in place.
    if (IsPressed()) {
        Frame(hDC, r, c->clrBtnShadow, c->clrBtnHilite);
        Frame(hDC, r, c->clrWindowFrame, c->clrWindowFrame);
        Frame(hDC, r, c->clrBtnShadow, c->clrBtnShadow);
    } else {
        Frame(hDC, r, c->clrBtnHilite, c->clrBtnShadow);
        Frame(hDC, r, c->clr3dLight, c->clrBtnShadow);
    }
    ::SetBkColor(hDC, c->clrBtnFace);
    ::ExtTextOut(hDC, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
    if (m_hImage != nullptr) {
        BITMAP bm;
        // If the bitmap cannot be described, the code goes on to draw the label instead.
        if (::GetObject(m_hImage, sizeof(bm), &bm) != 0) {
            HDC hMem = ::CreateCompatibleDC(hDC);
            HGDIOBJ hOld = ::SelectObject(hMem, m_hImage);
            ::BitBlt(hDC, (r.left + r.right - bm.bmWidth) / 2, (r.top + r.bottom - bm.bmHeight) / 2, bm.bmWidth,
                     bm.bmHeight, hMem, 0, 0, SRCCOPY);
            ::SelectObject(hMem, hOld);
            ::DeleteDC(hMem);
            // An image replaces the label; the two are not drawn together.
            return;
        }
    }
    HGDIOBJ hOldFont = ::SelectObject(hDC, hFont);
    ::SetTextColor(hDC, m_rgbText);
    ::SetBkMode(hDC, TRANSPARENT);
    ::DrawText(hDC, m_strLabel, m_strLabel.GetLength(), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(hDC, hOldFont);
}
#endif
