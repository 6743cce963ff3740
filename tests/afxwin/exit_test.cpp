// The program ends cleanly however its worker threads end: launched many times (several at once,
// for load), each run must leave through ExitInstance within a few seconds.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "exitapp/exit_app.h"

namespace {

// Starts a separate program from the test executable's own directory, ten processes at once for
// each mode, and checks how each one ends. A first loop creates the children, giving each a
// temporary file for its output and errors; a second loop waits for them in turn, closes the
// handles, then reads and deletes the file. A run passes when it exits in time, writes nothing and
// returns EXIT_APP_CODE.
std::string ExitAppPath()
{
    char path[MAX_PATH] = {};
    ::GetModuleFileName(nullptr, path, MAX_PATH);
    std::string s = path;
    // Keeps everything up to the last separator, so "C:\bin\t.exe" becomes "C:\bin\". Without a
    // separator npos + 1 wraps to 0 and the bare program name is left.
    s.resize(s.find_last_of("\\/") + 1);
    return s + "afxwin_exit_app.exe";
}

// One launch; the child's error output goes to a file of its own (a crash report lands there).
struct ChildRun {
    PROCESS_INFORMATION pi = {};
    std::string errPath;
    HANDLE hErr = INVALID_HANDLE_VALUE;
};

std::string ReadFile(const std::string& path)
{
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[512];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            text.append(buf, n);
        std::fclose(f);
    }
    return text;
}

struct ExitCase {
    const char* mode;
    const char* what;
};

class ExitPathTest : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitPathTest, EveryRunEndsThroughExitInstance)
{
    const ExitCase& c = GetParam();
    const std::string exe = ExitAppPath();
    const int kBatches = 1, kPerBatch = 10; // launched together, for load
    const DWORD kTimeoutMs = 10000;
    for (int b = 0; b < kBatches; ++b) {
        std::vector<ChildRun> runs(kPerBatch);
        for (size_t i = 0; i < runs.size(); ++i) {
            ChildRun& r = runs[i];
            char dir[MAX_PATH] = {}, file[MAX_PATH] = {};
            ::GetTempPath(MAX_PATH, dir);
            ASSERT_NE(::GetTempFileName(dir, "qex", 0, file), 0u);
            r.errPath = file;
            // TRUE makes the file handle inheritable; the child gets it only because CreateProcess
            // is also told to inherit handles.
            SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
            r.hErr = ::CreateFile(file, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
            ASSERT_NE(r.hErr, INVALID_HANDLE_VALUE);
            // The quotes keep a path with spaces in one piece, and the mode after them is what the
            // program finds in m_lpCmdLine.
            std::string cmd = "\"" + exe + "\" " + c.mode;
            STARTUPINFO si = {};
            si.cb = sizeof si;
            si.dwFlags = STARTF_USESTDHANDLES;
            si.hStdInput = nullptr;
            si.hStdOutput = r.hErr;
            si.hStdError = r.hErr;
            ASSERT_TRUE(::CreateProcess(exe.c_str(), &cmd[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si,
                                        &r.pi))
                << exe << " error " << ::GetLastError();
        }
        for (size_t i = 0; i < runs.size(); ++i) {
            ChildRun& r = runs[i];
            // The timeout starts anew for each child, so later ones have had longer to finish. Ten
            // hung children would take up to 10 * (10 + 5) = 150 seconds.
            DWORD w = ::WaitForSingleObject(r.pi.hProcess, kTimeoutMs);
            DWORD code = 0;
            if (w != WAIT_OBJECT_0) {
                ::TerminateProcess(r.pi.hProcess, 99);
                ::WaitForSingleObject(r.pi.hProcess, 5000);
            } else {
                ::GetExitCodeProcess(r.pi.hProcess, &code);
            }
            ::CloseHandle(r.pi.hThread);
            ::CloseHandle(r.pi.hProcess);
            ::CloseHandle(r.hErr);
            // The file was opened without FILE_SHARE_DELETE, so it can be deleted only after the
            // handles to it are closed.
            const std::string errors = ReadFile(r.errPath);
            ::DeleteFile(r.errPath.c_str());
            EXPECT_EQ(errors, "") << c.what << ": run " << b * kPerBatch + i << " reported errors";
            EXPECT_EQ(w, (DWORD)WAIT_OBJECT_0) << c.what << ": run " << b * kPerBatch + i << " hung";
            // A child that hung has no exit code of its own and has already failed the check
            // above.
            if (w == WAIT_OBJECT_0) {
                EXPECT_EQ(code, (DWORD)EXIT_APP_CODE) << c.what << ": run " << b * kPerBatch + i;
            }
        }
    }
}

// Each mode must match a string compared in the program's InitInstance, because an unknown one
// makes it exit with 1. The mode also serves as the test's name.
const ExitCase kCases[] = {
    {"ended", "worker ended before InitInstance returned FALSE"},
    {"endthread", "worker left through AfxEndThread"},
    {"running", "worker still running when InitInstance returned FALSE"},
    {"busy", "workers using temporary window objects while the process ends"},
    {"dialog", "modal dialog closed by a worker that ends"},
};

INSTANTIATE_TEST_SUITE_P(Modes, ExitPathTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.mode); });

} // namespace
