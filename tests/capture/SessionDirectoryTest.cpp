// Session directory rules: default program and data paths, the folder choice, the name of the
// directory, refusal of a directory that already exists, and failures that end the set-up.
#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <string>

#include "CCollectorException.h"
#include "CSessionDirectory.h"
#include "CaptureTestUtil.h"

namespace session_directory_test {

using namespace captest;

namespace {

// Plays the profile, the folder dialog and the log for Build. Tests set the fields before the call
// and read afterwards what Build stored, showed and logged.
struct Fixture {
    std::map<std::string, CString> profile;
    std::vector<CString> logLines;
    bool browseOk = true;
    CString browseChoice;  // empty: keep what was shown
    CString shown;

    // The hooks hold a pointer to this fixture, so it must outlive them and must not be moved
    // while they are in use.
    CSessionDirectory::Hooks Hooks()
    {
        CSessionDirectory::Hooks h;
        // Entries are keyed "section/key". A missing one reads as an empty string, which is how a
        // test gets the default paths.
        h.getProfile = [this](const char* s, const char* k) {
            auto it = profile.find(std::string(s) + "/" + k);
            return it == profile.end() ? CString("") : it->second;
        };
        h.setProfile = [this](const char* s, const char* k, const CString& v) {
            profile[std::string(s) + "/" + k] = v;
        };
        // The path goes in as the proposal and comes out as the choice, so it must be recorded
        // before it is overwritten. A false browseOk plays a cancelled dialog.
        h.browseFolder = [this](CString& path) {
            shown = path;
            if (!browseChoice.IsEmpty())
                path = browseChoice;
            return browseOk;
        };
        h.log = [this](const CString& line) { logLines.push_back(line); };
        return h;
    }
};

// Replaces the first occurrence only, and leaves the text alone when the mark is not in it.
void Replace(std::string& text, const std::string& mark, const std::string& by)
{
    const std::size_t at = text.find(mark);
    if (at != std::string::npos)
        text.replace(at, mark.size(), by);
}

// Month, day, hour and minute in local time, without year or seconds: 23:59 on 9 September gives
// "09092359". Two starts within one minute therefore get the same name.
std::string Minute(std::time_t t)
{
    return std::string(CTime(t).Format("%m%d%H%M"));
}

// Runs Build and returns the exception text, or "" when it succeeded.
std::string BuildError(Fixture& f, std::time_t start, const char* sid, CString* result = nullptr)
{
    try {
        CString path = CSessionDirectory::Build(f.Hooks(), start, sid);
        // The result is written only on success; after a failure the caller's string keeps its old
        // value.
        if (result)
            *result = path;
        return "";
    } catch (CCollectorException* e) {
        // The reason is copied before Delete, because the exception object may not be used after
        // it. It is the bare reason, without the "Collector Exception: " prefix.
        std::string text = std::string(e->GetReason());
        e->Delete();
        return text;
    }
}

class SessionDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char cwd[MAX_PATH + 1];
        ::GetCurrentDirectory(sizeof cwd, cwd);
        // The working directory belongs to the whole process, so it is kept here and put back in
        // TearDown; otherwise one test's change would reach the next.
        saved = cwd;
        root = ScratchDir("dir");
    }
    void TearDown() override { ::SetCurrentDirectory(saved.c_str()); }
    std::string saved, root;
    // The sum is a multiple of 60, so start is second 0 of its minute and start + 59 still lies in
    // that minute.
    const std::time_t start = 1765522800 + 37 * 60;  // any fixed minute
};

TEST_F(SessionDirectoryTest, DefaultsComeFromTheWorkingDirectoryAndAreStored)
{
    ASSERT_TRUE(::SetCurrentDirectory(root.c_str()));
    // The profile is empty, so both paths have to come from the defaults.
    Fixture f;
    CString session;
    ASSERT_EQ("", BuildError(f, start, "C11", &session));
    // The program path is the working directory with a separator; the data path is under it.
    CString program = f.profile["Program/Path"];
    // Stops the test on an empty path, where the index of the last character below would be -1.
    ASSERT_FALSE(program.IsEmpty());
    EXPECT_EQ('\\', program[program.GetLength() - 1]);
    EXPECT_EQ(program + "DATA\\", f.profile["Data/Path"]);
    // The dialog opens on the default data path; browseChoice is empty, so that path is kept.
    EXPECT_EQ(program + "DATA\\", f.shown);
    CString expected = program + "DATA\\" + Minute(start).c_str() + ".C11\\";
    EXPECT_EQ(expected, session);
    EXPECT_EQ(expected, f.profile["Session/Path"]);
    ASSERT_EQ(1u, f.logLines.size());
    EXPECT_EQ(CString("created directory  ") + expected, f.logLines[0]);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributes(session));
}

