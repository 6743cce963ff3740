// Stand-ins for the request classes of collector/fm that the facade tests need: they register
// under the real class names and do the least a real one does.
#include "CBaseRfc.h"
#include "CRfcException.h"
#include "CRfcRequest.h"
#include "RfcRecords.h"

#include <cstring>

namespace {

// Makes one synchronous call without exporting parameters or tables: the zeroed one-element arrays
// are lists whose first entry already has a null name and so ends them. A null importing gets the
// same empty list. A result other than RFC_OK is turned into an exception built from the library's
// last error, so callers have no return code to check.
void CallOrThrow(RFC_HANDLE h, const char* module, RFC_PARAMETER* importing) {
    RFC_PARAMETER none[1] = {};
    RFC_TABLE tables[1] = {};
    char* exception = nullptr;
    if (RfcCallReceive(h, module, none, importing ? importing : none, tables, &exception) != RFC_OK) {
        RFC_ERROR_INFO_EX error;
        RfcLastErrorEx(&error);
        ThrowRfcException(&error);
    }
}

} // namespace

class CRfcPing_30D : public CRfcRequest {
    DECLARE_DYNCREATE(CRfcPing_30D)
public:
    void Call(RFC_HANDLE* handle, void*) override { CallOrThrow(*handle, "RFC_PING", nullptr); }
};
IMPLEMENT_DYNCREATE(CRfcPing_30D, CObject)

class CRfcGetSapSystemParameters_30D : public CRfcRequest {
    DECLARE_DYNCREATE(CRfcGetSapSystemParameters_30D)
public:
    void Call(RFC_HANDLE* handle, void* params) override {
        // These buffers receive raw fields with no terminating NUL, which is why the lengths 4 and
        // 12 appear both in the parameter list and in the conversions below.
        char date_format[1], decimal_sign[1], language[1], release[4], user[12];
        RFC_PARAMETER importing[] = {{"DATE_FORMAT", 0, RFCTYPE_CHAR, 1, date_format},
                                     {"DECIMAL_SIGN", 0, RFCTYPE_CHAR, 1, decimal_sign},
                                     {"LANGUAGE", 0, RFCTYPE_CHAR, 1, language},
                                     {"SAP_SYSTEM_RELEASE", 0, RFCTYPE_CHAR, 4, release},
                                     {"USER_NAME", 0, RFCTYPE_CHAR, 12, user},
                                     {nullptr, 0, 0, 0, nullptr}};
        // A failed call throws here, before the uninitialised buffers are read or params is
        // changed.
        CallOrThrow(*handle, "RFC_GET_SAP_SYSTEM_PARAMETERS", importing);
        auto* p = static_cast<RfcGetSapSystemParametersParams*>(params);
        p->m_DATE_FORMAT.SetFromChar1(date_format);
        p->m_DECIMAL_SIGN.SetFromChar1(decimal_sign);
        p->m_LANGUAGE.SetFromChar1(language);
        p->m_SAP_SYSTEM_RELEASE.SetFromChar(release, 4);
        p->m_USER_NAME.SetFromChar(user, 12);
    }
};
IMPLEMENT_DYNCREATE(CRfcGetSapSystemParameters_30D, CObject)

// GET_PARAMETER comes to the simulator later; this one answers from the test's clock text.
const char* g_fake_lastcollwrt = "Mon Jan 14 12:34:56 2002";
class CGetParameter_30D : public CRfcRequest {
    DECLARE_DYNCREATE(CGetParameter_30D)
public:
    void Call(RFC_HANDLE*, void* params) override {
        auto* p = static_cast<GetParameterParams*>(params);
        // The length is measured at each call, so a test may point g_fake_lastcollwrt at a text of
        // another length; the pointer must not be null.
        p->m_FP_LASTCOLLWRT.SetFromChar(g_fake_lastcollwrt, static_cast<unsigned>(std::strlen(g_fake_lastcollwrt)));
    }
};
IMPLEMENT_DYNCREATE(CGetParameter_30D, CObject)

// Remembers what TH_SAPREL would send, and offers one PATCHCOMMENT line.
CString g_sent_dynpro;
// Call needs no connection: it copies m_DYNPRO into a global that outlives the request object, so
// a test can look at it afterwards.
class CThSapRel_30D : public CRfcRequest {
    DECLARE_DYNCREATE(CThSapRel_30D)
public:
    void Call(RFC_HANDLE*, void* params) override { g_sent_dynpro = static_cast<ThSapRelParams*>(params)->m_DYNPRO; }
    BOOL HasTable(LPCTSTR table) const override { return std::strcmp(table, "PATCHCOMMENT") == 0; }
    unsigned TableCount(LPCTSTR) override { return 1; }
    void TableLine(LPCTSTR, void* row, unsigned line) override {
        if (line != 1) ThrowRfcMessage("no such line");
        static_cast<ThlinesRow*>(row)->m_THLINE = "patch 1";
    }
};
IMPLEMENT_DYNCREATE(CThSapRel_30D, CObject)

// The extended workload reader of a 46C partner: two V2_NORMAL_RECORDS lines, the first with a
// response time, the second without.
class CSapwlStatrecReadFile_46Cx : public CRfcRequest {
    DECLARE_DYNCREATE(CSapwlStatrecReadFile_46Cx)
public:
    // Until Call has run, TableCount reports 0 lines; afterwards it stays at 2 however often Call
    // is repeated.
    void Call(RFC_HANDLE*, void*) override { calls_++; }
    BOOL HasTable(LPCTSTR table) const override { return std::strcmp(table, "V2_NORMAL_RECORDS") == 0; }
    unsigned TableCount(LPCTSTR) override { return calls_ ? 2 : 0; }
    void TableLine(LPCTSTR, void* row, unsigned line) override {
        auto* r = static_cast<SapwlStatrecReadFileV2NormalRecordsRow*>(row);
        r->m_TCODE = line == 1 ? "SE38" : "VA01";
        if (line == 1) r->m_RESPTI = "5";
    }

private:
    int calls_ = 0;
};
IMPLEMENT_DYNCREATE(CSapwlStatrecReadFile_46Cx, CObject)
