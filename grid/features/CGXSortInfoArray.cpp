/*
 * Keeps sort records in one growing block of memory, with size changes, zeroing and the upper
 * limit all handled by SetSize, which Add also goes through.
 */
#include "CGXSortInfoArray.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CGXSortInfoArray, CObject)

void CGXSortInfoArray::SetSize(int nNewSize, int nGrowBy)
{
    if (nGrowBy >= 0)
        m_nGrowBy = nGrowBy;
    if (nNewSize <= 0) {
        delete[] m_pData;
        m_pData = NULL;
        m_nSize = m_nMaxSize = 0;
        return;
    }
    if (nNewSize > 0x00FFFFFF)
        AfxThrowMemoryException();
    if (nNewSize <= m_nMaxSize) {
        // Slots left from an earlier shrink still hold old records, so they are cleared when the
        // size grows back over them.
        if (nNewSize > m_nSize)
            std::memset(m_pData + m_nSize, 0, sizeof(CGXSortInfo) * (size_t)(nNewSize - m_nSize));
        m_nSize = nNewSize;
        return;
    }
    int nStep = m_nGrowBy;
    if (nStep == 0)
        nStep = std::min(1024, std::max(4, m_nSize / 8));
    // With m_nGrowBy 0, a full array of 100 that gets one more steps by 100 / 8 = 12 and allocates
    // 112 records.
    const int nMax = std::max(nNewSize, m_nMaxSize + nStep);
    CGXSortInfo* p = new CGXSortInfo[(size_t)nMax];
    std::memset(p, 0, sizeof(CGXSortInfo) * (size_t)nMax);
    if (m_nSize > 0)
        std::memcpy(p, m_pData, sizeof(CGXSortInfo) * (size_t)m_nSize);
    delete[] m_pData;
    m_pData = p;
    m_nSize = nNewSize;
    m_nMaxSize = nMax;
}

int CGXSortInfoArray::Add(const CGXSortInfo& info)
{
    SetSize(m_nSize + 1);
    m_pData[m_nSize - 1] = info;
    return m_nSize - 1;
}

CGXSortInfo& CGXSortInfoArray::operator[](int i)
{
    ASSERT(i >= 0 && i < m_nSize);
    return m_pData[i];
}

const CGXSortInfo& CGXSortInfoArray::operator[](int i) const
{
    ASSERT(i >= 0 && i < m_nSize);
    return m_pData[i];
}
