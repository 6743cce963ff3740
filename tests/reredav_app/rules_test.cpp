// The Reredav's rules that need no window: its text exception, the texts catchers show, the
// message ring, the run's texts (archive choice, progress, mail, advice) and the wizard's fields.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "CMailException.h"
#include "CReredavException.h"
#include "CMessageRing.h"
#include "CRunCaptions.h"
#include "CSMTPException.h"
#include "CZipException.h"
#include "ExceptionText.h"
#include "FieldCodec.h"
#include "LogFile.h"
#include "RunTexts.h"
#include "WizardFields.h"
#include "reredav_res.h"

namespace rules_test {

using namespace qel::reduction;

namespace {

// Trimming runs over the prefixed text, not the argument alone: an empty text loses the prefix's
// own trailing blank and leaves "Reredav Exception:".
TEST(ReredavException, MessageIsPrefixedTrimmedAndCut)
{
    struct Case {
        std::string text;
        std::string expected;
    };
    // The prefix is 19 characters and the whole message stops at 511, so 492 characters of text
    // are the longest that survive whole (19 + 492 = 511). The 600 x's make 619 and are cut to the
    // prefix and 492 x's.
    const Case cases[] = {
        {"directory dialog canceled.", "Reredav Exception: directory dialog canceled."},
        {"trailing \t\r\n ", "Reredav Exception: trailing"},
        {"", "Reredav Exception:"},
        {std::string(600, 'x'), ("Reredav Exception: " + std::string(600, 'x')).substr(0, 511)},
        {std::string(492, 'y'), "Reredav Exception: " + std::string(492, 'y')},  // 511: kept whole
    };
    for (const Case& c : cases) {
        CReredavException e(c.text.c_str());
        EXPECT_EQ(std::string((LPCTSTR)e.m_strMessage), c.expected) << c.text.substr(0, 20);
    }
}

TEST(ReredavException, ThrownByPointerWithItsRunTimeClass)
{
    try {
        ThrowReredavException("information dialog canceled.");
        FAIL() << "did not throw";
    } catch (CException* e) {
        // The catch takes the base class pointer, so the run-time class is what tells a catcher
        // which exception it holds. ASSERT stops here on a wrong class, before the text is looked
        // at.
        ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(CReredavException)));
        EXPECT_STREQ((LPCTSTR)ExceptionText(e), "Reredav Exception: information dialog canceled.");
        // An MFC exception caught by pointer is released by its catcher through Delete, not by the
        // delete operator, because only the object knows whether it was allocated on the heap.
        e->Delete();
    }
}

TEST(ExceptionText, EachTextExceptionGivesItsMessageAndOthersTheFallback)
{
    CReredavException reredav("a");
    CZipException zip("b");
    CSMTPException smtp("unable to connect to server.");
    CMailException mail("d");
    // FALSE switches off self-deletion, which an object on the stack needs: a Delete call must not
    // try to free it.
    CException plain(FALSE);
    EXPECT_STREQ((LPCTSTR)ExceptionText(&reredav), "Reredav Exception: a");
    // The expected text is taken from the exception itself, so this pins that the message is
    // handed on unchanged and leaves its wording to CZipException. The mail exception below is
    // checked the same way.
    EXPECT_STREQ((LPCTSTR)ExceptionText(&zip), (LPCTSTR)zip.m_strMessage);
    EXPECT_STREQ((LPCTSTR)ExceptionText(&smtp), "SMTP Exception: unable to connect to server.");
    EXPECT_STREQ((LPCTSTR)ExceptionText(&mail), (LPCTSTR)mail.m_strMessage);
    EXPECT_STREQ((LPCTSTR)ExceptionText(&plain), "CException: no error message text available.");
    // A null pointer gets the same fallback as an exception without text, so a catcher can pass on
    // what it has without testing it first.
    EXPECT_STREQ((LPCTSTR)ExceptionText(nullptr), "CException: no error message text available.");
}

