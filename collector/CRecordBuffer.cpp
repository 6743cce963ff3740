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
    std::memset(p, 0, field.width);
    if (text == nullptr)
        return;
    if (length > field.width)
        length = field.width;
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
    for (std::size_t i = 0; i < field.width; ++i)
        p[i] = static_cast<unsigned char>((i < 8 ? (u >> (8 * i)) : 0) & 0xFF);
}

void CRecordBuffer::SetNumber(const Field& field, const char* text)
{
    if (text == nullptr)
        text = "";
    if (field.width == 8)
        SetInt(field, std::strtoll(text, nullptr, 10));
    else
        SetInt(field, std::atoi(text));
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
