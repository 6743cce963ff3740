// Threads blocked on one object, for tests of what wakes them. Each thread tells the test it is
// waiting with SignalObjectAndWait, which sets its own "arrived" event and starts the wait in one
// kernel call; once the constructor returns, every thread is certainly blocked, however busy the
// machine is, so a pulse or set made then must find all of them.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class Sleepers {
public:
    // How long a sleeper waits, and how long the test waits for it: far beyond any delay of a
    // loaded machine, yet bounded, so that a wake-up that never comes fails instead of hanging.
    static constexpr DWORD kPatience = 20000;

    // wait(arrived) blocks on the object, setting `arrived` in the same call that starts the wait;
    // it returns true when it got the object.
    Sleepers(int count, std::function<bool(HANDLE arrived)> wait) {
        std::vector<HANDLE> arrived;
        for (int i = 0; i < count; ++i) {
            HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
            arrived.push_back(event);
            threads_.emplace_back([this, wait, event] {
                bool got = wait(event);
                std::lock_guard<std::mutex> guard(lock_);
                woken_ += got ? 1 : 0;
                changed_.notify_all();
            });
        }
        EXPECT_EQ(WaitForMultipleObjects(DWORD(count), arrived.data(), TRUE, kPatience), WAIT_OBJECT_0)
            << "not every sleeper started waiting";
        for (HANDLE event : arrived)
            CloseHandle(event);
    }
    Sleepers(const Sleepers&) = delete;
    Sleepers& operator=(const Sleepers&) = delete;

    // How many sleepers got through, once `expected` have or the patience ran out; waits a moment
    // longer first, so that a wrong extra wake-up shows too.
    int WaitFor(int expected) {
        std::unique_lock<std::mutex> guard(lock_);
        changed_.wait_for(guard, std::chrono::milliseconds(kPatience), [&] { return woken_ >= expected; });
        guard.unlock();
        Sleep(50);
        guard.lock();
        return woken_;
    }

    ~Sleepers() {
        for (auto& t : threads_)
            t.join();
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    int woken_ = 0;
    std::vector<std::thread> threads_;
};

// A sleeper's wait on `object` through the kernel call itself.
inline std::function<bool(HANDLE)> WaitOn(HANDLE object) {
    return [object](HANDLE arrived) {
        return SignalObjectAndWait(arrived, object, Sleepers::kPatience, FALSE) == WAIT_OBJECT_0;
    };
}
