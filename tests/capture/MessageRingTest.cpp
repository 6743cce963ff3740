// The report ring: one number per report, bursts shown once and in order, line format, bounded posting, log lines, many writers at once.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "CCollectorException.h"
#include "CMessageRing.h"
#include "CaptureTestUtil.h"

namespace message_ring_test {

using namespace captest;

namespace {

// No poster is set here, and Report must still hand back a number for each line.
TEST(MessageRing, FirstReportIsOneAndEachHasItsOwnNumber)
{
    CMessageRing ring;
    std::vector<int> slots;
    for (int i = 0; i < 101; ++i)
        slots.push_back(ring.Report(CMessageRing::kSystemMessage, "", "x", NULL));
    EXPECT_EQ(1, slots[0]);
    // The set drops repeats, so equal sizes mean that none of the 101 numbers came back twice.
    EXPECT_EQ(std::set<int>(slots.begin(), slots.end()).size(), slots.size());
}

// A quarter-hour tick at a hundred instances posts some 300 reports within 100 ms, and the window
// handles its messages later: each message still shows its own report, once, in the order posted,
// for bursts up to what a window's message queue holds.
TEST(MessageRing, EveryReportOfABurstIsShownOnceInOrder)
{
    for (int burst : {300, 2000, 9999}) {
        SCOPED_TRACE(burst);
        CMessageRing ring;
        std::mutex queueLock;
        std::vector<LPARAM> queue;  // the window's message queue
        // Four threads report at once and push_back is not thread-safe, so the queue has its own
        // lock; the test does not count on the ring to call the poster one thread at a time.
        ring.SetPoster([&](UINT, WPARAM, LPARAM slot) {
            std::lock_guard<std::mutex> lock(queueLock);
            queue.push_back(slot);
            return CMessageRing::PostResult::Posted;
        });
        const int writers = 4;
        std::vector<std::thread> threads;
        for (int t = 0; t < writers; ++t)
            threads.emplace_back([&, t] {
                // The division rounds down: a burst of 9999 gives each writer 2499 reports, 9996
                // in all, which is why the count checked below is burst / writers * writers and
                // not burst.
                for (int i = 0; i < burst / writers; ++i)
                    ring.Report(CMessageRing::kInstanceMessage, ("i" + std::to_string(t)).c_str(),
                                std::to_string(i).c_str(), NULL);
            });
        for (auto& th : threads)
            th.join();
        // The window handles its messages now.
        std::vector<std::string> shown;
        // Get is called only after every writer has finished, so a slot reused too early would
        // show a later report's line here.
        for (LPARAM slot : queue)
            shown.push_back(static_cast<LPCTSTR>(ring.Get(static_cast<int>(slot))));
        ASSERT_EQ(std::size_t(burst / writers * writers), shown.size());
        // next[t] is the number due from writer t. The writers interleave freely, so only the
        // order within each writer can be checked.
        std::vector<int> next(writers, 0);
        int wrong = 0;
        for (const std::string& line : shown) {
            // "time : i<t> : <n>"
            std::size_t at = line.find(" : i");
            if (at == std::string::npos) {
                ++wrong;
                continue;
            }
            // In " : i2 : 57" the first digit of the writer is 4 past the match. The second search
            // starts at the 'i', 3 past it, so it finds the separator after the name and not the
            // one before it.
            int t = std::atoi(line.c_str() + at + 4);
            int n = std::atoi(line.c_str() + line.find(" : ", at + 3) + 3);
            // The range test comes first and keeps a bad t from indexing next. The count moves on
            // even at a mismatch, and one lost report makes the writer's later ones wrong too: 0,
            // 1, 3, 4 is checked against 0, 1, 2, 3 and gives two wrong. Only zero has a meaning.
            if (t < 0 || t >= writers || n != next[t]++)
                ++wrong;
        }
        EXPECT_EQ(0, wrong) << "reports shown missing, twice or out of order";
    }
}

// The ring holds exactly its kHeld lines: a queue full of messages still finds the first of
// them, and one more report lets the oldest go (the ring does not grow without end).
TEST(MessageRing, HoldsItsLastKHeldLinesExactly)
{
    CMessageRing ring;
    std::vector<LPARAM> queue;
    ring.SetPoster([&](UINT, WPARAM, LPARAM slot) {
        queue.push_back(slot);
        return CMessageRing::PostResult::Posted;
    });
    // Each message is its own index, so queue[k] must lead to the line ending in k.
    for (int i = 0; i < CMessageRing::kHeld; ++i)
        ring.Report(CMessageRing::kSystemMessage, "", std::to_string(i).c_str(), NULL);
    auto shows = [&](std::size_t k, int n) {
        const std::string line = static_cast<LPCTSTR>(ring.Get(static_cast<int>(queue[k])));
        // The length test must come first. On an empty line rfind gives npos, npos + 3 wraps to 2,
        // and substr(2) would throw instead of failing the check.
        return line.size() > 3 && line.substr(line.rfind(" : ") + 3) == std::to_string(n);
    };
    EXPECT_TRUE(shows(0, 0)) << "the first of a full queue is gone";
    EXPECT_TRUE(shows(queue.size() - 1, CMessageRing::kHeld - 1));
    ring.Report(CMessageRing::kSystemMessage, "", "one more", NULL);
    // A number whose line has been let go gives an empty string, not the newer line.
    EXPECT_EQ(CString(), ring.Get(static_cast<int>(queue[0])));
    EXPECT_TRUE(shows(1, 1));
}

TEST(MessageRing, TimeFormatIsTwelveHourEnglishWithNoLeadingZeros)
{
    // Months count from 0 and weekdays from Sunday as 0, as in struct tm, so 11, 6 is a Saturday
    // in December. Hours 0 and 12 both print as 12, told apart by AM and PM. Minutes keep their
    // zero: 13, 7 prints as 1:07 PM.
    const struct { int hour, min, mday, mon, wday, year; const char* text; } cases[] = {
        {4, 40, 12, 11, 6, 2026, "  4:40 AM   Sat, Dec 12, 2026  "},
        {0, 5, 1, 0, 4, 2026, "  12:05 AM   Thu, Jan 1, 2026  "},
        {12, 0, 31, 6, 5, 2026, "  12:00 PM   Fri, Jul 31, 2026  "},
        {23, 59, 9, 8, 3, 2026, "  11:59 PM   Wed, Sep 9, 2026  "},
        {0, 5, 12, 11, 6, 2026, "  12:05 AM   Sat, Dec 12, 2026  "},
        {12, 0, 1, 0, 1, 2001, "  12:00 PM   Mon, Jan 1, 2001  "},
        {13, 7, 30, 5, 3, 1999, "  1:07 PM   Wed, Jun 30, 1999  "},
    };
    for (const auto& c : cases) {
        struct tm t{};
        t.tm_hour = c.hour;
        t.tm_min = c.min;
        t.tm_mday = c.mday;
        t.tm_mon = c.mon;
        t.tm_wday = c.wday;
        // tm_year counts from 1900, so 2026 is stored as 126.
        t.tm_year = c.year - 1900;
        EXPECT_EQ(CString(c.text), CMessageRing::FormatTime(t));
        EXPECT_EQ(CString(c.text) + " : processing stopped", CMessageRing::FormatLine(t, "processing stopped"));
    }
}

TEST(MessageRing, LinesCarryTheNameAndNoNewlinesAndReachTheLog)
{
    std::string dir = ScratchDir("ring");
    std::string log = dir + "C11.log";
    CMessageRing ring;
    std::vector<std::pair<UINT, LPARAM>> posts;
    ring.SetPoster([&](UINT m, WPARAM, LPARAM s) {
        posts.emplace_back(m, s);
        return CMessageRing::PostResult::Posted;
    });
    // A fixed time is passed to Report, so the expected lines do not depend on when the test runs.
    std::time_t now = 1765522800;
    int a = ring.Report(CMessageRing::kSystemMessage, "", "connected to message server.", log.c_str(), now);
    int b = ring.Report(CMessageRing::kInstanceMessage, "hostA_C11_00", "two\nlines", log.c_str(), now);
    struct tm local;
    // The expected time goes through the local zone as well, which lets the test hold in whatever
    // zone the machine is set to.
    CTime(now).GetLocalTm(&local);
    CString time = CMessageRing::FormatTime(local);
    // An empty name leaves out its separator too: one " : " here, two in the instance line below.
    EXPECT_EQ(time + " : connected to message server.", ring.Get(a));
    EXPECT_EQ(time + " : hostA_C11_00 : two lines", ring.Get(b));
    ASSERT_EQ(2u, posts.size());
    // The poster gets the kind of report as the message number and the value Report returned as
    // its LPARAM; the window needs that value to call Get.
    EXPECT_EQ(std::make_pair(UINT(0x1400), LPARAM(a)), posts[0]);
    EXPECT_EQ(std::make_pair(UINT(0x2400), LPARAM(b)), posts[1]);
    auto bytes = ReadAll(log);
    std::string text(bytes.begin(), bytes.end());
    std::string expected = std::string(ring.Get(a)) + "\n" + std::string(ring.Get(b)) + "\n";
    std::string crlf;
    // The log ends its lines with CR LF, so each newline is widened before the whole file is
    // compared byte for byte.
    for (char ch : expected)
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    EXPECT_EQ(crlf, text);
}

TEST(MessageRing, AppendingToALogThatCannotBeOpenedSaysWhy)
{
    // The Collector's window shows the reason under the line it could not log.
    std::string dir = ScratchDir("ringlog");
    // The reason stays empty on success and is filled on failure. The last call leaves the
    // argument out, so it must be optional.
    CString why;
    EXPECT_TRUE(CMessageRing::AppendLine((dir + "ok.log").c_str(), "a line", &why));
    EXPECT_TRUE(why.IsEmpty());
    EXPECT_FALSE(CMessageRing::AppendLine((dir + "no such folder/x.log").c_str(), "a line", &why));
    EXPECT_FALSE(why.IsEmpty());
    EXPECT_FALSE(CMessageRing::AppendLine((dir + "no such folder/x.log").c_str(), "a line"));
}

TEST(MessageRing, PostingToAWindowThatIsGoneGivesUpWithinItsBound)
{
    CMessageRing ring;
    // Both reporting threads run the poster, hence the atomic count.
    std::atomic<int> tries{0};
    ring.SetPoster([&](UINT, WPARAM, LPARAM) {
        ++tries;
        return CMessageRing::PostResult::Failed;
    });
    ring.SetPostBound(200);
    DWORD t0 = ::GetTickCount();
    // Another writer is not held at the ring while the first one retries.
    std::thread other([&] { ring.Report(CMessageRing::kHostMessage, "h", "b", NULL); });
    ring.Report(CMessageRing::kHostMessage, "h", "a", NULL);
    other.join();
    // Unsigned subtraction gives the right span even if the tick count wraps to 0 in between.
    DWORD elapsed = ::GetTickCount() - t0;
    EXPECT_LT(elapsed, 2000u);
    // The two reports share this count, so four tries mean that failed posts were repeated.
    EXPECT_GE(tries.load(), 4);

    tries = 0;
    // The poster is swapped only after the other thread was joined, so no report is still using
    // the old one.
    ring.SetPoster([&](UINT, WPARAM, LPARAM) {
        ++tries;
        return CMessageRing::PostResult::NoWindow;
    });
    ring.Report(CMessageRing::kHostMessage, "h", "c", NULL);
    EXPECT_EQ(1, tries.load());  // no main window: nothing to retry
}

TEST(MessageRing, ConcurrentWritersGetDistinctSlots)
{
    CMessageRing ring;
    std::vector<std::thread> threads;
    // All eight lists exist before the first thread starts, and each thread appends only to its
    // own, so no lock is needed.
    std::vector<std::vector<int>> slots(8);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 12; ++i)
                slots[t].push_back(ring.Report(CMessageRing::kInstanceMessage, "i", "m", NULL));
        });
    for (auto& th : threads)
        th.join();
    std::set<int> all;
    for (auto& v : slots)
        all.insert(v.begin(), v.end());
    // 8 writers times 12 reports make 96.
    EXPECT_EQ(96u, all.size());  // fewer than 100 messages: no slot used twice
}

TEST(CollectorException, TextIsPrefixedAndCut)
{
    CCollectorException shortOne("processing canceled.");
    EXPECT_EQ(CString("Collector Exception: processing canceled."), shortOne.GetText());
    std::string longMessage(600, 'm');
    CCollectorException longOne(longMessage.c_str());
    // The prefix is 21 characters, so 621 would be needed; the text is cut to 511.
    EXPECT_EQ(511, longOne.GetText().GetLength());
    char buffer[16];
    EXPECT_TRUE(longOne.GetErrorMessage(buffer, sizeof buffer));
    // A buffer of 16 takes 15 characters and the terminator, and the call still reports success.
    EXPECT_STREQ("Collector Excep", buffer);
}

}  // namespace

}  // namespace message_ring_test
