#include "CSessionClock.h"

#include <cstdio>
#include <cstring>

#include "CReductionError.h"
#include "FieldCodec.h"

namespace qel::reduction {

namespace {

constexpr std::int64_t kQuarterHour = 900;
// The Collector reads every quarter hour, so its last read ends up to that long before it stops.
constexpr std::int64_t kLastReadEarliest = 2 * kQuarterHour;

std::string DecimalText(long long v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld", v);
  return buf;
}

SYSTEMTIME RuleDate(const unsigned char* rec, const Field& f) {
  SYSTEMTIME st;
  WORD* w[8] = {&st.wYear, &st.wMonth, &st.wDayOfWeek, &st.wDay, &st.wHour, &st.wMinute, &st.wSecond, &st.wMilliseconds};
  for (int i = 0; i < 8; ++i) *w[i] = static_cast<WORD>(GetLE(rec + f.offset + 2 * i, 2));
  return st;
}

// What is wrong with a rule date, or nothing: month 0 means no rule.
std::string RuleProblem(const SYSTEMTIME& d) {
  if (d.wMonth == 0) return std::string();
  if (d.wMonth > 12 || d.wDayOfWeek > 6 || d.wHour > 23 || d.wMinute > 59 || d.wSecond > 59 ||
      (d.wYear == 0 ? d.wDay < 1 || d.wDay > 5 : d.wDay < 1 || d.wDay > 31))
    return "a change on month " + DecimalText(d.wMonth) + ", day " + DecimalText(d.wDay) + ", weekday " +
           DecimalText(d.wDayOfWeek) + ", hour " + DecimalText(d.wHour);
  return std::string();
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    if (up(a[i]) != up(b[i])) return false;
  }
  return true;
}

// The host's standard offset in seconds east of UTC, as the system information gives it.
bool ZoneOffset(std::string_view text, std::int64_t& seconds) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++i;
  if (i == text.size()) return false;
  std::int64_t v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
    if (v > 14 * 3600) return false;
  }
  if (v % 60 != 0) return false;
  seconds = negative ? -v : v;
  return true;
}

}  // namespace

// A time the Collector read from a host's clock text as its own local time, read again on the
// host's clock. A text in the hour the Collector's clock skipped was read with the offset before
// the change, so the instant stands for that text or for the one an hour later: of the two, the
// reading nearer to closeTo is taken.
std::int64_t CSessionClock::HostTime(const CLocalTime& host, std::int64_t read, std::int64_t closeTo) const {
  const std::int64_t wall = m_collector.ToWall(read);
  std::int64_t best = host.FromWall(wall, closeTo);
  const TIME_ZONE_INFORMATION& c = m_collector.Rules().Info();
  for (std::int64_t other : {read + m_collector.StandardOffset(),
                             read - (static_cast<std::int64_t>(c.Bias) + c.DaylightBias) * 60}) {
    if (other == wall || m_collector.FromWall(other, read) != read) continue;
    const std::int64_t t = host.FromWall(other, closeTo);
    if ((t > closeTo ? t - closeTo : closeTo - t) < (best > closeTo ? best - closeTo : closeTo - best)) best = t;
  }
  return best;
}

void CSessionClock::SetTimeZone(const unsigned char* rec, const std::string& path) {
  auto refuse = [&](const std::string& why) {
    throw CReductionError("time zone control file " + path + " does not say the Collector's zone (" + why +
                          "): the times of the session cannot be placed.");
  };
  const std::int32_t result = GetInt32(rec, tagTIMEZONE_CTL::result);
  if (result < 0 || result > 2) refuse("its time-zone query answered " + DecimalText(result));
  TIME_ZONE_INFORMATION tzi{};
  tzi.Bias = GetInt32(rec, tagTIMEZONE_CTL::bias);
  tzi.StandardBias = GetInt32(rec, tagTIMEZONE_CTL::standardBias);
  tzi.DaylightBias = GetInt32(rec, tagTIMEZONE_CTL::daylightBias);
  tzi.StandardDate = RuleDate(rec, tagTIMEZONE_CTL::standardDate);
  tzi.DaylightDate = RuleDate(rec, tagTIMEZONE_CTL::daylightDate);
  for (std::size_t i = 0; i < 32; ++i) {
    tzi.StandardName[i] = static_cast<WCHAR>(GetLE(rec + tagTIMEZONE_CTL::standardName.offset + 2 * i, 2));
    tzi.DaylightName[i] = static_cast<WCHAR>(GetLE(rec + tagTIMEZONE_CTL::daylightName.offset + 2 * i, 2));
  }
  if (tzi.Bias < -14 * 60 || tzi.Bias > 14 * 60) refuse("a bias of " + DecimalText(tzi.Bias) + " minutes");
  for (std::int32_t b : {tzi.StandardBias, tzi.DaylightBias})
    if (b < -120 || b > 120) refuse("a bias of " + DecimalText(b) + " minutes");
  for (const SYSTEMTIME* d : {&tzi.StandardDate, &tzi.DaylightDate}) {
    const std::string why = RuleProblem(*d);
    if (!why.empty()) refuse(why);
  }
  if ((tzi.StandardDate.wMonth == 0) != (tzi.DaylightDate.wMonth == 0))
    refuse("a change to daylight time without one back, or the reverse");
  m_collector = CLocalTime(tzi);
}

