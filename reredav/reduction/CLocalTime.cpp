#include "CLocalTime.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace qel::reduction {

namespace {

// atoi of a piece of text: leading blanks, a sign, then digits up to the first other character.
int ToInt(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  long long v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    if (v < 100000000000LL) v = v * 10 + (s[i] - '0');
  }
  if (negative) v = -v;
  if (v > 2147483647LL) v = 2147483647LL;
  if (v < -2147483647LL) v = -2147483647LL;
  return static_cast<int>(v);
}

std::string_view Left(std::string_view s, std::size_t n) { return s.substr(0, n < s.size() ? n : s.size()); }
std::string_view Mid(std::string_view s, std::size_t at, std::size_t n) {
  return at >= s.size() ? std::string_view() : s.substr(at, n);
}
std::string_view Right(std::string_view s, std::size_t n) {
  return n >= s.size() ? s : s.substr(s.size() - n);
}

bool ToLocal(std::int64_t t, std::tm& out) {
  std::time_t tt = static_cast<std::time_t>(t);
#ifdef _WIN32
  return localtime_s(&out, &tt) == 0;
#else
  return localtime_r(&tt, &out) != nullptr;
#endif
}

const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

}  // namespace

std::int64_t CLocalTime::Make(int year, int month, int day, int hour, int minute, int second) {
  unsigned h = static_cast<unsigned>(year) * 2654435761u ^ static_cast<unsigned>(month) * 40503u ^
               static_cast<unsigned>(day) * 97u ^ static_cast<unsigned>(hour) * 7919u;
  Entry& e = m_cache[(h ^ (h >> 13)) % kEntries];
  if (!e.valid || e.year != year || e.month != month || e.day != day || e.hour != hour) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    e = Entry{year, month, day, hour, static_cast<std::int64_t>(t), true};
  }
  if (e.base == -1) return -1;
  return e.base + static_cast<std::int64_t>(minute) * 60 + second;
}

std::int64_t CLocalTime::FromTexts(std::string_view date, std::string_view time) {
  return Make(ToInt(Left(date, 4)), ToInt(Mid(date, 4, 2)), ToInt(Right(date, 2)), ToInt(Left(time, 2)),
              ToInt(Mid(time, 2, 2)), ToInt(Right(time, 2)));
}

std::int64_t CLocalTime::RoundUpToMinutes(std::int64_t time, int n) {
  std::tm tm{};
  if (!ToLocal(time, tm)) return time;
  if (tm.tm_min % n == 0) return tm.tm_sec == 0 ? time : time + n * 60 - tm.tm_sec;
  // Advance whole minutes until the minute is a multiple of n, then drop the seconds.
  std::int64_t t = time;
  int minute = tm.tm_min;
  do {
    t += 60;
    minute = (minute + 1) % 60;
  } while (minute % n != 0);
  return t - tm.tm_sec;
}

std::string CLocalTime::FormatLong(std::int64_t time) {
  std::tm tm{};
  if (!ToLocal(time, tm)) return std::string();
  int hour12 = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s, %s %d, %d  %d:%02d%s", kDays[tm.tm_wday], kMonths[tm.tm_mon], tm.tm_mday,
                tm.tm_year + 1900, hour12, tm.tm_min, tm.tm_hour < 12 ? "AM" : "PM");
  return buf;
}

std::string CLocalTime::FormatDate(double oleDate) {
  if (!std::isfinite(oleDate) || oleDate < -657434.0 || oleDate > 2958465.0) return std::string();
  // Days since 1899-12-30 to a civil date (proleptic Gregorian).
  long long days = static_cast<long long>(std::floor(oleDate)) - 25569;  // days since 1970-01-01
  days += 719468;
  long long era = (days >= 0 ? days : days - 146096) / 146097;
  long long doe = days - era * 146097;
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long y = yoe + era * 400;
  long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long long mp = (5 * doy + 2) / 153;
  long long d = doy - (153 * mp + 2) / 5 + 1;
  long long m = mp < 10 ? mp + 3 : mp - 9;
  if (m <= 2) ++y;
  char buf[96];
  std::snprintf(buf, sizeof buf, "%lld/%lld/%lld", m, d, y);
  return buf;
}

}  // namespace qel::reduction

