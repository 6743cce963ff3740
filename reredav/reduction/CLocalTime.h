// Wall-clock times of one zone, by its Windows rules (the session's, never the rules of the
// machine that reduces it). Reading a wall-clock time back into an instant is cached per hour,
// so that the record loop costs no rule evaluation per record away from a change of the clock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "qeltz/timezonerules.h"

namespace qel::reduction {

class CLocalTime {
 public:
  // UTC.
  CLocalTime();
  explicit CLocalTime(const TIME_ZONE_INFORMATION& rules);

  const TimeZoneRules& Rules() const { return m_rules; }
  // The zone's standard offset, seconds east of UTC.
  std::int64_t StandardOffset() const;
  // Wall-clock seconds (counted as if UTC) of an instant.
  std::int64_t ToWall(std::int64_t utc) const { return m_rules.ToLocal(utc); }
  bool IsDaylight(std::int64_t utc) const;
  // Whether the wall-clock time of an instant is shown at another instant too (a repeated hour).
  bool ShownTwice(std::int64_t utc) const;
  // Whether the clock changes between the two instants.
  bool ChangesBetween(std::int64_t from, std::int64_t to) const;

  // The instant of a wall-clock time (fields out of range count on linearly). In an hour the
  // clock passes twice, the occurrence nearer to closeTo, or, given notBefore, the first
  // occurrence not before it (the last when both are); a time the clock skipped is read with the
  // offset before the change.
  static constexpr std::int64_t kNearest = INT64_MIN;
  std::int64_t Make(int year, int month, int day, int hour, int minute, int second, std::int64_t closeTo,
                    std::int64_t notBefore = kNearest);
  std::int64_t FromWall(std::int64_t wall, std::int64_t closeTo, std::int64_t notBefore = kNearest) const;
  // The same from an 8-digit date text (yyyymmdd) and a 6-digit time text (hhmmss).
  std::int64_t FromTexts(std::string_view date, std::string_view time, std::int64_t closeTo,
                         std::int64_t notBefore = kNearest);
  // The instant of the start of a wall-clock hour when no change of the clock lies within two
  // hours of it, so that every minute and second of the hour counts on from it; false otherwise.
  bool PlainHour(int year, int month, int day, int hour, std::int64_t& start);

  // Rounds a time up to the next multiple of n minutes of the zone's clock.
  std::int64_t RoundUpToMinutes(std::int64_t time, int n) const;
  // "%A, %B %#d, %Y  %#I:%M%p" of the zone's clock.
  std::string FormatLong(std::int64_t time) const;
  // "%#m/%#d/%Y" of a date held as days since 1899-12-30.
  static std::string FormatDate(double oleDate);

 private:
  struct Entry {
    std::int64_t wallHour = 0;
    std::int64_t start = 0;
    bool plain = false;
    bool valid = false;
  };
  static constexpr int kEntries = 256;

  TimeZoneRules m_rules;
  Entry m_cache[kEntries];
};

}  // namespace qel::reduction
