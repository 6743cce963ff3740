// The zip writer: record layout, names, stop handling, failures and the limits of the format.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#ifdef QEL_NATIVE
#include <unistd.h>
#endif

#include "Corpus.h"
#include "CZipException.h"
#include "CZipFile.h"
#include "ZipArchiveReader.h"
#include "ZipFixture.h"
#include "qelimplode/MemoryCodec.h"

namespace zip_file_test {

namespace {

using Bytes = std::vector<unsigned char>;
namespace td = qel::testdata;

const char kStopped[] = "ZIP Exception: compression processing stopped.";

struct Source {
    std::string name;
    Bytes data;
};

// Writes the sources, packs them in order and returns the archive's path. Sources may be empty,
// which still gives a complete archive. The full paths of the sources go to paths when the caller
// needs to work out their stored names.
std::string BuildArchive(ZipFixture& fx, const std::vector<Source>& sources, const std::string& archiveName,
                         std::vector<std::string>* paths = nullptr) {
    std::vector<std::string> added;
    for (const Source& s : sources) added.push_back(fx.AddSource(s.name, s.data));
    CString path(fx.PathOf(archiveName).c_str());
    {
        // The inner scope destroys the writer before the caller reads the archive back.
        CZipFile zip(&fx.params);
        zip.Open(path);
        for (const std::string& p : added) zip.AddFile(p.c_str());
        zip.WriteCentralDirectory();
        zip.WriteEndOfCentralDirectory();
    }
    if (paths) *paths = added;
    // Taken from path and not from archiveName, because Open may have replaced the extension.
    return std::string(static_cast<LPCTSTR>(path));
}

// Checks the whole layout by keeping running totals: every member must start where the one before
// ended, the directory must start after the last member, and the end record must close the file. A
// stray or missing byte anywhere breaks one of these sums.
TEST(ZipArchive, ThreeFilesHaveEveryFieldAndComeBackExactly) {
    ZipFixture fx;
    std::vector<Source> sources = {{"host.col", td::PaddedTextRecords(6, 175, 1)},
                                   {"sapapp0.cpu", td::CpuSamples(3000, 2)},
                                   {"reduction.log", td::TextLines(70000, 3)}};
    std::vector<std::string> paths;
    std::string archive = BuildArchive(fx, sources, "three.zip", &paths);
    ZipArchive a = ReadZipArchive(ReadWholeFile(archive));
    ASSERT_EQ(a.error, "");
    EXPECT_EQ(a.endSignature, 0x06054b50u);
    EXPECT_EQ(a.disk, 0u);
    EXPECT_EQ(a.centralDisk, 0u);
    EXPECT_EQ(a.entriesOnDisk, 3u);
    EXPECT_EQ(a.entries, 3u);
    EXPECT_EQ(a.commentLength, 0u);
    ASSERT_EQ(a.members.size(), 3u);
    std::size_t expectedOffset = 0, centralSize = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const ZipMember& m = a.members[i];
        SCOPED_TRACE(sources[i].name);
        EXPECT_EQ(m.localSignature, 0x04034b50u);
        EXPECT_EQ(m.versionNeeded, 20u);
        EXPECT_EQ(m.flags, 0u);
        // Method 10 is PKWARE's DCL implode, not the older method 6 of the zip format.
        EXPECT_EQ(m.method, 10u);
        EXPECT_EQ(m.name, std::string(static_cast<LPCTSTR>(CZipFile::StoredName(paths[i].c_str()))));
        // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is
        // compared.
        EXPECT_EQ(m.name.substr(m.name.rfind('/') + 1), sources[i].name);
        EXPECT_EQ(m.crc, qel::implode::Crc32(sources[i].data.data(), sources[i].data.size()));
        EXPECT_EQ(m.uncompressedSize, sources[i].data.size());
        Bytes back;
        // Explode returns 0 on success. The assert stops the test here, since comparing a
        // half-filled buffer would only add noise.
        ASSERT_EQ(qel::implode::Explode(m.data.data(), m.data.size(), back), 0u);
        EXPECT_TRUE(back == sources[i].data);
        // Holds because all three samples are repetitive text or records; random bytes would not
        // shrink and could not be used here.
        EXPECT_LT(m.compressedSize, sources[i].data.size());
        // The members lie back to back in the order added.
        EXPECT_EQ(m.localOffset, expectedOffset);
        // A local header has 30 fixed bytes, then the name, then the data. Nothing is added for an
        // extra field, so a writer that starts to emit one fails at the next member's offset.
        expectedOffset += 30 + m.name.size() + m.compressedSize;
        // The central entry repeats the local header.
        EXPECT_EQ(m.centralSignature, 0x02014b50u);
        EXPECT_EQ(m.madeBy, 10u);
        EXPECT_EQ(m.cVersionNeeded, 20u);
        EXPECT_EQ(m.cFlags, 0u);
        EXPECT_EQ(m.cMethod, 10u);
        EXPECT_EQ(m.cTime, m.time);
        EXPECT_EQ(m.cDate, m.date);
        EXPECT_NE(m.date, 0u) << "a file written just now has a date";
        EXPECT_EQ(m.cCrc, m.crc);
        EXPECT_EQ(m.cCompressedSize, m.compressedSize);
        EXPECT_EQ(m.cUncompressedSize, m.uncompressedSize);
        EXPECT_EQ(m.cName, m.name);
        // The fields are unsigned and 16 bits wide in the file, so the sum cannot wrap and is 0
        // only when each of them is 0.
        EXPECT_EQ(m.extraLength + m.commentLength + m.disk + m.internalAttributes, 0u);
        EXPECT_EQ(m.externalAttributes, 0u);
        // A central entry has 46 fixed bytes and the name; extra field and comment were just
        // checked to be empty.
        centralSize += 46 + m.name.size();
    }
    EXPECT_EQ(a.centralOffset, expectedOffset);
    EXPECT_EQ(a.centralSize, centralSize);
    EXPECT_EQ(a.fileSize, expectedOffset + centralSize + 22) << "nothing after the end record";
}

// Even empty input yields a compressed stream, so the compressed size is 4 while the uncompressed
// size and the CRC are 0. A writer that skipped the compressor for empty files would fail here.
TEST(ZipArchive, EmptyFileIsTheBareStream) {
    ZipFixture fx;
    std::string archive = BuildArchive(fx, {{"empty.txt", {}}}, "empty.zip");
    ZipArchive a = ReadZipArchive(ReadWholeFile(archive));
    ASSERT_EQ(a.error, "");
    ASSERT_EQ(a.members.size(), 1u);
    EXPECT_EQ(a.members[0].crc, 0u);
    EXPECT_EQ(a.members[0].uncompressedSize, 0u);
    EXPECT_EQ(a.members[0].compressedSize, 4u);
    EXPECT_EQ(a.members[0].data, (Bytes{0x00, 0x06, 0x01, 0xFF}));
}

// With no members the directory is empty and starts at offset 0, and the archive is the 22-byte
// end record alone.
TEST(ZipArchive, NoFilesGiveAnEmptyDirectory) {
    ZipFixture fx;
    std::string archive = BuildArchive(fx, {}, "none.zip");
    ZipArchive a = ReadZipArchive(ReadWholeFile(archive));
    ASSERT_EQ(a.error, "");
    EXPECT_EQ(a.entries, 0u);
    EXPECT_EQ(a.centralOffset, 0u);
    EXPECT_EQ(a.fileSize, 22u);
}

// An extension that is already zip, in any letter case, is kept; another one is replaced and a
// missing one is added. Dots in directory names do not count, as with C:\out.d\data, a bare final
// dot is replaced, and only the last extension changes: a.b.zip.txt becomes a.b.zip.ZIP.
TEST(ZipArchive, ArchivePathGetsTheZipExtension) {
    struct Case {
        const char *in, *out;
    } cases[] = {
        {"C:\\out\\data.Zip", "C:\\out\\data.Zip"}, {"C:\\out\\data.tmp", "C:\\out\\data.ZIP"},
        {"C:\\out\\data", "C:\\out\\data.ZIP"},     {"C:\\out.d\\data", "C:\\out.d\\data.ZIP"},
        {"/tmp/x.y/SAP_DATA_27", "/tmp/x.y/SAP_DATA_27.ZIP"}, {"data.zip", "data.zip"},
        {"C:data.", "C:data.ZIP"},                  {"a.b.zip.txt", "a.b.zip.ZIP"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(static_cast<LPCTSTR>(CZipFile::ArchivePath(c.in)), c.out) << c.in;
    // Open rewrites the caller's path and creates that file.
    ZipFixture fx;
    CString path(fx.PathOf("session.tmp").c_str());
    {
        CZipFile zip(&fx.params);
        zip.Open(path);
        // Callers depend on this rewriting: after Open their own string names the file that really
        // exists.
        EXPECT_EQ(std::string(static_cast<LPCTSTR>(path)), fx.PathOf("session.ZIP"));
        zip.WriteCentralDirectory();
        zip.WriteEndOfCentralDirectory();
    }
    EXPECT_TRUE(ZipFixture::Exists(fx.PathOf("session.ZIP")));
}

// Backslashes become slashes, and drives, leading slashes, empty parts, "." and ".." are dropped.
// A ".." is removed without taking its parent along: C:\a\..\..\b\.\c.txt gives a/b/c.txt, not
// b/c.txt.
TEST(ZipArchive, StoredNamesKeepNoDriveRootOrParentParts) {
    struct Case {
        const char *in, *out;
    } cases[] = {
        {"C:\\DATA\\11051230.PRD\\host.col", "DATA/11051230.PRD/host.col"},
        {"host.col", "host.col"},
        {"C:host.col", "host.col"},
        {"\\\\server\\share\\x.txt", "server/share/x.txt"},
        {"/tmp/session/info.txt", "tmp/session/info.txt"},
        {"C:\\a\\..\\..\\b\\.\\c.txt", "a/b/c.txt"},
        {"..\\..\\evil.txt", "evil.txt"},
        {"C:\\x//y\\\\z.txt", "x/y/z.txt"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(static_cast<LPCTSTR>(CZipFile::StoredName(c.in)), c.out) << c.in;
}

// Where the stop event is set: the step that must then raise the stop message.
enum class StopAt { Open, FirstFile, BetweenFiles, CentralDirectory, EndRecord };

// Carries the parameter only; each StopAt value becomes one run of the test below.
class ZipStop : public ::testing::TestWithParam<StopAt> {};

// Sets the stop event just before one chosen step and expects that step to throw. With
// StopAt::BetweenFiles, for example, Open and the first AddFile succeed and the second AddFile
// raises the message. The throw leaves the lambda, so the later steps do not run.
TEST_P(ZipStop, RaisesTheStopMessageAndLeavesNoArchive) {
    ZipFixture fx;
    std::string a = fx.AddSource("a.txt", td::TextLines(5000, 1));
    std::string b = fx.AddSource("b.txt", td::TextLines(5000, 2));
    CString path(fx.PathOf("stopped.zip").c_str());
    const StopAt at = GetParam();
    std::string message;
    {
        CZipFile zip(&fx.params);
        // ZipMessageOf gives "" when nothing is thrown, so a step that ignores the event fails the
        // message comparison below.
        message = ZipMessageOf([&] {
            if (at == StopAt::Open) SetEvent(fx.hStop);
            zip.Open(path);
            if (at == StopAt::FirstFile) SetEvent(fx.hStop);
            zip.AddFile(a.c_str());
            if (at == StopAt::BetweenFiles) SetEvent(fx.hStop);
            zip.AddFile(b.c_str());
            if (at == StopAt::CentralDirectory) SetEvent(fx.hStop);
            zip.WriteCentralDirectory();
            if (at == StopAt::EndRecord) SetEvent(fx.hStop);
            zip.WriteEndOfCentralDirectory();
        });
        // Tested while zip is still alive, so its destructor cannot be what removed the file.
        EXPECT_FALSE(ZipFixture::Exists(static_cast<LPCTSTR>(path))) << "removed at once, not at destruction";
    }
    EXPECT_EQ(message, kStopped);
    // Repeated after destruction, which must not bring the file back.
    EXPECT_FALSE(ZipFixture::Exists(static_cast<LPCTSTR>(path)));
}

// Indexes names by the enum value, so the array must keep the order of StopAt. The names become
// part of the test names, where gtest allows letters, digits and underscores but no spaces.
std::string StopName(const ::testing::TestParamInfo<StopAt>& info) {
    static const char* const names[] = {"Open", "FirstFile", "BetweenFiles", "CentralDirectory", "EndRecord"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Steps, ZipStop,
                         ::testing::Values(StopAt::Open, StopAt::FirstFile, StopAt::BetweenFiles,
                                           StopAt::CentralDirectory, StopAt::EndRecord),
                         StopName);

// Checks that the event is noticed in the middle of AddFile and not only between steps. A second
// thread watches the archive grow and sets the event while the main thread is still compressing.
TEST(ZipStopInside, StopDuringALongFileEndsItPromptly) {
    ZipFixture fx;
    // 24 MiB of random bytes barely compress, so the archive soon passes the watcher's threshold
    // and much input is still left when the event is set.
    std::string big = fx.AddSource("big.bin", td::RandomBytes(24u << 20, 9));
    CString path(fx.PathOf("inside.zip").c_str());
    // Atomic because the main thread writes it while the watcher polls it.
    std::atomic<bool> done{false};
    // Sets the stop event once compressed output of the big file has reached the archive.
    std::thread watcher([&] {
        std::string p(static_cast<LPCTSTR>(path));
        while (!done) {
            std::error_code ec;
            // The error_code overloads do not throw, and an exception leaving the thread function
            // would end the whole process.
            if (std::filesystem::exists(p, ec) && std::filesystem::file_size(p, ec) > 100000) {
                SetEvent(fx.hStop);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::string message;
    {
        CZipFile zip(&fx.params);
        message = ZipMessageOf([&] {
            zip.Open(path);
            zip.AddFile(big.c_str());
        });
    }
    // Must come before join: if the archive never reached the threshold, this flag is all that
    // ends the watcher's loop.
    done = true;
    watcher.join();
    EXPECT_EQ(message, kStopped);
    // A timeout of 0 only polls. The fixture's event is manual-reset, so it still reads as set
    // after the writer has waited on it.
    EXPECT_EQ(WaitForSingleObject(fx.hStop, 0), WAIT_OBJECT_0) << "stopped by the event, not finished";
    EXPECT_FALSE(ZipFixture::Exists(static_cast<LPCTSTR>(path)));
}

// Three failures in turn: an input that does not exist, an input that cannot be read as a file,
// and an archive that cannot be created. The first raises the zip exception with the path in its
// text, the other two a CFileException.
TEST(ZipFailures, MissingOrUnreadableInputRemovesTheArchive) {
    ZipFixture fx;
    std::string good = fx.AddSource("good.txt", td::TextLines(3000, 1));
    std::string missing = fx.PathOf("missing.txt");
    CString path(fx.PathOf("failed.zip").c_str());
    {
        CZipFile zip(&fx.params);
        zip.Open(path);
        // One member goes in first, so the test shows that a later failure discards the whole
        // archive, including members already written.
        zip.AddFile(good.c_str());
        EXPECT_EQ(ZipMessageOf([&] { zip.AddFile(missing.c_str()); }),
                  "ZIP Exception: file not found : " + missing + ".");
        EXPECT_FALSE(ZipFixture::Exists(static_cast<LPCTSTR>(path)));
    }
    // A directory has a status but cannot be read as a file: the platform's file exception.
    CString path2(fx.PathOf("failed2.zip").c_str());
    // Without this directory AddFile would meet a missing path and raise the zip exception of the
    // case above instead.
    std::filesystem::create_directories(fx.PathOf("subdir"));
    bool fileException = false;
    {
        CZipFile zip(&fx.params);
        zip.Open(path2);
        try {
            zip.AddFile(fx.PathOf("subdir").c_str());
        } catch (CFileException* e) {
            fileException = true;
            // MFC exceptions are thrown by pointer, so the handler that ends one must release it
            // with Delete.
            e->Delete();
        }
    }
    EXPECT_TRUE(fileException);
    EXPECT_FALSE(ZipFixture::Exists(static_cast<LPCTSTR>(path2)));
    // An archive that cannot be created raises the file exception and touches nothing.
    CString bad(fx.PathOf("no-such-dir/x.zip").c_str());
    // Reset because the flag is shared with the case above and would otherwise still be true from
    // it.
    fileException = false;
    {
        CZipFile zip(&fx.params);
        try {
            zip.Open(bad);
        } catch (CFileException* e) {
            fileException = true;
            e->Delete();
        }
    }
    EXPECT_TRUE(fileException);
}

// Each case spoils one parameter and keeps the other at a value that works elsewhere, so the
// reason can come from that parameter alone. The fixture and the writer are made anew each time,
// as the failure removes the archive.
TEST(ZipFailures, ImplodeErrorsAreNamed) {
    struct Case {
        unsigned type, dict;
        const char* reason;
    } cases[] = {{CMP_BINARY, 8192, "invalid dictionary size."}, {7, 4096, "invalid compression mode."}};
    for (const Case& c : cases) {
        ZipFixture fx;
        fx.params.nType = c.type;
        fx.params.nDictSize = c.dict;
        std::string src = fx.AddSource("x.txt", td::TextLines(100, 1));
        CString path(fx.PathOf("x.zip").c_str());
        CZipFile zip(&fx.params);
        zip.Open(path);
        // The trailing line break of the text is trimmed off the message; the reason's period ends it.
        EXPECT_EQ(ZipMessageOf([&] { zip.AddFile(src.c_str()); }),
                  "ZIP Exception: Error imploding file " + src + " - " + c.reason);
        EXPECT_FALSE(ZipFixture::Exists(static_cast<LPCTSTR>(path)));
    }
}

TEST(ZipException, MessageIsTrimmedAndCut) {
    // The prefix takes 15 characters and the whole message stops at 511, which leaves 496 for the
    // text. So 600 letters are cut to 496, 497 give 512 and lose one, and 496 fit exactly.
    struct Case {
        std::string text, message;
    } cases[] = {
        {"plain.", "ZIP Exception: plain."},
        {"line break.\r\n \t", "ZIP Exception: line break."},
        {std::string(600, 'x'), "ZIP Exception: " + std::string(511 - 15, 'x')},
        {std::string(497, 'y'), "ZIP Exception: " + std::string(497, 'y')}, // 512: cut to 511
        {std::string(496, 'z'), "ZIP Exception: " + std::string(496, 'z')}, // 511: kept
    };
    // The table holds the uncut 512 characters for the fourth case; this index must follow if
    // cases are added or moved.
    cases[3].message.resize(511);
    for (const Case& c : cases) {
        EXPECT_EQ(ZipMessageOf([&] { ThrowZipException(c.text.c_str()); }), c.message);
    }
    CZipException e("abc");
    char buf[8];
    // Eight bytes hold seven characters and the terminator, so a small buffer gets a cut but
    // terminated text and the call still succeeds.
    EXPECT_TRUE(e.GetErrorMessage(buf, sizeof buf));
    EXPECT_STREQ(buf, "ZIP Exc");
    // Handlers that catch the MFC base class depend on this relation.
    EXPECT_TRUE(e.IsKindOf(RUNTIME_CLASS(CException)));
}

// Calls the read and write callbacks directly, since reaching the limit with real data would take
// 4 GB. The counters in the parameters are set by hand just below the limit before each call.
TEST(ZipLimits, SizesPastThirtyTwoBitsRaiseInsteadOfWrapping) {
    // Drives the installed callbacks with counters already near the 32-bit limit.
    ZipFixture fx;
    std::string src = fx.AddSource("x.bin", td::RandomBytes(4096, 1));
    CZipFile zip(&fx.params);
    CString path(fx.PathOf("limits.zip").c_str());
    zip.Open(path);
    // AddFile is bypassed, so the test opens the input itself. The path in the messages below can
    // come only from this open.
    ASSERT_TRUE(fx.params.pInput->Open(src.c_str(), CFile::modeRead));
    char buf[4096];
    unsigned n = sizeof buf;
    fx.params.nCrc = 0xFFFFFFFFu;
    // 0xFFFFEFFF + 4096 is 0xFFFFFFFF, the largest value a 32-bit size field holds.
    fx.params.nUncompressedSize = 0xFFFFEFFFu;
    EXPECT_EQ(fx.params.pfnRead(buf, &n, &fx.params), 4096u) << "4 GB - 1 still fits";
    EXPECT_EQ(fx.params.nUncompressedSize, 0xFFFFFFFFu);
    // The first read consumed the whole 4096-byte file; without the rewind the second would find
    // no bytes to count.
    fx.params.pInput->SeekToBegin();
    // One more than before: 0xFFFFF000 + 4096 is 2^32, which would wrap to 0.
    fx.params.nUncompressedSize = 0xFFFFF000u;
    EXPECT_EQ(ZipMessageOf([&] { fx.params.pfnRead(buf, &n, &fx.params); }),
              "ZIP Exception: file too large for a zip archive : " + src + ".");
    // Only 15 more bytes fit, so writing 100 must raise before the counter wraps to a small value.
    fx.params.nCompressedSize = 0xFFFFFFF0u;
    n = 100;
    EXPECT_EQ(ZipMessageOf([&] { fx.params.pfnWrite(buf, &n, &fx.params); }),
              "ZIP Exception: file too large for a zip archive : " + src + ".");
    fx.params.pInput->Close();
}

TEST(ZipLimits, MoreThan65535EntriesRaiseInsteadOfWrapping) {
#ifdef QEL_NATIVE
    // 65535 members cost one flush each at least: only on a memory file system, and not under
    // the sanitizers, where they take half a minute.
    if (!std::filesystem::exists("/dev/shm")) GTEST_SKIP() << "no /dev/shm";
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "too slow under the sanitizers; the plain native tree runs it";
#endif
    // The process id keeps test processes running at the same time out of each other's
    // directories.
    std::string dir = "/dev/shm/qel-zip-limit-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    // One empty file serves as every entry, which keeps the members tiny; the count is what is
    // tested, and repeated names are accepted.
    std::string src = dir + "/e";
    { std::ofstream(src, std::ios::binary); }
    HANDLE hStop = CreateEvent(NULL, TRUE, FALSE, NULL);
    // Set up by hand because ZipFixture places its directory under the system's temporary path,
    // not on the memory file system.
    tagCOMPRESS_PARAMS params{};
    params.hStop = hStop;
    params.nType = CMP_BINARY;
    params.nDictSize = 4096;
    // The 65535th entry still fits the 16-bit count; the next one is refused, not wrapped to 0.
    CString path((dir + "/toomany.zip").c_str());
    std::string message;
    {
        CZipFile zip(&params);
        zip.Open(path);
        for (int i = 0; i < 65535; ++i) zip.AddFile(src.c_str());
        // This is entry number 65536, the first that a 16-bit count cannot express.
        message = ZipMessageOf([&] { zip.AddFile(src.c_str()); });
    }
    EXPECT_EQ(message, "ZIP Exception: too many files for a zip archive.");
    // Running into the limit discards the archive like any other failure, even with 65535 members
    // in it.
    EXPECT_FALSE(ZipFixture::Exists(static_cast<LPCTSTR>(path)));
    // No fixture owns the event or the directory here, so both are released by hand.
    CloseHandle(hStop);
    std::filesystem::remove_all(dir);
#else
    GTEST_SKIP() << "needs a memory file system";
#endif
}

TEST(ZipLimits, UncompressedSizeIsWhatWasRead) {
#ifdef QEL_NATIVE
    // /proc files report size 0 but have content: the header must carry the bytes read.
    Bytes content = ReadWholeFile("/proc/version");
    // Empty content would make the size checks below pass even for a writer that trusted the
    // reported size of 0.
    ASSERT_FALSE(content.empty());
    ZipFixture fx;
    CString path(fx.PathOf("proc.zip").c_str());
    {
        CZipFile zip(&fx.params);
        zip.Open(path);
        zip.AddFile("/proc/version");
        zip.WriteCentralDirectory();
        zip.WriteEndOfCentralDirectory();
    }
    ZipArchive a = ReadZipArchive(ReadWholeFile(static_cast<LPCTSTR>(path)));
    ASSERT_EQ(a.members.size(), 1u);
    // Both headers must carry the count of bytes read, although the local header lies in front of
    // the data.
    EXPECT_EQ(a.members[0].uncompressedSize, content.size());
    EXPECT_EQ(a.members[0].cUncompressedSize, content.size());
    EXPECT_EQ(a.members[0].name, "proc/version");
    Bytes back;
    // Exploding shows that the content itself was packed in full, not just counted.
    ASSERT_EQ(qel::implode::Explode(a.members[0].data.data(), a.members[0].data.size(), back), 0u);
    EXPECT_TRUE(back == content);
    EXPECT_EQ(a.members[0].crc, qel::implode::Crc32(content.data(), content.size()));
#else
    GTEST_SKIP() << "needs a file whose status size differs from its content";
#endif
}

} // namespace

}  // namespace zip_file_test
