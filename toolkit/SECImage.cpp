/*
 * Keeps a bitmap in memory as an info header with its colour table (m_header) and its pixel rows
 * (m_bits). Loading runs from LoadImage through SECLoadDib to AllocateImage, and saving through
 * BeforeSave, WriteBody and AfterSave; m_pFile is set for that time alone. Reads can pass through
 * a block cache that hands unread bytes back to the stream when flushed. Rows are either packed or
 * padded to four bytes, and m_bRowsPadded and m_dwRowStride must follow each change of form.
 * Serialize stores the same bytes as a bitmap file.
 */
#include "SECImage.h"
#include "SECDib.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace varnex {
namespace foundation {

IMPLEMENT_DYNCREATE(SECImage, CObject)

namespace {
constexpr size_t kInfoHeaderSize = 40;
// Offsets inside BITMAPINFOHEADER.
constexpr size_t kWidth = 4, kHeight = 8, kPlanes = 12, kBitCount = 14, kCompression = 16, kSizeImage = 20,
                 kClrUsed = 32;
} // namespace

SECImage::SECImage() { ReadScreenDepth(); }

SECImage::~SECImage() {
    // FreeImage flushes the cache, which may seek in a file, so it has to run before the open
    // files are deleted.
    FreeImage();
    CloseOpenFiles();
}

// 0 stands for a depth without a colour table, and callers test for it.
UINT SECImage::ColourCountFor(WORD bitCount) {
    switch (bitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

DWORD SECImage::PackedRowBytes(WORD bitCount, LONG width) {
    return static_cast<DWORD>((static_cast<uint64_t>(bitCount) * static_cast<uint32_t>(width) + 7) / 8);
}

// Rounds up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, so 16 bytes here against 15
// in PackedRowBytes. The 64-bit product keeps wide rows from overflowing.
DWORD SECImage::PaddedRowBytes(WORD bitCount, LONG width) {
    return static_cast<DWORD>(((static_cast<uint64_t>(bitCount) * static_cast<uint32_t>(width) + 31) / 32) * 4);
}

// Fields are put together byte by byte, low byte first, so neither alignment nor the machine's
// byte order matters. A header too short for the field reads as 0.
DWORD SECImage::HeaderField32(size_t offset) const {
    if (m_header.size() < offset + 4)
        return 0;
    const BYTE* p = m_header.data() + offset;
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

WORD SECImage::HeaderField16(size_t offset) const {
    if (m_header.size() < offset + 2)
        return 0;
    const BYTE* p = m_header.data() + offset;
    return WORD(p[0] | p[1] << 8);
}

void SECImage::SetHeaderField32(size_t offset, DWORD value) {
    if (m_header.size() < offset + 4)
        return;
    for (int i = 0; i < 4; ++i)
        m_header[offset + i] = BYTE(value >> (8 * i));
}

void SECImage::SetHeaderField16(size_t offset, WORD value) {
    if (m_header.size() < offset + 2)
        return;
    m_header[offset] = BYTE(value);
    m_header[offset + 1] = BYTE(value >> 8);
}

#ifndef _WIN32
void SECImage::ReadScreenDepth() {
    // No screen here: behave as on a true-colour display (no device palette).
    m_nDeviceBitsPixel = 0;
    m_nDevicePlanes = 0;
    m_nColourCount = 0;
}

void SECImage::FreePalette() {}

BOOL SECImage::CreatePalette() { return TRUE; }
#endif

// The result has an entry for every index the depth allows, and those the table does not fill stay
// black. An 8-bit image with 16 used colours gives 256 entries, the first 16 from the table.
std::vector<SECPaletteEntry> SECImage::PaletteEntries() const {
    std::vector<SECPaletteEntry> entries;
    if (m_nBitsPerPixel > 8 || m_header.size() < kInfoHeaderSize)
        return entries;
    UINT count = ColourCountFor(m_nBitsPerPixel);
    UINT used = HeaderField32(kClrUsed);
    UINT n = used > count ? used : count;
    entries.assign(n, SECPaletteEntry{0, 0, 0, 0});
    size_t available = (m_header.size() - kInfoHeaderSize) / 4;
    UINT filled = used ? used : count;
    for (UINT i = 0; i < filled && i < available && i < n; ++i) {
        const BYTE* q = ColourTable() + 4 * i; // blue, green, red, reserved
        entries[i] = SECPaletteEntry{q[2], q[1], q[0], 0};
    }
    return entries;
}

BOOL SECImage::LoadImage(LPCTSTR lpszFileName) {
    CFile* pFile = new CFile(lpszFileName, CFile::modeRead | CFile::shareDenyWrite); // throws to the caller
    // The list owns the file from here on, so the destructor still deletes it if an exception
    // leaves before CloseOpenFiles.
    m_openFiles.AddTail(pFile);
    BOOL ok = LoadImage(pFile);
    CloseOpenFiles();
    return ok;
}

BOOL SECImage::LoadImage(CFile* pFile) {
    std::unique_ptr<SECDib> backup;
    // Loading overwrites this object, so an image already present is copied first and put back if
    // the load fails. If the copy cannot be made, the load is refused with the image untouched.
    if (!m_bits.empty() && m_nWidth && m_nHeight && !m_header.empty()) {
        backup.reset(new SECDib);
        if (!backup->CopyImage(*this))
            return FALSE;
    }
    m_pFile = pFile;
    FreeImage();
    BOOL ok = FALSE;
    try {
        ok = SECLoadDib() && AllocateImage();
    } catch (CException* e) {
        e->Delete();
        ok = FALSE;
    }
    // This must also come before the overload taking a name deletes the file, or m_pCacheFile
    // would point at a dead object.
    FlushCache(); // the stream is the caller's: keep no block of it
    m_pFile = nullptr;
    if (!ok) {
        FreeImage();
        if (backup)
            TransferFrom(*backup);
    }
    return ok;
}

BOOL SECImage::SaveImage(LPCTSTR lpszFileName) {
    CFile* pFile = new CFile(lpszFileName, CFile::modeCreate | CFile::modeWrite);
    m_openFiles.AddTail(pFile);
    BOOL ok = SaveImage(pFile);
    CloseOpenFiles();
    return ok;
}

BOOL SECImage::SaveImage(CFile* pFile) {
    m_pFile = pFile;
    BOOL ok = FALSE;
    try {
        // The first step to return FALSE stops the rest, and an MFC exception from any of them
        // becomes FALSE as well.
        ok = BeforeSave() && WriteBody() && AfterSave();
    } catch (CException* e) {
        e->Delete();
        ok = FALSE;
    }
    FlushCache(); // the stream is the caller's: keep no block of it
    m_pFile = nullptr;
    return ok;
}

// Size 0 switches the cache off. When memory runs out the cache stays empty too, and CacheRead
// then reads straight from the file.
BOOL SECImage::InitCache(DWORD dwSize, BOOL bPrefill) {
    FlushCache();
    m_cache.clear();
    m_cache.shrink_to_fit();
    if (dwSize == 0)
        return TRUE;
    try {
        m_cache.resize(dwSize);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    if (bPrefill && m_pFile) {
        m_pCacheFile = m_pFile;
        m_dwCacheFill = m_pFile->Read(m_cache.data(), UINT(m_cache.size()));
        m_dwCachePos = 0;
    }
    return TRUE;
}

// Moves the file back over what was read ahead but not used: with 4096 bytes cached and 100
// consumed it seeks back 3996.
void SECImage::FlushCache() {
    DWORD unread = m_dwCacheFill - m_dwCachePos;
    if (unread && m_pCacheFile) {
        try {
            m_pCacheFile->Seek(-LONG(unread), CFile::current);
        } catch (CException* e) { // also reached from the destructor: nothing may escape
            e->Delete();
        }
    }
    m_dwCacheFill = m_dwCachePos = 0;
    m_pCacheFile = nullptr;
}

// The file position is already past the cached block, so the unread part is added. In a file of
// 10000 bytes with 4096 cached and 100 consumed, 3996 + 5904 = 9900 remain.
DWORD SECImage::CacheRemaining() const {
    DWORD cached = m_pCacheFile == m_pFile ? m_dwCacheFill - m_dwCachePos : 0;
    if (!m_pFile)
        return cached;
    DWORD length = DWORD(m_pFile->GetLength()), position = DWORD(m_pFile->GetPosition());
    return cached + (length > position ? length - position : 0);
}

// Returns the number of bytes delivered, which is less than nCount when the stream ends first.
UINT SECImage::CacheRead(void* lpBuffer, UINT nCount) {
    if (!m_pFile || !lpBuffer)
        return 0;
    if (m_cache.empty())
        return m_pFile->Read(lpBuffer, nCount);
    if (m_pCacheFile != m_pFile) // a block of another stream is of no use here
        FlushCache();
    BYTE* out = static_cast<BYTE*>(lpBuffer);
    UINT done = 0;
    while (done < nCount) {
        // The file is touched only once the block is used up, which keeps the bytes in stream
        // order.
        if (m_dwCachePos == m_dwCacheFill) {
            UINT left = nCount - done;
            if (left >= m_cache.size()) // a large read gains nothing from the block
                return done + m_pFile->Read(out + done, left);
            m_pCacheFile = m_pFile;
            m_dwCacheFill = m_pFile->Read(m_cache.data(), UINT(m_cache.size()));
            m_dwCachePos = 0;
            if (m_dwCacheFill == 0)
                break;
        }
        UINT take = std::min<UINT>(nCount - done, m_dwCacheFill - m_dwCachePos);
        std::memcpy(out + done, m_cache.data() + m_dwCachePos, take);
        m_dwCachePos += take;
        done += take;
    }
    return done;
}

void SECImage::FreeImage() {
    FlushCache();
    m_bits.clear();
    m_bits.shrink_to_fit();
    m_header.clear();
    m_header.shrink_to_fit();
    FreePalette();
    m_nWidth = m_nHeight = 0;
    m_nBitsPerPixel = 0;
    m_dwRowStride = 0;
    m_bRowsPadded = FALSE;
}

// Completes an image whose size, depth and rows are already set; it allocates no pixels. A header
// supplied by the reader is kept, and one is built only when there is none. The rows must be
// padded already, because they are marked so below.
BOOL SECImage::AllocateImage() {
    if (m_header.empty()) {
        UINT colours = ColourCountFor(m_nBitsPerPixel);
        m_header.assign(kInfoHeaderSize + 4 * colours, 0);
        SetHeaderField32(0, kInfoHeaderSize);
        SetHeaderField32(kWidth, DWORD(m_nWidth));
        SetHeaderField32(kHeight, DWORD(m_nHeight));
        SetHeaderField16(kPlanes, 1);
        SetHeaderField16(kBitCount, m_nBitsPerPixel);
        SetHeaderField32(kCompression, 0);
        SetHeaderField32(kSizeImage, DWORD(m_nHeight) * PaddedRowBytes(m_nBitsPerPixel, m_nWidth));
    }
    if (!CreatePalette())
        return FALSE;
    m_dwRowStride = PaddedRowBytes(m_nBitsPerPixel, m_nWidth);
    m_bRowsPadded = TRUE;
    // A device depth of 0 means that it is unknown, and then no difference is reported.
    m_bDepthDiffers = m_nDeviceBitsPixel != 0 && m_nDeviceBitsPixel * m_nDevicePlanes != m_nBitsPerPixel;
    return TRUE;
}

void SECImage::CloseOpenFiles() {
    while (!m_openFiles.IsEmpty())
        delete static_cast<CFile*>(m_openFiles.RemoveHead());
}

BOOL SECImage::CopyImage(const SECImage& src) {
    // Without this test FreeImage would zero the very size fields that CopyLayout reads from src.
    if (&src == this)
        return TRUE;
    try {
        std::vector<BYTE> bits(src.m_bits), header(src.m_header);
        FreeImage();
        m_bits.swap(bits);
        m_header.swap(header);
    } catch (const std::bad_alloc&) {
        FreeImage();
        return FALSE;
    }
    CopyLayout(src);
    // The copy makes a palette of its own, so the two images never share a handle.
    return CreatePalette();
}

void SECImage::CopyLayout(const SECImage& src) {
    m_nBitsPerPixel = src.m_nBitsPerPixel;
    m_bRowsPadded = src.m_bRowsPadded;
    m_dwRowStride = src.m_dwRowStride;
    m_nWidth = src.m_nWidth;
    m_nHeight = src.m_nHeight;
    m_nColourCount = src.m_nColourCount;
    m_bDepthDiffers = src.m_bDepthDiffers;
}

// Takes over the buffers by swapping, so restoring a backup needs no memory for a second copy.
// other ends up empty.
void SECImage::TransferFrom(SECImage& other) {
    FreeImage();
    m_bits.swap(other.m_bits);
    m_header.swap(other.m_header);
#ifdef _WIN32
    m_pPalette = other.m_pPalette;
    // Cleared so that other.FreeImage below does not free the palette that now belongs here.
    other.m_pPalette = nullptr;
#endif
    // Has to come before other.FreeImage, which zeroes these fields.
    CopyLayout(other);
    other.FreeImage();
}

// Widens packed rows in place. With rows of 15 bytes padded to 16, row 2 moves from offset 30 to
// 32.
void SECImage::PadBits() {
    if (m_bRowsPadded || m_nHeight <= 0)
        return;
    DWORD packed = PackedRowBytes(m_nBitsPerPixel, m_nWidth);
    DWORD padded = PaddedRowBytes(m_nBitsPerPixel, m_nWidth);
    size_t rows = size_t(m_nHeight);
    m_bits.resize(rows * padded, 0);
    // Old and new places of a row can overlap, which memcpy does not allow, so each row goes
    // through this buffer.
    std::vector<BYTE> row(padded);
    // Last row first: each moves to a place at or after its packed one.
    for (size_t r = rows; r-- > 0;) {
        std::fill(row.begin(), row.end(), 0);
        std::memcpy(row.data(), m_bits.data() + r * packed, packed);
        std::memcpy(m_bits.data() + r * padded, row.data(), padded);
    }
    m_bRowsPadded = TRUE;
    m_dwRowStride = padded;
}

void SECImage::UnpadBits() {
    if (!m_bRowsPadded || m_nHeight <= 0)
        return;
    DWORD packed = PackedRowBytes(m_nBitsPerPixel, m_nWidth);
    DWORD padded = PaddedRowBytes(m_nBitsPerPixel, m_nWidth);
    size_t rows = size_t(m_nHeight);
    if (m_bits.size() < rows * padded)
        return;
    std::vector<BYTE> row(packed);
    // Rows move towards the front here, so the first goes first; row 0 is already in place.
    for (size_t r = 1; r < rows; ++r) {
        std::memcpy(row.data(), m_bits.data() + r * padded, packed);
        std::memcpy(m_bits.data() + r * packed, row.data(), packed);
    }
    m_bits.resize(rows * packed);
    m_bRowsPadded = FALSE;
    m_dwRowStride = packed;
}

// Bad arguments are refused before FreeImage, so the old image survives them. On success all
// pixels and colour table entries are 0.
BOOL SECImage::CreateBlank(LONG width, LONG height, WORD bitCount) {
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767 ||
        !(bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24))
        return FALSE;
    FreeImage();
    m_nWidth = width;
    m_nHeight = height;
    m_nBitsPerPixel = bitCount;
    m_bits.assign(size_t(height) * PaddedRowBytes(bitCount, width), 0);
    return AllocateImage();
}

void SECImage::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // FileBytes copies m_bits as they stand and expects padded rows.
        PadBits();
        std::vector<BYTE> bytes = SECDib::FileBytes(*this);
        ar.Write(bytes.data(), UINT(bytes.size()));
        return;
    }
    // Loading: the file header gives the size of the rest; everything is checked as for a file.
    BYTE fileHeader[14];
    if (ar.Read(fileHeader, 14) != 14)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    // The stored size counts the whole file, these 14 bytes included: a single row of 5 pixels at
    // 24 bits gives 14 + 40 + 16 = 70, so 56 are left to read.
    DWORD total = DWORD(fileHeader[2]) | DWORD(fileHeader[3]) << 8 | DWORD(fileHeader[4]) << 16 |
                  DWORD(fileHeader[5]) << 24;
    if (fileHeader[0] != 'B' || fileHeader[1] != 'M' || total < 14 || total > SECDib::kMaxFileBytes)
        AfxThrowArchiveException(CArchiveException::badIndex);
    // The size has been checked against its limits by now, so a damaged archive cannot ask for a
    // huge buffer.
    std::vector<BYTE> bytes(total);
    std::memcpy(bytes.data(), fileHeader, 14);
    if (ar.Read(bytes.data() + 14, total - 14) != total - 14)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    // Parsing goes into local buffers, so malformed data throws while the present image is still
    // whole.
    std::vector<BYTE> header, bits;
    if (!SECDib::ParseFile(bytes.data(), bytes.size(), header, bits))
        AfxThrowArchiveException(CArchiveException::badIndex);
    FreeImage();
    m_header.swap(header);
    m_bits.swap(bits);
    // FreeImage has zeroed the layout fields, so they are set again from the new header before
    // AllocateImage works out the stride from them.
    m_nWidth = LONG(HeaderField32(kWidth));
    m_nHeight = LONG(HeaderField32(kHeight));
    m_nBitsPerPixel = HeaderField16(kBitCount);
    if (!AllocateImage())
        AfxThrowArchiveException(CArchiveException::generic);
}

} // namespace foundation
} // namespace varnex
