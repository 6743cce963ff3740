// Outside readers of our archives: zipinfo lists every member with method imploded and the right
// sizes and CRCs, Python's zipfile reads the headers, and each member's data, sliced out by
// Python and exploded by node-pkware, equals its source file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <utime.h>

#include "Corpus.h"
#include "CZipFile.h"
#include "ZipArchiveReader.h"
#include "ZipFixture.h"
#include "qelimplode/MemoryCodec.h"

namespace zip_outside_test {

namespace {

namespace fs = std::filesystem;
namespace td = qel::testdata;
using Bytes = std::vector<unsigned char>;

// Runs a shell command and returns its standard output and error together, collected through a
// temporary file. rc receives the raw status of std::system, where 0 means success. Callers put
// paths in single quotes themselves, as cmd goes to the shell unchanged.
std::string RunCommand(const std::string& cmd, int& rc) {
    std::string out = (fs::temp_directory_path() / ("qel-zip-out-" + std::to_string(std::rand()))).string();
    rc = std::system((cmd + " > '" + out + "' 2>&1").c_str());
    std::ifstream f(out);
    std::stringstream s;
    s << f.rdbuf();
    fs::remove(out);
    return s.str();
}

// What one member must read back as. The list is kept in the order of adding, so its index matches
// the member numbers the outside tools report.
struct Expected {
    std::string stored;
    Bytes data;
};

TEST(ZipOutside, ZipinfoPythonAndNodeReadOurArchive) {
    // The checking scripts are found below this directory; ctest supplies the variable.
    const char* src = std::getenv("QEL_SOURCE_DIR");
    ASSERT_NE(src, nullptr) << "run through ctest";
    ZipFixture fx;
    // Mixes compressible samples with the edge cases: an empty file, a single byte and noise that
    // does not shrink.
    std::vector<std::pair<std::string, Bytes>> sources = {
        {"timezone.ctl", td::PaddedTextRecords(1, 248, 1)}, {"empty.txt", {}},
        {"sapapp0.cpu", td::CpuSamples(2000, 2)},           {"sapapp0.mem", td::MemSamples(2000, 3)},
        {"sapapp0_PRD_00.st2", td::St2Samples(500, 4)},     {"info.txt", td::TextLines(30000, 5)},
        {"noise.bin", td::RandomBytes(9000, 6)},            {"one.txt", {'x'}}};
    std::vector<Expected> expected;
    // Has no extension on purpose: Open adds .ZIP and writes the result back, so the path is
    // copied out only after the archive is finished.
    CString archive(fx.PathOf("SAP_DATA_27").c_str());
    {
        CZipFile zip(&fx.params);
        zip.Open(archive);
        for (auto& [name, data] : sources) {
            std::string path = fx.AddSource(name, data);
            zip.AddFile(path.c_str());
            expected.push_back({static_cast<LPCTSTR>(CZipFile::StoredName(path.c_str())), data});
        }
        zip.WriteCentralDirectory();
        zip.WriteEndOfCentralDirectory();
    }
    std::string archivePath(static_cast<LPCTSTR>(archive));

    // zipinfo: one block per member.
    int rc;
    std::string info = RunCommand("zipinfo -v '" + archivePath + "'", rc);
    ASSERT_EQ(rc, 0) << info;
    std::size_t pos = 0;
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.stored);
        pos = info.find("Central directory entry #", pos);
        ASSERT_NE(pos, std::string::npos) << info;
        std::size_t next = info.find("Central directory entry #", pos + 1);
        // The search is limited to this member's block, so a value that belongs to a later member
        // cannot satisfy a check on this one.
        std::string block = info.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
        // One step past this heading, so that the next search finds the following block and not
        // the same one again.
        pos = pos + 1;
        EXPECT_NE(block.find(e.stored), std::string::npos) << block;
        // The run of spaces is the column layout zipinfo prints and has to match exactly.
        EXPECT_NE(block.find("compression method:                             imploded (PK DCL)"),
                  std::string::npos) << block;
        char crc[16];
        // Padded to eight digits, as zipinfo prints it; the empty file's CRC of 0 must appear as
        // 00000000.
        std::snprintf(crc, sizeof crc, "%08x", qel::implode::Crc32(e.data.data(), e.data.size()));
        EXPECT_NE(block.find(std::string("32-bit CRC value (hex):                         ") + crc),
                  std::string::npos) << block;
        EXPECT_NE(block.find("uncompressed size:                              " + std::to_string(e.data.size()) +
                             " bytes"),
                  std::string::npos) << block;
    }

