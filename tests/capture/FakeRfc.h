// A connection double derived from the RFC facade: no network, fixed answers, and switches to
// break, hang or slow down its calls, so the capture threads' control flow can be driven.
#pragma once

#include <atomic>
#include <cstdio>

#include "CBaseRfc.h"

// The tests drive it from their own thread while a capture thread calls it, so switches and
// counters are atomic. Cancelled() at the head of a call makes it fail once the base class's
// cancel event is set, before anything is counted.
class CFakeRfc : public CBaseRfc {
public:
    // Both events are manual-reset and start unsignaled: once set, they let every waiter through
    // until reset.
    CFakeRfc() { m_closed = ::CreateEvent(NULL, TRUE, FALSE, NULL); m_release = ::CreateEvent(NULL, TRUE, FALSE, NULL); }
    ~CFakeRfc() override
    {
        ::SetEvent(m_release);
        ::CloseHandle(m_closed);
        ::CloseHandle(m_release);
    }

    std::atomic<int> opens{0}, closes{0}, pings{0}, cpuCalls{0}, memCalls{0};
    std::atomic<int> failPings{0};         // this many pings raise an RFC failure
    std::atomic<bool> hangPing{false};     // a ping blocks until the connection is closed
    std::atomic<bool> deafPing{false};     // a ping blocks even through a close (until released)
    const char* opSys = "HP-UX";

    void Release() { ::SetEvent(m_release); }

    void Open() override
    {
        Cancelled();
        ::ResetEvent(m_closed);
        ::SetEvent(m_hConnected);
        ++opens;
    }
    // Has no Cancelled() check, so a connection can still be closed after a cancel. Setting
    // m_closed is what frees a ping held by hangPing; Open resets it.
    void Close() override
    {
        ::ResetEvent(m_hConnected);
        ::SetEvent(m_closed);
        ++closes;
    }
    void GetAttributes() override { Cancelled(); }
    void VerifyRelease() override { Cancelled(); }
    void RfcSystemInfo() override
    {
        Cancelled();
        m_RfcSystemInfoParams.m_RFCIPADDR = "10.1.2.3";
        m_RfcSystemInfoParams.m_RFCOPSYS = opSys;
        m_RfcSystemInfoParams.m_RFCCHARTYP = "1100";
        m_RfcSystemInfoParams.m_RFCINTTYP = "LIT";
        m_RfcSystemInfoParams.m_RFCFLOTYP = "IE3";
        m_RfcSystemInfoParams.m_RFCMACH = "560";
        m_RfcSystemInfoParams.m_RFCTZONE = "3600";
        m_RfcSystemInfoParams.m_RFCDAYST = "";
    }
    void ThSapRel() override { Cancelled(); }
    void GetParameter() override
    {
        Cancelled();
        m_GetParameterParams.m_FP_LASTCOLLWRT = "20261212071000";
    }
    // A fixed instant, which the host thread test finds again in host.col.
    CTime GetHostClock() override { return CTime(1765523400); }
    void ParseSapDateTime(LPCTSTR text, int* y, int* mo, int* d, int* h, int* mi, int* s) override
    {
        *y = *mo = *d = *h = *mi = *s = 0;
        // The field widths split the digits: "20261212071500" gives 2026, 12, 12, 7, 15, 0. Text
        // that does not match leaves the zeros set above.
        std::sscanf(text, "%4d%2d%2d%2d%2d%2d", y, mo, d, h, mi, s);
    }
    void GetCpuAll() override
    {
        Cancelled();
        ++cpuCalls;
        m_GetCpuAllParams.m_LASTCOLLWRT = "20261212071500";
    }
    void GetCpuAllLine() override
    {
        // The values run on from 101, so a field written to the wrong place in a record shows up
        // in the tests. The two -1 values check that the sign survives.
        m_GetCpuAllRow.m_NBR_CPU = "4";
        m_GetCpuAllRow.m_LOAD1_AVG = "101";
        m_GetCpuAllRow.m_LOAD5_AVG = "102";
        m_GetCpuAllRow.m_LOAD15_AVG = "103";
        m_GetCpuAllRow.m_INT_SEC = "104";
        m_GetCpuAllRow.m_SYSC_SEC = "105";
        m_GetCpuAllRow.m_CS_SEC = "106";
        m_GetCpuAllRow.m_USR_TOTAL = "107";
        m_GetCpuAllRow.m_SYS_TOTAL = "108";
        m_GetCpuAllRow.m_IDLE_TOTAL = "109";
        m_GetCpuAllRow.m_IDLE_TRUE = "-1";
        m_GetCpuAllRow.m_WAIT_TRUE = "-1";
    }
    void GetMemAll() override
    {
        Cancelled();
        ++memCalls;
        m_GetMemAllParams.m_LASTCOLLWRT = "20261212071500";
    }
    void GetMemAllLine() override
    {
        // Numbers from 201 here, so memory values cannot be taken for CPU values.
        m_GetMemAllRow.m_IN_PG_SEC = "201";
        m_GetMemAllRow.m_OUT_PG_SEC = "202";
        m_GetMemAllRow.m_IN_KB_SEC = "203";
        m_GetMemAllRow.m_OUT_KB_SEC = "204";
        m_GetMemAllRow.m_FREE_MEM = "205";
        m_GetMemAllRow.m_PHYS_MEM = "2048000";
        m_GetMemAllRow.m_SWAP_CONF = "4096000";
        m_GetMemAllRow.m_SWAP_FREE = "208";
        m_GetMemAllRow.m_SWAP_SIZE = "209";
        m_GetMemAllRow.m_SWAP_MAX = "210";
    }
    void RfcPing() override
    {
        Cancelled();
        // Counted before any blocking, so a test that sees the count rise knows the call is in
        // flight.
        ++pings;
        // Tried before hangPing, so it wins when both are set. Close does not touch m_release;
        // only Release or the destructor ends this wait early, and 20 seconds bound it.
        if (deafPing) {
            ::WaitForSingleObject(m_release, 20000);
            throw new CRfcException("connection lost");
        }
        if (hangPing) {
            ::WaitForSingleObject(m_closed, 20000);
            throw new CRfcException("connection closed by peer");
        }
        // Counts down, so failPings = 1 breaks one ping and lets the next succeed.
        if (failPings > 0) {
            --failPings;
            throw new CRfcException("connection broken");
        }
    }

private:
    void Cancelled()
    {
        // A zero timeout only looks at the event and does not wait.
        if (::WaitForSingleObject(m_hCancel, 0) == WAIT_OBJECT_0)
            throw new CRfcException("processing canceled.");
    }
    HANDLE m_closed;
    HANDLE m_release;
};
