#include "CBaseRfc.h"

#include "RfcConnectString.h"
#include "RfcFieldCodec.h"
#include "RfcPasswordScrambler.h"
#include "RfcReleaseDispatch.h"
#include "SapDateTimeParser.h"

#include <cstddef>
#include <cstring>
#include <string>

IMPLEMENT_DYNCREATE(CBaseRfc, CObject)

namespace {

const DWORD kCloseWaitMs = 10000;
const DWORD kIdleWaitMs = 10000;
const DWORD kOpenPauseMs = 20;

// Where each attribute member comes from in the library's attributes record.
struct AttributeField {
    size_t offset;
    unsigned width; // 0: one character
};
const AttributeField kAttributeFields[] = {
    {offsetof(RFC_ATTRIBUTES, dest), 65},           {offsetof(RFC_ATTRIBUTES, own_host), 101},
    {offsetof(RFC_ATTRIBUTES, partner_host), 101},  {offsetof(RFC_ATTRIBUTES, systnr), 3},
    {offsetof(RFC_ATTRIBUTES, sysid), 9},           {offsetof(RFC_ATTRIBUTES, client), 4},
    {offsetof(RFC_ATTRIBUTES, user), 13},           {offsetof(RFC_ATTRIBUTES, language), 2},
    {offsetof(RFC_ATTRIBUTES, trace), 0},           {offsetof(RFC_ATTRIBUTES, ISO_language), 3},
    {offsetof(RFC_ATTRIBUTES, own_codepage), 5},    {offsetof(RFC_ATTRIBUTES, partner_codepage), 5},
    {offsetof(RFC_ATTRIBUTES, rfc_role), 0},        {offsetof(RFC_ATTRIBUTES, own_type), 0},
    {offsetof(RFC_ATTRIBUTES, own_rel), 5},         {offsetof(RFC_ATTRIBUTES, partner_type), 0},
    {offsetof(RFC_ATTRIBUTES, partner_rel), 5},     {offsetof(RFC_ATTRIBUTES, kernel_rel), 5},
    {offsetof(RFC_ATTRIBUTES, CPIC_convid), 9},
};
static_assert(sizeof kAttributeFields / sizeof kAttributeFields[0] == 19, "one source per attribute member");
static_assert(offsetof(RFC_ATTRIBUTES, partner_rel) == 320 && offsetof(RFC_ATTRIBUTES, CPIC_convid) == 330,
              "attribute offsets");

bool IsBlank(const CString& s) {
    for (int i = 0; i < s.GetLength(); ++i)
        if (s[i] != ' ' && s[i] != '\t') return false;
    return true;
}

// Slot offsets of each module's request classes in the facade's request array.
struct SlotTable {
    std::vector<size_t> first;
    size_t total = 0;
    SlotTable() {
        for (const auto& m : RfcReleaseDispatch::Modules()) {
            first.push_back(total);
            total += m.rules.size();
        }
    }
    static const SlotTable& Get() {
        static const SlotTable table;
        return table;
    }
};

size_t ModuleIndex(const RfcModuleDispatch* m) {
    return static_cast<size_t>(m - RfcReleaseDispatch::Modules().data());
}

} // namespace

CBaseRfc::CBaseRfc() : m_hRfc(0) {
    std::memset(&m_error, 0, sizeof m_error);
    m_requests.assign(SlotTable::Get().total, nullptr);
    m_hConnected = CreateEventA(NULL, TRUE, FALSE, NULL);
    m_hCancel = CreateEventA(NULL, TRUE, FALSE, NULL);
    m_hIdle = CreateEventA(NULL, TRUE, TRUE, NULL);
    InitializeCriticalSection(&m_lock);
    m_openCancel = RfcCreateOpenCancel();
    ResetResults();
    RfcInit();
}

