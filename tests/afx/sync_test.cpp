// Synchronisation objects and their locks: wake-ups, time-outs and release on scope exit.
#include <afxmt.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "sleepers.h"

namespace {

thread_local HANDLE t_arrived = nullptr;

// An event whose waits in a sleeper tell the test they have begun: Lock sets the sleeper's
// `arrived` event in the same kernel call that starts the wait on this one.
class AnnouncedEvent : public CEvent {
public:
    using CEvent::CEvent;
    BOOL Lock(DWORD dwTimeout = INFINITE) override {
        if (!t_arrived)
            return CEvent::Lock(dwTimeout);
        return SignalObjectAndWait(t_arrived, m_hObject, dwTimeout, FALSE) == WAIT_OBJECT_0;
    }
};

// A sleeper that takes one CSingleLock on the event.
std::function<bool(HANDLE)> LockOn(AnnouncedEvent& event) {
    return [&event](HANDLE arrived) {
        t_arrived = arrived;
        CSingleLock lock(&event);
        return lock.Lock(Sleepers::kPatience) && lock.IsLocked();
    };
}

TEST(CEventTest, AutoResetWakesOneManualResetWakesAll) {
    AnnouncedEvent autoEvent; // auto-reset, not set
    {
        Sleepers waiters(2, LockOn(autoEvent));
        autoEvent.SetEvent();
        EXPECT_EQ(waiters.WaitFor(1), 1);
        autoEvent.SetEvent();
        EXPECT_EQ(waiters.WaitFor(2), 2);
    }
    AnnouncedEvent manualEvent(FALSE, TRUE);
    {
        Sleepers waiters(3, LockOn(manualEvent));
        manualEvent.SetEvent();
        EXPECT_EQ(waiters.WaitFor(3), 3);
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
        EXPECT_EQ(lock.Lock(Sleepers::kPatience, TRUE), WAIT_OBJECT_0);
        setter.join();
        EXPECT_TRUE(lock.IsLocked(0));
        EXPECT_TRUE(lock.IsLocked(1));
        EXPECT_FALSE(lock.IsLocked(2));
    }
    EXPECT_FALSE(first.Lock(0)); // the auto-reset event was consumed by the wait-all
}

} // namespace