// The arguments of one poster call, kept so that they can be checked after the ring has finished
// posting.
struct Posted {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

using PostResult = CMessageRing::PostResult;

// Each status line gets the next number, posted as 0x1400 with the number; the ring keeps the
// line, not a slot that a later line takes.
TEST(MessageRing, StatusLinesAreNumberedFromOneAndKept)
{
    CMessageRing ring;
    std::vector<Posted> posted;
    // The poster takes the place of the window: it records what would be posted and reports
    // success, so Store has nothing to retry.
    ring.SetPoster([&](UINT m, WPARAM w, LPARAM l) {
        posted.push_back({m, w, l});
        return PostResult::Posted;
    });
    EXPECT_EQ(ring.Store(CMessageRing::kStatusMessage, "first"), 1);
    for (int i = 2; i <= 100; ++i) ring.Store(CMessageRing::kStatusMessage, "line");
    EXPECT_EQ(ring.Store(CMessageRing::kStatusMessage, "hundred and first"), 101);
    EXPECT_STREQ((LPCTSTR)ring.Get(1), "first");
    EXPECT_STREQ((LPCTSTR)ring.Get(101), "hundred and first");
    ASSERT_EQ(posted.size(), 101u);
    EXPECT_EQ(posted.back().message, 0x1400u);
    EXPECT_EQ(posted.back().wParam, 0u);
    // lParam carries the line's number and not a pointer to its text; the receiver fetches the
    // text with Get.
    EXPECT_EQ(posted.back().lParam, 101);
    // Numbers that were not handed out, below 1 or past the last line, give an empty text instead
    // of an error.
    EXPECT_STREQ((LPCTSTR)ring.Get(-1), "");
    EXPECT_STREQ((LPCTSTR)ring.Get(0), "");
    EXPECT_STREQ((LPCTSTR)ring.Get(102), "");
}

// While the window is held (a Stop waits up to 10 s for the run, a box is up) the run goes on
// posting: when the window gets to its messages, each must still show its own line.
TEST(MessageRing, LinesPostedWhileTheWindowIsHeldAreShownRight)
{
    CMessageRing ring;
    std::vector<LPARAM> queue;  // the window's message queue
    ring.SetPoster([&](UINT m, WPARAM, LPARAM l) {
        // Only the number is queued, as in a real message queue; the text stays in the ring until
        // Get asks for it.
        if (m == 0x1400) queue.push_back(l);
        return PostResult::Posted;
    });
    const int posted = 250;
    for (int i = 0; i < posted; ++i)
        ring.Store(CMessageRing::kStatusMessage, ("line " + std::to_string(i)).c_str());
    ASSERT_EQ(queue.size(), std::size_t(posted));
    // Mismatches are counted and reported once, so a ring that loses lines gives one number and
    // not up to 250 failures.
    int wrong = 0;
    for (int i = 0; i < posted; ++i)
        wrong += std::string((LPCTSTR)ring.Get(static_cast<int>(queue[i]))) != "line " + std::to_string(i);
    EXPECT_EQ(wrong, 0) << "lines shown in place of others";
}

TEST(MessageRing, LineBreaksBecomeBlanksInTheLine)
{
    CMessageRing ring;
    // No poster is set here: Store still keeps the line and returns its number. Each line feed
    // turns into one blank and none are merged or trimmed, so "\n\n" gives two blanks and the
    // final "\n" leaves one at the end.
    const int number = ring.Store(CMessageRing::kStatusMessage, "Please e-mail the ZIP file:\n\nX\n");
    EXPECT_STREQ((LPCTSTR)ring.Get(number), "Please e-mail the ZIP file:  X ");
}

TEST(MessageRing, FailedPostsAreRetriedAndBounded)
{
    CMessageRing ring;
    int calls = 0;
    // The first two calls fail and the third succeeds, so Post must return true after exactly
    // three calls. It stops at the first success, otherwise the window would get the message more
    // than once.
    ring.SetPoster([&](UINT, WPARAM, LPARAM) { return ++calls >= 3 ? PostResult::Posted : PostResult::Failed; });
    EXPECT_TRUE(ring.Post(0x2400, 3, 50));
    EXPECT_EQ(calls, 3);

    calls = 0;
    // A small bound lets the test reach the point of giving up quickly.
    ring.SetPostBound(50);
    ring.SetPoster([&](UINT, WPARAM, LPARAM) {
        ++calls;
        return PostResult::Failed;
    });
    EXPECT_FALSE(ring.Post(0x2400, 1, 0));  // a window that never takes it does not hold the run
    // At least two calls show that Post retried before it gave up. The exact count is left open
    // because only the bound limits it.
    EXPECT_GE(calls, 2);

    // NoWindow is a different answer from Failed: Failed may pass and is worth another try,
    // NoWindow ends the attempt after a single call.
    calls = 0;
    ring.SetPoster([&](UINT, WPARAM, LPARAM) {
        ++calls;
        return PostResult::NoWindow;
    });
    EXPECT_FALSE(ring.Post(0x1400, 0, -1));  // the window is gone: not retried
    EXPECT_EQ(calls, 1);
    // A default-constructed Poster takes the test's lambda out again, and Post must cope with that
    // and return false.
    ring.SetPoster(CMessageRing::Poster());
    EXPECT_FALSE(ring.Post(0x1400, 0, -1));  // no main window: nothing to post to
}

TEST(RunCaptions, CaptionsWrittenByTheRunAreReadWholeByTheWindow)
{
    // The run thread sets the captions while the window thread reads them for painting: every
    // read must be the initial text or one the run wrote, never a torn or freed string.
    CRunCaptions captions;
    EXPECT_STREQ((LPCTSTR)captions.DirectoryCaption(), "Directory:");
    EXPECT_STREQ((LPCTSTR)captions.FileCaption(), "File Name:");
    // The two names differ in length, so a read that mixed the two, or used a buffer already
    // replaced, would match none of the three permitted texts.
    const char* const names[] = {"File Name: C:\\DATA\\QAS_app1_00.rec",
                                 "File Name: C:\\DATA\\a-much-longer-instance-name_QAS_app2_00.rec"};
    std::atomic<bool> done{false};
    std::thread run([&] {
        // The last pass has i = 19999, which is odd, so the caption must end as names[1].
        for (int i = 0; i < 20000; ++i) captions.SetFileCaption(names[i % 2]);
        done = true;
    });
    int reads = 0;
    // The second condition forces at least one read even if the writer finishes before this loop
    // starts.
    while (!done || reads == 0) {
        // The caption is copied into a local first, so that the three comparisons below look at
        // one and the same read.
        CString seen = captions.FileCaption();
        ++reads;
        ASSERT_TRUE(seen == "File Name:" || seen == names[0] || seen == names[1]) << (LPCTSTR)seen;
    }
    // Joining first makes sure the last write has happened before the final caption is compared.
    run.join();
    EXPECT_STREQ((LPCTSTR)captions.FileCaption(), names[1]);
}

TEST(RunTexts, RecordFilesArchivesAndLeftTemporariesStayOutOfTheArchive)
{
    struct Case {
        const char* name;
        bool packed;
    };
    // Only the last extension decides, in upper or lower case, and it must match in full:
    // "x.rec.txt" and "a.recx" are packed, "QAS_APP1_00.REC" is not. A name without a dot, such as
    // "tmp" or "record", has no extension and is packed.
    const Case cases[] = {
        {"QAS_app1_00.rec", false}, {"QAS_APP1_00.REC", false}, {"old.Zip", false},  {"SAP_DATA_27.ZIP", false},
        {"info.txt", true},         {"customer.red", true},     {"reduction.log", true}, {"module.ctl", true},
        {"noextension", true},      {"x.rec.txt", true},        {"record", true},      {"a.recx", true},
        // What an earlier run that failed mid-write left behind is no finished file of the session.
        {"customer.red.tmp", false}, {"timezone.ctl.TMP", false}, {"tmp", true},       {"x.tmp.txt", true},
    };
    for (const Case& c : cases) EXPECT_EQ(RunTexts::IsPackedFile(c.name), c.packed) << c.name;
}

TEST(RunTexts, CompressionPercentIsWholeAndEndsAtAHundred)
{
    // Each row is files done, files in total and the expected percent. The division drops the
    // fraction: 7 of 8 is 87.5 and gives 87, 2 of 3 gives 66. A total of 0 gives 100 instead of a
    // division by zero.
    const int cases[][3] = {{0, 3, 0}, {1, 3, 33}, {2, 3, 66}, {3, 3, 100}, {1, 1, 100}, {0, 0, 100}, {7, 8, 87}};
    for (const auto& c : cases) EXPECT_EQ(RunTexts::CompressPercent(c[0], c[1]), c[2]) << c[0] << "/" << c[1];
}

TEST(RunTexts, DirectoryGetsOneTrailingBackslash)
{
    EXPECT_STREQ((LPCTSTR)RunTexts::WithTrailingBackslash("C:\\DATA"), "C:\\DATA\\");
    EXPECT_STREQ((LPCTSTR)RunTexts::WithTrailingBackslash("C:\\DATA\\"), "C:\\DATA\\");
    // An empty directory gets the backslash too, so the result is the root of the current drive
    // and not an empty text.
    EXPECT_STREQ((LPCTSTR)RunTexts::WithTrailingBackslash(""), "\\");
}

// The main log stays where the program started however long that directory's name is: in the
// long form past the ordinary limit, never a relative name that would follow the current directory.
TEST(LogFile, MainLogPathIsWholeAtAnyLength)
{
    // 3 + 240 + 1 + 40 makes 284 characters, past the ordinary limit before the file name is even
    // added, though each single part stays below 255.
    const std::string longDir = "C:\\" + std::string(240, 'd') + "\\" + std::string(40, 'e');
    const std::string longShare = "\\\\server\\share\\" + std::string(250, 's');
    // "\reredav.log" adds 12 characters. With 244 x's the path has 3 + 244 + 12 = 259, the most
    // that fits into MAX_PATH (260) with its terminator, and stays plain. One more x makes 260 and
    // brings the "\\?\" prefix. A share gets "\\?\UNC\" in place of its two leading backslashes,
    // and a directory already in the long form is not prefixed twice.
    struct Case {
        std::string directory, expected;
    } cases[] = {
        {"C:\\work", "C:\\work\\reredav.log"},
        {"C:\\work\\", "C:\\work\\reredav.log"},
        {std::string("C:\\") + std::string(244, 'x'), "C:\\" + std::string(244, 'x') + "\\reredav.log"},  // 259
        {std::string("C:\\") + std::string(245, 'x'), "\\\\?\\C:\\" + std::string(245, 'x') + "\\reredav.log"},
        {longDir, "\\\\?\\" + longDir + "\\reredav.log"},
        {longShare, "\\\\?\\UNC\\server\\share\\" + std::string(250, 's') + "\\reredav.log"},
        {"\\\\?\\" + longDir, "\\\\?\\" + longDir + "\\reredav.log"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(LogFile::MainLogPathIn(c.directory.c_str())), c.expected) << c.directory;
}

// The main dialog and the run's thread write their lines at the same moments: every line arrives,
// none is replaced by a sharing error.
TEST(LogFile, LinesFromTwoThreadsAllArrive)
{
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("reredav-log-" + std::to_string(std::rand()) + "-" + std::to_string(std::time(nullptr)) +
                               ".log")).string();
    // AppendLine adds to what is there, so a leftover file of the same name would spoil the line
    // count.
    std::remove(path.c_str());
    constexpr int kLines = 300;
    // The writers only count their failures; the check follows on the test's own thread after both
    // have ended.
    std::atomic<int> failures{0};
    auto writer = [&](char who) {
        for (int i = 0; i < kLines; ++i) {
            try {
                CString line;
                // The format gives six characters for each line, "a 0000" to "a 0299", so a line
                // that was torn or joined with another fails the length check below.
                line.Format("%c %04d", who, i);
                LogFile::AppendLine(path.c_str(), line);
            } catch (CException* e) {
                e->Delete();
                ++failures;
            }
        }
    };
    std::thread a(writer, 'a'), b(writer, 'b');
    a.join();
    b.join();
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();  // text mode's line break, read as bytes
        lines.push_back(line);
    }
    // Windows does not delete a file that this stream still holds open, so it is closed first.
    in.close();
    // The file goes before the checks, because a failing ASSERT leaves the test at once and would
    // leave it behind.
    std::remove(path.c_str());
    EXPECT_EQ(failures.load(), 0);
    ASSERT_EQ(lines.size(), 2u * kLines);
    // The next number expected from each writer: index 0 for 'a', index 1 for 'b'.
    int next[2] = {0, 0};
    for (const std::string& line : lines) {
        ASSERT_EQ(line.size(), 6u) << line;
        ASSERT_TRUE(line[0] == 'a' || line[0] == 'b') << line;
        // The two writers may interleave in any way, but each one's numbers must rise by one from
        // 0, which shows up lost, doubled and swapped lines. The index relies on the letter check
        // just above.
        int& n = next[line[0] - 'a'];
        // The offset 2 skips the letter and the blank; atoi reads decimal whatever the leading
        // zeros, so "a 0010" gives 10.
        EXPECT_EQ(std::atoi(line.c_str() + 2), n) << "each writer's lines in its order";
        ++n;
    }
}

