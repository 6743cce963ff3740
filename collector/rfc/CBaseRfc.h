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

    // Function-module operations (more come with the request classes).
    virtual void DbDbsysRelease();
    virtual void GetCpuAll();
    virtual void GetMemAll();
    virtual void GetParameter();
    virtual void RfcGetSapSystemParameters();
    virtual void RfcPing();
    virtual void RfcSystemInfo();
    virtual void SaptuneGetStorageInfos();
    virtual void SapwlStatrecReadFile();
    virtual void ThSapRel();
    virtual unsigned ThSapRelPatchcommentCount();
    virtual void ThSapRelPatchcommentLine(unsigned line);
    virtual void ThSapRelFreeTables();
    virtual void ThServerList();
    virtual void ThWpInfo();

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

    // The dispatch mechanism behind the operations, by module name as RfcReleaseDispatch lists it.
    void CallModule(const char* module, void* params);
    unsigned ModuleTableCount(const char* module, const char* table);
    void ModuleTableLine(const char* module, const char* table, void* row, unsigned line);
    void ModuleFreeTables(const char* module);
    // The request object of a module's class, or null when none was created yet.
    CRfcRequest* RequestObject(const char* request_class) const;

    HANDLE m_hConnected; // manual-reset, set while a connection is open
    HANDLE m_hCancel;    // manual-reset; once set, every remote operation raises
    HANDLE m_hIdle;      // manual-reset, set; capture steps reset it while they run
    RFC_HANDLE m_hRfc;
    CString m_release;

    ConnectFields m_connect;
    RfcAttributesRecord m_attributes;
    DbDbsysReleaseParams m_DbDbsysReleaseParams;
    GetCpuAllParams m_GetCpuAllParams;
    GetMemAllParams m_GetMemAllParams;
    GetParameterParams m_GetParameterParams;
    RfcGetSapSystemParametersParams m_RfcGetSapSystemParametersParams;
    RfcSystemInfoParams m_RfcSystemInfoParams;
    SaptuneGetStorageInfosParams m_SaptuneGetStorageInfosParams;
    SapwlStatrecReadFileParams m_SapwlStatrecReadFileParams;
    ThSapRelParams m_ThSapRelParams;
    ThlinesRow m_ThlinesRow;
    ThServerListParams m_ThServerListParams;
    ThWpInfoParams m_ThWpInfoParams;

    RFC_ERROR_INFO_EX m_error;
    CString m_connectString;

protected:
    void CheckCancel();
    void CheckHandle();
    void ResetResults();
    // Ends the library's side of the handle under the connection lock; no wait, no raise.
    void ReleaseHandle();
    void DeleteRequests();

    std::vector<CRfcRequest*> m_requests; // one slot per request class of the dispatch table
    CRITICAL_SECTION m_lock;
};
