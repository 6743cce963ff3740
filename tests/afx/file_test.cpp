// Files of the class layer against real files in a scratch folder (natively through our kernel
// stand-in, under Wine through KERNEL32).
#include "qelafx/file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "scratch_folder.h"

namespace {

// Passes the length explicitly, so a NUL inside the string does not cut it short.
std::string S(const CString& s) { return std::string(static_cast<LPCTSTR>(s), s.GetLength()); }

// Reads through plain CFile, which does no line-end translation, so tests can see exactly which
// bytes CStdioFile wrote. A file that is still open for writing may have data in its buffer, so
// callers close it first.
std::string RawBytes(const std::string& path) {
    CFile file(path.c_str(), CFile::modeRead | CFile::shareDenyNone);
    std::string bytes(file.GetLength(), '\0');
    if (!bytes.empty())
        file.Read(&bytes[0], static_cast<UINT>(bytes.size()));
    return bytes;
}

// Replaces any earlier contents and writes the bytes unchanged. The file is closed when the local
// object goes out of scope, so it can be opened again straight after the call.
void WriteRaw(const std::string& path, const std::string& bytes) {
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

// Runs f and returns the cause of the CFileException it throws (-1 when none).
template <class F>
int FileCause(F f, std::string* fileName = nullptr) {
    try {
        f();
    } catch (CFileException* e) {
        // The cause and the name are copied out before Delete, which may free the exception.
        // Exceptions of other types are not caught here and reach the test.
        int cause = e->m_cause;
        if (fileName)
            *fileName = S(e->m_strFileName);
        e->Delete();
        return cause;
    }
    return -1;
}

TEST(CFileTest, WriteSeekReadAndLength) {
    ScratchFolder folder;
    std::string path = folder / "data.bin";
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary));
    file.Write("0123456789", 10);
    EXPECT_EQ(file.GetLength(), 10u);
    EXPECT_EQ(file.GetPosition(), 10u);
    // Three bytes back from the end of 10 is offset 7, and Seek returns that new position.
    EXPECT_EQ(file.Seek(-3, CFile::end), 7);
    char buffer[8] = {};
    // Asking for 8 bytes with 3 left is no error: the short count tells the caller. At the end of
    // the file the next call returns 0.
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 3u);
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
    file.SeekToBegin();
    EXPECT_EQ(file.GetPosition(), 0u);
    EXPECT_EQ(file.SeekToEnd(), 10u);
    file.SetLength(4);
    EXPECT_EQ(file.GetLength(), 4u);
    // A target before the start of the file is refused with an exception.
    EXPECT_EQ(FileCause([&] { file.Seek(-5, CFile::begin); }), CFileException::badSeek);
    file.Flush();
    EXPECT_EQ(S(file.GetFileName()), "data.bin");
    EXPECT_EQ(S(file.GetFileTitle()), "data");
    std::string full = S(file.GetFilePath());
    // Either separator is accepted, since the test runs on more than one system. The size is
    // tested first because substr would throw on a shorter string; "\data.bin" has 9 characters.
    EXPECT_TRUE(full.size() > 9 && (full.substr(full.size() - 9) == "\\data.bin" || full.substr(full.size() - 9) == "/data.bin")) << full;
    CFileStatus status;
    ASSERT_TRUE(file.GetStatus(status));
    EXPECT_EQ(status.m_size, 4);
    EXPECT_EQ(std::string(status.m_szFullName), full);
    file.Close();
    // Close resets the handle, so the object no longer refers to an open file.
    EXPECT_EQ(file.m_hFile, CFile::hFileNull);
    EXPECT_EQ(RawBytes(path), "0123");

    // modeNoTruncate keeps the contents, plain modeCreate empties the file.
    CFile(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite).Close();
    EXPECT_EQ(RawBytes(path), "0123");
    // The temporary opens and closes the file in one statement; opening it is what empties it.
    CFile(path.c_str(), CFile::modeCreate | CFile::modeWrite).Close();
    EXPECT_EQ(RawBytes(path), "");
}