CSessionClock::HostClock CSessionClock::ClockOf(const unsigned char* instance, const std::vector<HostRecord>& hosts,
                                                std::int64_t start, std::int64_t stop) const {
  const std::string_view hostName = Trimmed(RawText(instance, tagINSTANCE_CTL::hostName));
  const unsigned char* host = nullptr;
  for (const HostRecord& h : hosts)
    if (SameName(Trimmed(RawText(h.data(), tagHOST_CTL::hostName)), hostName)) host = h.data();
  std::int64_t standard = 0;
  const std::string_view zoneText = host ? Trimmed(RawText(host, tagHOST_CTL::timeZone)) : std::string_view();
  const bool known = host && ZoneOffset(zoneText, standard);
  const std::string_view flag = host ? Trimmed(RawText(host, tagHOST_CTL::daylight)) : std::string_view();
  const bool daylight = flag == "X" || flag == "x";

  // The host's clock texts, as the Collector read them into its own local time.
  const std::int64_t firstRead = static_cast<std::int32_t>(GetInt32(instance, tagINSTANCE_CTL::firstSample));
  const std::int64_t lastRead = static_cast<std::int32_t>(GetInt32(instance, tagINSTANCE_CTL::lastSample));
  const bool evidence = start > 0 && stop > start;

  struct Candidate {
    TIME_ZONE_INFORMATION rules;
    bool mayGoBack;  // its clock may have gone back in the capture: the end is checked from below too
  };
  std::vector<Candidate> candidates;
  if (!known || (standard == m_collector.StandardOffset() && daylight == m_collector.IsDaylight(firstRead)))
    candidates.push_back({m_collector.Rules().Info(), evidence && m_collector.ChangesBetween(start, stop)});
  if (known) {
    TIME_ZONE_INFORMATION fixed{};
    fixed.Bias = static_cast<LONG>(-(standard + (daylight ? 3600 : 0)) / 60);
    candidates.push_back({fixed, daylight});
  }
  bool endUnseen = false, early = false;
  for (const Candidate& c : candidates) {
    const CLocalTime clock(c.rules);
    HostClock out;
    out.rules = c.rules;
    out.first = HostTime(clock, firstRead, start);
    out.last = HostTime(clock, lastRead, stop);
    // Once the Collector's rules were refused for an end too early to show a change, the offset
    // kept must show its end too: it fits reads that ended early as well, forward or back.
    const bool endNeeded = c.mayGoBack || endUnseen;
    if (!evidence || (out.last <= stop + kQuarterHour && (!endNeeded || out.last >= stop - kLastReadEarliest)))
      return out;
    early = out.last <= stop + kQuarterHour;
    endUnseen = endUnseen || early;
  }
  HostClock refused;
  refused.refusal = "the times of host " + std::string(hostName);
  if (early) {
    refused.refusal += " cannot be placed: its reads ended before the capture did, so whether its clock changed "
                       "during the capture cannot be seen";
  } else if (known) {
    refused.refusal += " (" + std::string(zoneText) + " s from UTC" + (daylight ? ", on daylight time" : "") +
                       " at the start) fit no zone the session holds for it: its clock changed during the capture";
  } else {
    refused.refusal += " fit no zone the session holds for it: the session gives none for the host";
  }
  return refused;
}

}  // namespace qel::reduction
