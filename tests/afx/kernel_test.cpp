// Kernel calls: the same tests run against our native stand-in and, under Wine, against the real
// KERNEL32, which keeps the stand-in honest.
#include <windows.h>

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "scratch_folder.h"
#include "sleepers.h"

namespace {

// Owns one kernel handle and closes it at the end of the scope. Null and INVALID_HANDLE_VALUE are
// both skipped because CreateEventA and CreateThread report failure with the first and CreateFileA
// with the second. Don't copy a Handle: both copies would close the same handle.
struct Handle {
    HANDLE h;
    explicit Handle(HANDLE handle) : h(handle) {}
    ~Handle() {
        if (h && h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    }
    operator HANDLE() const { return h; }
};

// Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives 0x20,
// so 32 ms.
DWORD Elapsed(DWORD since) { return GetTickCount() - since; }

TEST(KernelEvent, InitialStateAndResetKind) {
    struct Case {
        BOOL manual, initial;
        DWORD first, second;
    } cases[] = {
        {FALSE, FALSE, WAIT_TIMEOUT, WAIT_TIMEOUT},
        {FALSE, TRUE, WAIT_OBJECT_0, WAIT_TIMEOUT}, // an auto-reset event is consumed by the wait
        {TRUE, FALSE, WAIT_TIMEOUT, WAIT_TIMEOUT},
        {TRUE, TRUE, WAIT_OBJECT_0, WAIT_OBJECT_0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "manual " << c.manual << " initial " << c.initial);
        Handle event(CreateEventA(nullptr, c.manual, c.initial, nullptr));
        ASSERT_NE(event.h, nullptr);
        // A timeout of 0 polls without blocking. The second poll differs from the first only where
        // the first one consumed an auto-reset event.
        EXPECT_EQ(WaitForSingleObject(event, 0), c.first);
        EXPECT_EQ(WaitForSingleObject(event, 0), c.second);
        EXPECT_TRUE(SetEvent(event));
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
        // For an auto-reset event the wait above has already cleared the state, and ResetEvent
        // still has to succeed. For a manual one this call is what makes the next wait time out.
        EXPECT_TRUE(ResetEvent(event));
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    }
}

// Nothing sets the event, so the wait must run its full time. One tick step of 16 ms can shorten
// the measured 100 ms to about 84, hence the bound of 80; the upper bound leaves room for a busy
// machine.
TEST(KernelEvent, TimeOutIsKeptWithinBounds) {
    Handle event(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    DWORD start = GetTickCount();
    EXPECT_EQ(WaitForSingleObject(event, 100), WAIT_TIMEOUT);
    DWORD took = Elapsed(start);
    EXPECT_GE(took, 80u); // tick granularity on Windows is ~16 ms
    EXPECT_LT(took, 2000u);
}

// An auto-reset event holds at most one set, so two sets with no wake between them could merge
// into one. Each step therefore waits until the count is reached before it sets the event again.
TEST(KernelEvent, AutoResetWakesOneWaiterPerSet) {
    Handle event(CreateEventA(nullptr, FALSE, FALSE, nullptr));
    Sleepers sleepers(3, WaitOn(event));
    SetEvent(event);
    EXPECT_EQ(sleepers.WaitFor(1), 1);
    SetEvent(event);
    EXPECT_EQ(sleepers.WaitFor(2), 2);
    SetEvent(event);
    EXPECT_EQ(sleepers.WaitFor(3), 3);
    // Each of the three sets was used up by one waiter, so none is left over for this poll.
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
}

TEST(KernelEvent, ManualResetWakesAllAndStaysSet) {
    Handle event(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    Sleepers sleepers(3, WaitOn(event));
    SetEvent(event);
    EXPECT_EQ(sleepers.WaitFor(3), 3);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
}

// A pulse is not remembered: it releases only threads that are waiting at that moment, so the
// sleepers must be in their waits before PulseEvent runs.
TEST(KernelEvent, PulseReleasesWaitersAndLeavesEventReset) {
    struct Case {
        BOOL manual;
        int released; // of two threads waiting at the pulse
    } cases[] = {{TRUE, 2}, {FALSE, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "manual " << c.manual);
        Handle event(CreateEventA(nullptr, c.manual, FALSE, nullptr));
        Sleepers sleepers(2, WaitOn(event));
        PulseEvent(event);
        EXPECT_EQ(sleepers.WaitFor(c.released), c.released);
        // The event must read as reset for both kinds, even though a manual event that was set
        // normally would stay set.
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
        if (c.released < 2) { // the one left is still waiting
            SetEvent(event);
            EXPECT_EQ(sleepers.WaitFor(2), 2);
        }
    }
}

#ifndef _WIN32
// Setting an event wakes the threads that wait for it and no other: a thread waiting for another
// event sleeps through a thousand sets (a capture's tick used to wake every waiting thread of the
// process for every event set).
TEST(KernelEvent, SettingAnEventWakesOnlyItsWaiters) {
    Handle busy(CreateEventA(nullptr, FALSE, FALSE, nullptr));
    Handle quiet(CreateEventA(nullptr, FALSE, FALSE, nullptr));
    std::atomic<bool> waiting{false};
    long wakeups = -1;
    // RUSAGE_THREAD counts for the calling thread alone, so both readings are taken inside the
    // sleeper. The voluntary context switches between them show how often it went to sleep, and a
    // needless wake would add one each time.
    std::thread sleeper([&] {
        struct rusage before, after;
        getrusage(RUSAGE_THREAD, &before);
        waiting = true;
        EXPECT_EQ(WaitForSingleObject(quiet, 10000), WAIT_OBJECT_0);
        getrusage(RUSAGE_THREAD, &after);
        wakeups = after.ru_nvcsw - before.ru_nvcsw;
    });
    while (!waiting) Sleep(1);
    Sleep(50); // asleep in its wait by now
    for (int i = 0; i < 1000; ++i) {
        SetEvent(busy);
        // The pause gives a wrongly woken thread time to run and go back to sleep, so that wakes
        // are counted one by one. A thousand pauses of 50 microseconds stay far below the
        // sleeper's 10 second timeout.
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    SetEvent(quiet);
    sleeper.join();
    // Reading wakeups without a lock is fine after the join. The limit allows a few switches made
    // by the wait itself, while waking at every set would bring the count near 1000.
    EXPECT_LT(wakeups, 20);
}
#endif

// The signalled event is manual-reset so that its state can still be read after the call. The
// awaited one is auto-reset and starts set, so the first call succeeds even with a timeout of 0
// and uses it up.
TEST(KernelWait, SignalAndWaitSetsOneEventAndWaitsOnAnother) {
    Handle signal(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    Handle wait(CreateEventA(nullptr, FALSE, TRUE, nullptr));
    EXPECT_EQ(SignalObjectAndWait(signal, wait, 0, FALSE), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(signal, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(wait, 0), WAIT_TIMEOUT); // consumed by the wait
    ResetEvent(signal);
    DWORD start = GetTickCount();
    // The awaited event is now empty, so this call has to time out. The lower bound of 40 leaves
    // one tick step of slack below 60.
    EXPECT_EQ(SignalObjectAndWait(signal, wait, 60, FALSE), WAIT_TIMEOUT);
    EXPECT_GE(Elapsed(start), 40u);
    EXPECT_EQ(WaitForSingleObject(signal, 0), WAIT_OBJECT_0); // set even though the wait failed

    // The handle to signal is closed, while the event to wait on is set and would satisfy the
    // wait. The call must fail before it reaches the wait. No handle may be created between the
    // close and the call, because it could get the same value and make it valid again.
    HANDLE dead = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    CloseHandle(dead);
    SetEvent(wait);
    EXPECT_EQ(SignalObjectAndWait(dead, wait, 0, FALSE), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_EQ(WaitForSingleObject(wait, 0), WAIT_OBJECT_0); // not consumed by the failed call
}

TEST(KernelWait, WaitAnyReturnsLowestSignalledIndex) {
    Handle a(CreateEventA(nullptr, FALSE, FALSE, nullptr));
    Handle b(CreateEventA(nullptr, FALSE, FALSE, nullptr));
    Handle c(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    HANDLE all[] = {a, b, c};
    EXPECT_EQ(WaitForMultipleObjects(3, all, FALSE, 0), WAIT_TIMEOUT);
    // The event with the higher index is set first, so the result shows that position in the array
    // decides and not the order of the sets.
    SetEvent(c);
    SetEvent(b);
    // Only the event that ended the wait is consumed. Events a and b are auto-reset and c is
    // manual, so the following calls move on to index 2 and stay there.
    EXPECT_EQ(WaitForMultipleObjects(3, all, FALSE, 0), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForMultipleObjects(3, all, FALSE, 0), WAIT_OBJECT_0 + 2); // b was consumed
    EXPECT_EQ(WaitForMultipleObjects(3, all, FALSE, 0), WAIT_OBJECT_0 + 2); // c is manual
}

// Event a starts set and b does not. A wait for all must leave a untouched until b is set too;
// taking a early would lose its signal when the wait times out.
TEST(KernelWait, WaitAllNeedsEveryObjectAndConsumesOnlyThen) {
    Handle a(CreateEventA(nullptr, FALSE, TRUE, nullptr));
    Handle b(CreateEventA(nullptr, FALSE, FALSE, nullptr));
    HANDLE both[] = {a, b};
    DWORD start = GetTickCount();
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 60), WAIT_TIMEOUT);
    EXPECT_GE(Elapsed(start), 40u);
    EXPECT_EQ(WaitForSingleObject(a, 0), WAIT_OBJECT_0); // not consumed by the failed wait-all
    SetEvent(a);
    // The delay makes the wait below begin with only a set, so that it has to block and then
    // complete when b arrives.
    std::thread setter([&] {
        Sleep(50);
        SetEvent(b);
    });
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, Sleepers::kPatience), WAIT_OBJECT_0);
    setter.join();
    // Waiting for either one now times out, which it could not do if one of the two were still
    // set.
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_TIMEOUT); // both consumed
}

TEST(KernelWait, ThreadHandleSignalsWhenTheThreadEnds) {
    Handle never(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    // A lambda without captures converts to the function pointer that CreateThread takes. The
    // first event in the list is never set, so index 1 can only come from this thread ending.
    Handle thread(CreateThread(nullptr, 0, [](LPVOID) -> DWORD { Sleep(30); return 7; }, nullptr, 0, nullptr));
    HANDLE list[] = {never, thread};
    EXPECT_EQ(WaitForMultipleObjects(2, list, FALSE, 5000), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForMultipleObjects(2, list, FALSE, 0), WAIT_OBJECT_0 + 1); // stays signalled
}

// One closed handle fails the whole wait, although the other is valid. The valid event is not set,
// so ignoring the bad handle would give WAIT_TIMEOUT instead of WAIT_FAILED.
TEST(KernelWait, BadHandleFails) {
    Handle event(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    HANDLE dead = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    CloseHandle(dead);
    HANDLE list[] = {event, dead};
    EXPECT_EQ(WaitForMultipleObjects(2, list, FALSE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

// Shared between a test and ProbeThread. The counters are atomic because both threads use them.
// The two handles are optional, must be filled in before the thread runs, and remain the test's to
// close after the thread has ended.
struct ThreadProbe {
    std::atomic<int> ran{0};
    std::atomic<DWORD> seenId{0};
    HANDLE started = nullptr;
    HANDLE release = nullptr;
};

// The id and the count are stored before started is set, so a test woken by that event can rely on
// both. The thread then stays alive until release is set or 5 seconds pass, and returns 42 for the
// exit code check.
DWORD WINAPI ProbeThread(LPVOID parameter) {
    auto* probe = static_cast<ThreadProbe*>(parameter);
    probe->seenId = GetCurrentThreadId();
    ++probe->ran;
    if (probe->started)
        SetEvent(probe->started);
    if (probe->release)
        WaitForSingleObject(probe->release, 5000);
    return 42;
}

TEST(KernelThread, SuspendedStartRunsOnlyAfterResume) {
    ThreadProbe probe;
    probe.started = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    probe.release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    DWORD id = 0;
    Handle thread(CreateThread(nullptr, 0, ProbeThread, &probe, CREATE_SUSPENDED, &id));
    ASSERT_NE(thread.h, nullptr);
    // Long enough for a thread that was not really suspended to run and raise the count.
    Sleep(50);
    EXPECT_EQ(probe.ran, 0);
    DWORD code = 0;
    // A thread that has not ended reports STILL_ACTIVE, even when it has not begun to run.
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, DWORD(STILL_ACTIVE));
    EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_BELOW_NORMAL));
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_BELOW_NORMAL);
    // Both calls return the suspend count from before the call. Creation leaves it at 1, this
    // raises it to 2, the first resume returns 2 and leaves 1, and only the second resume,
    // returning 1, lets the thread run.
    EXPECT_EQ(SuspendThread(thread), 1u); // held twice now
    EXPECT_EQ(ResumeThread(thread), 2u);
    Sleep(30);
    EXPECT_EQ(probe.ran, 0);
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(WaitForSingleObject(probe.started, Sleepers::kPatience), WAIT_OBJECT_0);
    EXPECT_EQ(probe.ran, 1);
    EXPECT_EQ(probe.seenId, id);
    // The thread is blocked on release, which is not set yet, so this poll cannot race with its
    // end.
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT); // still running, not signalled
    SetEvent(probe.release);
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0); // stays signalled
    CloseHandle(probe.started);
    CloseHandle(probe.release);
}

TEST(KernelThread, LastErrorIsPerThread) {
    SetLastError(1234);
    // The start value 99 is neither the expected 0 nor the caller's 1234, so the 0 checked below
    // must have been read in the new thread.
    DWORD atStart = 99, afterSet = 0;
    std::thread other([&] {
        atStart = GetLastError();
        SetLastError(77);
        afterSet = GetLastError();
    });
    other.join();
    EXPECT_EQ(atStart, 0u);
    EXPECT_EQ(afterSet, 77u);
    SetLastError(1234);
    EXPECT_EQ(GetLastError(), 1234u);
}

TEST(KernelCriticalSection, IsRecursiveAndExcludesOtherThreads) {
    CRITICAL_SECTION cs;
    InitializeCriticalSection(&cs);
    EnterCriticalSection(&cs);
    // The section is now held twice, so it takes two calls to LeaveCriticalSection before another
    // thread can enter.
    EXPECT_TRUE(TryEnterCriticalSection(&cs)); // recursion by the owner
    // Tries from a fresh thread, since the owner itself would always get in. A successful try is
    // undone in that same thread because only the owner may leave the section, and the join makes
    // got safe to read.
    auto otherCanEnter = [&] {
        BOOL got = FALSE;
        std::thread other([&] {
            got = TryEnterCriticalSection(&cs);
            if (got)
                LeaveCriticalSection(&cs);
        });
        other.join();
        return got != FALSE;
    };
    EXPECT_FALSE(otherCanEnter());
    LeaveCriticalSection(&cs);
    EXPECT_FALSE(otherCanEnter()); // still held once
    LeaveCriticalSection(&cs);
    EXPECT_TRUE(otherCanEnter());
    DeleteCriticalSection(&cs);
}

TEST(KernelCriticalSection, GuardsACounter) {
    CRITICAL_SECTION cs;
    InitializeCriticalSection(&cs);
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                EnterCriticalSection(&cs);
                // A plain read followed by a write on a variable that is not atomic: without the
                // section, two threads could read the same value and lose an increment, and the
                // sum would fall short of 4 x 10000.
                counter = counter + 1;
                LeaveCriticalSection(&cs);
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter, 40000);
    DeleteCriticalSection(&cs);
}

// Increment and decrement return the new value; the exchange calls return the old one. The
// variable goes 5, 6, 5, 9, 12, and becomes 1 only when the comparand, the last argument, matches.
TEST(KernelInterlocked, ReturnValues) {
    LONG volatile v = 5;
    EXPECT_EQ(InterlockedIncrement(&v), 6);
    EXPECT_EQ(InterlockedDecrement(&v), 5);
    EXPECT_EQ(InterlockedExchange(&v, 9), 5);
    EXPECT_EQ(InterlockedExchangeAdd(&v, 3), 9);
    EXPECT_EQ(v, 12);
    EXPECT_EQ(InterlockedCompareExchange(&v, 1, 7), 12); // no match: unchanged
    EXPECT_EQ(v, 12);
    EXPECT_EQ(InterlockedCompareExchange(&v, 1, 12), 12);
    EXPECT_EQ(v, 1);
}

// ---- time -----------------------------------------------------------------------------------

ULONGLONG Ticks(const FILETIME& ft) { return (ULONGLONG(ft.dwHighDateTime) << 32) | ft.dwLowDateTime; }

TEST(KernelTime, SystemTimeAndFileTimeRoundTrip) {
    // The fields are year, month, day of week, day, hour, minute, second and milliseconds, so the
    // third value is not the day. A FILETIME counts 100 ns units from 1601; 1970 lies 134774 days
    // later, which is 11644473600 seconds.
    SYSTEMTIME epoch = {1970, 1, 0, 1, 0, 0, 0, 0};
    FILETIME ft;
    ASSERT_TRUE(SystemTimeToFileTime(&epoch, &ft));
    EXPECT_EQ(Ticks(ft), 116444736000000000ull);

    // The day of week is given as 0 here, though the date is a Thursday. It is ignored on the way
    // in and worked out from the date on the way back.
    SYSTEMTIME leap = {2024, 2, 0, 29, 23, 59, 58, 123};
    ASSERT_TRUE(SystemTimeToFileTime(&leap, &ft));
    SYSTEMTIME back;
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
    EXPECT_EQ(back.wYear, 2024);
    EXPECT_EQ(back.wMonth, 2);
    EXPECT_EQ(back.wDay, 29);
    EXPECT_EQ(back.wDayOfWeek, 4); // a Thursday
    EXPECT_EQ(back.wHour, 23);
    EXPECT_EQ(back.wMinute, 59);
    EXPECT_EQ(back.wSecond, 58);
    EXPECT_EQ(back.wMilliseconds, 123);

    // One bad field in each: month 13, day 0, hour 24, and a year before 1601, where FILETIME
    // begins.
    SYSTEMTIME invalid[] = {
        {2023, 13, 0, 1, 0, 0, 0, 0}, {2023, 1, 0, 0, 0, 0, 0, 0},
        {2023, 1, 0, 1, 24, 0, 0, 0}, {1600, 1, 0, 1, 0, 0, 0, 0},
    };
    for (const SYSTEMTIME& st : invalid)
        EXPECT_FALSE(SystemTimeToFileTime(&st, &ft)) << st.wYear << "-" << st.wMonth << "-" << st.wDay;
}

// Bias is in minutes and is added to local time to get UTC, so -60 is UTC+1, and with DaylightBias
// it becomes -120, UTC+2. A year of 0 makes the date a yearly rule, in which day 5 means the last
// such weekday of the month.
TIME_ZONE_INFORMATION CentralEurope() {
    TIME_ZONE_INFORMATION tzi = {};
    tzi.Bias = -60;
    tzi.StandardDate = {0, 10, 0, 5, 3, 0, 0, 0}; // last Sunday of October, 03:00 daylight time
    tzi.DaylightDate = {0, 3, 0, 5, 2, 0, 0, 0};  // last Sunday of March, 02:00 standard time
    tzi.DaylightBias = -60;
    return tzi;
}

// West of UTC the bias is positive: 300 is UTC-5, and 300 - 60 = 240 is UTC-4 in summer. Both
// changes are at 02:00 in the local time then in force.
TIME_ZONE_INFORMATION UsEastern() {
    TIME_ZONE_INFORMATION tzi = {};
    tzi.Bias = 300;
    tzi.StandardDate = {0, 11, 0, 1, 2, 0, 0, 0}; // first Sunday of November
    tzi.DaylightDate = {0, 3, 0, 2, 2, 0, 0, 0};  // second Sunday of March
    tzi.DaylightBias = -60;
    return tzi;
}

// The cases sit on both sides of each change. In the CET zone spring begins at 02:00 standard
// time, 01:00 UTC, so 00:59 gives 01:59 and 01:00 gives 03:00. Autumn ends at 03:00 daylight time,
// also 01:00 UTC, so 00:30 and 01:30 both give 02:30.
TEST(KernelTime, TzSpecificLocalTimeFollowsTheRules) {
    struct Case {
        const char* zone;
        TIME_ZONE_INFORMATION tzi;
        SYSTEMTIME utc;
        WORD hour, minute, day;
    } cases[] = {
        {"CET winter", CentralEurope(), {2026, 1, 0, 15, 12, 0, 0, 0}, 13, 0, 15},
        {"CET before spring change", CentralEurope(), {2026, 3, 0, 29, 0, 59, 0, 0}, 1, 59, 29},
        {"CET after spring change", CentralEurope(), {2026, 3, 0, 29, 1, 0, 0, 0}, 3, 0, 29},
        {"CET repeated hour, first", CentralEurope(), {2026, 10, 0, 25, 0, 30, 0, 0}, 2, 30, 25},
        {"CET repeated hour, second", CentralEurope(), {2026, 10, 0, 25, 1, 30, 0, 0}, 2, 30, 25},
        {"CET after autumn change", CentralEurope(), {2026, 10, 0, 25, 2, 0, 0, 0}, 3, 0, 25},
        {"US before spring change", UsEastern(), {2026, 3, 0, 8, 6, 59, 0, 0}, 1, 59, 8},
        {"US after spring change", UsEastern(), {2026, 3, 0, 8, 7, 0, 0, 0}, 3, 0, 8},
        {"US repeated hour, first", UsEastern(), {2026, 11, 0, 1, 5, 30, 0, 0}, 1, 30, 1},
        {"US repeated hour, second", UsEastern(), {2026, 11, 0, 1, 6, 30, 0, 0}, 1, 30, 1},
        {"US summer across midnight", UsEastern(), {2026, 7, 0, 4, 2, 0, 0, 0}, 22, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        SYSTEMTIME local;
        ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(&c.tzi, &c.utc, &local));
        EXPECT_EQ(local.wHour, c.hour);
        EXPECT_EQ(local.wMinute, c.minute);
        EXPECT_EQ(local.wDay, c.day);
    }
}

TEST(KernelTime, LocalTimeIsSystemTimeInTheProcessZone) {
    SYSTEMTIME utc, local, expected;
    for (int attempt = 0; attempt < 3; ++attempt) { // retried when a second boundary falls between
        GetSystemTime(&utc);
        GetLocalTime(&local);
        // A null zone selects the current one, the same that GetLocalTime uses.
        ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &utc, &expected));
        if (local.wSecond == expected.wSecond)
            break;
    }
    EXPECT_EQ(local.wYear, expected.wYear);
    EXPECT_EQ(local.wMonth, expected.wMonth);
    EXPECT_EQ(local.wDay, expected.wDay);
    EXPECT_EQ(local.wHour, expected.wHour);
    EXPECT_EQ(local.wMinute, expected.wMinute);
}

