// The archive over the class layer's real files: a file on disk and a memory file.
#include <gtest/gtest.h>

#include <afx.h>
#include <afxcoll.h>

#include "scratch_folder.h"

namespace {

TEST(ArchiveOverFiles, DiskFileRoundTripAndNamedErrors)
{
    ScratchFolder folder;
    std::string path = folder / "session.dat";
    CStringArray names;
    names.Add("alpha");
    names.Add(CString('b', 300));
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        ar << (DWORD)0xC0FFEE;
        names.Serialize(ar);
        ar.Close();
        file.Close();
    }
    CFile file(path.c_str(), CFile::modeRead);
    EXPECT_EQ(4u + 2u + 6u + 3u + 300u, file.GetLength());
    CArchive ar(&file, CArchive::load);
    DWORD magic;
    ar >> magic;
    EXPECT_EQ(0xC0FFEEu, magic);
    CStringArray back;
    back.Serialize(ar);
    ASSERT_EQ(2, back.GetSize());
    EXPECT_EQ(300, back[1].GetLength());
    try {
        ar >> magic; // past the end
        ADD_FAILURE();
    } catch (CArchiveException* e) {
        EXPECT_EQ(CArchiveException::endOfFile, e->m_cause);
        EXPECT_NE(-1, e->m_strFileName.Find("session.dat")); // the error names the file
        e->Delete();
    }
}

TEST(ArchiveOverFiles, MemoryFileAndFlushBackOnLoad)
{
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        for (WORD i = 0; i < 100; ++i)
            ar << i;
    }
    EXPECT_EQ(200u, mem.GetLength());
    mem.SeekToBegin();
    {
        CArchive ar(&mem, CArchive::load);
        WORD first;
        ar >> first;
        EXPECT_EQ(0, first);
        ar.Flush(); // hands the buffered rest back: the file continues after the first WORD
    }
    EXPECT_EQ(2u, mem.GetPosition());
    WORD second = 0;
    EXPECT_EQ(2u, mem.Read(&second, 2));
    EXPECT_EQ(1, second);
}

} // namespace
