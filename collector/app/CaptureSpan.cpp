/*
 * Decides whether a stop needs confirming and words the question, with larger units only when the
 * span reaches them.
 */
#include "CaptureSpan.h"

bool StopNeedsConfirmation(std::int64_t elapsedSeconds)
{
    return elapsedSeconds / 86400 < kFullCaptureDays;
}

CString CapturedSpanText(std::int64_t elapsedSeconds)
{
    const CTimeSpan span(static_cast<time_t>(elapsedSeconds < 0 ? 0 : elapsedSeconds));
    // 90,060 s is one day, one hour and one minute; 3,540 s gives minutes only.
    if (span.GetDays() >= 1) return span.Format("%D days, %H hours, %M minutes");
    if (span.GetTotalHours() >= 1) return span.Format("%H hours, %M minutes");
    return span.Format("%M minutes");
}

CString StopQuestionText(std::int64_t elapsedSeconds)
{
    CString text;
    text.Format("Only %s of data captured.\n\nAre you sure you want to stop?",
                static_cast<LPCTSTR>(CapturedSpanText(elapsedSeconds)));
    return text;
}