TEST(RunTexts, MailIsFilledFromTheRecordsWithoutReadingPastAField)
{
    // The records start zeroed, so a field that is not set below reads as empty. That is why the
    // telephone and the considerations appear in the mail as a label with nothing after it.
    std::array<unsigned char, tagCUSTOMER_CTL::size> customer{};
    std::array<unsigned char, tagSALESREP_CTL::size> rep{};
    std::array<unsigned char, tagSYSTEM_CTL::size> sys{};
    // A company name that fills its field has no terminator: the industry after it is not read.
    std::memset(customer.data(), 'C', 64);
    SetText(customer.data(), tagCUSTOMER_CTL::industry, "Banking");
    SetText(customer.data(), tagCUSTOMER_CTL::contact, "Ada");
    SetText(customer.data(), tagCUSTOMER_CTL::email, "ada@example.com");
    SetText(rep.data(), tagSALESREP_CTL::name, "Rep");
    SetText(rep.data(), tagSALESREP_CTL::reason, "sizing");
    SetText(sys.data(), tagSYSTEM_CTL::sid, "QAS");

    // The subject needs the customer record only, and its 64 C's must be followed directly by the
    // closing full stop.
    const std::string subject = (LPCTSTR)RunTexts::MailSubject(customer.data());
    EXPECT_EQ(subject, "Lorvane 2.6 data for " + std::string(64, 'C') + ".");
    const std::string body = (LPCTSTR)RunTexts::MailBody(customer.data(), rep.data(), sys.data());
    // The body has no line for the industry, so "Banking" could only get in by reading on past the
    // company name.
    EXPECT_EQ(body.find("Banking"), std::string::npos);
    // rfind with position 0 can only match at the very start, so this checks how the body begins.
    // The expected text stops at the "Start" label and leaves its value open.
    EXPECT_EQ(body.rfind("Company        : " + std::string(64, 'C') + "\r\nSAP SID        : QAS\r\n\r\nStart          : ", 0),
              0u);
    EXPECT_NE(body.find("\r\nContact        : Ada\r\nTelephone      : \r\nemail          : ada@example.com\r\n\r\n"
                        "Rep/Partner    : Rep\r\n"),
              std::string::npos);
    // A field without text keeps its label and its line break, so the layout of the mail does not
    // depend on what was filled in.
    EXPECT_NE(body.find("Reason         : sizing\r\n\r\nConsiderations : \r\n\r\n"), std::string::npos);
}

