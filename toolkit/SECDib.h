// The Windows bitmap file format for SECImage. The reader checks every header field, offset and size
// against the data before it trusts it; the writer always writes a 40-byte info header.
#pragma once

#include "SECImage.h"

namespace varnex {
namespace foundation {

class SECDib : public SECImage {
    DECLARE_DYNCREATE(SECDib)
public:
    SECDib() = default;

    BOOL WriteBody() override;
    BOOL SECLoadDib() override;

    // Largest file the reader accepts; bitmaps here are small.
    static constexpr DWORD kMaxFileBytes = 64u * 1024u * 1024u;

    // Parses a whole bitmap file held in memory into header block and bits; FALSE for anything
    // malformed. Version 4 and 5 headers are cut to 40 bytes and top-down rows are turned bottom-up.
    static BOOL ParseFile(const BYTE* data, size_t size, std::vector<BYTE>& header, std::vector<BYTE>& bits);
    // The bytes of the file WriteBody would write; the image must have padded rows.
    static std::vector<BYTE> FileBytes(const SECImage& image);
};

} // namespace foundation
} // namespace varnex
