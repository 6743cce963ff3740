// Ranges whose spans are worked out lazily: each pending range remembers which of its rows have
// been evaluated, so that only the cells about to be drawn are looked at.
#pragma once

#include <afx.h>
#include <afxcoll.h>

#include "CGXDelayedRange.h"

class CGXDelayedRangePool : public CObject {
    DECLARE_SERIAL(CGXDelayedRangePool)
public:
    CGXDelayedRangePool();
    ~CGXDelayedRangePool() override;
    CGXDelayedRangePool(const CGXDelayedRangePool&) = delete;

    // Count, then each entry as an object reference.
    void Serialize(CArchive& ar) override;
    virtual CGXDelayedRangePool& operator=(const CGXDelayedRangePool& src);

    // Records a range that must be evaluated again.
    void AddRange(const CGXRange& range);
    // For each row of the range, the first and last column still to evaluate (first -1: none);
    // those rows count as evaluated from now on. FALSE when nothing is left to evaluate.
    BOOL GetRowsToEvaluate(const CGXRange& range, CDWordArray& awFirst, CDWordArray& awLast);
    void ClampRows(DWORD nMax);
    void ClampCols(DWORD nMax);
    void RemoveDoneEntries();
    void DeleteAll();

    int GetCount() const { return m_apRanges.GetSize(); }
    CGXDelayedRange* GetEntry(int i) const { return static_cast<CGXDelayedRange*>(m_apRanges.GetAt(i)); }

    CObArray m_apRanges; // owned entries
};