TEST(RunTexts, AdviceNamesTheArchiveAndTheMailbox)
{
    const std::string advice = (LPCTSTR)RunTexts::AdviceText("C:\\DATA\\SAP_DATA_27.ZIP");
    // The advice separates its lines with a bare "\n", unlike the mail body with its "\r\n". The
    // mailbox comes from the constant, so the test follows a change of the address.
    EXPECT_EQ(advice, std::string("Please e-mail the ZIP file:\n\nC:\\DATA\\SAP_DATA_27.ZIP\n\nto ") +
                          RunTexts::kAnalysisMailbox + " for analysis.  Thank You!\n\n");
    EXPECT_NE(std::string((LPCTSTR)RunTexts::MailQuestion()).find(RunTexts::kAnalysisMailbox), std::string::npos);
    EXPECT_EQ(std::string((LPCTSTR)RunTexts::SentText()),
              std::string("Mail successfully sent to ") + RunTexts::kAnalysisMailbox + ".");
}

TEST(WizardFields, TablesMatchTheRecordsAndTheirControls)
{
    ASSERT_EQ(kCustomerFields.count, 9);
    ASSERT_EQ(kSalesRepFields.count, 9);
    // The end of the fields checked so far. Every field must begin exactly there, which rules out
    // gaps and overlaps, and the last end must equal the record's size. A field added to a record
    // therefore needs its table entry as well.
    std::size_t end = 0;
    for (int i = 0; i < kCustomerFields.count; ++i) {
        // The controls must be numbered consecutively in table order, so inserting a control into
        // the resources means keeping the whole run of ids in step.
        EXPECT_EQ(kCustomerFields.fields[i].control, IDC_CUST_COMPANY + i);
        EXPECT_EQ(kCustomerFields.fields[i].field.offset, end);
        end = kCustomerFields.fields[i].field.offset + kCustomerFields.fields[i].field.width;
    }
    EXPECT_EQ(end, tagCUSTOMER_CTL::size);
    end = 0;
    for (int i = 0; i < kSalesRepFields.count; ++i) {
        EXPECT_EQ(kSalesRepFields.fields[i].control, IDC_QEL_NAME + i);
        EXPECT_EQ(kSalesRepFields.fields[i].field.offset, end);
        end = kSalesRepFields.fields[i].field.offset + kSalesRepFields.fields[i].field.width;
    }
    EXPECT_EQ(end, tagSALESREP_CTL::size);
    EXPECT_EQ(kIndustryCount, 34);
    // The order of the list matters: its first entry is what the page shows for a customer record
    // without an industry.
    EXPECT_STREQ(kIndustries[0], "Aerospace");
    EXPECT_STREQ(kIndustries[33], "Utilities");
}