CBaseRfc::~CBaseRfc() {
    Cancel();
    // A destructor must not throw: a failing close is dropped. A broken handle is closed too, so
    // the library lets go of it.
    RFC_ERROR_INFO_EX error;
    int code = RfcIsValidHandle(m_hRfc, &error);
    if (code == RFC_OK || code == RFC_CLOSED) {
        try {
            CBaseRfc::Close();
        } catch (CException* e) {
            e->Delete();
        } catch (...) {
        }
    }
    WaitForSingleObject(m_hIdle, kIdleWaitMs);
    DeleteRequests();
    CloseHandle(m_hConnected);
    CloseHandle(m_hCancel);
    CloseHandle(m_hIdle);
    RfcDeleteOpenCancel(m_openCancel);
    DeleteCriticalSection(&m_lock);
}

void CBaseRfc::DeleteRequests() {
    for (auto*& r : m_requests) {
        delete r;
        r = nullptr;
    }
}

void CBaseRfc::ResetResults() {
#define RFC_RECORD(r) m_##r.Reset();
#define RFC_MEMBER(m, reset)
#define RFC_RECORD_END(r)
#include "RfcRecords.def"
#undef RFC_RECORD
#undef RFC_MEMBER
#undef RFC_RECORD_END
}

void CBaseRfc::CheckCancel() {
    if (WaitForSingleObject(m_hCancel, 0) == WAIT_OBJECT_0) ThrowRfcMessage("processing canceled.");
}

void CBaseRfc::Cancel() {
    m_cancelled.store(true);
    SetEvent(m_hCancel);
    // Under the lock, so that an open either sees the cancel before it starts or is ended by it.
    EnterCriticalSection(&m_lock);
    RfcSetOpenCancel(m_openCancel, 1);
    LeaveCriticalSection(&m_lock);
}

void CBaseRfc::ResetCancel() {
    m_cancelled.store(false);
    ResetEvent(m_hCancel);
}

void CBaseRfc::AbortOpen() {
    if (m_opening) RfcSetOpenCancel(m_openCancel, 1);
}

void CBaseRfc::CheckCancelForLine(unsigned line) {
    if (m_cancelled.load(std::memory_order_relaxed)) ThrowRfcMessage("processing canceled.");
    DWORD now = GetTickCount();
    if (line != 1 && now == m_lastCancelTest) return;
    m_lastCancelTest = now;
    CheckCancel();
}

void CBaseRfc::CheckHandle() {
    if (RfcIsValidHandle(m_hRfc, &m_error) != RFC_OK) ThrowRfcException(&m_error);
}

void CBaseRfc::ReleaseHandle() {
    EnterCriticalSection(&m_lock);
    RfcClose(m_hRfc);
    m_hRfc = 0;
    ResetEvent(m_hConnected);
    LeaveCriticalSection(&m_lock);
}

void CBaseRfc::BuildConnectString() {
    std::string fields[RfcConnectString::kFieldCount];
    for (int i = 0; i < RfcConnectString::kFieldCount; ++i) {
        const CStringRfc* f = m_ConnectFields.Member(i);
        fields[i] = std::string(static_cast<LPCTSTR>(*f), f->GetLength());
    }
    m_connectString = RfcConnectString::Build(fields).c_str();
}

