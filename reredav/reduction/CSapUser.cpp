#include "CSapUser.h"

#include <algorithm>

namespace qel::reduction {

IMPLEMENT_DYNCREATE(CSapUser, CObject)

void CSapUser::AddRecord(std::int32_t intervalStart, int moduleColumn) {
  if (moduleColumn < 0 || moduleColumn >= kModuleColumnCount) return;
  // Starts are unique within the array, so any search finds the one element the front-to-back
  // search of the array would. While the starts arrive in rising order (the usual case) the
  // array stays sorted and is searched by halving; otherwise from the end.
  tagINTERVAL* found = nullptr;
  if (m_ascending) {
    auto it = std::lower_bound(m_intervals.begin(), m_intervals.end(), intervalStart,
                               [](const tagINTERVAL& iv, std::int32_t start) { return iv.start < start; });
    if (it != m_intervals.end() && it->start == intervalStart) found = &*it;
  } else {
    for (std::size_t i = m_intervals.size(); i-- > 0;) {
      if (m_intervals[i].start == intervalStart) {
        found = &m_intervals[i];
        break;
      }
    }
  }
  if (found) {
    ++found->counts[moduleColumn];
    return;
  }
  if (!m_intervals.empty() && intervalStart < m_intervals.back().start) m_ascending = false;
  tagINTERVAL interval{};
  interval.start = intervalStart;
  interval.counts[moduleColumn] = 1;
  m_intervals.push_back(interval);
}

}  // namespace qel::reduction