TEST(WizardFields, FullFieldLoadsWholeAndStoresBackWithoutTerminator)
{
    std::array<unsigned char, tagCUSTOMER_CTL::size> rec{};
    std::memset(rec.data(), 'A', 64);
    SetText(rec.data(), tagCUSTOMER_CTL::industry, "Mining");
    // LoadPage and StorePage get a bare pointer and no length, so the vector must have an entry
    // for each of the table's nine fields.
    std::vector<CString> values(9);
    LoadPage(kCustomerFields, rec.data(), values.data());
    EXPECT_EQ(values[0].GetLength(), 64);
    EXPECT_STREQ((LPCTSTR)values[1], "Mining");

    std::array<unsigned char, tagCUSTOMER_CTL::size> out;
    // A fill that is neither zero nor text makes any byte that StorePage fails to write stand out.
    out.fill(0xEE);
    StorePage(kCustomerFields, out.data(), values.data());
    EXPECT_EQ(std::memcmp(out.data(), rec.data(), 64), 0);
    // The explicit length 7 takes the zero after "Mining" into the comparison; without it the
    // string would end before that byte.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data() + 64), 7), std::string("Mining\0", 7));
    // Empty fields are zero-filled over their whole width, "?" markers stored as typed.
    EXPECT_EQ(out[224], 0);  // address 2
    // The last field was empty and required, so it was loaded as "?" and is stored as that one
    // character. Its final byte shows that the rest of a partly filled field is zeroed too.
    EXPECT_EQ(out[tagCUSTOMER_CTL::size - 1], 0);
}

