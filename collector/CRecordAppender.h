// One append of fixed-size records to a session file, whole or absent: the records go out in
// blocks, and an append that fails on the way (a full disk, a read that broke off, a cancel) is
// cut back to where it began before its error goes on, so the file always ends on its last whole
// record and the writer's count of records stays the count on disk. Positions are 64-bit: a file
// may pass 4 GiB.
#pragma once

#include <afx.h>

#include <cstddef>
#include <cstdint>
#include <vector>

class CRecordAppender {
public:
    // Opens path with the sample files' mode (create, no truncation, deny write). A fragment
    // after the last whole record (left when an earlier cut could not be made) is cut off.
    // Raises CFileException.
    CRecordAppender(LPCTSTR path, std::size_t recordSize);
    // An append that was not committed is cut back; never throws.
    ~CRecordAppender();

    CRecordAppender(const CRecordAppender&) = delete;
    CRecordAppender& operator=(const CRecordAppender&) = delete;

    // Room for the next record, zeroed, valid until the next call. A full block is written first.
    unsigned char* Next();
    void Add(const unsigned char* record);
    // Writes what is left and closes the file: every record added is on disk, or none is and the
    // error is raised. Returns the number of records appended.
    std::uint64_t Commit();

    std::uint64_t Added() const { return m_added; }
    // Where the append began (the file's whole length before it), in bytes.
    std::uint64_t Start() const { return m_start; }

    // 64-bit positions of an open file: the new position, UINT64_MAX on failure (the reason in
    // GetLastError); Truncate sets the end of the file at length.
    static std::uint64_t Seek(HANDLE file, std::int64_t offset, DWORD method);
    static bool Truncate(HANDLE file, std::uint64_t length);

private:
    void WriteBlock();
    void CutBack();

    CFile m_file;
    std::size_t m_recordSize;
    std::vector<unsigned char> m_block;
    std::size_t m_used = 0;
    std::uint64_t m_start = 0;
    std::uint64_t m_added = 0;
    bool m_open = false;
};
