/*
 * Keeps, for one range, the row intervals already evaluated in two parallel arrays, where the same
 * index gives an interval's start and end. AddEvaluatedRows merges new rows into them and calls
 * SetDone once one interval spans the range. Both arrays must change together.
 */
#include "CGXDelayedRange.h"

#include <algorithm>

IMPLEMENT_SERIAL(CGXDelayedRange, CObject, 1)

CGXDelayedRange::CGXDelayedRange() : m_bDone(FALSE) {}

CGXDelayedRange::~CGXDelayedRange() {}

void CGXDelayedRange::Assign(const CGXDelayedRange& src)
{
    if (&src == this)
        return;
    m_bDone = src.m_bDone;
    m_range = src.m_range;
    m_awStart.Copy(src.m_awStart);
    m_awEnd.Copy(src.m_awEnd);
}

void CGXDelayedRange::SetDone()
{
    m_awStart.RemoveAll();
    m_awEnd.RemoveAll();
    m_bDone = TRUE;
}

void CGXDelayedRange::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_range;
        m_awStart.Serialize(ar);
        m_awEnd.Serialize(ar);
        return;
    }
    // Reading into locals leaves the entry unchanged if the archive throws or the counts differ.
    CGXRange range;
    CDWordArray starts, ends;
    ar >> range;
    starts.Serialize(ar);
    ends.Serialize(ar);
    // Every interval needs both ends.
    if (starts.GetSize() != ends.GetSize())
        AfxThrowArchiveException(CArchiveException::badIndex);
    m_range = range;
    m_awStart.Copy(starts);
    m_awEnd.Copy(ends);
    // The flag is not in the archive, so an entry stored as done, with its intervals emptied,
    // loads as wholly pending.
    m_bDone = FALSE;
}

BOOL CGXDelayedRange::AddEvaluatedRows(CGXRange& r)
{
    // Signed 64-bit values keep e + 1 and r.bottom + 1 from wrapping to 0 at 0xFFFFFFFF.
    typedef long long ll;
    int n = m_awStart.GetSize();
    int i = 0;
    bool changed = false;
    for (; i < n; i++) {
        const ll s = m_awStart[i], e = m_awEnd[i];
        if (e + 1 < (ll)r.top)
            continue; // wholly above
        if (s > (ll)r.bottom + 1)
            break; // r goes in before it
        if (s <= (ll)r.top) {
            if (e >= (ll)r.bottom)
                return FALSE; // nothing new
            // With 5..10 evaluated, rows 8..15 are trimmed to 11..15 and the interval grows to
            // 5..15.
            r.top = (DWORD)(e + 1);
            m_awEnd[i] = r.bottom;
        } else if (e >= (ll)r.bottom) {
            // With 5..10 evaluated, rows 2..7 are trimmed to 2..4 and the interval grows to 2..10.
            r.bottom = (DWORD)(s - 1);
            m_awStart[i] = r.top;
        } else {
            m_awStart[i] = r.top;
            m_awEnd[i] = r.bottom;
        }
        changed = true;
        break;
    }
    if (!changed) {
        // No interval touches r, so it goes in at i, which keeps the starts sorted.
        m_awStart.InsertAt(i, r.top);
        m_awEnd.InsertAt(i, r.bottom);
    }
    // Join overlapping neighbours; the joined interval keeps the further end, so that no evaluated
    // row is forgotten, and is compared with the next one again.
    for (int j = 1; j < m_awStart.GetSize();) {
        if (m_awEnd[j - 1] >= m_awStart[j]) {
            m_awEnd[j - 1] = std::max(m_awEnd[j - 1], m_awEnd[j]);
            m_awStart.RemoveAt(j);
            m_awEnd.RemoveAt(j);
        } else {
            j++;
        }
    }
    if (m_awStart.GetSize() == 1 && m_awStart[0] <= m_range.top && m_awEnd[0] >= m_range.bottom)
        SetDone();
    return TRUE;
}
