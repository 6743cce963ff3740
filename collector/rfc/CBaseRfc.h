// The RFC facade: one object per RFC connection. It builds the connect string, opens and closes
// the connection, reads its attributes, checks the partner's release, and reaches every function
// module through a request object chosen by the partner's release (RfcReleaseDispatch).
//
// Every remote operation first tests the cancel event without waiting and raises
// "processing canceled." when it is set. Failures are thrown as CRfcException by pointer.
#pragma once

#include <windows.h>

#include "CRfcException.h"
#include "CRfcRequest.h"
#include "RfcRecords.h"
#include "qelafx/object.h"
#include "qelafx/string.h"
#include "qelafx/time.h"
#include "qelrfc/rfc.h"

#include <atomic>
#include <vector>

class CBaseRfc : public CObject {
    DECLARE_DYNCREATE(CBaseRfc)
public:
    CBaseRfc();
    ~CBaseRfc() override; // never throws

    void Serialize(CArchive& ar) override {}

    virtual void Open();
    virtual void VerifyRelease();
    virtual void GetAttributes();
    virtual void Close();

    // One operation per function-module call and table accessor, slots 7 to 145, from the table.
#define RFC_OP_CALL(op, module, params) virtual void op();
#define RFC_OP_CALL0(op, module) virtual void op();
#define RFC_OP_CALL_PRESET(op, module, params, member, value) virtual void op();
#define RFC_OP_COUNT(op, module, table, accessor) virtual unsigned op();
#define RFC_OP_LINE(op, module, table, row, accessor) virtual void op(unsigned line);
#define RFC_OP_SINGLE(op, module, table, row, accessor) virtual void op();
#define RFC_OP_FREE(op, module) virtual void op();
#include "RfcOperations.def"
#undef RFC_OP_CALL
#undef RFC_OP_CALL0
#undef RFC_OP_CALL_PRESET
#undef RFC_OP_COUNT
#undef RFC_OP_LINE
#undef RFC_OP_SINGLE
#undef RFC_OP_FREE

    virtual void ParseSapDateTime(LPCTSTR text, int* year, int* month, int* day, int* hour, int* minute,
                                  int* second);
    virtual CTime GetHostClock();
    virtual void ScramblePassword(CString& text);
    virtual void UnscramblePassword(CString& text);
    virtual void AbapTypeToRfcType(int letter, unsigned* type);
    virtual void CheckRfcType(unsigned type);
    virtual void RfcTypeLength(unsigned type, unsigned* length);
    virtual void BuildConnectString();
    virtual CString& GetExceptionMessage(CException* e, CString& text);

    // The dispatch behind the operations, by module name as RfcReleaseDispatch lists it. A preset
    // member, when given, receives its value after the cancel and connection tests.
    void CallModule(const char* module, void* params, CStringRfc* preset = nullptr, LPCTSTR value = nullptr);
    unsigned ModuleTableCount(const char* module, const char* table);
    void ModuleTableLine(const char* module, const char* table, void* row, unsigned line);
    void ModuleFreeTables(const char* module);
    // The request object whose table the accessors of that module read (null when there is none
    // yet), for a reader of the lines in place.
    CRfcRequest* ModuleTableRequest(const char* module, const char* table) const;
    // The request object of a class, or null when none was created yet.
    CRfcRequest* RequestObject(const char* request_class) const;

    // Sets the cancel event and tells the table reads at once; an open in progress (its connect
    // or logon) ends at once and fails. A bare SetEvent(m_hCancel) is seen by every call, but by
    // a count or line read only within a clock tick (below), and not by an open in progress.
    void Cancel();
    // Clears the cancel again, for a new set-up on an object that holds no open connection.
    void ResetCancel();

    HANDLE m_hConnected; // manual-reset, set while a connection is open
    HANDLE m_hCancel;    // manual-reset; once set, every remote operation raises (set by Cancel)
    HANDLE m_hIdle;      // manual-reset, set; capture steps reset it while they run
    // Read by the thread that calls while the stopping thread's Close writes it.
    std::atomic<RFC_HANDLE> m_hRfc;
    CString m_release;

    // The connect fields, the attributes and every result record (RfcRecords.def).
#define RFC_RECORD(r) r m_##r;
#define RFC_MEMBER(m, reset)
#define RFC_RECORD_END(r)
#include "RfcRecords.def"
#undef RFC_RECORD
#undef RFC_MEMBER
#undef RFC_RECORD_END

    RFC_ERROR_INFO_EX m_error;
    CString m_connectString;

protected:
    void CheckCancel();
    // For line counts and reads, which a caller's loop makes by the thousand: Cancel's flag is
    // read at every one; the cancel event itself is asked for line 1 and otherwise at most once
    // per clock tick, since under Wine each wait is a round trip to the server.
    void CheckCancelForLine(unsigned line);
    void CheckHandle();
    void ResetResults();
    // Ends the library's side of the handle under the connection lock; no wait, no raise.
    void ReleaseHandle();
    // Ends an open in progress (under m_lock): Close from another thread, or Cancel.
    void AbortOpen();
    void DeleteRequests();

    std::vector<CRfcRequest*> m_requests; // one slot per request class of the dispatch table
    // Guards the handle and the state of an open; never held across a connect, a logon or a call.
    CRITICAL_SECTION m_lock;
    RFC_OPEN_CANCEL m_openCancel;  // ends this object's open in progress
    bool m_opening = false;        // an open is in progress; under m_lock
    DWORD m_lastCancelTest = 0; // GetTickCount of the last cancel test of a count or line read
    std::atomic<bool> m_cancelled{false}; // set by Cancel, read without a wait
};
