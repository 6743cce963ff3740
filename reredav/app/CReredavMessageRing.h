// The Reredav's message ring: 100 text slots and a slot counter advanced before use, under one
// critical section, shared by the run thread (which stores and posts) and the main dialog (which
// reads the posted slot). It also keeps the two captions the engine changes for the dialog.
#pragma once

#include <afx.h>
#include <afxmt.h>

#include <functional>

class CReredavMessageRing {
public:
    enum { kSlots = 100 };
    enum : UINT { kStatusMessage = 0x1400, kProgressMessage = 0x2400 };
    enum : LPARAM { kRunEnded = -1 };
    // Posts to the main window; false when the post failed (retried), absent when there is none.
    using Poster = std::function<bool(UINT message, WPARAM wParam, LPARAM lParam)>;

    CReredavMessageRing();

    void Reset();  // slot counter back to 0, when the application starts
    void SetPoster(Poster poster);
    // A failing post is retried every 10 ms for at most this long: a window that no longer takes
    // messages must not hold the run forever.
    void SetPostBound(DWORD milliseconds) { m_postBoundMs = milliseconds; }

    // Stores the line (line breaks made blanks) in the next slot and posts the slot.
    int Store(const CString& line);
    CString Get(int slot) const;
    int Slot() const;
    // Posts (message, wParam, lParam) with the bounded retry; false when it never went.
    bool Post(UINT message, WPARAM wParam, LPARAM lParam) const;

    void SetDirectoryCaption(const CString& text);
    void SetFileCaption(const CString& text);
    CString DirectoryCaption() const;
    CString FileCaption() const;

private:
    mutable CCriticalSection m_lock;
    CString m_slots[kSlots];
    int m_slot = 0;
    Poster m_poster;
    DWORD m_postBoundMs = 10000;
    CString m_directoryCaption = "Directory:";
    CString m_fileCaption = "File Name:";
};

extern CReredavMessageRing g_messageRing;
