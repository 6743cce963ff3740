// One fixed-size record, filled field by field (little-endian, texts NUL-padded without a
// terminator when full) and written in one piece. Never a struct dump.
#pragma once

#include <afx.h>

#include <cstdint>
#include <vector>

#include "reduction/SessionRecords.h"

class CRecordBuffer {
public:
    using Field = qel::reduction::Field;

    explicit CRecordBuffer(std::size_t size);

    // Copies up to the field's width or the first zero byte; the rest stays zero.
    void SetText(const Field& field, const char* text);
    void SetText(const Field& field, const char* text, std::size_t length);
    // Stores the value in the field's width (1, 2, 4 or 8 bytes), two's complement.
    void SetInt(const Field& field, std::int64_t value);
    // A number field made from the RFC layer's text ("-1" gives -1, a non-number 0); a number
    // past the field's limits is stored at the nearer one, never wrapped.
    void SetNumber(const Field& field, const char* text);

    void Clear();
    const unsigned char* Data() const { return m_bytes.data(); }
    std::size_t Size() const { return m_bytes.size(); }
    void WriteTo(CFile& file) const;

    // Derived figures that do not fit 32 bits are stored at the nearest limit.
    static std::int32_t Saturate32(std::int64_t value);
    static std::int32_t Saturate32(double value);
    // The RFC layer's number text, held at the 64-bit limits (a non-number gives 0).
    static std::int64_t ReadNumber(const char* text);

private:
    unsigned char* At(const Field& field);
    std::vector<unsigned char> m_bytes;
};
