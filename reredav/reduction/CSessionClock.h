// The clocks a session's times were written by: the Collector's zone (timezone.ctl) and each
// host's (its host.col record), so that every time is read in the zone it was written in and a
// session gives the same reduced files in every zone of the machine that reduces it.
//
// A host's records carry its clock's text; the Collector read the first and last sample times
// from that text as its own local time. The session holds the host's standard offset and whether
// it was on daylight time, at the start only. A host with the Collector's standard offset and
// daylight state is taken to follow the Collector's rules; else (or when those do not fit) its
// clock is taken to keep the offset it had. Either must fit the capture's end: the last read,
// read so, ends within a quarter hour of the capture's stop. A clock that fits neither changed in
// a way the session cannot follow, and its records are refused rather than misplaced.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "CLocalTime.h"
#include "SessionRecords.h"

namespace qel::reduction {

class CSessionClock {
 public:
  using HostRecord = std::array<unsigned char, QEL_HOST_CTL_SIZE>;

  // Takes the Collector's zone from its timezone.ctl record; throws CReductionError when the
  // record does not say one.
  void SetTimeZone(const unsigned char* record, const std::string& path);
  const CLocalTime& Collector() const { return m_collector; }

  // Where an instance's times were written: its host's rules, and the first and last sample
  // times as the instants they stand for; or, in refusal, why they cannot be placed.
  struct HostClock {
    TIME_ZONE_INFORMATION rules{};
    std::int64_t first = 0, last = 0;
    std::string refusal;
  };
  // start and stop: the capture's, by the Collector's clock (0 when not known).
  HostClock ClockOf(const unsigned char* instance, const std::vector<HostRecord>& hosts, std::int64_t start,
                    std::int64_t stop) const;

 private:
  std::int64_t HostTime(const CLocalTime& host, std::int64_t read, std::int64_t closeTo) const;

  CLocalTime m_collector;
};

}  // namespace qel::reduction
