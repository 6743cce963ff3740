/*
 * Serves two strings under one lock; the getters return a copy made while the lock is held, so a
 * reader cannot meet a half-changed caption.
 */
#include "CRunCaptions.h"

CRunCaptions g_runCaptions;

void CRunCaptions::SetDirectoryCaption(const CString& text)
{
    CSingleLock lock(&m_lock, TRUE);
    m_directoryCaption = text;
}

void CRunCaptions::SetFileCaption(const CString& text)
{
    CSingleLock lock(&m_lock, TRUE);
    m_fileCaption = text;
}

CString CRunCaptions::DirectoryCaption() const
{
    CSingleLock lock(&m_lock, TRUE);
    return m_directoryCaption;
}

CString CRunCaptions::FileCaption() const
{
    CSingleLock lock(&m_lock, TRUE);
    return m_fileCaption;
}
