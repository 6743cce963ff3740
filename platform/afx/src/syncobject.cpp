/*
 * Owns one kernel handle, closed on destruction; a wait that ends on an abandoned mutex also
 * counts as locked.
 */
#include <afxmt.h>

IMPLEMENT_DYNAMIC(CSyncObject, CObject)

CSyncObject::CSyncObject(LPCTSTR) : m_hObject(NULL) {}

CSyncObject::~CSyncObject() {
    if (m_hObject != NULL)
        ::CloseHandle(m_hObject);
    m_hObject = NULL;
}

BOOL CSyncObject::Lock(DWORD dwTimeout) {
    DWORD result = ::WaitForSingleObject(m_hObject, dwTimeout);
    return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
}