void CBaseRfc::Open() {
    CheckCancel();
    int code = RfcIsValidHandle(m_hRfc, &m_error);
    if (code == RFC_CLOSED) {
        // The connection broke under us: let go of the dead handle, then open anew.
        ReleaseHandle();
        code = RfcIsValidHandle(m_hRfc, &m_error);
    }
    if (code == RFC_OK) {
        // Say so, rather than raise whatever the error record held from before.
        std::memset(&m_error, 0, sizeof m_error);
        m_error.group = RFC_ERROR_HANDLE;
        std::strcpy(m_error.key, "RFC_ALREADY_OPEN");
        std::strcpy(m_error.message, "an RFC connection is already open");
    }
    if (code != RFC_INVALID_HANDLE && code != RFC_NO_HANDLE) ThrowRfcException(&m_error);
    BuildConnectString();
    // The lock is not held while the partner is reached: a Close or a Cancel from another thread
    // ends the connect or the logon instead of waiting for it (the logon waits up to the call
    // time-out for a partner that accepted and does not answer).
    EnterCriticalSection(&m_lock);
    const bool cancelled = m_cancelled.load() || WaitForSingleObject(m_hCancel, 0) == WAIT_OBJECT_0;
    if (!cancelled) {
        RfcSetOpenCancel(m_openCancel, 0);  // an abort of an earlier open is over
        m_opening = true;
    }
    LeaveCriticalSection(&m_lock);
    if (cancelled) ThrowRfcMessage("processing canceled.");
    RFC_ERROR_INFO_EX error;
    std::memset(&error, 0, sizeof error);
    const RFC_HANDLE handle = RfcOpenExCancelable(m_connectString, &error, m_openCancel);
    EnterCriticalSection(&m_lock);
    m_opening = false;
    m_hRfc = handle;
    m_error = error;
    LeaveCriticalSection(&m_lock);
    Sleep(kOpenPauseMs);
    if (RfcIsValidHandle(m_hRfc, NULL) != RFC_OK) ThrowRfcException(&m_error);
    SetEvent(m_hConnected);
}

void CBaseRfc::GetAttributes() {
    CheckCancel();
    CheckHandle();
    RFC_ATTRIBUTES attributes;
    std::memset(&attributes, 0, sizeof attributes);
    if (RfcGetAttributes(m_hRfc, &attributes) != RFC_OK) {
        RfcLastErrorEx(&m_error);
        ThrowRfcException(&m_error);
    }
    const char* base = reinterpret_cast<const char*>(&attributes);
    for (int i = 0; i < RfcAttributesRecord::kCount; ++i) {
        const AttributeField& f = kAttributeFields[i];
        if (f.width == 0)
            m_RfcAttributesRecord.Member(i)->SetFromChar1(base + f.offset);
        else
            m_RfcAttributesRecord.Member(i)->SetFromChar(base + f.offset, f.width);
    }
}

void CBaseRfc::VerifyRelease() {
    CheckCancel();
    CheckHandle();
    // An old kernel reports its release blank: ask the system itself then.
    if (!IsBlank(m_RfcAttributesRecord.m_PARTNER_REL)) {
        m_release = m_RfcAttributesRecord.m_PARTNER_REL;
    } else {
        RfcGetSapSystemParameters();
        const CStringRfc& r = m_RfcGetSapSystemParametersParams.m_SAP_SYSTEM_RELEASE;
        if (IsBlank(r)) ThrowRfcMessage("unable to verify R/3 release.");
        m_release = r;
    }
    std::string release(static_cast<LPCTSTR>(m_release), m_release.GetLength());
    if (!RfcReleaseDispatch::Supported(release)) {
        CString text;
        text.Format("R/3 release %s is not supported.", static_cast<LPCTSTR>(m_release));
        ThrowRfcMessage(text);
    }
}

void CBaseRfc::Close() {
    // Close comes from the stopping thread while the owner may be in a call: the error record
    // the owner's calls fill is left to them.
    RFC_ERROR_INFO_EX error;
    std::memset(&error, 0, sizeof error);
    // Nothing open (never opened, opening failed, or an open in progress, which is ended here and
    // then fails without leaving a connection open): nothing to wait for, nothing to close.
    EnterCriticalSection(&m_lock);
    AbortOpen();
    int code = RfcIsValidHandle(m_hRfc, &error);
    const bool nothingOpen = code == RFC_INVALID_HANDLE || code == RFC_NO_HANDLE;
    if (nothingOpen) {
        m_hRfc = 0;
        ResetEvent(m_hConnected);
    }
    LeaveCriticalSection(&m_lock);
    if (nothingOpen) return;
    WaitForSingleObject(m_hConnected, kCloseWaitMs);
    code = RfcIsValidHandle(m_hRfc, &error);
    if (code != RFC_OK && code != RFC_CLOSED && code != RFC_INVALID_HANDLE && code != RFC_NO_HANDLE)
        ThrowRfcException(&error);
    ReleaseHandle();
}