TEST_F(SessionDirectoryTest, FolderChoiceReplacesTheDataPathAndGetsASeparator)
{
    Fixture f;
    f.profile["Program/Path"] = root.c_str();
    // The name has no closing separator, and the stored path is expected to have gained one.
    std::string chosen = root + "elsewhere";
    ::CreateDirectory(chosen.c_str(), NULL);
    f.browseChoice = chosen.c_str();
    CString session;
    ASSERT_EQ("", BuildError(f, start, "P01", &session));
    EXPECT_EQ(CString((chosen + "\\").c_str()), f.profile["Data/Path"]);
    EXPECT_EQ(CString((chosen + "\\" + Minute(start) + ".P01\\").c_str()), session);
}

// A folder typed into the dialog that does not exist yet is made, with the folders above it, and
// the capture goes on there; one that cannot be made ends the set-up and is not stored for the
// next start.
TEST_F(SessionDirectoryTest, ATypedDataFolderIsMade)
{
    Fixture f;
    f.profile["Program/Path"] = root.c_str();
    // Both levels are missing, so making only the last one would fail.
    const std::string typed = root + "new\\deeper";
    f.browseChoice = typed.c_str();
    CString session;
    ASSERT_EQ("", BuildError(f, start, "NEW", &session));
    EXPECT_EQ(CString((typed + "\\").c_str()), f.profile["Data/Path"]);
    EXPECT_EQ(CString((typed + "\\" + Minute(start) + ".NEW\\").c_str()), session);
    const DWORD attributes = ::GetFileAttributes(session);
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0);

    Fixture g;
    g.profile["Program/Path"] = root.c_str();
    // A good path from an earlier start is stored first, so that the check at the end can tell
    // whether the failed choice replaced it.
    g.profile["Data/Path"] = (root + "new\\").c_str();
    // A file now holds the name, so no folder can be made below it.
    CFile((root + "afile").c_str(), CFile::modeCreate | CFile::modeWrite).Close();
    g.browseChoice = (root + "afile\\below").c_str();
    EXPECT_EQ("unable to create data directory.", BuildError(g, start + 60, "NEW"));
    EXPECT_EQ(CString((root + "new\\").c_str()), g.profile["Data/Path"]);
}

#ifdef _WIN32
// A share of Wine's own: \\qelsrv\<share> is the prefix's dosdevices\unc\qelsrv\<share>.
std::string WineShare()
{
    const char* prefix = std::getenv("WINEPREFIX");
    // Z: stands for the Unix root under Wine, so the path built below works only with a prefix
    // that starts with a slash.
    if (prefix == nullptr || *prefix != '/')
        return "";
    // The process id keeps test runs that share a prefix apart.
    const std::string share = "share" + std::to_string(::GetCurrentProcessId());
    std::string folder = std::string("Z:") + prefix + "/dosdevices/unc/qelsrv/" + share;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        return "";
    for (char& c : folder)
        if (c == '/')
            c = '\\';
    // The folder is registered under its Z: path, while the caller gets the share name of the same
    // place.
    ScratchDirs::Add(folder + "\\");
    return "\\\\qelsrv\\" + share + "\\";
}

// A data folder on a share or behind the long-path prefix is made as a local one is: the root
// (the prefix, the server and the share) is passed over, not made.
TEST_F(SessionDirectoryTest, ADataFolderOnAShareOrALongPathIsMade)
{
    const std::string share = WineShare();
    CFile((root + "afile").c_str(), CFile::modeCreate | CFile::modeWrite).Close();
    ASSERT_FALSE(share.empty()) << "no Wine prefix to put a share into";
    // Each case pairs a root that data folders can be made under with a place of the same form
    // where that must fail. In the third, substr(2) drops the two leading backslashes, since the
    // long form puts the server name straight after UNC\.
    struct Case {
        std::string root;     // exists
        std::string missing;  // a place where no folder can be made
    } cases[] = {
        {"\\\\?\\" + root, "\\\\?\\" + root + "afile\\"},
        {share, "\\\\qelsrv\\noshare\\"},
        {"\\\\?\\UNC\\" + share.substr(2), "\\\\?\\UNC\\qelsrv\\noshare\\"},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        Fixture f;
        f.profile["Program/Path"] = root.c_str();
        // The second and third roots are the same share in two spellings. Without a number of its
        // own, the third case would meet the session directory the second has just made in the
        // same minute and be refused.
        const std::string typed = c.root + "data" + std::to_string(i++) + "\\deeper";
        f.browseChoice = typed.c_str();
        CString session;
        EXPECT_EQ("", BuildError(f, start, "UNC", &session));
        EXPECT_EQ(CString((typed + "\\").c_str()), f.profile["Data/Path"]);
        const DWORD attributes = ::GetFileAttributes(session);
        EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0);

        Fixture g;
        g.profile["Program/Path"] = root.c_str();
        // Two levels are asked for here as well, so the failure comes from the place and not from
        // a missing parent.
        g.browseChoice = (c.missing + "data\\deeper").c_str();
        EXPECT_EQ("unable to create data directory.", BuildError(g, start, "UNC"));
    }
}
#endif

