// Shared by the driver tests: the raw Win32 fixture started in a process of its own per test.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fixture/fixture_ids.h"
#include "qeluidriver/uidriver.h"

namespace driver_test {

using namespace qel::ui;

// Gives each test a freshly started ui_fixture.exe, taken from the test program's own folder, with
// its main dialog already found. SetUp must launch before it searches, because the searches for
// the dialog and later for the wizard both filter on the id of app_. That filter keeps a window of
// the same title in another process from matching. Waits here end after kTimeout milliseconds.
inline constexpr unsigned kTimeout = 10000;

inline std::string BesideMe(const char* file) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir = path;
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the bare file name
    // is returned.
    return dir.substr(0, dir.find_last_of("\\/") + 1) + file;
}

inline std::string TempFile(const char* name) {
    char dir[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, dir);
    return std::string(dir) + name;
}

inline std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_ = Process::Launch(BesideMe("ui_fixture.exe"));
        main_ = WindowQuery().Title("Driver Fixture").ClassName("#32770").Process(app_.Id()).WaitFor(kTimeout);
    }

    Window Ctl(int id) const { return main_.Control(id); }
    void WaitText(int id, const std::string& text) const {
        Ctl(id).WaitForText(text, kTimeout);
    }
    // The fixture's wizard: the dialog of the process that has a Next button.
    PropertySheetWindow WaitWizard() const {
        Window sheet;
        Wait::Until(
            [&] {
                // The main dialog has the same class, so only the Next button tells the wizard
                // apart. The assignment keeps the match in sheet for use after the wait.
                for (const Window& w : WindowQuery().ClassName("#32770").Process(app_.Id()).FindAll())
                    if (GetDlgItem(w.Handle(), PropertySheetWindow::kNext)) return static_cast<bool>(sheet = w);
                return false;
            },
            "the wizard", kTimeout);
        return PropertySheetWindow(sheet);
    }

    Process app_;
    Window main_;
};

}  // namespace driver_test