// ---- dispatch

void CBaseRfc::CallModule(const char* module, void* params, CStringRfc* preset, LPCTSTR value) {
    CheckCancel();
    CheckHandle();
    if (preset) *preset = value;
    const RfcModuleDispatch* m = RfcReleaseDispatch::Find(module);
    if (!m) return;
    std::string release(static_cast<LPCTSTR>(m_release), m_release.GetLength());
    int rule = RfcReleaseDispatch::Select(*m, release);
    if (rule < 0) return; // the partner's release has no layout of this module: skipped quietly
    CRfcRequest*& slot = m_requests[SlotTable::Get().first[ModuleIndex(m)] + static_cast<size_t>(rule)];
    if (!slot) {
        const char* name = m->rules[static_cast<size_t>(rule)].request_class;
        CRuntimeClass* rc = CRuntimeClass::FromName(name);
        CObject* object = rc ? rc->CreateObject() : nullptr;
        slot = dynamic_cast<CRfcRequest*>(object);
        if (!slot) {
            delete object;
            CString text;
            text.Format("request class %s is not available.", name);
            ThrowRfcMessage(text);
        }
    }
    RFC_HANDLE handle = m_hRfc.load();
    slot->Call(&handle, params);
}

CRfcRequest* CBaseRfc::RequestObject(const char* request_class) const {
    const auto& modules = RfcReleaseDispatch::Modules();
    for (size_t mi = 0; mi < modules.size(); ++mi)
        for (size_t ri = 0; ri < modules[mi].rules.size(); ++ri)
            if (std::strcmp(modules[mi].rules[ri].request_class, request_class) == 0)
                return m_requests[SlotTable::Get().first[mi] + ri];
    return nullptr;
}

namespace {

// The request object whose tables the accessors read: the one the partner's present release
// selects. Another release's object (left from before a change of release) holds tables of an
// earlier call and another layout, so it is never read; a release that selects no class has no
// tables to read.
CRfcRequest* CurrentWithTable(const std::vector<CRfcRequest*>& requests, const char* module, const char* table,
                              const CString& release_text) {
    const RfcModuleDispatch* m = RfcReleaseDispatch::Find(module);
    if (!m) return nullptr;
    std::string release(static_cast<LPCTSTR>(release_text), release_text.GetLength());
    int rule = RfcReleaseDispatch::Select(*m, release);
    if (rule < 0) return nullptr;
    CRfcRequest* r = requests[SlotTable::Get().first[ModuleIndex(m)] + static_cast<size_t>(rule)];
    return r && (!table || r->HasTable(table)) ? r : nullptr;
}

} // namespace

unsigned CBaseRfc::ModuleTableCount(const char* module, const char* table) {
    CheckCancelForLine(0);
    CRfcRequest* r = CurrentWithTable(m_requests, module, table, m_release);
    return r ? r->TableCount(table) : 0;
}

void CBaseRfc::ModuleTableLine(const char* module, const char* table, void* row, unsigned line) {
    CheckCancelForLine(line);
    if (CRfcRequest* r = CurrentWithTable(m_requests, module, table, m_release)) r->TableLine(table, row, line);
}

CRfcRequest* CBaseRfc::ModuleTableRequest(const char* module, const char* table) const {
    return CurrentWithTable(m_requests, module, table, m_release);
}

void CBaseRfc::ModuleFreeTables(const char* module) {
    CheckCancel();
    if (CRfcRequest* r = CurrentWithTable(m_requests, module, nullptr, m_release)) r->FreeTables();
}

// ---- operations, from the table

