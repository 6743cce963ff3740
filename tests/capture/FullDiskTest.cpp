// Appends on a file system that fills up: every session file keeps whole records only, the
// writer's count is what is on disk, a failed dialog-step read is read again once space returns,
// and the capture says "Disk full" in its log. The tests need a small file system of their own,
// named by QEL_SMALL_DISK (scripts/with-small-disk makes one); elsewhere they are skipped.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "CInstanceThread.h"
#include "CSessionWriter.h"
#include "CaptureDriver.h"
#include "CaptureFields.h"
#include "CaptureTestUtil.h"
#include "FmRequestClasses.h"
#include "SapSimProcess.h"

namespace full_disk_test {

using namespace captest;

namespace {

class FullDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* root = std::getenv("QEL_SMALL_DISK");
        if (root == nullptr || *root == '\0')
            GTEST_SKIP() << "QEL_SMALL_DISK does not name a small file system of the test's own";
        m_root = root;
        m_filler = m_root + "filler";
    }
    void TearDown() override { Free(); }

    // A directory of its own on the small file system.
    std::string Dir(const std::string& name)
    {
        std::string dir = m_root + name + "/";
        std::filesystem::create_directories(dir);
        return dir;
    }
    // Fills the file system but for about `leave` bytes.
    void Fill(std::uintmax_t leave)
    {
        std::FILE* f = std::fopen(m_filler.c_str(), "ab");
        ASSERT_NE(nullptr, f);
        std::vector<char> chunk(4096, 'F');
        while (std::fwrite(chunk.data(), 1, chunk.size(), f) == chunk.size()) {
        }
        std::fclose(f);
        std::uintmax_t size = std::filesystem::file_size(m_filler);
        std::filesystem::resize_file(m_filler, size > leave ? size - leave : 0);
    }
    // Space returns.
    void Free()
    {
        std::error_code ec;
        std::filesystem::remove(m_filler, ec);
    }

    std::string m_root, m_filler;
};

// Raised CFileException cause, or -1 when the call went through.
int CauseOf(const std::function<void()>& append)
{
    try {
        append();
    } catch (CFileException* e) {
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

TEST_F(FullDisk, EveryAppendIsWholeOrAbsentAndGoesOnWhenSpaceReturns)
{
    using namespace qel::capture;
    const FieldSource values = Line({{"ACCOUNT", "USER01"}, {"RESPTI", "1200"}, {"LOAD1_AVG", "3"},
                                     {"IN_PG_SEC", "4"}, {"INTRVALSEC", "60"}});
    // Seven records a read: reads end inside a page, so the disk fills in the middle of one.
    const std::vector<FieldSource> read(7, values);
    St2Values st2;
    st2.stepTime = 1765533600;
    HostCtlValues host;
    host.hostName = "hostA";
    InstanceCtlValues instance;
    instance.instanceName = "hostA_C11_00";
    const struct Case {
        const char* file;
        std::size_t recordSize, perAppend;
        std::function<void(const char* path)> append;
    } cases[] = {
        {"I.rec", 215, 7, [&](const char* p) { CSessionWriter::AppendStatRecords(p, read); }},
        {"I.st2", 36, 1, [&](const char* p) { CSessionWriter::AppendSt2(p, st2); }},
        {"H.cpu", 52, 1, [&](const char* p) { CSessionWriter::AppendSample(p, tagCPU_SAMPLE, 1, 2, values); }},
        {"H.mem", 48, 1, [&](const char* p) { CSessionWriter::AppendSample(p, tagMEM_SAMPLE, 1, 2, values); }},
        {"D.spg", 48, 1, [&](const char* p) { CSessionWriter::AppendSample(p, tagSPG_SAMPLE, 1, 0, values); }},
        {"D.str", 24, 1, [&](const char* p) { CSessionWriter::AppendSample(p, tagSTR_SAMPLE, 1, 0, values); }},
        {"host.col", 175, 1, [&](const char* p) { CSessionWriter::AppendHostCtl(p, host); }},
        {"instance.col", 719, 1, [&](const char* p) { CSessionWriter::AppendInstanceCtl(p, instance); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = Dir(std::string("whole-") + c.file) + c.file;
        Fill(4096);  // one page: the records fill it and the next one is cut at its end
        int cause = -1;
        std::size_t appended = 0;
        while (appended < 10000 && (cause = CauseOf([&] { c.append(path.c_str()); })) == -1)
            appended += c.perAppend;
        EXPECT_EQ(CFileException::diskFull, cause);
        const std::size_t whole = appended * c.recordSize;
        EXPECT_EQ(whole, ReadAll(path).size()) << "the failed append is not cut back";

        Free();
        EXPECT_EQ(-1, CauseOf([&] { c.append(path.c_str()); }));
        EXPECT_EQ(whole + c.perAppend * c.recordSize, ReadAll(path).size());
        std::filesystem::remove_all(std::filesystem::path(path).parent_path());
    }
}

std::size_t Steps(qeltest::SapSimProcess& sim, const CInstanceThread& inst)
{
    const std::int64_t from = inst.FirstWindowStart(), to = inst.NextWindowStart() - 1;
    std::istringstream answer(sim.Control("statrecords " + std::string(inst.InstanceName()) + " " +
                                          std::string(DateText(from) + TimeText(from)) + " " +
                                          std::string(DateText(to) + TimeText(to))));
    std::string ok;
    std::size_t count = 0;
    answer >> ok >> count;
    EXPECT_EQ("OK", ok);
    return count;
}

TEST_F(FullDisk, ADialogStepReadThatFailsHalfWayIsReadAgainExactlyOnce)
{
    FmLinkRequestClasses();
    qeltest::SapSimProcess sim;
    std::string error;
    if (!sim.Start("../../capture/landscapes/capture.txt", error))
        GTEST_SKIP() << error;
    CaptureDriver driver(C40DedicatedDatabase(Dir("capture")),
                         [&sim](const std::string& cmd) { return sim.Control(cmd); });
    ASSERT_TRUE(driver.Begin(error)) << error;
    CInstanceThread* inst = driver.Thread().InstanceThreads().at(0);
    const std::string dir = static_cast<LPCTSTR>(driver.Thread().SessionDirectory());
    const std::string rec = dir + std::string(inst->InstanceName()) + ".rec";

    // The quarter hour's read (some 200 records, 45 KB) finds 8 KB free: its write stops half
    // way through the records.
    ASSERT_TRUE(driver.Minutes(14, error)) << error;
    Fill(8192);
    ASSERT_TRUE(driver.Minutes(1, error)) << error;
    EXPECT_EQ(0, inst->StatRecords());
    EXPECT_EQ(0u, ReadAll(rec).size()) << "the records written before the disk filled stay";
    const std::vector<unsigned char> log = ReadAll(dir + std::string(inst->InstanceName()) + ".log");
    EXPECT_NE(std::string::npos, std::string(log.begin(), log.end()).find("Disk full while accessing"));

    // Space returns: the next quarter hour reads the failed window again with its own.
    Free();
    ASSERT_TRUE(driver.Minutes(15, error)) << error;
    driver.Stop();
    const std::size_t steps = Steps(sim, *inst);
    EXPECT_GT(steps, 300u);
    EXPECT_EQ(static_cast<std::int64_t>(steps), inst->StatRecords());
    EXPECT_EQ(steps * 215, ReadAll(rec).size());
}

}  // namespace

}  // namespace full_disk_test
