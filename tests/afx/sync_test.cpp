// Synchronisation objects and their locks: wake-ups, time-outs and release on scope exit.
#include <afxmt.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Threads that each take one CSingleLock on an event; counts those that got it.
struct Waiters {
    std::atomic<int> woken{0};
    std::vector<std::thread> threads;
    Waiters(CEvent& event, int count) {
        for (int i = 0; i < count; ++i)
            threads.emplace_back([this, &event] {
                CSingleLock lock(&event);
                if (lock.Lock(3000))
                    ++woken;
            });
        Sleep(100);
    }
    int Settle(int expected) {
        for (int i = 0; i < 200 && woken < expected; ++i)
            Sleep(5);
        Sleep(50);
        return woken;
    }
    ~Waiters() {
        for (auto& t : threads)
            t.join();
    }
};

TEST(CEventTest, AutoResetWakesOneManualResetWakesAll) {
    CEvent autoEvent; // auto-reset, not set
    {
        Waiters waiters(autoEvent, 2);
        autoEvent.SetEvent();
        EXPECT_EQ(waiters.Settle(1), 1);
        autoEvent.SetEvent();
        EXPECT_EQ(waiters.Settle(2), 2);
    }
    CEvent manualEvent(FALSE, TRUE);
    {
        Waiters waiters(manualEvent, 3);
        manualEvent.SetEvent();
        EXPECT_EQ(waiters.Settle(3), 3);
    }
    CSingleLock still(&manualEvent);
    EXPECT_TRUE(still.Lock(0));
    manualEvent.ResetEvent();
    CSingleLock after(&manualEvent);
    EXPECT_FALSE(after.Lock(0));
}

TEST(CEventTest, InitialStateAndTimeOut) {
    CEvent set(TRUE, TRUE);
    EXPECT_TRUE(set.Lock(0));
    CEvent clear(FALSE, TRUE);
    DWORD start = GetTickCount();
    EXPECT_FALSE(clear.Lock(80));
    DWORD took = GetTickCount() - start;
    EXPECT_GE(took, 60u);
    EXPECT_LT(took, 2000u);
}

TEST(CSingleLockTest, LockUnlockIsLockedAndScope) {
    CEvent event(TRUE); // auto-reset, set
    {
        CSingleLock lock(&event, TRUE);
        EXPECT_TRUE(lock.IsLocked());
        EXPECT_TRUE(lock.Unlock());
        EXPECT_FALSE(lock.IsLocked());
        EXPECT_FALSE(lock.Lock(20)); // consumed by the first lock
        EXPECT_FALSE(lock.IsLocked());
    }
    CCriticalSection section;
    std::atomic<bool> otherGotIt{false};
    {
        CSingleLock lock(&section, TRUE);
        CSingleLock again(&section); // the owner may enter again
        EXPECT_TRUE(again.Lock(0));
        std::thread other([&] {
            CSingleLock theirs(&section);
            otherGotIt = theirs.Lock(50) != FALSE;
        });
        other.join();
        EXPECT_FALSE(otherGotIt);
    } // both released here
    std::thread other([&] {
        CSingleLock theirs(&section);
        otherGotIt = theirs.Lock(1000) != FALSE;
    });
    other.join();
    EXPECT_TRUE(otherGotIt);
}

TEST(CMultiLockTest, WaitAnyWaitAllAndTimeOut) {
    CEvent first(FALSE, FALSE), second(FALSE, TRUE);
    CSyncObject* objects[] = {&first, &second};
    {
        CMultiLock lock(objects, 2);
        DWORD start = GetTickCount();
        EXPECT_EQ(lock.Lock(60, FALSE), WAIT_TIMEOUT);
        EXPECT_GE(GetTickCount() - start, 40u);
        EXPECT_FALSE(lock.IsLocked(0));
        EXPECT_FALSE(lock.IsLocked(1));

        second.SetEvent();
        EXPECT_EQ(lock.Lock(1000, FALSE), WAIT_OBJECT_0 + 1);
        EXPECT_FALSE(lock.IsLocked(0));
        EXPECT_TRUE(lock.IsLocked(1));
        EXPECT_TRUE(lock.Unlock());
        EXPECT_FALSE(lock.IsLocked(1));

        // wait-all: only when both are set, and then both count as locked
        EXPECT_EQ(lock.Lock(30, TRUE), WAIT_TIMEOUT);
        std::thread setter([&] {
            Sleep(40);
            first.SetEvent();
        });
        EXPECT_EQ(lock.Lock(3000, TRUE), WAIT_OBJECT_0);
        setter.join();
        EXPECT_TRUE(lock.IsLocked(0));
        EXPECT_TRUE(lock.IsLocked(1));
        EXPECT_FALSE(lock.IsLocked(2));
    }
    EXPECT_FALSE(first.Lock(0)); // the auto-reset event was consumed by the wait-all
}

} // namespace