TEST(WizardFields, EmptyRequiredFieldsShowTheMarkerAndOptionalOnesStayEmpty)
{
    std::array<unsigned char, tagSALESREP_CTL::size> rep{};
    std::vector<CString> values(9);
    LoadPage(kSalesRepFields, rep.data(), values.data());
    // Fields 1, 2 and 8 are the optional ones in this table; the other six are required and show
    // "?".
    const char* expected[] = {"?", "", "", "?", "?", "?", "?", "?", ""};
    for (int i = 0; i < 9; ++i) EXPECT_STREQ((LPCTSTR)values[i], expected[i]) << i;

    std::array<unsigned char, tagCUSTOMER_CTL::size> customer{};
    std::vector<CString> cvalues(9);
    LoadPage(kCustomerFields, customer.data(), cvalues.data());
    // An empty industry is the exception: it gives the first entry of the list and not the marker.
    EXPECT_STREQ((LPCTSTR)cvalues[1], "Aerospace");
    EXPECT_STREQ((LPCTSTR)cvalues[3], "");  // address 2
    EXPECT_STREQ((LPCTSTR)cvalues[8], "?");
}

TEST(WizardFields, FirstMissingRequiredFieldInTableOrder)
{
    std::vector<CString> values = {"Acme", "Aerospace", "1 Road", "", "Town", "Land", "Ada", "555", "a@b"};
    // The result is an index into the table, and -1 says that nothing is missing; 0 could not
    // serve for that, as it is the company name.
    EXPECT_EQ(FirstMissingField(kCustomerFields, values.data()), -1) << "address 2 is optional";
    struct Case {
        int field;
        const char* text;
        const char* message;
    };
    // Both an empty text and the marker "?" count as missing. Fields 1 and 3 have no case here.
    const Case cases[] = {
        {0, "?", "Please enter company's name."},
        {0, "", "Please enter company's name."},
        {2, "?", "Please enter company's address."},
        {4, "", "Please enter company's city, state, and zip code."},
        {5, "?", "Please enter the company's country."},
        {6, "?", "Please enter contact's name."},
        {7, "", "Please enter contact's telephone number."},
        {8, "?", "Please enter contact's email address."},
    };
    for (const Case& c : cases) {
        std::vector<CString> v = values;
        v[c.field] = c.text;
        // This must come after the line above, and it keeps the case's own text when field 8 is
        // the one tested. For the first case both 0 and 8 are missing, and the answer must be 0.
        v[8] = c.field == 8 ? c.text : "";  // a later missing field must not win
        const int missing = FirstMissingField(kCustomerFields, v.data());
        ASSERT_EQ(missing, c.field) << c.message;
        EXPECT_STREQ(kCustomerFields.fields[missing].missing, c.message);
    }
    EXPECT_TRUE(IsMissingText("?"));
    // Only the single "?" is the marker; a longer text or a blank counts as an entry.
    EXPECT_FALSE(IsMissingText("??"));
    EXPECT_FALSE(IsMissingText(" "));
}

