// The sort keys of a row or column sort: which column (row) orders the rows (columns), by which
// type, in which direction and with or without letter case.
#pragma once

#include <afx.h>

struct CGXSortInfo {
    enum SortType { number = 0, text = 1, date = 2, autodetect = 3 };
    LONG nRC;          // key column (row sort) or key row (column sort)
    LONG sortType;     // SortType; autodetect becomes number, text or date during a sort
    LONG sortOrder;    // 0 ascending, else descending
    LONG bCase;        // non-zero: letter case counts
    LONG bAllNumeric;  // working flags of autodetect
    LONG bAllDates;
};

class CGXSortInfoArray : public CObject {
    DECLARE_DYNAMIC(CGXSortInfoArray)
public:
    CGXSortInfoArray() : m_pData(NULL), m_nSize(0), m_nMaxSize(0), m_nGrowBy(0) {}
    ~CGXSortInfoArray() override { SetSize(0); }
    CGXSortInfoArray(const CGXSortInfoArray&) = delete;
    CGXSortInfoArray& operator=(const CGXSortInfoArray&) = delete;

    int GetSize() const { return m_nSize; }
    // 0 frees the array; new records are zero. nGrowBy 0: size / 8 within 4..1024; -1 keeps it.
    void SetSize(int nNewSize, int nGrowBy = -1);
    int Add(const CGXSortInfo& info);
    CGXSortInfo& operator[](int i);
    const CGXSortInfo& operator[](int i) const;

private:
    CGXSortInfo* m_pData;
    int m_nSize;
    int m_nMaxSize;
    int m_nGrowBy;
};