TEST_F(SessionDirectoryTest, FailuresEndTheSetUpWithTheirTexts)
{
    struct Case {
        const char* name;
        // Prepares the profile, the dialog and the disk inside the folder made for the case.
        std::function<void(Fixture&, const std::string&)> arrange;
        const char* text;
    };
    const Case cases[] = {
        {"folder dialog cancelled",
         [](Fixture& f, const std::string& r) {
             f.profile["Program/Path"] = r.c_str();
             f.browseOk = false;
         },
         "unable to create data directory."},
        {"data path is a file",
         [](Fixture& f, const std::string& r) {
             f.profile["Program/Path"] = (r + "p1\\").c_str();
             ::CreateDirectory((r + "p1").c_str(), NULL);
             // With no data path stored, the default is DATA under the program path, and a file
             // already has that name. The file is closed when the lambda returns, before Build
             // runs.
             CFile file((r + "p1\\DATA").c_str(), CFile::modeCreate | CFile::modeWrite);
         },
         "unable to create data directory."},
        {"data path under a missing folder",
         [](Fixture& f, const std::string& r) {
             // A default data path is not made through missing parents, whereas a folder typed
             // into the dialog is.
             f.profile["Program/Path"] = (r + "missing\\deeper\\").c_str();
         },
         "unable to create data directory."},
        {"chosen data folder cannot be made (a file is in the way)",
         [](Fixture& f, const std::string& r) {
             f.profile["Program/Path"] = r.c_str();
             CFile file((r + "blocked").c_str(), CFile::modeCreate | CFile::modeWrite);
             f.browseChoice = (r + "blocked\\data").c_str();
         },
         "unable to create data directory."},
        {"program path cannot be entered",
         [](Fixture& f, const std::string& r) {
             f.profile["Program/Path"] = (r + "gone\\").c_str();
             // The data path is one that exists, so the set-up gets past it and fails on the
             // program path.
             f.profile["Data/Path"] = r.c_str();
         },
         "unable to change to working directory"},
    };
    int i = 0;
    for (const Case& c : cases) {
        // Each case has its own folder, so files left by one cannot block another.
        std::string caseRoot = root + "case" + std::to_string(i++) + "\\";
        ::CreateDirectory(caseRoot.c_str(), NULL);
        Fixture f;
        c.arrange(f, caseRoot);
        std::string text = c.text;
        Replace(text, "<case>", caseRoot);
        Replace(text, "<minute>", Minute(start));
        EXPECT_EQ(text, BuildError(f, start, "ERR")) << c.name;
    }
}

TEST_F(SessionDirectoryTest, SecondCaptureInTheSameMinuteIsRefused)
{
    Fixture f;
    f.profile["Program/Path"] = root.c_str();
    CString first;
    ASSERT_EQ("", BuildError(f, start, "C11", &first));
    {
        // The inner block closes the file before the second start. The first capture's directory
        // now exists and is not empty.
        CFile marker((std::string(first) + "system.col").c_str(), CFile::modeCreate | CFile::modeWrite);
    }
    Fixture g;
    // The second start sees the profile the first one left, so it aims at the same data folder. It
    // begins at second 59 of the same minute, the latest moment that still gives the same name.
    g.profile = f.profile;
    // Refused with the reason and what to do.
    EXPECT_EQ("unable to create session directory. " + std::string(first) +
                  " exists: a capture of C11 began in the same minute; start again in the next minute.",
              BuildError(g, start + 59 - start % 60, "C11"));
    // The "created directory" line may appear only for a directory that was really made.
    EXPECT_TRUE(g.logLines.empty());
    // Another system or the next minute gets its own directory.
    EXPECT_EQ("", BuildError(g, start, "C12"));
    // 60 seconds on, the minute in the name differs, so the same system is accepted again.
    EXPECT_EQ("", BuildError(g, start + 60, "C11"));
}

}  // namespace

}  // namespace session_directory_test
