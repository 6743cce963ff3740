// Windows side of SECImage: screen depth, palettes and device bitmaps.
#include "SECImage.h"

#include <afxwin.h>

#include <cstring>
#include <vector>

namespace varnex {
namespace foundation {

namespace {
// Holds the screen's device context for the enclosing scope. hdc may be null when GetDC fails, so
// test it where that matters. Keep it a local and never copy it, because each copy would release
// the same handle again.
struct ScreenDC {
    HDC hdc = ::GetDC(nullptr);
    ~ScreenDC() {
        if (hdc)
            ::ReleaseDC(nullptr, hdc);
    }
};
} // namespace

void SECImage::ReadScreenDepth() {
    ScreenDC screen;
    if (!screen.hdc)
        return;
    int bits = ::GetDeviceCaps(screen.hdc, BITSPIXEL);
    int planes = ::GetDeviceCaps(screen.hdc, PLANES);
    // The product of bits and planes decides: 32 bits in 1 plane store zero for both fields, while
    // 1 bit in 4 planes stores m_nDeviceBitsPixel 1 and the colour count for a depth of 4.
    if (bits * planes > 8) {
        m_nDeviceBitsPixel = 0;
        m_nColourCount = 0;
    } else {
        m_nDeviceBitsPixel = bits;
        m_nColourCount = ColourCountFor(WORD(bits * planes));
    }
    m_nDevicePlanes = planes;
}

void SECImage::FreePalette() {
    delete m_pPalette;
    m_pPalette = nullptr;
}

// TRUE does not promise a palette: images above 8 bits and images without entries succeed with
// m_pPalette left as it was.
BOOL SECImage::CreatePalette() {
    if (m_nBitsPerPixel > 8)
        return TRUE;
    std::vector<SECPaletteEntry> entries = PaletteEntries();
    if (entries.empty())
        return TRUE;
    // LOGPALETTE already contains one entry, so the block has one to spare: 16 entries take 8 + 64
    // = 72 bytes where 68 would do.
    std::vector<BYTE> block(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY));
    LOGPALETTE* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = WORD(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        lp->palPalEntry[i].peRed = entries[i].red;
        lp->palPalEntry[i].peGreen = entries[i].green;
        lp->palPalEntry[i].peBlue = entries[i].blue;
        lp->palPalEntry[i].peFlags = 0;
    }
    // The old palette goes only now, so a failure below leaves m_pPalette null and not pointing at
    // the earlier one.
    FreePalette();
    m_pPalette = new CPalette;
    if (!m_pPalette->CreatePalette(lp)) {
        FreePalette();
        return FALSE;
    }
    return TRUE;
}

// The caller owns the returned CBitmap and must delete it. Rows have to be padded, because
// StretchDIBits expects each one to start on a 4-byte boundary.
CBitmap* SECImage::MakeBitmap(CDC* pDC) const {
    if (m_header.size() < 40 || m_bits.empty() || !m_bRowsPadded)
        return nullptr;
    HDC hdc = pDC ? pDC->m_hDC : nullptr;
    HDC mem = ::CreateCompatibleDC(hdc);
    if (!mem)
        return nullptr;
    ScreenDC screen;
    // Compatibility is taken from the caller's or the screen's context; a bitmap made compatible
    // with the new memory context would be monochrome.
    HBITMAP hbm = ::CreateCompatibleBitmap(hdc ? hdc : screen.hdc, m_nWidth, m_nHeight);
    if (!hbm) {
        ::DeleteDC(mem);
        return nullptr;
    }
    HGDIOBJ old = ::SelectObject(mem, hbm);
    ::StretchDIBits(mem, 0, 0, m_nWidth, m_nHeight, 0, 0, m_nWidth, m_nHeight, m_bits.data(),
                    reinterpret_cast<const BITMAPINFO*>(m_header.data()), DIB_RGB_COLORS, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    // From here the CBitmap owns hbm and deletes it in its destructor.
    CBitmap* pBitmap = new CBitmap;
    pBitmap->Attach(hbm);
    return pBitmap;
}

// The first two checks fail before FreeImage, so the old image survives them; a failing GetDIBits
// comes later and leaves the image freed.
BOOL SECImage::CreateFromBitmap(CDC* pDC, CBitmap* pBitmap) {
    if (!pBitmap || !pBitmap->GetSafeHandle())
        return FALSE;
    BITMAP bm{};
    if (!::GetObjectA(pBitmap->GetSafeHandle(), sizeof bm, &bm))
        return FALSE;
    // Depths are rounded up to 1, 4, 8 or 24: a 16-bit bitmap is read as 24-bit, and 4 planes of 1
    // bit as 4-bit.
    int depth = bm.bmPlanes * bm.bmBitsPixel;
    WORD bitCount = depth > 8 ? 24 : WORD(depth <= 1 ? 1 : depth <= 4 ? 4 : 8);
    FreeImage();
    m_nWidth = bm.bmWidth;
    m_nHeight = bm.bmHeight;
    m_nBitsPerPixel = bitCount;
    DWORD row = PaddedRowBytes(bitCount, m_nWidth);
    m_header.assign(40 + 4 * ColourCountFor(bitCount), 0);
    SetHeaderField32(0, 40);
    SetHeaderField32(4, DWORD(m_nWidth));
    // A positive height makes GetDIBits deliver the rows bottom-up, the order this class keeps.
    SetHeaderField32(8, DWORD(m_nHeight));
    SetHeaderField16(12, 1);
    SetHeaderField16(14, bitCount);
    SetHeaderField32(20, row * DWORD(m_nHeight));
    m_bits.assign(size_t(row) * size_t(m_nHeight), 0);
    HDC hdc = pDC ? pDC->m_hDC : nullptr;
    ScreenDC screen;
    // For depths up to 8 this also fills the colour table behind the header, so m_header must have
    // its full size before the call, and CreatePalette must come after it.
    if (!::GetDIBits(hdc ? hdc : screen.hdc, static_cast<HBITMAP>(pBitmap->GetSafeHandle()), 0, UINT(m_nHeight),
                     m_bits.data(), reinterpret_cast<BITMAPINFO*>(m_header.data()), DIB_RGB_COLORS)) {
        FreeImage();
        return FALSE;
    }
    m_bRowsPadded = TRUE;
    m_dwRowStride = row;
    return CreatePalette();
}

// Recolours a private copy of the header and colour table, since resource memory is read-only. The
// caller's bitmap stays untouched until every step that can return FALSE early has passed.
BOOL SECLoadSysColorBitmap(LPCTSTR lpszResourceName, CBitmap& bitmap) {
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC hRes = ::FindResourceA(hInst, lpszResourceName, RT_BITMAP);
    if (!hRes)
        return FALSE;
    HGLOBAL hGlobal = ::LoadResource(hInst, hRes);
    DWORD size = ::SizeofResource(hInst, hRes);
    const BYTE* res = hGlobal ? static_cast<const BYTE*>(::LockResource(hGlobal)) : nullptr;
    if (!res || size < sizeof(BITMAPINFOHEADER))
        return FALSE;
    BITMAPINFOHEADER bih;
    std::memcpy(&bih, res, sizeof bih);
    if (bih.biSize < sizeof bih || bih.biSize > size || bih.biBitCount > 8 || bih.biWidth <= 0 || bih.biHeight == 0)
        return FALSE;
    size_t entries = size_t(1) << bih.biBitCount;
    size_t tableBytes = entries * sizeof(RGBQUAD);
    // Zero biClrUsed means a full table, 16 entries or 64 bytes at 4 bits. This stored size also
    // locates the pixels, so it is kept apart from tableBytes: 20 stored colours take 80 bytes, of
    // which 64 are copied.
    size_t resTable = bih.biClrUsed ? bih.biClrUsed * sizeof(RGBQUAD) : tableBytes;
    if (bih.biSize + resTable > size)
        return FALSE;
    std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + tableBytes, 0);
    std::memcpy(info.data(), res, sizeof bih);
    // Only the 40 basic header bytes were copied, so a longer header must be declared as 40 for
    // the colour table to be found right behind it.
    reinterpret_cast<BITMAPINFOHEADER*>(info.data())->biSize = sizeof(BITMAPINFOHEADER);
    std::memcpy(info.data() + sizeof bih, res + bih.biSize, resTable < tableBytes ? resTable : tableBytes);
    struct Map {
        COLORREF stored;
        int sysColour;
    };
    static const Map kMap[] = {{RGB(0, 0, 0), COLOR_BTNTEXT},
                               {RGB(128, 128, 128), COLOR_BTNSHADOW},
                               {RGB(192, 192, 192), COLOR_BTNFACE},
                               {RGB(255, 255, 255), COLOR_BTNHIGHLIGHT}};
    RGBQUAD* table = reinterpret_cast<RGBQUAD*>(info.data() + sizeof bih);
    for (size_t i = 0; i < entries; ++i) {
        COLORREF c = RGB(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue);
        for (const Map& m : kMap) {
            if (c == m.stored) {
                COLORREF sys = ::GetSysColor(m.sysColour);
                table[i].rgbRed = GetRValue(sys);
                table[i].rgbGreen = GetGValue(sys);
                table[i].rgbBlue = GetBValue(sys);
                break;
            }
        }
    }
    const BYTE* bits = res + bih.biSize + resTable;
    // A negative height marks top-down rows. The copied header keeps the sign for StretchDIBits;
    // sizes need the absolute value.
    LONG height = bih.biHeight < 0 ? -bih.biHeight : bih.biHeight;
    // Rows are rounded up to 32 bits: 17 pixels at 4 bits are 68 bits, which gives 3 units or 12
    // bytes.
    size_t rowBytes = ((size_t(bih.biBitCount) * size_t(bih.biWidth) + 31) / 32) * 4;
    if (size_t(bits - res) + rowBytes * size_t(height) > size)
        return FALSE;
    ScreenDC screen;
    HDC mem = ::CreateCompatibleDC(screen.hdc);
    HBITMAP hbm = ::CreateCompatibleBitmap(screen.hdc, bih.biWidth, height);
    if (!mem || !hbm) {
        if (mem)
            ::DeleteDC(mem);
        if (hbm)
            ::DeleteObject(hbm);
        return FALSE;
    }
    HGDIOBJ old = ::SelectObject(mem, hbm);
    ::StretchDIBits(mem, 0, 0, bih.biWidth, height, 0, 0, bih.biWidth, height, bits,
                    reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    // Attach expects an empty object, so the bitmap held before is deleted first.
    bitmap.DeleteObject();
    return bitmap.Attach(hbm);
}

} // namespace foundation
} // namespace varnex
