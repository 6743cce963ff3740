/*
 * Converts between instants and one zone's wall-clock times, with m_rules deciding the offset.
 * FromTexts parses and hands on to Make, which answers ordinary hours through the cache in
 * PlainHour and sends the rest to FromWall, where repeated and skipped hours are settled. WallOf
 * and Broken turn fields into wall seconds and back. Instants and wall times are both plain 64-bit
 * seconds, so only the names tell them apart.
 */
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
    // Digits past this bound are skipped, so v stays below 10^12 however long the text is; the
    // clamps below then bring it into int range.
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

// Wall-clock seconds of broken-down fields, months and days out of range counting on (month 13
// is January of the next year, day 0 the last of the month before). Fields are bounded first so
// that no text, however wrong, overflows the arithmetic.
std::int64_t WallOf(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour, std::int64_t minute,
                    std::int64_t second) {
  auto bound = [](std::int64_t v, std::int64_t limit) { return v < -limit ? -limit : v > limit ? limit : v; };
  year = bound(year, 1000000);
  month = bound(month, 1000000) - 1;
  // Division truncates towards zero, so negative months need this floor form: month 0 arrives here
  // as -1, carry is -(12 / 12) = -1 and month becomes 11, December of the year before.
  const std::int64_t carry = month >= 0 ? month / 12 : -((11 - month) / 12);
  year += carry;
  month -= carry * 12;
  const std::int64_t days = TimeZoneRules::DaysFromCivil(year, static_cast<int>(month) + 1, 1) + bound(day, 100000000) - 1;
  return days * 86400 + bound(hour, 100000000) * 3600 + bound(minute, 100000000) * 60 + bound(second, 100000000);
}

const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

}  // namespace

CLocalTime::CLocalTime() : m_rules(TIME_ZONE_INFORMATION()) {}

CLocalTime::CLocalTime(const TIME_ZONE_INFORMATION& rules) : m_rules(rules) {}

std::int64_t CLocalTime::StandardOffset() const {
  // Windows holds a bias as the minutes to add to local time to reach UTC, hence the sign: a Bias
  // of -60 gives 3600.
  return -(static_cast<std::int64_t>(m_rules.Info().Bias) + m_rules.Info().StandardBias) * 60;
}

bool CLocalTime::IsDaylight(std::int64_t utc) const {
  bool daylight = false;
  m_rules.ToLocal(utc, &daylight);
  return daylight;
}

bool CLocalTime::ShownTwice(std::int64_t utc) const {
  if (!m_rules.HasDaylight()) return false;
  const std::int64_t bias = m_rules.Info().DaylightBias - m_rules.Info().StandardBias;
  const std::int64_t shift = (bias < 0 ? -bias : bias) * 60, wall = ToWall(utc);
  return shift != 0 && (ToWall(utc - shift) == wall || ToWall(utc + shift) == wall);
}

bool CLocalTime::ChangesBetween(std::int64_t from, std::int64_t to) const {
  if (!m_rules.HasDaylight() || to < from) return false;
  const std::int64_t offset = ToWall(from) - from;
  // No zone changes its clock twice within a month.
  for (std::int64_t t = from; t < to; t += 7 * 86400)
    if (ToWall(t) - t != offset) return true;
  return ToWall(to) - to != offset;
}

std::int64_t CLocalTime::FromWall(std::int64_t wall, std::int64_t closeTo, std::int64_t notBefore) const {
  std::int64_t found[2];
  int n = 0;
  for (int daylight : {1, 0}) {
    const std::int64_t u = m_rules.ToUtc(wall, daylight);
    // Only a reading that converts back to the same wall time counts: both do in a repeated hour,
    // neither in a skipped one. The second test drops a duplicate.
    if (m_rules.ToLocal(u) == wall && (n == 0 || found[0] != u)) found[n++] = u;
  }
  if (n == 0) return m_rules.ToUtc(wall, -1);
  if (n == 1) return found[0];
  // a is the earlier occurrence, b the later. With a at 00:30 and b at 01:30 UTC, a closeTo of
  // 01:10 lies 40 minutes after a and 20 before b, so b is taken.
  const std::int64_t a = found[0] < found[1] ? found[0] : found[1], b = found[0] < found[1] ? found[1] : found[0];
  if (notBefore != kNearest) return a >= notBefore ? a : b;
  // The nearer occurrence; the first when both are as closeTo.
  return (closeTo - a <= b - closeTo) ? a : b;
}

