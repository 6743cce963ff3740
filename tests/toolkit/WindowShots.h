// Screenshots in the toolkit's window tests: where they are saved, and a capture that runs on
// another thread while the test's own message loop lets the window paint.
#pragma once

#include "qeluidriver/uidriver.h"

#include <windows.h>

#include <atomic>
#include <exception>
#include <functional>
#include <string>
#include <thread>

// A file beside the test program.
inline std::string BesideMe(const std::string& name) {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path);
    return dir.substr(0, dir.find_last_of("\\/") + 1) + name;
}

// The capture waits for the window to paint, so this thread runs its messages meanwhile through
// pumpUntil (given the condition to stop at and a bound in ms). A failed capture gives an empty
// image and, when asked for, its error.
inline qel::ui::Image CaptureWhilePumping(HWND hwnd,
                                          const std::function<void(const std::function<bool()>&, DWORD)>& pumpUntil,
                                          std::string* error = nullptr) {
    qel::ui::Image image;
    std::atomic<bool> done{false};
    std::string failure;
    std::thread t([&] {
        try {
            image = qel::ui::Screenshot::Capture(qel::ui::Window(hwnd));
        } catch (const std::exception& e) {
            failure = e.what();
        }
        done = true;
    });
    pumpUntil([&] { return done.load(); }, 15000);
    t.join();
    if (error)
        *error = failure;
    return image;
}
