// How long a capture ran, as the stop question tells it. Fewer than four whole days of data make
// a poor sizing basis, so stopping earlier asks first.
#pragma once

#include <afx.h>

#include <cstdint>

enum { kFullCaptureDays = 4 };

// True when a capture of elapsedSeconds is stopped early and the user is asked first.
bool StopNeedsConfirmation(std::int64_t elapsedSeconds);

// "%D days, %H hours, %M minutes" from one day on, "%H hours, %M minutes" from one hour on, else
// "%M minutes". A clock set back during the capture counts as nothing captured.
CString CapturedSpanText(std::int64_t elapsedSeconds);

// "Only <span> of data captured.\n\nAre you sure you want to stop?"
CString StopQuestionText(std::int64_t elapsedSeconds);
