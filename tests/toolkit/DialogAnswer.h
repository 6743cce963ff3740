// Answers a modal dialog of this process from another thread, for tests whose calling thread runs
// the dialog's modal loop.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <thread>

// Waits (bounded) for this process's dialog, lets the check look at it, then presses a button.
class DialogAnswer {
public:
    explicit DialogAnswer(int button, std::function<void(HWND)> check = nullptr)
        : thread_([this, button, check] {
              DWORD pid = ::GetCurrentProcessId();
              for (int i = 0; i < 300 && !stop_; ++i) {
                  HWND h = nullptr;
                  while ((h = ::FindWindowExA(nullptr, h, "#32770", nullptr)) != nullptr) {
                      DWORD owner = 0;
                      ::GetWindowThreadProcessId(h, &owner);
                      if (owner == pid && ::IsWindowVisible(h)) {
                          ::Sleep(300); // let the dialog finish starting
                          if (check)
                              check(h);
                          ::PostMessageA(h, WM_COMMAND, button, 0);
                          answered_ = true;
                          return;
                      }
                  }
                  ::Sleep(50);
              }
          }) {}
    ~DialogAnswer() { Join(); }
    DialogAnswer(const DialogAnswer&) = delete;
    DialogAnswer& operator=(const DialogAnswer&) = delete;
    // Stops waiting; whether the dialog was answered.
    bool Join() {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        return answered_;
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<bool> answered_{false};
    std::thread thread_;
};