bool CLocalTime::PlainHour(int year, int month, int day, int hour, std::int64_t& start) {
  const std::int64_t wallHour = WallOf(year, month, day, hour, 0, 0);
  const std::uint64_t h = static_cast<std::uint64_t>(wallHour / 3600) * 0x9E3779B97F4A7C15ull;
  Entry& e = m_cache[(h >> 56) % kEntries];
  // valid keeps a fresh entry, whose wallHour is 0, from passing for the hour that really is 0. A
  // different hour in the same slot is overwritten.
  if (!e.valid || e.wallHour != wallHour) {
    const std::int64_t u = m_rules.ToUtc(wallHour, -1);
    const std::int64_t before = m_rules.ToLocal(u - 7200) - (u - 7200), after = m_rules.ToLocal(u + 7200) - (u + 7200);
    e = Entry{wallHour, u, before == after && m_rules.ToLocal(u) == wallHour, true};
  }
  start = e.start;
  return e.plain;
}

std::int64_t CLocalTime::Make(int year, int month, int day, int hour, int minute, int second, std::int64_t closeTo,
                              std::int64_t notBefore) {
  std::int64_t start;
  // Seconds 60 and 61 are let through and run on into the next minute. Other odd fields, and hours
  // near a change, go through FromWall.
  if (minute >= 0 && minute < 60 && second >= 0 && second < 62 && PlainHour(year, month, day, hour, start))
    return start + minute * 60 + second;
  return FromWall(WallOf(year, month, day, hour, minute, second), closeTo, notBefore);
}

std::int64_t CLocalTime::FromTexts(std::string_view date, std::string_view time, std::int64_t closeTo,
                                   std::int64_t notBefore) {
  return Make(ToInt(Left(date, 4)), ToInt(Mid(date, 4, 2)), ToInt(Right(date, 2)), ToInt(Left(time, 2)),
              ToInt(Mid(time, 2, 2)), ToInt(Right(time, 2)), closeTo, notBefore);
}

namespace {

void Broken(std::int64_t wall, std::int64_t& year, int& month, int& day, int& weekday, int& hour, int& minute,
            int& second) {
  std::int64_t days = wall / 86400, rest = wall % 86400;
  // A wall time before the epoch leaves a negative remainder: -1 becomes day -1 with 86399
  // seconds, which is 23:59:59.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  TimeZoneRules::CivilFromDays(days, year, month, day);
  weekday = TimeZoneRules::WeekdayFromDays(days);
  hour = static_cast<int>(rest / 3600);
  minute = static_cast<int>(rest / 60 % 60);
  second = static_cast<int>(rest % 60);
}

}  // namespace

std::int64_t CLocalTime::RoundUpToMinutes(std::int64_t time, int n) const {
  const std::int64_t wall = ToWall(time);
  std::int64_t year;
  int month, day, weekday, hour, minute, second;
  Broken(wall, year, month, day, weekday, hour, minute, second);
  // A started minute counts as past the mark: 10:00:20 with n = 15 gives 10:15:00. n must be above
  // 0.
  if (minute % n == 0) return second == 0 ? time : time + n * 60 - second;
  // Advance whole minutes until the minute is a multiple of n, then drop the seconds.
  std::int64_t t = time;
  // Minute 0 is a multiple of every n, so the loop ends within the hour. 10:07:30 with n = 15
  // takes 8 steps to 10:15:30, then loses its 30 seconds.
  do {
    t += 60;
    minute = (minute + 1) % 60;
  } while (minute % n != 0);
  return t - second;
}

std::string CLocalTime::FormatLong(std::int64_t time) const {
  std::int64_t year;
  int month, day, weekday, hour, minute, second;
  Broken(ToWall(time), year, month, day, weekday, hour, minute, second);
  const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
  char buf[128];
  std::snprintf(buf, sizeof buf, "%s, %s %d, %lld  %d:%02d%s", kDays[weekday], kMonths[month - 1], day,
                static_cast<long long>(year), hour12, minute, hour < 12 ? "AM" : "PM");
  return buf;
}

std::string CLocalTime::FormatDate(double oleDate) {
  // Tested before the cast below, because converting NaN or a value outside long long is
  // undefined.
  if (!std::isfinite(oleDate) || oleDate < -657434.0 || oleDate > 2958465.0) return std::string();
  // Days since 1899-12-30 to a civil date (proleptic Gregorian).
  long long days = static_cast<long long>(std::floor(oleDate)) - 25569;  // days since 1970-01-01
  // Counting from 1 March of year 0 puts the leap day at the end of a year. An oleDate of 45366
  // gives 739265 here, then era 5, doe 8780, yoe 24 and doy 14: 3/15/2024.
  days += 719468;
  long long era = (days >= 0 ? days : days - 146096) / 146097;
  long long doe = days - era * 146097;
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long y = yoe + era * 400;
  long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long long mp = (5 * doy + 2) / 153;
  long long d = doy - (153 * mp + 2) / 5 + 1;
  long long m = mp < 10 ? mp + 3 : mp - 9;
  // The years counted here begin in March, so January and February belong to the next civil year.
  if (m <= 2) ++y;
  char buf[96];
  std::snprintf(buf, sizeof buf, "%lld/%lld/%lld", m, d, y);
  return buf;
}

}  // namespace qel::reduction

