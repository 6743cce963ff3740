// Local-time conversions of the reduction. Building a time from broken-down fields goes through
// the C runtime's mktime (which decides daylight saving), cached per hour so that the record
// loop costs no runtime call (and no time-zone file probe) per record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qel::reduction {

class CLocalTime {
 public:
  // Seconds since 1970 of a local date and time; fields out of range are normalised as mktime
  // does. -1 when the C runtime cannot represent the time.
  std::int64_t Make(int year, int month, int day, int hour, int minute, int second);
  // The same from an 8-digit date text (yyyymmdd) and a 6-digit time text (hhmmss).
  std::int64_t FromTexts(std::string_view date, std::string_view time);

  // Rounds a time up to the next multiple of n minutes of the local clock.
  static std::int64_t RoundUpToMinutes(std::int64_t time, int n);
  // "%A, %B %#d, %Y  %#I:%M%p" of the local time.
  static std::string FormatLong(std::int64_t time);
  // "%#m/%#d/%Y" of a date held as days since 1899-12-30.
  static std::string FormatDate(double oleDate);

 private:
  struct Entry {
    int year = 0, month = 0, day = 0, hour = 0;
    std::int64_t base = 0;
    bool valid = false;
  };
  static constexpr int kEntries = 256;
  Entry m_cache[kEntries];
};

}  // namespace qel::reduction
