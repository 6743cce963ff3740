/*
 * Hands status lines from one thread to another by slot number instead of by pointer. Store fills
 * the next slot under the lock, then posts its number through the installed poster, and the
 * receiver fetches the text with Get. Slots are reused after 100 lines, so a reader lagging
 * further behind gets a newer text.
 */
#include "CReredavMessageRing.h"

#include <chrono>
#include <thread>

CReredavMessageRing g_messageRing;

CReredavMessageRing::CReredavMessageRing() = default;

void CReredavMessageRing::Reset()
{
    CSingleLock lock(&m_lock, TRUE);
    m_slot = 0;
}

void CReredavMessageRing::SetPoster(Poster poster)
{
    CSingleLock lock(&m_lock, TRUE);
    m_poster = std::move(poster);
}

int CReredavMessageRing::Store(const CString& line)
{
    CString shown = line;
    shown.Replace('\n', ' ');
    int slot;
    {
        CSingleLock lock(&m_lock, TRUE);
        // After Reset the first line goes to slot 1; slot 99 is followed by slot 0.
        m_slot = (m_slot + 1) % kSlots;
        slot = m_slot;
        m_slots[slot] = shown;
    }
    Post(kStatusMessage, 0, slot);
    return slot;
}

CString CReredavMessageRing::Get(int slot) const
{
    CSingleLock lock(&m_lock, TRUE);
    if (slot < 0 || slot >= kSlots) return CString();
    return m_slots[slot];
}

int CReredavMessageRing::Slot() const
{
    CSingleLock lock(&m_lock, TRUE);
    return m_slot;
}

bool CReredavMessageRing::Post(UINT message, WPARAM wParam, LPARAM lParam) const
{
    Poster poster;
    DWORD bound;
    {
        CSingleLock lock(&m_lock, TRUE);
        // Copied so that SetPoster on another thread cannot replace the function during the call.
        poster = m_poster;
        bound = m_postBoundMs;
    }
    if (!poster) return false;
    // Outside the lock: the main window reads the ring while it handles the message.
    for (DWORD waited = 0;; waited += 10) {
        if (poster(message, wParam, lParam)) return true;
        // The test follows the attempt, so a bound of 0 still tries once and 10000 allows 1001
        // tries.
        if (waited >= bound) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void CReredavMessageRing::SetDirectoryCaption(const CString& text)
{
    CSingleLock lock(&m_lock, TRUE);
    m_directoryCaption = text;
}

void CReredavMessageRing::SetFileCaption(const CString& text)
{
    CSingleLock lock(&m_lock, TRUE);
    m_fileCaption = text;
}

CString CReredavMessageRing::DirectoryCaption() const
{
    CSingleLock lock(&m_lock, TRUE);
    return m_directoryCaption;
}

CString CReredavMessageRing::FileCaption() const
{
    CSingleLock lock(&m_lock, TRUE);
    return m_fileCaption;
}
