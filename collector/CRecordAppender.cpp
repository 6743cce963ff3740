/*
 * Records gather in a memory block that goes to the file once it is full and another record is
 * asked for; Commit writes the rest and closes. The constructor notes in m_start where the append
 * begins, and until Commit a failed block write or the destructor cuts the file back to there.
 */
#include "CRecordAppender.h"

#include <cstring>
#include <stdexcept>

#include "CSessionWriter.h"

namespace {

// About 64 KiB of whole records: one write call for some hundred records.
constexpr std::size_t kBlockBytes = 64 * 1024;

void ThrowOsError(const CFile& file)
{
    DWORD error = ::GetLastError();
    CFileException::ThrowOsError(error ? LONG(error) : LONG(ERROR_INVALID_FUNCTION),
                                 file.GetFilePath());
}

}  // namespace

std::uint64_t CRecordAppender::Seek(HANDLE file, std::int64_t offset, DWORD method)
{
    LONG high = static_cast<LONG>(static_cast<std::uint64_t>(offset) >> 32);
    ::SetLastError(ERROR_SUCCESS);
    DWORD low = ::SetFilePointer(file, static_cast<LONG>(offset & 0xFFFFFFFF), &high, method);
    // 0xFFFFFFFF is also a valid low half of a position, so only the last error, cleared
    // beforehand, tells it from a failure.
    if (low == INVALID_SET_FILE_POINTER && ::GetLastError() != ERROR_SUCCESS)
        return UINT64_MAX;
    return (static_cast<std::uint64_t>(static_cast<DWORD>(high)) << 32) | low;
}

bool CRecordAppender::Truncate(HANDLE file, std::uint64_t length)
{
    // SetEndOfFile cuts at the current position, so the seek has to come first.
    return Seek(file, static_cast<std::int64_t>(length), FILE_BEGIN) == length &&
           ::SetEndOfFile(file);
}

// recordSize must not be zero. The block holds whole records: at 100 bytes each, 655 records or
// 65500 bytes. A file of 1050 bytes is then cut to 1000.
CRecordAppender::CRecordAppender(LPCTSTR path, std::size_t recordSize)
    : m_file(path, CSessionWriter::kAppendMode),
      m_recordSize(recordSize),
      m_block((recordSize < kBlockBytes ? kBlockBytes / recordSize : 1) * recordSize)
{
    m_open = true;
    const std::uint64_t length = Seek(m_file.m_hFile, 0, FILE_END);
    if (length == UINT64_MAX)
        ThrowOsError(m_file);
    m_start = length - length % m_recordSize;
    if (m_start != length && !Truncate(m_file.m_hFile, m_start))
        ThrowOsError(m_file);
}

CRecordAppender::~CRecordAppender()
{
    if (m_open)
        CutBack();
}

void CRecordAppender::CutBack()
{
    // Best effort: a cut that fails leaves a fragment, which the next append cuts off.
    Truncate(m_file.m_hFile, m_start);
    m_file.Abort();
    m_open = false;
}

void CRecordAppender::WriteBlock()
{
    if (m_used == 0)
        return;
    try {
        m_file.Write(m_block.data(), static_cast<UINT>(m_used));
    } catch (CException*) {
        // Earlier blocks of this append go too, and m_open is cleared, so Next refuses further
        // records.
        CutBack();
        throw;
    }
    m_used = 0;
}

unsigned char* CRecordAppender::Next()
{
    if (!m_open)
        throw std::logic_error("record appender used after its end");
    // The write waits until now because the caller fills the last record only after getting its
    // pointer.
    if (m_used == m_block.size())
        WriteBlock();
    unsigned char* record = m_block.data() + m_used;
    std::memset(record, 0, m_recordSize);
    m_used += m_recordSize;
    ++m_added;
    return record;
}

void CRecordAppender::Add(const unsigned char* record)
{
    std::memcpy(Next(), record, m_recordSize);
}

std::uint64_t CRecordAppender::Commit()
{
    WriteBlock();
    // Cleared, or the destructor would cut the records off again.
    m_open = false;
    m_file.Close();
    return m_added;
}
