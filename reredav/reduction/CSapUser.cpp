#include "CSapUser.h"

namespace qel::reduction {

void CSapUser::AddRecord(std::int32_t intervalStart, int moduleColumn) {
  if (moduleColumn < 0 || moduleColumn >= kModuleColumnCount) return;
  // Starts are unique within the array, so searching from the end finds the same element as a
  // search from the front; records come roughly in time order, so the last one usually matches.
  for (std::size_t i = m_intervals.size(); i-- > 0;) {
    if (m_intervals[i].start == intervalStart) {
      ++m_intervals[i].counts[moduleColumn];
      return;
    }
  }
  tagINTERVAL interval{};
  interval.start = intervalStart;
  interval.counts[moduleColumn] = 1;
  m_intervals.push_back(interval);
}

}  // namespace qel::reduction