    // Python's zipfile, then node-pkware on the slices it cut.
    fs::path slices = fs::path(fx.dir) / "slices";
    fs::create_directories(slices);
    std::string listing = RunCommand("/usr/bin/python3 '" + std::string(src) + "/tests/zip/check_zip.py' '" + archivePath +
                                  "' '" + slices.string() + "'",
                              rc);
    ASSERT_EQ(rc, 0) << listing;
    std::istringstream lines(listing);
    std::size_t i = 0;
    std::string line;
    // Sizes and offsets of the compressed data are not known beforehand, so our own reader
    // supplies them for comparison with what Python found.
    ZipArchive ours = ReadZipArchive(ReadWholeFile(archivePath));
    while (std::getline(lines, line)) {
        std::istringstream f(line);
        std::size_t index, method, csize, usize, offset;
        std::string name, crc;
        // Reading stops after seven fields, and the time stamps that follow on the line are left
        // to the next test. The >> operator splits at blanks, so stored names must not contain
        // any.
        ASSERT_TRUE(f >> index >> name >> method >> crc >> csize >> usize >> offset) << line;
        // Guards the indexing below in case the listing has more lines than members were added.
        ASSERT_LT(i, expected.size());
        EXPECT_EQ(index, i);
        EXPECT_EQ(name, expected[i].stored);
        EXPECT_EQ(method, 10u);
        EXPECT_EQ(usize, expected[i].data.size());
        EXPECT_EQ(csize, ours.members[i].compressedSize);
        EXPECT_EQ(offset, ours.members[i].localOffset);
        ++i;
    }
    // Catches a listing that ends early, which the loop alone would accept.
    EXPECT_EQ(i, expected.size());
    std::string node = RunCommand("node '" + std::string(src) + "/tests/zip/explode_members.mjs' '" + slices.string() + "'", rc);
    ASSERT_EQ(rc, 0) << node;
    for (std::size_t k = 0; k < expected.size(); ++k) {
        // For member k, k.raw is the slice Python cut and k.out is what node made of it. The raw
        // slice also goes through our own Explode, so both decoders work on bytes that an outside
        // reader located.
        Bytes raw = ReadWholeFile((slices / (std::to_string(k) + ".raw")).string()), back;
        EXPECT_TRUE(ReadWholeFile((slices / (std::to_string(k) + ".out")).string()) == expected[k].data)
            << expected[k].stored << " through node-pkware";
        ASSERT_EQ(qel::implode::Explode(raw.data(), raw.size(), back), 0u);
        EXPECT_TRUE(back == expected[k].data) << expected[k].stored << " through our explode";
    }
}

// Every member's MS-DOS date and time is the file's own local time in both headers, each field in
// its bits (a month or a seconds field off by one would pass a reader that only opens the
// archive): read by Python from the local header and through zipfile from the central directory.
TEST(ZipOutside, MemberTimesAreTheFilesTimesInBothHeaders) {
    const char* src = std::getenv("QEL_SOURCE_DIR");
    ASSERT_NE(src, nullptr) << "run through ctest";
    // The format keeps seconds in steps of two, so odd ones round down: 59 becomes 58 and 1
    // becomes 0. The years 1980 and 2107 are the two ends of its 7-bit year field (1980 + 127),
    // and 29 February covers a leap day.
    struct Case {
        int year, month, day, hour, minute, second;
        const char* stamp;  // what the headers hold: seconds in steps of two
    } cases[] = {
        {2026, 12, 10, 23, 59, 59, "20261210235958"}, {2001, 2, 3, 4, 5, 6, "20010203040506"},
        {1999, 11, 30, 12, 34, 57, "19991130123456"}, {1980, 1, 1, 0, 0, 0, "19800101000000"},
        {2107, 12, 31, 22, 58, 1, "21071231225800"},  {2024, 2, 29, 13, 1, 30, "20240229130130"},
    };
    ZipFixture fx;
    CString archive(fx.PathOf("SAP_DATA_27").c_str());
    {
        CZipFile zip(&fx.params);
        zip.Open(archive);
        int n = 0;
        for (const Case& c : cases) {
            std::string path = fx.AddSource("f" + std::to_string(n++) + ".txt", {'t'});
            // CTime takes the parts as local time and gives the absolute time that utime needs, so
            // the expected stamps hold in any time zone.
            const CTime when(c.year, c.month, c.day, c.hour, c.minute, c.second);
            struct utimbuf times = {static_cast<time_t>(when.GetTime()), static_cast<time_t>(when.GetTime())};
            // Set after the file is written, since writing would move the time to now, and before
            // AddFile, which must see it.
            ASSERT_EQ(::utime(path.c_str(), &times), 0) << path;
            zip.AddFile(path.c_str());
        }
        zip.WriteCentralDirectory();
        zip.WriteEndOfCentralDirectory();
    }
    fs::path slices = fs::path(fx.dir) / "slices";
    fs::create_directories(slices);
    int rc;
    std::string listing = RunCommand("/usr/bin/python3 '" + std::string(src) + "/tests/zip/check_zip.py' '" +
                                         std::string(static_cast<LPCTSTR>(archive)) + "' '" + slices.string() + "'",
                                     rc);
    ASSERT_EQ(rc, 0) << listing;
    std::istringstream lines(listing);
    std::string line;
    std::size_t i = 0;
    while (std::getline(lines, line)) {
        ASSERT_LT(i, sizeof cases / sizeof cases[0]) << line;
        std::istringstream f(line);
        // Read as strings because only the two stamps are compared, digit by digit with the table.
        std::string index, name, method, crc, csize, usize, offset, local, central;
        ASSERT_TRUE(f >> index >> name >> method >> crc >> csize >> usize >> offset >> local >> central) << line;
        EXPECT_EQ(local, cases[i].stamp) << name << " local header";
        EXPECT_EQ(central, cases[i].stamp) << name << " central directory";
        ++i;
    }
    // Makes sure every case was listed, as a short listing would otherwise pass.
    EXPECT_EQ(i, sizeof cases / sizeof cases[0]);
}

} // namespace

}  // namespace zip_outside_test
