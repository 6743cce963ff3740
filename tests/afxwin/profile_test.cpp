// The registry-backed profile: HKCU\Software\<key>\<exe base name>\<section>, checked from
// outside with the system's reg.exe.
#include <gtest/gtest.h>

#include <string>

#include <afxwin.h>

namespace profile_test {

namespace {

// Runs reg.exe query on a key and returns its output.
std::string RegQuery(const std::string& key)
{
    // The TRUE makes both pipe ends inheritable, which the child needs to write to its end. The
    // read end is then taken out of inheritance, so it stays with this process alone.
    SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, TRUE};
    HANDLE hRead = nullptr, hWrite = nullptr;
    if (!::CreatePipe(&hRead, &hWrite, &sa, 0))
        return "";
    ::SetHandleInformation(hRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFO si = {};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    // Errors go into the same pipe as output, so for a missing key the returned text is the tool's
    // error message, not a list of values.
    si.hStdOutput = hWrite;
    si.hStdError = hWrite;
    si.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi = {};
    // The quotes keep a key that contains spaces a single argument.
    std::string cmd = "reg.exe query \"" + key + "\"";
    std::string out;
    if (::CreateProcess(nullptr, &cmd[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi)) {
        ::CloseHandle(hWrite);
        // This process must give up its write end before it reads: ReadFile reports the end of the
        // pipe only when no write handle is left open. The null records the close, so the cleanup
        // below doesn't close it twice.
        hWrite = nullptr;
        char buf[512];
        DWORD n = 0;
        // Reading comes before waiting for the process, because a child that fills the pipe would
        // block until somebody empties it. The loop ends when the child's end closes and ReadFile
        // fails.
        while (::ReadFile(hRead, buf, sizeof buf, &n, nullptr) && n > 0)
            out.append(buf, n);
        ::WaitForSingleObject(pi.hProcess, 20000);
        ::CloseHandle(pi.hProcess);
        ::CloseHandle(pi.hThread);
    }
    // Still set here when the process could not be started; the result is then an empty string.
    if (hWrite != nullptr)
        ::CloseHandle(hWrite);
    ::CloseHandle(hRead);
    return out;
}

class Profile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The profile belongs to the test's application object; root it for this test only.
        savedKey = AfxGetApp()->m_pszRegistryKey ? AfxGetApp()->m_pszRegistryKey : "";
        AfxGetApp()->SetRegistryKey("QelTest");
        // A null entry removes the whole section. Clearing both sections before each test keeps
        // values of an earlier test or run from satisfying a read.
        AfxGetApp()->WriteProfileString("Logon", nullptr, nullptr);
        AfxGetApp()->WriteProfileString("Session", nullptr, nullptr);
    }
    std::string savedKey;
};

TEST_F(Profile, RoundTripStoredUnderTheApplicationKey)
{
    CWinApp* pApp = AfxGetApp();
    // The value has a space and a trailing backslash, two things that careless quoting or path
    // trimming would change.
    EXPECT_TRUE(pApp->WriteProfileString("Session", "Path", "C:\\data\\session 1\\"));
    EXPECT_TRUE(pApp->WriteProfileInt("Logon", "Client", 800));
    EXPECT_TRUE(pApp->WriteProfileInt("Logon", "Negative", -5));
    EXPECT_STREQ("C:\\data\\session 1\\", pApp->GetProfileString("Session", "Path"));
    EXPECT_EQ(800u, pApp->GetProfileInt("Logon", "Client", 0));
    // GetProfileInt returns an unsigned value, so -5 comes back as 0xFFFFFFFB and needs the cast
    // to compare as -5.
    EXPECT_EQ(-5, (int)pApp->GetProfileInt("Logon", "Negative", 0));

    std::string session = RegQuery("HKCU\\Software\\QelTest\\afxwin_gui_test\\Session");
    EXPECT_NE(std::string::npos, session.find("Path")) << session;
    EXPECT_NE(std::string::npos, session.find("REG_SZ")) << session;
    EXPECT_NE(std::string::npos, session.find("C:\\data\\session 1\\")) << session;
    std::string logon = RegQuery("HKCU\\Software\\QelTest\\afxwin_gui_test\\Logon");
    EXPECT_NE(std::string::npos, logon.find("REG_DWORD")) << logon;
    // The tool prints a REG_DWORD in hexadecimal: 800 = 3 * 256 + 2 * 16 = 0x320.
    EXPECT_NE(std::string::npos, logon.find("0x320")) << logon;
}

struct DefaultCase {
    const char* name;
    const char* entry;
    const char* written; // null: nothing written
    const char* expected;
};

// Deriving from Profile runs its SetUp before each table row, so the "Missing" row really finds no
// value.
class ProfileDefaults : public Profile, public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(ProfileDefaults, MissingOrWrongTypeGivesTheDefault)
{
    const DefaultCase& c = GetParam();
    CWinApp* pApp = AfxGetApp();
    if (c.written != nullptr)
        pApp->WriteProfileString("Session", c.entry, c.written);
    // "fallback" may come back only when the entry is absent. An entry stored as an empty string
    // exists, so the "Blank" row expects "" and not the default.
    EXPECT_STREQ(c.expected, pApp->GetProfileString("Session", c.entry, "fallback"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProfileDefaults,
    ::testing::Values(DefaultCase{"Missing", "Nothing", nullptr, "fallback"},
                      DefaultCase{"Empty", "Blank", "", ""},
                      DefaultCase{"Long", "Long", "0123456789012345678901234567890123456789012345678901234567890123456789",
                                  "0123456789012345678901234567890123456789012345678901234567890123456789"}),
    [](const ::testing::TestParamInfo<DefaultCase>& info) { return std::string(info.param.name); });

TEST_F(Profile, IntReadOfAStringGivesTheDefault)
{
    CWinApp* pApp = AfxGetApp();
    pApp->WriteProfileString("Logon", "Client", "800");
    // The stored type decides, not the text: "800" is a string that looks like a number, yet the
    // read must give the default 7.
    EXPECT_EQ(7u, pApp->GetProfileInt("Logon", "Client", 7));
}

TEST_F(Profile, NullValueDeletesEntryAndNullEntryDeletesSection)
{
    CWinApp* pApp = AfxGetApp();
    pApp->WriteProfileString("Session", "Path", "x");
    pApp->WriteProfileString("Session", "Other", "y");
    // A null value deletes one entry: "Path" then reads as the default while its neighbour "Other"
    // keeps "y". The null entry further down removes the rest.
    EXPECT_TRUE(pApp->WriteProfileString("Session", "Path", nullptr));
    EXPECT_STREQ("gone", pApp->GetProfileString("Session", "Path", "gone"));
    EXPECT_STREQ("y", pApp->GetProfileString("Session", "Other", "gone"));
    EXPECT_TRUE(pApp->WriteProfileString("Session", nullptr, nullptr));
    std::string out = RegQuery("HKCU\\Software\\QelTest\\afxwin_gui_test\\Session");
    EXPECT_EQ(std::string::npos, out.find("Other")) << out;
}

TEST_F(Profile, BinaryRoundTrip)
{
    CWinApp* pApp = AfxGetApp();
    // The zero first byte would cut the data short if it were handled as a string, and 0x80 and
    // 0xFF would show a sign or character conversion.
    BYTE data[5] = {0, 1, 0x80, 0xFF, 7};
    EXPECT_TRUE(pApp->WriteProfileBinary("Session", "Blob", data, sizeof data));
    LPBYTE pRead = nullptr;
    UINT n = 0;
    ASSERT_TRUE(pApp->GetProfileBinary("Session", "Blob", &pRead, &n));
    // Asserted before the comparison, since memcmp reads five bytes from the returned buffer.
    ASSERT_EQ(5u, n);
    EXPECT_EQ(0, memcmp(data, pRead, 5));
    // The buffer that GetProfileBinary hands out belongs to the caller and is released with the
    // array form of delete.
    delete[] pRead;
}

} // namespace

}  // namespace profile_test
