// One device-independent bitmap in memory: a 40-byte BITMAPINFOHEADER with its colour table, and
// the pixel rows (bottom-up). The pixel and header logic is portable; the conversions to and from
// device bitmaps and palettes exist on Windows only.
#pragma once

#include <afx.h>

#include <cstdint>
#include <vector>

#ifdef _WIN32
class CBitmap;
class CDC;
class CPalette;
#endif

namespace varnex {
namespace foundation {

// One logical palette entry, as CreatePalette receives it.
struct SECPaletteEntry {
    BYTE red;
    BYTE green;
    BYTE blue;
    BYTE flags;
};

class SECImage : public CObject {
    DECLARE_DYNCREATE(SECImage)
public:
    SECImage();
    ~SECImage() override;
    void Serialize(CArchive& ar) override;

    virtual BOOL CreatePalette();
    virtual BOOL LoadImage(LPCTSTR lpszFileName);
    virtual BOOL LoadImage(CFile* pFile);
    virtual BOOL SaveImage(LPCTSTR lpszFileName);
    virtual BOOL SaveImage(CFile* pFile);
    virtual void FreeImage();
    virtual BOOL AllocateImage();
    virtual BOOL BeforeSave() { return TRUE; }
    virtual BOOL AfterSave() { return TRUE; }
    virtual BOOL WriteBody() { return FALSE; }
    virtual BOOL SECLoadDib() { return FALSE; }
    virtual void CloseOpenFiles();

    BOOL CopyImage(const SECImage& src);
    // Takes over the other image's data and leaves it empty.
    void TransferFrom(SECImage& other);

    // Packed rows: ceil(bpp * width / 8) bytes; padded rows: that rounded up to 4.
    void PadBits();
    void UnpadBits();

    // Read cache in front of the stream: reads come from blocks of the given size; size 0 removes
    // the cache, so reads go straight to the stream. Prefill reads the first block at once.
    BOOL InitCache(DWORD dwSize, BOOL bPrefill);
    // Reads through the cache (or straight from the stream); returns the bytes read.
    UINT CacheRead(void* lpBuffer, UINT nCount);
    // Drops the cached bytes, giving the unread ones back to their stream.
    void FlushCache();
    // Bytes still to read: the unread cached ones and the rest of the stream.
    DWORD CacheRemaining() const;
    DWORD GetCacheSize() const { return DWORD(m_cache.size()); }

    // Builds an empty image (zeroed pixels, zeroed colour table) of a supported depth.
    BOOL CreateBlank(LONG width, LONG height, WORD bitCount);

    // The entries CreatePalette puts into the logical palette.
    std::vector<SECPaletteEntry> PaletteEntries() const;

    static UINT ColourCountFor(WORD bitCount);
    static DWORD PackedRowBytes(WORD bitCount, LONG width);
    static DWORD PaddedRowBytes(WORD bitCount, LONG width);

    // Header fields, read from and written to the header block field by field.
    DWORD HeaderField32(size_t offset) const;
    WORD HeaderField16(size_t offset) const;
    void SetHeaderField32(size_t offset, DWORD value);
    void SetHeaderField16(size_t offset, WORD value);

    WORD m_nBitsPerPixel = 0;
    int m_nDeviceBitsPixel = 0;
    int m_nDevicePlanes = 0;
    BOOL m_bRowsPadded = FALSE;
    DWORD m_dwRowStride = 0;
    LONG m_nWidth = 0;
    LONG m_nHeight = 0;
    UINT m_nColourCount = 0;
    CFile* m_pFile = nullptr;
    std::vector<BYTE> m_bits;   // pixel rows
    std::vector<BYTE> m_header; // BITMAPINFOHEADER (40 bytes) and the colour table
    BOOL m_bDepthDiffers = FALSE;
    CPtrList m_openFiles;
    std::vector<BYTE> m_cache; // read cache block
    DWORD m_dwCacheFill = 0;   // valid bytes in the block
    DWORD m_dwCachePos = 0;    // next unread byte
    CFile* m_pCacheFile = nullptr; // the stream the block came from
#ifdef _WIN32
    CPalette* m_pPalette = nullptr;
    CBitmap* MakeBitmap(CDC* pDC) const;
    BOOL CreateFromBitmap(CDC* pDC, CBitmap* pBitmap);
#endif

    BYTE* ColourTable() { return m_header.size() >= 40 ? m_header.data() + 40 : nullptr; }
    const BYTE* ColourTable() const { return m_header.size() >= 40 ? m_header.data() + 40 : nullptr; }

protected:
    void ReadScreenDepth();
    // Takes the other image's depth, size, row layout and colour count (not its bits).
    void CopyLayout(const SECImage& src);
    void FreePalette();
};

#ifdef _WIN32
// Loads a bitmap resource with its black, grey, light grey and white entries replaced by the
// current button colours.
BOOL SECLoadSysColorBitmap(LPCTSTR lpszResourceName, CBitmap& bitmap);
#endif

} // namespace foundation
} // namespace varnex
