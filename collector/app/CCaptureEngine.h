// What the main dialog asks of the capture: the connection test before a capture, then one
// system capture thread from Start to Stop. The dialog owns the engine; the engine owns the
// system thread while a capture runs. Every operation runs on the dialog's thread.
#pragma once

#include <afx.h>

#include <cstdint>
#include <ctime>

class CWnd;

class CCaptureEngine {
public:
    virtual ~CCaptureEngine() = default;

    struct ConnectionResult {
        bool canceled = false;  // the user ended the test
        std::int32_t databaseHostUnknown = 1;
        CString databaseHost;  // "SAPOSCOL_<database host>"
    };

    // The connection test, with its progress window over parent; the windows answer while it
    // runs. Raises on failure.
    virtual ConnectionResult TestConnection(CWnd* parent) = 0;
    // Ends a connection test that runs (called while TestConnection pumps the window's messages).
    virtual void CancelConnectionTest() {}

    // Creates and starts the system thread and sets its set-up event.
    virtual void StartCapture(std::int32_t dedicatedDatabase, const CString& databaseHost,
                              const CString& pickedHost) = 0;
    virtual bool HasCapture() const = 0;
    // One of the system thread's events (the clock's ticks).
    virtual void Signal(int event) = 0;
    virtual std::time_t CaptureStart() const = 0;
    // Cancels the capture threads (bounded waits).
    virtual void StopCapture() = 0;
    virtual void WriteControlFiles() = 0;
    virtual bool StatisticsCaptured() const = 0;
    // Stops (when not yet stopped) and deletes the system thread; nothing when there is none.
    virtual void DeleteCapture() = 0;
};
