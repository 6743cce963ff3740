/*
 * A byte vector of fixed size is filled through field descriptions that give offset and width. The
 * setters reach it through At, which checks the bounds; SetNumber parses text, holds the value to
 * the field's limits and hands it to SetInt. WriteTo sends the whole record out, and Clear zeroes
 * it for another use.
 */
#include "CRecordBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>

CRecordBuffer::CRecordBuffer(std::size_t size) : m_bytes(size, 0) {}

unsigned char* CRecordBuffer::At(const Field& field)
{
    if (field.offset + field.width > m_bytes.size())
        throw std::logic_error("record field outside its record");
    return m_bytes.data() + field.offset;
}

void CRecordBuffer::SetText(const Field& field, const char* text)
{
    SetText(field, text, field.width);
}

void CRecordBuffer::SetText(const Field& field, const char* text, std::size_t length)
{
    unsigned char* p = At(field);
    // Zeroing first keeps the end of a longer earlier text from showing behind a shorter one; a
    // null text leaves the field all zero.
    std::memset(p, 0, field.width);
    if (text == nullptr)
        return;
    if (length > field.width)
        length = field.width;
    // The search stays within length, so a text that fills it needs no terminator.
    const void* end = std::memchr(text, 0, length);
    std::size_t n = end ? static_cast<std::size_t>(static_cast<const char*>(end) - text) : length;
    std::memcpy(p, text, n);
}

void CRecordBuffer::Clear()
{
    std::fill(m_bytes.begin(), m_bytes.end(), 0);
}

void CRecordBuffer::SetInt(const Field& field, std::int64_t value)
{
    unsigned char* p = At(field);
    std::uint64_t u = static_cast<std::uint64_t>(value);
    // Lowest byte first; bytes beyond the width are dropped, so 300 in one byte becomes 44. The
    // test on i avoids a shift by 64 or more, which is undefined.
    for (std::size_t i = 0; i < field.width; ++i)
        p[i] = static_cast<unsigned char>((i < 8 ? (u >> (8 * i)) : 0) & 0xFF);
}

void CRecordBuffer::SetNumber(const Field& field, const char* text)
{
    std::int64_t value = ReadNumber(text);
    // -1 is the "not collected" marker in every field; anything else is held at the field's limits.
    if (value != -1 && field.width < 8) {
        const int bits = static_cast<int>(8 * field.width);
        const bool isUnsigned = field.type == qel::reduction::FieldType::UInt8;
        // A one-byte UInt8 field turns 300 into 255 and -5 into 0; a signed two-byte field turns
        // 40000 into 32767.
        const std::int64_t high = isUnsigned ? (std::int64_t(1) << bits) - 1 : (std::int64_t(1) << (bits - 1)) - 1;
        const std::int64_t low = isUnsigned ? 0 : -high - 1;
        value = std::min(std::max(value, low), high);
    }
    SetInt(field, value);
}

std::int64_t CRecordBuffer::ReadNumber(const char* text)
{
    // strtoll stops at the 64-bit limits rather than wrapping.
    return text == nullptr ? 0 : static_cast<std::int64_t>(std::strtoll(text, nullptr, 10));
}

void CRecordBuffer::WriteTo(CFile& file) const
{
    file.Write(m_bytes.data(), static_cast<UINT>(m_bytes.size()));
}

std::int32_t CRecordBuffer::Saturate32(std::int64_t value)
{
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// Casting NaN or an out-of-range double to an integer is undefined, so those are handled first;
// what remains loses its fraction, -2.7 giving -2.
std::int32_t CRecordBuffer::Saturate32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}