TEST(CFileTest, OpenFailuresReportTheCause) {
    ScratchFolder folder;
    // A missing file, a missing folder in the path and a folder opened as if it were a file have
    // to be told apart by their causes.
    struct Case {
        std::string path;
        UINT flags;
        int cause;
    } cases[] = {
        {folder / "missing.txt", CFile::modeRead, CFileException::fileNotFound},
        {folder / "nofolder\\x.txt", CFile::modeCreate | CFile::modeWrite, CFileException::badPath},
        {folder.Path(), CFile::modeRead, CFileException::accessDenied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CFile file;
        CFileException error;
        // Open reports failure by its result and fills in the caller's exception object, while the
        // constructor further down throws. Both have to name the same cause and the path exactly
        // as it was passed in.
        EXPECT_FALSE(file.Open(c.path.c_str(), c.flags, &error));
        EXPECT_EQ(error.m_cause, c.cause);
        EXPECT_EQ(S(error.m_strFileName), c.path);
        EXPECT_EQ(file.m_hFile, CFile::hFileNull);
        std::string named;
        EXPECT_EQ(FileCause([&] { CFile thrower(c.path.c_str(), c.flags); }, &named), c.cause);
        EXPECT_EQ(named, c.path);
    }
}

TEST(CFileTest, ReadingAWriteOnlyFileThrows) {
    ScratchFolder folder;
    std::string path = folder / "w.bin";
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    char c;
    // The access mode is enforced on use: opening succeeded, and only the read fails.
    EXPECT_EQ(FileCause([&] { file.Read(&c, 1); }), CFileException::accessDenied);
}

TEST(CFileTest, StaticRenameRemoveAndStatus) {
    ScratchFolder folder;
    std::string a = folder / "a.txt", b = folder / "b.txt";
    WriteRaw(a, "hello");
    CFile::Rename(a.c_str(), b.c_str());
    // After the first rename the old name no longer exists, so renaming or removing it again
    // reports fileNotFound.
    EXPECT_EQ(FileCause([&] { CFile::Rename(a.c_str(), b.c_str()); }), CFileException::fileNotFound);
    EXPECT_EQ(FileCause([&] { CFile::Remove(a.c_str()); }), CFileException::fileNotFound);

    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(b.c_str(), status));
    EXPECT_EQ(status.m_size, 5);
    EXPECT_FALSE(status.m_attribute & CFile::directory);
    CTime now = CTime::GetCurrentTime();
    // The file was written moments ago. The ten-minute margin catches a wrong time zone or epoch
    // without depending on exact clocks.
    EXPECT_LT(std::llabs(static_cast<long long>((now - status.m_mtime).GetTotalSeconds())), 600);
    EXPECT_FALSE(CFile::GetStatus(a.c_str(), status));
    ASSERT_TRUE(CFile::GetStatus(folder.Path().c_str(), status));
    EXPECT_TRUE(status.m_attribute & CFile::directory);
    // A folder given with "\*.*" is found by its first entry, ".", a directory too.
    ASSERT_TRUE(CFile::GetStatus((folder / "*.*").c_str(), status));
    EXPECT_TRUE(status.m_attribute & CFile::directory);

    // SetStatus: times and the read-only attribute, read back the same.
    ASSERT_TRUE(CFile::GetStatus(b.c_str(), status));
    CTime stamp(2019, 6, 1, 12, 30, 0);
    // Only some fields of the status just read are replaced, so the others go back to SetStatus
    // with their real values.
    status.m_mtime = stamp;
    status.m_atime = stamp;
    status.m_attribute = CFile::readOnly;
    CFile::SetStatus(b.c_str(), status);
    CFileStatus back;
    ASSERT_TRUE(CFile::GetStatus(b.c_str(), back));
    EXPECT_EQ(back.m_mtime, stamp);
    EXPECT_TRUE(back.m_attribute & CFile::readOnly);
    // The read-only attribute has to be cleared before the Remove below, because Windows refuses
    // to delete a read-only file.
    status.m_attribute = CFile::normal;
    CFile::SetStatus(b.c_str(), status);
    ASSERT_TRUE(CFile::GetStatus(b.c_str(), back));
    EXPECT_FALSE(back.m_attribute & CFile::readOnly);
    CFile::Remove(b.c_str());
    EXPECT_FALSE(CFile::GetStatus(b.c_str(), back));
}

