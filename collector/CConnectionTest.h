// Proves, before a capture starts, that everything the capture will need works: the logon to the
// message server, a trial call of every function module the capture threads use, a logon to
// every active application server, and clocks that agree within 300 seconds. It also finds out
// whether the database host carries an SAP instance. Runs on the caller's thread; any failure
// is raised (CRfcException from the RFC layer, CCollectorException for the clock) and ends Start.
// Cancel, from another thread, ends a test that waits on a partner.
#pragma once

#include <afx.h>

#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <mutex>

#include "CExtendedRfc.h"

class CConnectionTest : public CExtendedRfc {
public:
    // How the test reaches the program around it; only getProfile is required.
    struct Hooks {
        // A profile value (section, key): the "Logon" values.
        std::function<CString(const char* section, const char* key)> getProfile;
        // Shows the connection dialog and starts its animation (Run's first act).
        std::function<void()> show;
        // The dialog's status line ("Connecting to message server." and the rest).
        std::function<void(const CString& text)> status;
        // The local clock the partners' clocks are compared with; the wall clock when empty.
        std::function<std::time_t()> clock;
    };

    explicit CConnectionTest(Hooks hooks);
    ~CConnectionTest() override;

    virtual void Run();
    virtual void TestMessageServer();
    virtual void TestAuthorizations();
    virtual void TestAllInstances();
    // One line of the server list: its server name and host.
    virtual void TestInstance(const CString& serverName, const CString& host);
    // Compares the partner's clock (read through rfc, already brought up) with the local one.
    virtual void CheckClock(CBaseRfc& rfc);

    // From another thread: the open or call in progress fails at once, as every later one does,
    // so Run ends within seconds with an exception.
    void Cancel();
    bool Canceled() const { return m_canceled.load(); }

    // Results, read by the main dialog after Run.
    std::int32_t DatabaseHostUnknown() const { return m_nDatabaseHostUnknown; }
    // "SAPOSCOL_<database host>", the default collector destination of a dedicated server.
    const CString& DatabaseHost() const { return m_strDatabaseHost; }

    // The largest clock difference that passes, in seconds.
    enum { kClockTolerance = 300 };

protected:
    // Copies the message server's logon values into another connection; host and system
    // number are the instance's.
    void CopyLogon(CBaseRfc& target, const CString& host, const CString& systemNumber) const;
    void Status(const CString& text);
    std::time_t Now() const;

    std::int32_t m_nDatabaseHostUnknown = 1;
    CString m_strDatabaseHost;
    CString m_strSystemDbHost;  // RFCDBHOST as the message server reported it

private:
    friend class CInstanceInUse;

    Hooks m_hooks;
    std::atomic<bool> m_canceled{false};
    std::mutex m_instanceLock;           // guards m_instance
    CBaseRfc* m_instance = nullptr;      // the instance connection TestInstance is using
};
