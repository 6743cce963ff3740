// A range whose spans still have to be worked out, with the row intervals already evaluated.
#pragma once

#include <afx.h>
#include <afxcoll.h>

#include "CGXRange.h"

class CGXDelayedRange : public CObject {
    DECLARE_SERIAL(CGXDelayedRange)
public:
    CGXDelayedRange();
    ~CGXDelayedRange() override;
    CGXDelayedRange(const CGXDelayedRange&) = delete;
    CGXDelayedRange& operator=(const CGXDelayedRange&) = delete;

    // Range, then the starts and the ends of the intervals; the done flag is not written.
    void Serialize(CArchive& ar) override;
    virtual void Assign(const CGXDelayedRange& src);

    // Records rows r.top..r.bottom as evaluated and trims r to the rows that were new; FALSE when
    // none was. The entry is done when one interval covers its rows.
    BOOL AddEvaluatedRows(CGXRange& r);
    // Empties the intervals and marks the entry done.
    void SetDone();

    CGXRange m_range;
    CDWordArray m_awEnd;   // ends of the evaluated row intervals (inclusive)
    CDWordArray m_awStart; // their starts, sorted
    BOOL m_bDone;
};