TEST(CStdioFileTest, TextModeTranslatesLineEnds) {
    ScratchFolder folder;
    std::string path = folder / "text.txt";
    {
        // The inner block closes the file before RawBytes opens it, so buffered text has reached
        // the disk. Each "\n" becomes two bytes, including the one that makes up the empty line.
        CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        file.WriteString("first\nsecond\n\nlast");
    }
    EXPECT_EQ(RawBytes(path), "first\r\nsecond\r\n\r\nlast");
    {
        // The same class in binary mode leaves the line feed alone, so the type flag and not the
        // class decides on translation.
        CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        file.WriteString("a\nb");
    }
    EXPECT_EQ(RawBytes(path), "a\nb");
    {
        CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite); // text by default
        file.WriteString("x\n");
    }
    EXPECT_EQ(RawBytes(path), "x\r\n");
}

TEST(CStdioFileTest, ReadStringLines) {
    ScratchFolder folder;
    std::string path = folder / "lines.txt";
    std::string exact(128, 'q');   // a line that fills whole reading chunks of some runtimes
    // With the CR as byte 4096, the LF arrives only with the next refill, so the pair has to be
    // recognised across two reads.
    std::string edge(4095, 'e');   // the CR lands at the end of the read-ahead buffer
    // A final line end does not produce an extra empty line, but an empty line in the middle is
    // kept. Ctrl-Z drops what follows it, yet the "b" before it still comes back as a line. That
    // literal is split in two because the hex escape would otherwise take in the "c" as another
    // digit.
    struct Case {
        const char* what;
        std::string raw;
        UINT flags;
        std::vector<std::string> lines;
    } cases[] = {
        {"text", "one\r\ntwo\r\n\r\nthree", CFile::typeText, {"one", "two", "", "three"}},
        {"trailing newline", "one\r\n", CFile::typeText, {"one"}},
        {"bare LF", "a\nb\n", CFile::typeText, {"a", "b"}},
        {"lone CR kept", "a\rb\r\nc", CFile::typeText, {"a\rb", "c"}},
        {"Ctrl-Z ends text", "a\r\nb\x1A" "c\r\n", CFile::typeText, {"a", "b"}},
        {"binary keeps CR", "a\r\nb", CFile::typeBinary, {"a\r", "b"}},
        {"last line of exactly 128", "x\r\n" + exact, CFile::typeText, {"x", exact}},
        {"CR at buffer edge", edge + "\r\nz", CFile::typeText, {edge, "z"}},
        {"empty file", "", CFile::typeText, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written raw, so the line ends on disk are exactly those in the table and not the product
        // of the text-mode writer.
        WriteRaw(path, c.raw);
        CStdioFile file(path.c_str(), CFile::modeRead | c.flags);
        std::vector<std::string> lines;
        CString line;
        while (file.ReadString(line))
            lines.push_back(S(line));
        EXPECT_EQ(lines, c.lines);
        // Reading on at the end keeps failing and leaves the string empty, so no earlier line
        // lingers in it.
        EXPECT_FALSE(file.ReadString(line));
        EXPECT_EQ(S(line), "");
    }
}

TEST(CStdioFileTest, ReadStringIntoABufferAndPositions) {
    ScratchFolder folder;
    std::string path = folder / "buffer.txt";
    WriteRaw(path, "abcdef\r\ngh\r\n");
    CStdioFile file(path.c_str(), CFile::modeRead);
    // Room for 4 characters and the terminator. The first line therefore comes in two pieces,
    // "abcd" and "ef\n", and only a piece that ends in a newline completes a line.
    char buffer[5];
    ASSERT_NE(file.ReadString(buffer, sizeof buffer), nullptr);
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_EQ(file.GetPosition(), 4u);
    ASSERT_NE(file.ReadString(buffer, sizeof buffer), nullptr);
    EXPECT_STREQ(buffer, "ef\n");
    EXPECT_EQ(file.GetPosition(), 8u); // the raw position, past "\r\n"
    ASSERT_NE(file.ReadString(buffer, sizeof buffer), nullptr);
    EXPECT_STREQ(buffer, "gh\n");
    EXPECT_EQ(file.ReadString(buffer, sizeof buffer), nullptr);
    // Seeking has to discard what was read ahead, or the next read would continue from the old
    // data. Offset 8 is the start of "gh", and the CString form returns it without the newline
    // that the buffer form keeps.
    file.Seek(8, CFile::begin);
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(S(line), "gh");
    // The length counts raw bytes: 6 + 2 for the first line and 2 + 2 for the second.
    EXPECT_EQ(file.GetLength(), 12u);
}

TEST(CStdioFileTest, NoTruncateAppendsAndReadWriteMixes) {
    ScratchFolder folder;
    std::string path = folder / "log.txt";
    // The first pass creates the file and the second finds it there. If the position set by
    // SeekToBegin counted, "two" would overwrite "one".
    for (const char* line : {"one\n", "two\n"}) {
        CStdioFile log(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
        log.SeekToBegin(); // appending ignores the position
        log.WriteString(line);
    }
    EXPECT_EQ(RawBytes(path), "one\r\ntwo\r\n");

    CStdioFile file(path.c_str(), CFile::modeReadWrite);
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(S(line), "one");
    // The first line took 5 raw bytes, and "TWO" with its translated line end is 5 bytes as well,
    // so it replaces the second line exactly.
    file.WriteString("TWO\n"); // writes where reading stopped, not past the read-ahead
    file.Close();
    EXPECT_EQ(RawBytes(path), "one\r\nTWO\r\n");
}

TEST(CMemFileTest, GrowsReadsAndDetaches) {
    // The growth step is 16 bytes, so a single write of 100 has to enlarge the block by more than
    // one step.
    CMemFile file(16);
    std::string text(100, 'm');
    file.Write(text.data(), 100);
    EXPECT_EQ(file.GetLength(), 100u);
    file.Seek(10, CFile::begin);
    char buffer[200];
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 90u);
    EXPECT_EQ(FileCause([&] { file.Seek(-1, CFile::begin); }), CFileException::badSeek);

    file.Seek(110, CFile::begin); // a gap up to the write reads as zeros
    file.Write("z", 1);
    EXPECT_EQ(file.GetLength(), 111u);
    file.Seek(100, CFile::begin);
    ASSERT_EQ(file.Read(buffer, 11), 11u);
    EXPECT_EQ(std::string(buffer, 11), std::string(10, '\0') + "z");

    // Cutting the file below the current position of 111 also pulls the position back to the new
    // end, 50.
    file.SetLength(50);
    EXPECT_EQ(file.GetLength(), 50u);
    EXPECT_EQ(file.GetPosition(), 50u);

    void* start = nullptr;
    void* max = nullptr;
    // bufferCheck asks whether the file offers direct access to its memory; it moves nothing and
    // returns no pointers.
    EXPECT_EQ(file.GetBufferPtr(CFile::bufferCheck), 1u);
    file.SeekToBegin();
    // The pointers mark 20 bytes inside the file's own block, and the position moves on as if
    // those bytes had been read.
    EXPECT_EQ(file.GetBufferPtr(CFile::bufferRead, 20, &start, &max), 20u);
    EXPECT_EQ(static_cast<char*>(max) - static_cast<char*>(start), 20);
    EXPECT_EQ(file.GetPosition(), 20u);

    // Taken before Detach, which leaves the file empty with a length of 0.
    DWORD length = file.GetLength();
    BYTE* data = file.Detach();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), 5), "mmmmm");
    EXPECT_EQ(length, 50u);
    EXPECT_EQ(file.GetLength(), 0u);
    // Detach passes ownership of the block to the caller. It came from the C allocator, so it is
    // released with free, not delete.
    std::free(data);
}

