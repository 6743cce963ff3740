// Answers the message box an action brings up in this thread: the box is modal here, so another
// thread waits for it, reads its text and presses a button, while this thread runs the action and
// keeps its messages flowing until the box is gone. Windows tests only.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "../toolkit/MessagePump.h"
#include "qeluidriver/MessageBoxWindow.h"
#include "qeluidriver/UiError.h"

struct ModalBoxAnswer {
    std::string text;   // what the box said
    std::string error;  // empty when a box came and closed in time
};

inline ModalBoxAnswer AnswerModalBox(const std::function<void()>& action, int button, unsigned waitMs = 8000)
{
    ModalBoxAnswer answer;
    std::atomic<bool> done{false};
    std::thread reader([&] {
        try {
            const qel::ui::MessageBoxWindow box = qel::ui::MessageBoxWindow::WaitFor(::GetCurrentProcessId(), waitMs);
            answer.text = box.Text();
            box.Press(button);
            box.WaitClosed(5000);
        } catch (const std::exception& e) {
            answer.error = e.what();
        }
        done = true;
    });
    action();
    if (!PumpMessagesUntil([&] { return done.load(); }, waitMs + 7000) && answer.error.empty())
        answer.error = "the box did not close";
    reader.join();
    return answer;
}
