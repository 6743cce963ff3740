// The host thread over connection doubles: one sampling connection per host, keep-alive of the
// others on their own workers, reopening a broken connection, the host.col record, and Stop while a call hangs.
#include <gtest/gtest.h>

#include <string>

#include "CHostThread.h"
#include "CaptureTestUtil.h"
#include "FakeRfc.h"

namespace host_thread_test {

using namespace captest;

namespace {

std::string ReadText(const std::string& path)
{
    auto b = ReadAll(path);
    return std::string(b.begin(), b.end());
}

TEST(HostThread, SamplesThroughTheFirstConnectionAndKeepsTheOthersAlive)
{
    std::string dir = ScratchDir("host");
    // The host thread takes the connections over and frees them, so these pointers are good only
    // inside the block below.
    CFakeRfc* first = new CFakeRfc;
    CFakeRfc* second = new CFakeRfc;
    {
        CHostThread host("hostA", dir.c_str());
        host.Start();
        host.AddConnection("hostA_C11_00", first);
        host.AddConnection("hostA_C11_01", second);
        host.AddConnection("hostA_C11_00", new CFakeRfc);  // known instance: not added
        // Signalling waits for both bring-ups, so the counts below start from one open and one CPU
        // call each.
        ASSERT_TRUE(WaitFor([&] { return host.SetUpOver("hostA_C11_00") && host.SetUpOver("hostA_C11_01"); }));
        EXPECT_EQ(1, first->opens.load());
        EXPECT_EQ(1, second->opens.load());
        // Each tick is awaited before the next is signalled; signals sent close together could be
        // served as one and give fewer than three samples.
        for (int tick = 1; tick <= 3; ++tick) {
            host.Signal(CHostThread::kSampleEvent);
            // The other connection is kept alive on its own worker, after the sample.
            ASSERT_TRUE(WaitFor([&] { return host.MemRecords() == tick && second->pings.load() == tick; })) << tick;
        }
        EXPECT_EQ(1 + 3, first->cpuCalls.load());  // bring-up, then once per tick
        EXPECT_EQ(1, second->cpuCalls.load());      // bring-up only
        EXPECT_EQ(3, second->pings.load());
        host.Stop();
        // Written after Stop, when the counters no longer change.
        host.WriteControlRecord((dir + "host.col").c_str());
    }
    auto cpu = ReadAll(dir + "hostA.cpu");
    // One record of 52 bytes per tick. The fake's values follow each other in 4-byte fields from
    // offset 8: 101 at 8, 109 at 8 + 8 * 4 = 40, then the two -1 values.
    ASSERT_EQ(3u * 52, cpu.size());
    EXPECT_EQ(101, Le(cpu, 8, 4));
    EXPECT_EQ(109, Le(cpu, 40, 4));
    EXPECT_EQ(-1, Le(cpu, 44, 4));
    EXPECT_EQ(-1, Le(cpu, 48, 4));
    // The sample carries the collector's own time from the fake's LASTCOLLWRT, read as local time,
    // and not the time of the test run. The -1 leaves daylight saving to the runtime.
    EXPECT_EQ(CTime(2026, 12, 12, 7, 15, 0, -1).GetTime(), Le(cpu, 4, 4));
    auto mem = ReadAll(dir + "hostA.mem");
    ASSERT_EQ(3u * 48, mem.size());
    EXPECT_EQ(201, Le(mem, 8, 4));
    EXPECT_EQ(210, Le(mem, 44, 4));

    auto col = ReadAll(dir + "host.col");
    ASSERT_EQ(175u, col.size());
    EXPECT_EQ("hostA", Text(col, 0, 20));
    EXPECT_EQ("10.1.2.3", Text(col, 20, 15));
    EXPECT_EQ("HP", Text(col, 35, 32));
    EXPECT_EQ("HP-UX", Text(col, 99, 10));
    EXPECT_EQ(4, Le(col, 131, 4));
    EXPECT_EQ(2048000, Le(col, 139, 4));
    EXPECT_EQ(4096000, Le(col, 143, 4));
    EXPECT_EQ(1765523400, Le(col, 151, 4));
    // 2 * 52 + 4 is the time field of the third CPU record, so host.col repeats the time of the
    // last sample.
    EXPECT_EQ(Le(cpu, 2 * 52 + 4, 4), Le(col, 155, 4));
    EXPECT_EQ(3, Le(col, 163, 4));
    EXPECT_EQ(3, Le(col, 171, 4));

    std::string log = ReadText(dir + "hostA.log");
    EXPECT_NE(std::string::npos, log.find(" : hostA : capturing cpu & memory statistics."));
}

// The counters are read by the capture's owner while the worker samples (a thread sanitizer run
// reports a race when they are plain integers).
TEST(HostThread, CountersAreReadWhileTheWorkerSamples)
{
    std::string dir = ScratchDir("hostcount");
    CHostThread host("hostC", dir.c_str());
    host.Start();
    host.AddConnection("hostC_C11_00", new CFakeRfc);
    // Sent without waiting, so the number of samples is open; the test asks only for at least one
    // and for equal counts at the end.
    for (int tick = 1; tick <= 20; ++tick)
        host.Signal(CHostThread::kSampleEvent);
    std::int32_t seen = 0;
    ASSERT_TRUE(WaitFor([&] {
        std::int32_t cpu = host.CpuRecords(), mem = host.MemRecords();
        EXPECT_LE(mem, cpu) << "memory is sampled after the CPU";
        EXPECT_GE(cpu, seen) << "a counter never goes back";
        seen = cpu;
        return mem >= 1 && cpu == mem;
    }));
    host.Stop();
}

TEST(HostThread, ABrokenConnectionIsReopenedByTheKeepAlive)
{
    std::string dir = ScratchDir("hostre");
    CFakeRfc* rfc = new CFakeRfc;
    CHostThread host("hostB", dir.c_str());
    host.Start();
    host.AddConnection("hostB_C11_00", rfc);
    // The tick pings first: the ping fails, the connection is closed and opened again, and the
    // sample is taken in the same tick. That gives two opens, bring-up included, and one close.
    rfc->failPings = 1;
    host.Signal(CHostThread::kSampleEvent);
    ASSERT_TRUE(WaitFor([&] { return host.CpuRecords() == 1; }));
    EXPECT_EQ(2, rfc->opens.load());
    EXPECT_EQ(1, rfc->closes.load());
    EXPECT_NE(std::string::npos, ReadText(dir + "hostB.log").find("connection broken"));
    host.Stop();
}

TEST(HostThread, StopEndsACallInFlightByClosingItsConnection)
{
    std::string dir = ScratchDir("hoststop");
    CFakeRfc* rfc = new CFakeRfc;
    CHostThread host("hostC", dir.c_str());
    host.Start();
    host.AddConnection("hostC_C11_00", rfc);
    rfc->hangPing = true;
    host.Signal(CHostThread::kSampleEvent);
    // Stop has to meet the ping while it blocks, so the test waits until it has been counted.
    ASSERT_TRUE(WaitFor([&] { return rfc->pings.load() == 1; }));
    DWORD t0 = ::GetTickCount();
    host.Stop();
    EXPECT_LT(::GetTickCount() - t0, 3000u);
    // A zero timeout: the worker must already be idle when Stop returns.
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(host.IdleEvent(), 0));
    // The ping comes before the sample, so a tick cut off in it records nothing and the file is
    // not created.
    EXPECT_EQ(0, host.CpuRecords());
    // Cancelled: later ticks do nothing.
    host.Signal(CHostThread::kSampleEvent);
    ::Sleep(300);
    EXPECT_EQ(1, rfc->pings.load());
    EXPECT_FALSE(Exists(dir + "hostC.cpu"));
}

TEST(HostThread, StopGivesUpOnACallThatIgnoresTheCloseAfterItsBound)
{
    std::string dir = ScratchDir("hostdeaf");
    CFakeRfc* rfc = new CFakeRfc;
    CHostThread host("hostD", dir.c_str());
    host.Start();
    host.AddConnection("hostD_C11_00", rfc);
    rfc->deafPing = true;
    host.Signal(CHostThread::kSampleEvent);
    ASSERT_TRUE(WaitFor([&] { return rfc->pings.load() == 1; }));
    DWORD t0 = ::GetTickCount();
    // The bound in milliseconds. Closing the connection does not free this ping, so Stop has to
    // return by its timeout.
    host.Stop(300);
    DWORD elapsed = ::GetTickCount() - t0;
    // Below 300, because the tick count advances in coarse steps and may show a little less than
    // the time waited.
    EXPECT_GE(elapsed, 250u);
    EXPECT_LT(elapsed, 3000u);
    rfc->Release();  // the destructor then joins the worker before freeing the connection
}

}  // namespace

}  // namespace host_thread_test