TEST(CMemFileTest, AttachedBuffers) {
    BYTE fixed[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    CMemFile file(fixed, sizeof fixed); // no growth: the buffer is the whole file
    EXPECT_EQ(file.GetLength(), 8u);
    char buffer[8];
    EXPECT_EQ(file.Read(buffer, 3), 3u);
    file.SeekToBegin();
    file.Write("AB", 2);
    // Writes go straight into the caller's array; there is no private copy.
    EXPECT_EQ(fixed[0], 'A');
    file.SeekToEnd();
    bool threw = false;
    try {
        // The position is at the end of a buffer that may not grow, so even one more byte raises a
        // memory exception rather than a file exception.
        file.Write("x", 1);
    } catch (CMemoryException* e) {
        threw = true;
        e->Delete();
    }
    EXPECT_TRUE(threw);

    // A growable attached buffer starts empty and moves to a block of its own when full,
    // leaving the caller's (here a stack array) alone.
    BYTE small[4] = {0, 0, 0, 0};
    CMemFile growing(small, sizeof small, 16);
    EXPECT_EQ(growing.GetLength(), 0u);
    growing.Write("wxyz", 4);
    EXPECT_EQ(small[3], 'z');
    // The first 4 bytes filled the attached array exactly, so this write forces the move. The
    // earlier bytes have to be carried along, giving 4 + 5 = 9.
    growing.Write("12345", 5);
    EXPECT_EQ(growing.GetLength(), 9u);
    BYTE* own = growing.Detach();
    // Besides proving the move, this guards the free below: passing the stack array to free would
    // be an error.
    ASSERT_NE(own, small);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(own), 9), "wxyz12345");
    std::free(own);
}

