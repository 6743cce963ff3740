/*
 * Wraps a Win32 critical section and adds a timed Lock that polls.
 */
#include <afxmt.h>

IMPLEMENT_DYNAMIC(CCriticalSection, CSyncObject)

CCriticalSection::CCriticalSection() : CSyncObject(NULL) { ::InitializeCriticalSection(&m_sect); }

CCriticalSection::~CCriticalSection() { ::DeleteCriticalSection(&m_sect); }

BOOL CCriticalSection::Lock(DWORD dwTimeout) {
    if (dwTimeout == INFINITE)
        return Lock();
    // Unsigned subtraction survives tick wraparound: from 0xFFFFFFF0 to 0x10 is 32 ms. Zero
    // timeout tries once.
    DWORD start = ::GetTickCount();
    for (;;) {
        if (::TryEnterCriticalSection(&m_sect))
            return TRUE;
        if (::GetTickCount() - start >= dwTimeout)
            return FALSE;
        ::Sleep(1);
    }
}