// ---- files ----------------------------------------------------------------------------------

TEST(KernelFile, CreationDispositionsAndErrors) {
    ScratchFolder folder;
    std::string existing = folder / "existing.bin";
    {
        // The block closes this handle before the table opens the file again; with a share mode of
        // 0 it would block every later open.
        Handle f(CreateFileA(existing.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_NE(f.h, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        EXPECT_TRUE(WriteFile(f, "abc", 3, &written, nullptr));
        EXPECT_EQ(written, 3u);
    }
    std::string missing = folder / "missing.bin";
    std::string noFolder = folder / "nofolder\\x.bin";
    // The order of the rows matters: CREATE_ALWAYS empties the existing file, so the rows that
    // expect its 3 bytes come before it.
    struct Case {
        std::string path;
        DWORD disposition;
        bool opens;
        DWORD error;
        DWORD size; // after opening
    } cases[] = {
        {existing, CREATE_NEW, false, ERROR_FILE_EXISTS, 0},
        {missing, OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, 0},
        {noFolder, OPEN_EXISTING, false, ERROR_PATH_NOT_FOUND, 0},
        {noFolder, CREATE_ALWAYS, false, ERROR_PATH_NOT_FOUND, 0},
        {existing, OPEN_EXISTING, true, ERROR_SUCCESS, 3},
        {existing, OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, 3},
        {existing, CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, 0},
        {folder.Path(), OPEN_EXISTING, false, ERROR_ACCESS_DENIED, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " disposition " + std::to_string(c.disposition));
        // A value that no row expects shows whether the call set the last error itself. Successful
        // opens must set it too: ERROR_ALREADY_EXISTS is how a caller learns that OPEN_ALWAYS or
        // CREATE_ALWAYS found a file.
        SetLastError(12345);
        Handle f(CreateFileA(c.path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                             c.disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
        EXPECT_EQ(f.h != INVALID_HANDLE_VALUE, c.opens);
        EXPECT_EQ(GetLastError(), c.error);
        if (c.opens) {
            EXPECT_EQ(GetFileSize(f, nullptr), c.size);
        }
    }
}

TEST(KernelFile, ReadWriteSeekAndTruncate) {
    ScratchFolder folder;
    std::string path = folder / "data.bin";
    Handle f(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_NE(f.h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(f, "0123456789", 10, &n, nullptr));
    // Counted from the end: 10 - 4 = 6, which leaves "6789" to read.
    EXPECT_EQ(SetFilePointer(f, -4, nullptr, FILE_END), 6u);
    char buffer[16] = {};
    ASSERT_TRUE(ReadFile(f, buffer, sizeof buffer, &n, nullptr));
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(std::string(buffer, n), "6789");
    ASSERT_TRUE(ReadFile(f, buffer, 4, &n, nullptr)); // at the end: success with nothing read
    EXPECT_EQ(n, 0u);
    // From position 10 this would land at -10, before the start of the file.
    EXPECT_EQ(SetFilePointer(f, -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NEGATIVE_SEEK));
    EXPECT_EQ(SetFilePointer(f, 0, nullptr, FILE_CURRENT), 10u); // unchanged by the failed seek
    EXPECT_EQ(SetFilePointer(f, 3, nullptr, FILE_BEGIN), 3u);
    // The file is cut at the current position, so the seek to 3 has to come first.
    ASSERT_TRUE(SetEndOfFile(f));
    EXPECT_EQ(GetFileSize(f, nullptr), 3u);
    LONG high = 0;
    EXPECT_EQ(SetFilePointer(f, 100, &high, FILE_BEGIN), 100u); // beyond the end is allowed
    EXPECT_EQ(high, 0);
    EXPECT_TRUE(FlushFileBuffers(f));
}

// A file past 4 GiB (sparse: no disk space is used): a position that does not fit a DWORD is
// refused without the high part, and reached with it.
TEST(KernelFile, PositionsPastFourGiBNeedTheHighPart) {
    ScratchFolder folder;
    std::string path = folder / "big.bin";
    Handle f(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_NE(f.h, INVALID_HANDLE_VALUE);
    // The high part counts units of 4 GiB and is both input and output: the distance goes in and
    // the new position comes out.
    LONG high = 1;
    ASSERT_EQ(SetFilePointer(f, 100, &high, FILE_BEGIN), 100u);
    ASSERT_TRUE(SetEndOfFile(f)); // 4 GiB and 100 bytes
    DWORD sizeHigh = 0;
    EXPECT_EQ(GetFileSize(f, &sizeHigh), 100u);
    EXPECT_EQ(sizeHigh, 1u);

#ifndef _WIN32
    // Windows refuses this; Wine (8) returns the low part instead, so only the stand-in is held to it.
    ASSERT_EQ(SetFilePointer(f, 7, nullptr, FILE_BEGIN), 7u);
    // The end lies at 4294967396, which is more than a DWORD can hold, and without a high part
    // there is nowhere to put the rest.
    EXPECT_EQ(SetFilePointer(f, 0, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(SetFilePointer(f, 0, nullptr, FILE_CURRENT), 7u); // unchanged by the refused seek
#endif

    // The variable is part of the distance, so it must be cleared first; a 1 left in it would move
    // another 4 GiB past the end.
    high = 0;
    EXPECT_EQ(SetFilePointer(f, 0, &high, FILE_END), 100u);
    EXPECT_EQ(high, 1);
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(f, "tail", 4, &n, nullptr));
    EXPECT_EQ(GetFileSize(f, &sizeHigh), 104u);
    // Together with the low part -4 this forms the 64-bit distance -4. A high part of 0 would make
    // it 4294967292 forward.
    high = -1;
    EXPECT_EQ(SetFilePointer(f, -4, &high, FILE_END), 100u); // a negative distance in both parts
    EXPECT_EQ(high, 1);
    char buffer[8] = {};
    ASSERT_TRUE(ReadFile(f, buffer, sizeof buffer, &n, nullptr));
    EXPECT_EQ(std::string(buffer, n), "tail");
    ASSERT_EQ(SetFilePointer(f, 0, nullptr, FILE_BEGIN), 0u);
    ASSERT_TRUE(SetEndOfFile(f)); // give the space back at once
}

TEST(KernelFile, MoveDeleteAndDirectories) {
    ScratchFolder folder;
    std::string a = folder / "a.txt", b = folder / "b.txt", sub = folder / "sub";
    for (const std::string& p : {a, b}) {
        // Each handle is closed at the end of its turn, so the files are free to be moved and
        // deleted below.
        Handle f(CreateFileA(p.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
        ASSERT_NE(f.h, INVALID_HANDLE_VALUE);
    }
    EXPECT_FALSE(MoveFileA(a.c_str(), b.c_str())); // never replaces
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    ASSERT_TRUE(DeleteFileA(b.c_str()));
    EXPECT_TRUE(MoveFileA(a.c_str(), b.c_str()));
    EXPECT_EQ(GetFileAttributesA(a.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(DeleteFileA(a.c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));

    EXPECT_TRUE(CreateDirectoryA(sub.c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryA(sub.c_str(), nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_TRUE(GetFileAttributesA(sub.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_FALSE(GetFileAttributesA(b.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_TRUE(SetFileAttributesA(b.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(GetFileAttributesA(b.c_str()) & FILE_ATTRIBUTE_READONLY);
    // The read-only mark is taken off again because Windows refuses to delete a file that has it.
    EXPECT_TRUE(SetFileAttributesA(b.c_str(), FILE_ATTRIBUTE_NORMAL));
    // DeleteFileA works on files only; a folder needs RemoveDirectoryA.
    EXPECT_FALSE(DeleteFileA(sub.c_str()));
    EXPECT_TRUE(RemoveDirectoryA(sub.c_str()));
}

TEST(KernelFile, FindFilesByPattern) {
    ScratchFolder folder;
    for (const char* name : {"one.dat", "two.dat", "three.txt", "noext"}) {
        Handle f(CreateFileA((folder / name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
        ASSERT_NE(f.h, INVALID_HANDLE_VALUE);
    }
    CreateDirectoryA((folder / "sub").c_str(), nullptr);
    // Returns the matching names sorted, as the order of a folder listing is not guaranteed. No
    // match gives an empty list, with no search handle to close.
    auto list = [&](const std::string& pattern) {
        std::vector<std::string> names;
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA((folder / pattern).c_str(), &data);
        if (find == INVALID_HANDLE_VALUE)
            return names;
        // FindFirstFileA has already delivered the first entry, so it is stored before the next
        // one is asked for.
        do
            names.push_back(data.cFileName);
        while (FindNextFileA(find, &data));
        // Read before FindClose can change it: this code tells a listing that reached its end from
        // one that broke off.
        EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));
        FindClose(find);
        std::sort(names.begin(), names.end());
        return names;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(list("*.dat"), (V{"one.dat", "two.dat"}));
    EXPECT_EQ(list("t*"), (V{"three.txt", "two.dat"}));
    // By Windows rules "*.*" matches names without a dot as well, so "noext" and "sub" belong
    // here, along with the two folder entries.
    EXPECT_EQ(list("*.*"), (V{".", "..", "noext", "one.dat", "sub", "three.txt", "two.dat"}));
    // A question mark stands for one character, and letter case is ignored.
    EXPECT_EQ(list("o?e.DAT"), (V{"one.dat"}));
    EXPECT_EQ(list("*.xyz"), V{});
    WIN32_FIND_DATAA data;
    EXPECT_EQ(FindFirstFileA((folder / "nothing*").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST(KernelFile, ModuleFileNameNamesThisProgram) {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    ASSERT_GT(n, 0u);
    // A null module means the running executable, so this holds only while the test program's name
    // contains "afx_test".
    EXPECT_NE(std::string(path, n).find("afx_test"), std::string::npos);
}

} // namespace