TEST(CFileFindTest, WalksAFolder) {
    ScratchFolder folder;
    WriteRaw(folder / "alpha.dat", "12345");
    WriteRaw(folder / "beta.txt", "");
    CreateDirectoryA((folder / "sub").c_str(), nullptr);

    CFileFind finder;
    ASSERT_TRUE(finder.FindFile((folder / "*.*").c_str()));
    // The finder's getters describe only the current entry, so the values are copied out before
    // the next step.
    struct Seen {
        std::string name, title, path;
        bool dir, dots;
        DWORD length;
    };
    std::vector<Seen> seen;
    BOOL more = TRUE;
    while (more) {
        // The result says whether more entries follow, not whether this call found one. The entry
        // is therefore recorded even when the result is FALSE; testing the call in the loop
        // condition would lose the last one.
        more = finder.FindNextFile();
        seen.push_back({S(finder.GetFileName()), S(finder.GetFileTitle()), S(finder.GetFilePath()),
                        finder.IsDirectory() != FALSE, finder.IsDots() != FALSE, finder.GetLength()});
    }
    // The order of a folder listing depends on the file system. After sorting, the dot entries
    // come first, since "." sorts before letters.
    std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.name < b.name; });
    // Two files, one folder and the two dot entries. It is an ASSERT because the indexing below
    // relies on the count.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].name, ".");
    EXPECT_TRUE(seen[0].dots);
    EXPECT_EQ(seen[1].name, "..");
    EXPECT_TRUE(seen[1].dots);
    EXPECT_EQ(seen[2].name, "alpha.dat");
    EXPECT_EQ(seen[2].title, "alpha");
    EXPECT_EQ(seen[2].length, 5u);
    EXPECT_FALSE(seen[2].dir);
    EXPECT_FALSE(seen[2].dots);
    EXPECT_EQ(seen[3].name, "beta.txt");
    EXPECT_EQ(seen[4].name, "sub");
    EXPECT_TRUE(seen[4].dir);
    EXPECT_FALSE(seen[4].dots);
    // The path is the root and the name, and names the same file.
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(seen[2].path.c_str(), status));
    EXPECT_EQ(status.m_size, 5);
    EXPECT_EQ(seen[2].path.substr(0, S(finder.GetRoot()).size()), S(finder.GetRoot()));

    // The same finder starts a new search here, which replaces the one before.
    ASSERT_TRUE(finder.FindFile((folder / "*.dat").c_str()));
    EXPECT_FALSE(finder.FindNextFile()); // the only match is also the last
    EXPECT_EQ(S(finder.GetFileName()), "alpha.dat");
    CTime written;
    ASSERT_TRUE(finder.GetLastWriteTime(written));
    EXPECT_LT(std::llabs(static_cast<long long>((CTime::GetCurrentTime() - written).GetTotalSeconds())), 600);

    EXPECT_FALSE(finder.FindFile((folder / "*.none").c_str()));
    // After a search without a match there is no current entry, and stepping on fails quietly
    // rather than throwing.
    EXPECT_FALSE(finder.FindNextFile());
}

} // namespace