#define RFC_OP_CALL(op, module, params) \
    void CBaseRfc::op() { CallModule(module, &m_##params); }
#define RFC_OP_CALL0(op, module) \
    void CBaseRfc::op() { CallModule(module, nullptr); }
#define RFC_OP_CALL_PRESET(op, module, params, member, value) \
    void CBaseRfc::op() { CallModule(module, &m_##params, &m_##params.m_##member, value); }
#define RFC_OP_COUNT(op, module, table, accessor) \
    unsigned CBaseRfc::op() { return ModuleTableCount(module, table); }
#define RFC_OP_LINE(op, module, table, row, accessor) \
    void CBaseRfc::op(unsigned line) { ModuleTableLine(module, table, &m_##row, line); }
#define RFC_OP_SINGLE(op, module, table, row, accessor) \
    void CBaseRfc::op() { ModuleTableLine(module, table, &m_##row, 1); }
#define RFC_OP_FREE(op, module) \
    void CBaseRfc::op() { ModuleFreeTables(module); }
#include "RfcOperations.def"
#undef RFC_OP_CALL
#undef RFC_OP_CALL0
#undef RFC_OP_CALL_PRESET
#undef RFC_OP_COUNT
#undef RFC_OP_LINE
#undef RFC_OP_SINGLE
#undef RFC_OP_FREE

// ---- helpers

void CBaseRfc::ParseSapDateTime(LPCTSTR text, int* year, int* month, int* day, int* hour, int* minute,
                                int* second) {
    if (WaitForSingleObject(m_hCancel, 0) == WAIT_OBJECT_0) return;
    *year = *month = *day = *hour = *minute = *second = 0;
    std::string s = text ? text : "";
    if (s.find_first_not_of(" \t") == std::string::npos) ThrowRfcMessage("no SAP collector data");
    SapDateTimeParser::Fields f;
    std::string error = SapDateTimeParser::Parse(s, f);
    *year = f.year;
    *month = f.month;
    *day = f.day;
    *hour = f.hour;
    *minute = f.minute;
    *second = f.second;
    if (!error.empty()) ThrowRfcMessage(error.c_str());
}

CTime CBaseRfc::GetHostClock() {
    CheckCancel();
    m_GetParameterParams.m_LOCAL_REMOTE = "LOCAL";
    m_GetParameterParams.m_LOGICAL_DESTINATION = "";
    GetParameter();
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    ParseSapDateTime(m_GetParameterParams.m_FP_LASTCOLLWRT, &year, &month, &day, &hour, &minute, &second);
    // A cancel that arrived between the two tests left the values unread.
    CheckCancel();
    return CTime(year, month, day, hour, minute, second, -1);
}

void CBaseRfc::ScramblePassword(CString& text) {
    std::string s(static_cast<LPCTSTR>(text), text.GetLength());
    RfcPasswordScrambler::Scramble(s);
    text = CString(s.data(), static_cast<int>(s.size()));
}

void CBaseRfc::UnscramblePassword(CString& text) {
    std::string s(static_cast<LPCTSTR>(text), text.GetLength());
    RfcPasswordScrambler::Unscramble(s);
    text = CString(s.data(), static_cast<int>(s.size()));
}

void CBaseRfc::AbapTypeToRfcType(int letter, unsigned* type) {
    unsigned t = 0;
    if (!RfcFieldCodec::AbapTypeToRfcType(letter, t)) ThrowRfcMessage("Invalid Data Type Parameter.");
    *type = t;
}

void CBaseRfc::CheckRfcType(unsigned type) {
    if (!RfcFieldCodec::CheckRfcType(type)) ThrowRfcMessage("Invalid ABAP Data Type.");
}

void CBaseRfc::RfcTypeLength(unsigned type, unsigned* length) {
    if (!RfcFieldCodec::RfcTypeLength(type, *length)) ThrowRfcMessage("Invalid ABAP Data Type.");
}

CString& CBaseRfc::GetExceptionMessage(CException* e, CString& text) { return ::GetExceptionMessage(e, text); }
