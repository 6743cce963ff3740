/*
 * Waits on several synchronization objects together and records in one flag per object which of
 * them this lock holds. Lock sets the flags from the wait result; both Unlock forms and the
 * destructor release just the flagged objects.
 */
#include <afxmt.h>

// The caller's array is kept by pointer, so it and its objects must outlive this lock.
CMultiLock::CMultiLock(CSyncObject* ppObjects[], DWORD dwCount, BOOL bInitialLock)
    : m_ppObjectArray(ppObjects), m_pHandleArray(new HANDLE[dwCount ? dwCount : 1]),
      m_bLockedArray(new BOOL[dwCount ? dwCount : 1]), m_dwCount(dwCount) {
    for (DWORD i = 0; i < dwCount; ++i) {
        m_pHandleArray[i] = ppObjects[i]->m_hObject;
        m_bLockedArray[i] = FALSE;
    }
    if (bInitialLock)
        Lock();
}

CMultiLock::~CMultiLock() {
    Unlock();
    delete[] m_pHandleArray;
    delete[] m_bLockedArray;
}

DWORD CMultiLock::Lock(DWORD dwTimeOut, BOOL bWaitForAll, DWORD dwWakeMask) {
    DWORD result;
#ifdef _WIN32
    if (dwWakeMask != 0)
        result = ::MsgWaitForMultipleObjects(m_dwCount, m_pHandleArray, bWaitForAll, dwTimeOut, dwWakeMask);
    else
#endif
        result = ::WaitForMultipleObjects(m_dwCount, m_pHandleArray, bWaitForAll, dwTimeOut);
    (void)dwWakeMask;
    // Stays -1 on timeout, failure or a message wake-up (WAIT_OBJECT_0 + m_dwCount), leaving the
    // flags alone. An abandoned mutex counts as acquired: WAIT_ABANDONED_0 + 2 gives index 2.
    DWORD index = DWORD(-1);
    if (result < WAIT_OBJECT_0 + m_dwCount)
        index = result - WAIT_OBJECT_0;
    else if (result >= WAIT_ABANDONED_0 && result < WAIT_ABANDONED_0 + m_dwCount)
        index = result - WAIT_ABANDONED_0;
    if (index != DWORD(-1)) {
        if (bWaitForAll) {
            for (DWORD i = 0; i < m_dwCount; ++i)
                m_bLockedArray[i] = TRUE;
        } else {
            m_bLockedArray[index] = TRUE;
        }
    }
    return result;
}

BOOL CMultiLock::Unlock() {
    for (DWORD i = 0; i < m_dwCount; ++i)
        if (m_bLockedArray[i])
            m_bLockedArray[i] = !m_ppObjectArray[i]->Unlock();
    return TRUE;
}

BOOL CMultiLock::Unlock(LONG lCount, LPLONG lPrevCount) {
    BOOL ok = TRUE;
    for (DWORD i = 0; i < m_dwCount; ++i) {
        if (m_bLockedArray[i]) {
            BOOL released = m_ppObjectArray[i]->Unlock(lCount, lPrevCount);
            ok = ok && released;
            // A failed release keeps its flag, so a later Unlock or the destructor retries it.
            m_bLockedArray[i] = !released;
        }
    }
    return ok;
}

BOOL CMultiLock::IsLocked(DWORD dwItem) const { return dwItem < m_dwCount && m_bLockedArray[dwItem]; }