// The sender the mail dialog offers: the customer's address, one that fills its field too (the
// wizards refuse a longer address rather than cut it).
TEST(WizardFields, OfferedSenderAddress)
{
    const std::size_t width = tagCUSTOMER_CTL::email.width;
    // "@example.com" has 12 characters, so width - 12 a's fill the field to its last byte and
    // leave no terminator, while width - 13 leaves room for exactly one zero. Both must come back
    // whole.
    const struct {
        std::string stored;
        std::string offered;
    } cases[] = {
        {"ops@example.com", "ops@example.com"},
        {"", ""},
        {std::string(width - 12, 'a') + "@example.com", std::string(width - 12, 'a') + "@example.com"},
        {std::string(width - 13, 'a') + "@example.com", std::string(width - 13, 'a') + "@example.com"},
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> customer(tagCUSTOMER_CTL::size);
        StoreFieldText(customer.data(), tagCUSTOMER_CTL::email, c.stored.c_str());
        EXPECT_STREQ(OfferedSenderAddress(customer.data()), c.offered.c_str()) << c.stored;
    }
}

TEST(WizardFields, InstallationDate)
{
    // A stored 0.0 stands for an unknown date and is shown as day 32768, which is 17 September
    // 1989; other values such as 36000.5 pass through unchanged.
    EXPECT_EQ(ShownInstallDate(0.0), 32768.0);
    EXPECT_EQ(ShownInstallDate(36000.5), 36000.5);
    EXPECT_EQ(COleDateTime(32768.0).GetYear(), 1989);
    // A fixed present moment keeps the results independent of the day the test runs.
    const COleDateTime now(2026, 12, 12, 10, 0, 0);
    struct Case {
        COleDateTime date;
        bool accepted;
    };
    COleDateTime invalid(2020, 1, 1, 0, 0, 0);
    // The date itself lies well in the past, so only its status can be the reason for refusing it.
    invalid.SetStatus(COleDateTime::invalid);
    const Case cases[] = {
        {COleDateTime(2026, 12, 13, 0, 0, 0), false},  // tomorrow
        {COleDateTime(2026, 12, 12, 9, 59, 0), true},  // today, earlier
        {COleDateTime(2026, 12, 12, 10, 0, 0), true},  // now
        {COleDateTime(1989, 9, 17, 0, 0, 0), true},
        {invalid, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsInstallDateAcceptable(c.date, now), c.accepted) << c.date.m_dt;

    // What is stored for the day the control shows (with whatever time of day it carries).
    const double recorded = COleDateTime(2001, 3, 4, 17, 25, 9).m_dt + 0.3 / 86400;  // a part second too
    struct Stored {
        double recorded;
        COleDateTime shown;
        double stored;
    };
    // Another day takes its date from the control and its time from the record: 4 March 17:25:09.3
    // shown as 3 April 10:00 gives 3 April 17:25:09, without the part second. With a recorded 0.0,
    // 17 September 1989 is just the substitute on show, so 0.0 stays; any other day is stored at
    // midnight, whatever time the control carries.
    const Stored stored[] = {
        {recorded, COleDateTime(2001, 3, 4, 10, 0, 0), recorded},  // same day: the record to the bit
        {recorded, COleDateTime(2001, 4, 3, 10, 0, 0), COleDateTime(2001, 4, 3, 17, 25, 9).m_dt},
        {36001.0, COleDateTime(1998, 7, 25, 13, 14, 15), 36001.0},
        // An unknown date passed through unchanged stays unknown, not the day shown in its place.
        {0.0, COleDateTime(1989, 9, 17, 8, 30, 0), 0.0},
        {0.0, COleDateTime(1989, 9, 18, 8, 30, 0), COleDateTime(1989, 9, 18, 0, 0, 0).m_dt},
        {0.0, COleDateTime(2003, 9, 17, 0, 0, 0), COleDateTime(2003, 9, 17, 0, 0, 0).m_dt},
    };
    // The doubles are compared exactly on purpose: an unchanged date must not drift by rounding
    // when the page is merely passed through.
    for (const Stored& c : stored) EXPECT_EQ(InstallDateToStore(c.recorded, c.shown), c.stored) << c.shown.m_dt;
}

}  // namespace

}  // namespace rules_test
