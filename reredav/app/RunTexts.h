// The texts of a reduction run that need no window: the archive's file choice and progress, the mail's subject and body, and the advice shown when no mail goes.
#pragma once

#include <afx.h>

#include <cstdint>
#include <ctime>

namespace RunTexts {

// Where the processed data goes for analysis.
extern const LPCTSTR kAnalysisMailbox;

// The capture's start or end in the mail: "%A, %B %#d, %Y  %#I:%M%p", local time.
CString FormatCaptureTime(std::int64_t time);

// The directory with one trailing backslash.
CString WithTrailingBackslash(const CString& directory);

// Statistic-record files, archives and the temporaries a failed write leaves (".tmp") stay out of
// the archive, whatever the case of their extension.
bool IsPackedFile(LPCTSTR fileName);
// Whole percentage of packed files done.
int CompressPercent(int done, int total);

CString MailQuestion();
CString MailSubject(const unsigned char* customer);
CString MailBody(const unsigned char* customer, const unsigned char* salesRep, const unsigned char* system);
CString SendingText();
CString SentText();
CString AdviceText(LPCTSTR archivePath);
// The end of a run that left out data of damaged record files: no plain success.
CString LeftOutText(int damagedFiles);

}  // namespace RunTexts
