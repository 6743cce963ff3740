/*
 * Builds the strings a reduction run shows or mails, along with a few small rules for archive
 * files and progress. Record fields pass through Raw, and capture times through FormatCaptureTime,
 * before they are set into a fixed format. The mailbox constant is the one value several of the
 * texts share, so the question, progress, success and advice texts name the same address. The
 * functions keep no state between calls and can be called in any order.
 */
#include "RunTexts.h"

#include <cstring>
#include <string>
#include <string_view>

#include "FieldCodec.h"

using namespace qel::reduction;

namespace RunTexts {

const LPCTSTR kAnalysisMailbox = "lorvane.analysis@qel.com";

namespace {

const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

// Hours 0 and 12 both give 12 and 13 gives 1, so the caller has to pick AM or PM from the
// unreduced hour.
int Hour12(int hour) { return hour % 12 == 0 ? 12 : hour % 12; }
// Brings any int into 0 to n-1 so it can index a name table: with n = 7, -1 gives 6 and 7 gives 0.
// The second % is needed because C++ keeps the sign of a negative dividend.
int Wrap(int v, int n) { return (v % n + n) % n; }

// "%.*s" of a record field: up to its first NUL, at most its width.
CString Raw(const unsigned char* rec, const Field& f)
{
    std::string_view s = RawText(rec, f);
    return CString(std::string(s).c_str());
}

}  // namespace

CString FormatCaptureTime(std::int64_t time)
{
    struct tm t;
    CTime(static_cast<time_t>(time)).GetLocalTm(&t);
    CString s;
    // The names come from the English tables above, so the text does not follow the user's locale.
    // A local time of 14:07 on March 5, 2004 gives "Friday, March 5, 2004  2:07PM".
    s.Format("%s, %s %d, %d  %d:%02d%s", kDays[Wrap(t.tm_wday, 7)], kMonths[Wrap(t.tm_mon, 12)], t.tm_mday,
             t.tm_year + 1900, Hour12(t.tm_hour), t.tm_min, t.tm_hour < 12 ? "AM" : "PM");
    return s;
}

CString WithTrailingBackslash(const CString& directory)
{
    // The empty test must come first, since the last-character index would be -1. An empty
    // directory therefore becomes a lone backslash.
    if (directory.IsEmpty() || directory[directory.GetLength() - 1] != '\\') return directory + "\\";
    return directory;
}

bool IsPackedFile(LPCTSTR fileName)
{
    CString name(fileName ? fileName : "");
    const int dot = name.ReverseFind('.');
    // A name without an extension is packed, and so is a null name, which was turned into an empty
    // string. Only the last extension counts: "a.rec.bak" is packed, "a.REC" is not.
    if (dot < 0) return true;
    CString ext = name.Mid(dot);
    // A ".tmp" is a file an earlier run was still writing when it failed: never one of the session's.
    return ext.CompareNoCase(".rec") != 0 && ext.CompareNoCase(".zip") != 0 && ext.CompareNoCase(".tmp") != 0;
}

int CompressPercent(int done, int total)
{
    if (total <= 0) return 100;
    // The division is done in double, so done * 100 cannot overflow an int. The cast drops the
    // fraction: 199 of 200 is 99.5 and shows as 99.
    return static_cast<int>(static_cast<double>(done) / total * 100.0);
}

CString MailQuestion()
{
    CString s;
    s.Format("This program can e-mail the processed data directly to %s for analysis.\n\n"
             "Do you want to send the data now?",
             kAnalysisMailbox);
    return s;
}

CString MailSubject(const unsigned char* customer)
{
    CString s;
    s.Format("Lorvane 2.6 data for %s.", (LPCTSTR)Raw(customer, tagCUSTOMER_CTL::company));
    return s;
}

CString MailBody(const unsigned char* c, const unsigned char* r, const unsigned char* sys)
{
    CString s;
    // The twelve arguments must stay in the order of the twelve %s, because Format cannot check
    // them. The casts pass plain string pointers through the variadic call, and the temporaries
    // behind them live until the call returns.
    s.Format("Company        : %s\r\nSAP SID        : %s\r\n\r\nStart          : %s\r\nEnd            : %s\r\n\r\n"
             "Contact        : %s\r\nTelephone      : %s\r\nemail          : %s\r\n\r\n"
             "Rep/Partner    : %s\r\nTelephone      : %s\r\nemail          : %s\r\n\r\n"
             "Reason         : %s\r\n\r\nConsiderations : %s\r\n\r\n",
             (LPCTSTR)Raw(c, tagCUSTOMER_CTL::company), (LPCTSTR)Raw(sys, tagSYSTEM_CTL::sid),
             (LPCTSTR)FormatCaptureTime(GetInt32(sys, tagSYSTEM_CTL::start)),
             (LPCTSTR)FormatCaptureTime(GetInt32(sys, tagSYSTEM_CTL::stop)), (LPCTSTR)Raw(c, tagCUSTOMER_CTL::contact),
             (LPCTSTR)Raw(c, tagCUSTOMER_CTL::telephone), (LPCTSTR)Raw(c, tagCUSTOMER_CTL::email),
             (LPCTSTR)Raw(r, tagSALESREP_CTL::name), (LPCTSTR)Raw(r, tagSALESREP_CTL::telephone),
             (LPCTSTR)Raw(r, tagSALESREP_CTL::email), (LPCTSTR)Raw(r, tagSALESREP_CTL::reason),
             (LPCTSTR)Raw(r, tagSALESREP_CTL::sizing));
    return s;
}

CString SendingText()
{
    CString s;
    s.Format("Sending email to %s", kAnalysisMailbox);
    return s;
}

CString SentText()
{
    CString s;
    s.Format("Mail successfully sent to %s.", kAnalysisMailbox);
    return s;
}

CString AdviceText(LPCTSTR archivePath)
{
    CString s;
    s.Format("Please e-mail the ZIP file:\n\n%s\n\nto %s for analysis.  Thank You!\n\n", archivePath,
             kAnalysisMailbox);
    return s;
}

CString LeftOutText(int damagedFiles)
{
    CString s;
    s.Format("processing complete, but %d damaged file%s could not be reduced whole: info.txt and the log say what "
             "was left out.",
             damagedFiles, damagedFiles == 1 ? "" : "s");
    return s;
}

}  // namespace RunTexts
