// Every request class, generated from its module's interface. The interfaces are tables: the
// workload structures in FmWorkloadTables.h, the parameter lists below.
#include "FmRequestClasses.h"

#include "CRfcFunctionModule.h"
#include "FmRequestClass.h"
#include "FmCollectorTables.h"
#include "FmWorkloadTables.h"

#include <map>
#include <mutex>
#include <string>

namespace {

// Makes a new structure object on each call, even for a name already used, so two layouts can give
// the same SAP name different elements without affecting each other.
std::shared_ptr<FmStructure> S(const char* name, const char* elements) {
    return std::make_shared<FmStructure>(name, elements);
}

// Connects a table name known only at run time to a record type fixed at compile time. The names
// are tried in turn; one that matches none gets an empty record type. A table added to the
// workload layouts therefore needs a row here too, or it will be built without a record.
FmRecordType WorkloadRowType(const std::string& table) {
// Pastes the second argument into the type name: AdmMessageRecords selects
// SapwlStatrecReadFileAdmMessageRecordsRow. The first argument is compared as text and must equal
// the table name exactly.
#define FMW_ROW(t, r) \
    if (table == t) return FmRecordTypeOf<SapwlStatrecReadFile##r##Row>();
    FMW_ROW("ADM_MESSAGE_RECORDS", AdmMessageRecords)
    FMW_ROW("DB_PROCEDURE_RECORDS", DbProcedureRecords)
    FMW_ROW("NORM_SUBRECORD_INDEX", NormSubrecordIndex)
    FMW_ROW("V1_NORMAL_RECORDS", V1NormalRecords)
    FMW_ROW("V1_TABLE_RECORDS", V1TableRecords)
    FMW_ROW("V2_BTC_STEP_RECORDS", V2BtcStepRecords)
    FMW_ROW("V2_NORMAL_RECORDS", V2NormalRecords)
    FMW_ROW("V2_RFC_CLIENT_DEST_RECORDS", V2RfcClientDestRecords)
    FMW_ROW("V2_RFC_CLIENT_RECORDS", V2RfcClientRecords)
    FMW_ROW("V2_RFC_SERVER_DEST_RECORDS", V2RfcServerDestRecords)
    FMW_ROW("V2_RFC_SERVER_RECORDS", V2RfcServerRecords)
    FMW_ROW("V2_RFC_TIME_INT_RECORDS", V2RfcTimeIntRecords)
    FMW_ROW("V2_SPOOL_ACTIVITY_RECORDS", V2SpoolActivityRecords)
    FMW_ROW("V2_SPOOL_PRINT_RECORDS", V2SpoolPrintRecords)
    FMW_ROW("V2_TABLE_RECORDS", V2TableRecords)
#undef FMW_ROW
    return FmRecordType{};
}

// Builds a new module and hands ownership to the caller, which is FmWorkloadModule. The layout is
// used directly as an index into FmWorkloadLayouts(), so it must be one of the rows there.
FmModule* BuildWorkload(int layout, bool extended) {
    const FmWorkloadLayout& l = FmWorkloadLayouts()[layout];
    // The std::string makes this a comparison of text; two plain character pointers would be
    // compared by address. Only the row 30D counts as old, and every other layout takes the newer
    // parameters.
    bool old = std::string(l.release) == "30D";
    auto* m = new FmModule("SAPWL_STATREC_READ_FILE", FmRecordTypeOf<SapwlStatrecReadFileParams>());
    m->Export("NO_BUFFER_FLUSH", "C1").Export("NO_OF_RECORDS", "I").Export("READ_CLIENT", "C3");
    m->Export("READ_END_DATE", "D").Export("READ_END_TIME", "T").Export("READ_EXCLUDE_USERNAME", "C12");
    m->Export("READ_START_DATE", "D").Export("READ_START_TIME", "T").Export("READ_USERNAME", "C12");
    // The file name sent is 128 characters wide in the old layout and 100 in the others.
    m->Export("READ_WORKPROCESS", "X2").Export("STATISTIC_FILE", old ? "C128" : "C100");
    m->Import("FILE_ERROR", "C128").Import("RECORDS_READ", "I");
    if (old) {
        // The old layout continues by offset: one goes out as READ_START_OFFSET and
        // READ_CONTINUE_OFFSET comes back. STATISTIC_VERSION exists only here.
        m->Export("READ_START_OFFSET", "I").Export("STATISTIC_VERSION", "I");
        m->Import("READ_CONTINUE_OFFSET", "I").Import("STATISTIC_VERSION_USED", "I");
    } else {
        // The newer layouts continue by record number and have a direction flag, hence the two
        // continue numbers that come back, one for backward and one for forward.
        m->Export("READ_CONTINUE_RECORDNO", "I").Export("READ_FORWARD", "C1");
        m->Import("CONTINUE_RECORDNO_BACKWARD", "I").Import("CONTINUE_RECORDNO_FORWARD", "I");
        m->Import("EOF_REACHED", "C1").Import("PROBLEMS", "I");
    }
    // The row with a null table name ends the list.
    for (const FmWorkloadTable* t = l.tables; t->table; ++t) {
        std::string name = t->table;
        // The extended form keeps just these two tables and leaves the others undeclared; the
        // parameters above are the same in both forms.
        if (extended && name != "V2_BTC_STEP_RECORDS" && name != "V2_NORMAL_RECORDS") continue;
        m->Table(t->table, S(t->structure, t->elements), WorkloadRowType(name));
    }
    return m;
}

} // namespace

// Builds a module at its first use and returns the same object afterwards. The lock covers lookup
// and building, so two threads asking for one layout cannot build it twice. The reference stays
// valid after the lock is released because the module itself lives on the heap and is not
// replaced.
FmModule& FmWorkloadModule(int layout, bool extended) {
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<FmModule>> modules; // live as long as the process
    std::lock_guard<std::mutex> lock(mutex);
    // Each layout has two keys: layout 3 is 6 in the plain form and 7 in the extended one. The
    // subscript inserts an empty pointer for a new key, which the next line recognises. If
    // building throws, the pointer stays empty and the next call tries again.
    std::unique_ptr<FmModule>& m = modules[layout * 2 + (extended ? 1 : 0)];
    if (!m) m.reset(BuildWorkload(layout, extended));
    return *m;
}

namespace {
FmModule& SystemInfoModule(int layout);

// No parameters, hence the empty record type. The single-layout modules are local statics: the
// language runs the initialiser once and lets other threads wait, so they need no mutex of their
// own.
FmModule& PingModule() {
    static FmModule m = FmModule("RFC_PING", FmRecordType{}).CallReceiveOnly();
    return m;
}

// The calls are chained on a temporary, whose finished state initialises the static. Each name and
// width has to agree with the SAP interface.
FmModule& SystemParametersModule() {
    static FmModule m = FmModule("RFC_GET_SAP_SYSTEM_PARAMETERS", FmRecordTypeOf<RfcGetSapSystemParametersParams>())
                            .Import("DATE_FORMAT", "C30")
                            .Import("DECIMAL_SIGN", "C1")
                            .Import("LANGUAGE", "C1")
                            .Import("SAP_SYSTEM_RELEASE", "C4")
                            .Import("USER_NAME", "C12");
    return m;
}

// The values that come back carry the prefix FP_, unlike those of the collector table modules
// below: FP_ACTIVEFLAG here is ACTIVEFLAG there. The two exporting fields are the same in both.
FmModule& GetParameterModule() {
    static FmModule m = FmModule("GET_PARAMETER", FmRecordTypeOf<GetParameterParams>())
                            .Export("LOCAL_REMOTE", "C6")
                            .Export("LOGICAL_DESTINATION", "C32")
                            .Import("FP_ACTIVEFLAG", "I")
                            .Import("FP_COLLSINCE", "C25")
                            .Import("FP_COLLVERSION", "C52")
                            .Import("FP_DETAILSCOLL", "I")
                            .Import("FP_DETAILSMODE", "I")
                            .Import("FP_DETAILSREQI", "I")
                            .Import("FP_IDLEAFTER", "I")
                            .Import("FP_IDLEINTERVAL", "I")
                            .Import("FP_INTERVAL", "I")
                            .Import("FP_LASTCOLLINT", "I")
                            .Import("FP_LASTCOLLWRT", "C25")
                            .Import("FP_MAXRECORDS", "I")
                            .Import("FP_NORMCOLLINT", "I")
                            .Import("FP_OPSYSTEM", "C52")
                            .Import("FP_RECCOUNT", "I")
                            .Import("FP_RECORDSIZE", "I")
                            .Import("FP_TRACELEVEL", "I");
    return m;
}

// Two short texts are received and nothing is sent.
FmModule& DbsysReleaseModule() {
    static FmModule m = FmModule("DB_DBSYS_RELEASE", FmRecordTypeOf<DbDbsysReleaseParams>())
                            .Import("DBSYSTEM", "C3")
                            .Import("RELEASE", "C7");
    return m;
}

// The last argument equals the width of THLINE:C80; the tables of TH_SAPREL pass the same pair, so
// the two numbers should be changed together.
FmModule& RequestQueueModule() {
    static FmModule m = FmModule("TH_REQUEST_QUEUE", FmRecordType{})
                            .Table("REQUEST_QUEUES", S("THLINES", "THLINE:C80"), FmRecordTypeOf<ThlinesRow>(), 80);
    return m;
}

// Both tables have the structure PARMVALUES but separate row types, so their records cannot be
// mixed up by the compiler.
FmModule& ServerParametersModule() {
    static const char* const kParmValues = "STATUS:I PARAM_NAME:C60 USER_VALUE:C60 DFL_VALUE:C60";
    static FmModule m =
        FmModule("PFL_GET_SERVER_PARAM_VALUES", FmRecordType{})
            .Table("SUBST_SRV_PARAM_TBL", S("PARMVALUES", kParmValues),
                   FmRecordTypeOf<PflGetServerParamValuesSubstSrvParamTblRow>())
            .Table("USUBST_SRV_PARAM_TBL", S("PARMVALUES", kParmValues),
                   FmRecordTypeOf<PflGetServerParamValuesUsubstSrvParamTblRow>());
    return m;
}

// The lambda allows loops, which a chain of calls does not, while the static is still initialised
// only once.
FmModule& ThSapRelModule() {
    static FmModule m = [] {
        FmModule t("TH_SAPREL", FmRecordTypeOf<ThSapRelParams>());
        t.Export("DYNPRO", "C1");
        // Five texts of equal width; a further one needs its name here and a member in
        // ThSapRelParams.
        for (const char* k : {"KERN_COMP_ON", "KERN_COMP_TIME", "KERN_DBLIB", "KERN_PATCHLEVEL", "KERN_REL"})
            t.Import(k, "C80");
        // Four tables with the same line structure and the same row type, so the table name alone
        // tells their lines apart.
        for (const char* table : {"PATCHCOMMENT", "SUPP_DB_SAP", "SUPP_DB_VENDOR", "SUPP_OP_SYS"})
            t.Table(table, S("THLINES", "THLINE:C80"), FmRecordTypeOf<ThlinesRow>(), 80);
        return t;
    }();
    return m;
}

// RFC_SYSTEM_INFO in its three layouts: RFCSI grows by RFCKERNRL (40A) and RFCHOST2 (46A), its
// reserve shrinks so that the structure stays 200 bytes.
FmModule& SystemInfoModule(int layout) {
    // The part common to all layouts, 152 characters long. It ends in a blank so that the tail can
    // be appended directly.
    static const char* const kRfcsi =
        "RFCPROTO:C3 RFCCHARTYP:C4 RFCINTTYP:C3 RFCFLOTYP:C3 RFCDEST:C32 RFCHOST:C8 RFCSYSID:C8 RFCDATABS:C8 "
        "RFCDBHOST:C32 RFCDBSYS:C10 RFCSAPRL:C4 RFCMACH:C5 RFCOPSYS:C10 RFCTZONE:C6 RFCDAYST:C1 RFCIPADDR:C15 ";
    // One slot per layout, so layout must be 0, 1 or 2; it is used as an index without a check.
    static std::unique_ptr<FmModule> modules[3];
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    if (!modules[layout]) {
        std::string rfcsi = kRfcsi;
        // Each tail adds 48 characters to the common 152: 48, then 4 + 44, then 4 + 32 + 12. A new
        // element must be taken out of RFCSI_RESV in the same way, or the total leaves 200.
        rfcsi += layout == 0 ? "RFCSI_RESV:C48" : layout == 1 ? "RFCKERNRL:C4 RFCSI_RESV:C44"
                                                              : "RFCKERNRL:C4 RFCHOST2:C32 RFCSI_RESV:C12";
        auto* m = new FmModule("RFC_SYSTEM_INFO", FmRecordTypeOf<RfcSystemInfoParams>());
        m->Import("CURRENT_RESOURCES", "I").Import("MAXIMAL_RESOURCES", "I").Import("RECOMMENDED_DELAY", "I");
        m->Import("RFC_LOGIN_COMPLETE", "C1");
        // DIALOG_USER_TYPE is declared from the second layout on; all three share one record type.
        if (layout > 0) m->Import("DIALOG_USER_TYPE", "C1");
        m->ImportStructure("RFCSI_EXPORT", S("RFCSI", rfcsi.c_str()));
        modules[layout].reset(m);
    }
    return *modules[layout];
}

// The collector's table modules by their index in FmCollectorModules().
template <class P, class R>
FmModule& CollectorModule(int index) {
    // One module per index, also where two layouts share their record types.
    static std::mutex mutex;
    // A static in a template exists once per pair of record types. GetCpuAll uses indexes 0 and 1
    // with the same types, so both meet in one map and only the index separates them.
    static std::map<int, std::unique_ptr<FmModule>> modules;
    std::lock_guard<std::mutex> lock(mutex);
    std::unique_ptr<FmModule>& module = modules[index];
    if (!module) {
        // The index chooses the description while P and R come from the caller, so the two must
        // belong together; FmCollectorRequestModule holds the pairing.
        const FmCollectorModule& d = FmCollectorModules()[index];
        module.reset(new FmModule(d.module, FmRecordTypeOf<P>()));
        module->Export("LOCAL_REMOTE", "C6").Export("LOGICAL_DESTINATION", "C32");
        module->Import("ACTIVEFLAG", "I").Import("DETAILSCOLL", "I").Import("DETAILSMODE", "I");
        // The name of the C3 field comes from the description because it differs between modules;
        // its neighbours have fixed names.
        module->Import("DETAILSREQI", "I").Import(d.read_flag, "C3").Import("INTERVAL", "I");
        module->Import("LASTCOLLINT", "I").Import("LASTCOLLWRT", "C25").Import("NORMCOLLINT", "I");
        // Declared only where the description says so, as not every module has this field.
        if (d.op_system) module->Import("OP_SYSTEM", "C52");
        module->Table(d.table, S(d.structure, d.elements), FmRecordTypeOf<R>());
    }
    return *module;
}

} // namespace

// Turns the service bits of one byte into text, lowest bit first. 0x0B has bits 0, 1 and 3 and
// gives "Dialog Update Backg."; 0 gives an empty text. Bits 6 and 7 are ignored.
void FmServicesText(const uint8_t* field, CStringRfc& member) {
    // The position is the bit number. The trailing blanks separate the names; whichever name comes
    // last, its blank is removed below.
    static const char* const names[] = {"Dialog ", "Update ", "Enqueue ", "Backg. ", "Spool ", "Upd2"};
    std::string text;
    for (int bit = 0; bit < 6; ++bit)
        if (*field & (1u << bit)) text += names[bit];
    while (!text.empty() && text.back() == ' ') text.pop_back();
    member = text.c_str();
}

namespace {

// Both layouts read MSGTYPES through FmServicesText, so the record gets the same readable text
// although the field is declared as B in one and X1 in the other. The layout must be 0 or 1.
FmModule& ServerListModule(int layout) {
    static std::unique_ptr<FmModule> modules[2];
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    if (!modules[layout]) {
        auto* m = new FmModule("TH_SERVER_LIST", FmRecordTypeOf<ThServerListParams>());
        m->Export("SERVICES", layout == 0 ? "B" : "b");
        m->Table("LIST",
                 S("MSXXLIST", layout == 0 ? "NAME:C20 HOST:C20 SERV:C20 MSGTYPES:B HOSTADR:X4 SERVNO:X2"
                                           : "NAME:C20 HOST:C20 SERV:C20 MSGTYPES:X1 HOSTADR:X4 SERVNO:X2"),
                 FmRecordTypeOf<ThServerListRow>())
            .ReadWith("MSGTYPES", FmServicesText);
        modules[layout].reset(m);
    }
    return *modules[layout];
}

// The line structure is put together in element order, since each element's place depends on the
// widths before it. All three layouts fill the same row type. The layout must be 0, 1 or 2.
FmModule& WpInfoModule(int layout) {
    static std::unique_ptr<FmModule> modules[3];
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    if (!modules[layout]) {
        std::string wpinfo = "WP_NO:C2 WP_ITYPE:B WP_TYP:C3 WP_PID:C8 WP_ISTATUS:B WP_STATUS:C7 WP_IWAIT:B "
                             "WP_WAITING:C5 WP_SEM:C2 WP_IRESTRT:B WP_RESTART:C4 WP_DUMPS:C2 WP_CPU:C8 "
                             "WP_ELTIME:C6 WP_MANDT:C3 WP_BNAME:C12 ";
        // WP_REPORT grows by 32 characters after layout 0, which moves everything behind it; hence
        // a separate piece in the middle of the list.
        wpinfo += layout == 0 ? "WP_REPORT:C8 " : "WP_REPORT:C40 ";
        wpinfo += "WP_IACTION:B WP_ACTION:C25 ";
        wpinfo += layout == 0 ? "WP_TABLE:C10 " : "WP_TABLE:C30 ";
        wpinfo += "WP_SERVER:C20 WP_WAITINF:C40 WP_WAITTIM:C8";
        // The additions go to the end and begin with a blank because WP_WAITTIM:C8 has none.
        // Layout 2 takes both, WP_SEMSTAT first.
        if (layout > 0) wpinfo += " WP_SEMSTAT:B";
        if (layout > 1) wpinfo += " WP_INDEX:I";
        auto* m = new FmModule("TH_WPINFO", FmRecordTypeOf<ThWpInfoParams>());
        m->Export("SRVNAME", "C20").Export("WITH_CPU", "X1");
        m->Table("WPLIST", S("WPINFO", wpinfo.c_str()), FmRecordTypeOf<ThWpInfoRow>());
        modules[layout].reset(m);
    }
    return *modules[layout];
}

} // namespace

// Gives other sources access to a function that is local to this one. They get the same module
// object that the request classes use, not a second one.
FmModule& FmServerListModule(int layout) { return ServerListModule(layout); }
FmModule& FmWpInfoModule(int layout) { return WpInfoModule(layout); }

// Turns a run-time index into the template arguments, which must be known at compile time. The
// order must follow the rows of FmCollectorModules(), since the types chosen here are combined
// with the description found there under the same index.
FmModule& FmCollectorRequestModule(int index) {
    switch (index) {
    case 0: return CollectorModule<GetCpuAllParams, GetCpuAllRow>(0);
    case 1: return CollectorModule<GetCpuAllParams, GetCpuAllRow>(1);
    case 2: return CollectorModule<GetMemAllParams, GetMemAllRow>(2);
    case 3: return CollectorModule<GetZuhSpagAllParams, GetZuhSpagAllRow>(3);
    case 4: return CollectorModule<GetZuhStorAllParams, GetZuhStorAllRow>(4);
    case 5: return CollectorModule<GetCpuSingleParams, GetCpuSingleRow>(5);
    case 6: return CollectorModule<GetDiskSingleParams, GetDiskSingleRow>(6);
    case 7: return CollectorModule<GetFsysSingleParams, GetFsysSingleRow>(7);
    case 8: return CollectorModule<GetLanSingleParams, GetLanSingleRow>(8);
    case 9: return CollectorModule<GetTopSingleParams, GetTopSingleRow>(9);
    // Serves index 10 and also any index outside 0 to 10.
    default: return CollectorModule<GetTopSingleParams, GetTopSingleRow>(10);
    }
}

// The module expression is evaluated in the constructor, so a module is built when the first
// object of its class is made, not at program start. The layout number has to fit the class
// suffix: FmWorkloadModule(3, false) belongs to 46C. An extended class passes its own module
// through the base's protected constructor, so it inherits the accessors but not the full table
// list.
FM_REQUEST_CLASS(CRfcPing_30D, RfcPing, PingModule())
FM_REQUEST_CLASS(CRfcGetSapSystemParameters_30D, RfcGetSapSystemParameters, SystemParametersModule())
FM_REQUEST_CLASS(CGetParameter_30D, GetParameter, GetParameterModule())
FM_REQUEST_CLASS(CThSapRel_30D, ThSapRel, ThSapRelModule())
FM_REQUEST_CLASS(CThRequestQueue_30D, ThRequestQueue, RequestQueueModule())
FM_REQUEST_CLASS(CDbDbsysRelease_30D, DbDbsysRelease, DbsysReleaseModule())
FM_REQUEST_CLASS(CPflGetServerParamValues_30D, PflGetServerParamValues, ServerParametersModule())
FM_REQUEST_CLASS(CGetCpuAll_30D, GetCpuAll, FmCollectorRequestModule(0))
FM_REQUEST_CLASS(CGetCpuAll_45B, GetCpuAll, FmCollectorRequestModule(1))
FM_REQUEST_CLASS(CGetMemAll_30D, GetMemAll, FmCollectorRequestModule(2))
FM_REQUEST_CLASS(CGetZuhSpagAll_30F, GetZuhSpagAll, FmCollectorRequestModule(3))
FM_REQUEST_CLASS(CGetZuhStorAll_30F, GetZuhStorAll, FmCollectorRequestModule(4))
FM_REQUEST_CLASS(CGetCpuSingle_30D, GetCpuSingle, FmCollectorRequestModule(5))
FM_REQUEST_CLASS(CGetDiskSingle_30D, GetDiskSingle, FmCollectorRequestModule(6))
FM_REQUEST_CLASS(CGetFsysSingle_30D, GetFsysSingle, FmCollectorRequestModule(7))
FM_REQUEST_CLASS(CGetLanSingle_30D, GetLanSingle, FmCollectorRequestModule(8))
FM_REQUEST_CLASS(CGetTopSingle_30D, GetTopSingle, FmCollectorRequestModule(9))
FM_REQUEST_CLASS(CGetTopSingle_40A, GetTopSingle, FmCollectorRequestModule(10))
FM_REQUEST_CLASS(CThServerList_30D, ThServerList, ServerListModule(0))
FM_REQUEST_CLASS(CThServerList_40A, ThServerList, ServerListModule(1))
FM_REQUEST_CLASS(CThWpInfo_30D, ThWpInfo, WpInfoModule(0))
FM_REQUEST_CLASS(CThWpInfo_40A, ThWpInfo, WpInfoModule(1))
FM_REQUEST_CLASS(CThWpInfo_46A, ThWpInfo, WpInfoModule(2))
FM_REQUEST_CLASS(CRfcSystemInfo_30D, RfcSystemInfo, SystemInfoModule(0))
FM_REQUEST_CLASS(CRfcSystemInfo_40A, RfcSystemInfo, SystemInfoModule(1))
FM_REQUEST_CLASS(CRfcSystemInfo_46A, RfcSystemInfo, SystemInfoModule(2))
FM_REQUEST_CLASS(CSapwlStatrecReadFile_30D, SapwlStatrecReadFile, FmWorkloadModule(0, false))
FM_REQUEST_CLASS(CSapwlStatrecReadFile_40A, SapwlStatrecReadFile, FmWorkloadModule(1, false))
FM_REQUEST_CLASS(CSapwlStatrecReadFile_46A, SapwlStatrecReadFile, FmWorkloadModule(2, false))
FM_REQUEST_CLASS(CSapwlStatrecReadFile_46C, SapwlStatrecReadFile, FmWorkloadModule(3, false))
FM_REQUEST_CLASS(CSapwlStatrecReadFile_46D, SapwlStatrecReadFile, FmWorkloadModule(4, false))
FM_EXTENDED_CLASS(CSapwlStatrecReadFile_30Dx, CSapwlStatrecReadFile_30D, FmWorkloadModule(0, true))
FM_EXTENDED_CLASS(CSapwlStatrecReadFile_40Ax, CSapwlStatrecReadFile_40A, FmWorkloadModule(1, true))
FM_EXTENDED_CLASS(CSapwlStatrecReadFile_46Ax, CSapwlStatrecReadFile_46A, FmWorkloadModule(2, true))
FM_EXTENDED_CLASS(CSapwlStatrecReadFile_46Cx, CSapwlStatrecReadFile_46C, FmWorkloadModule(3, true))
FM_EXTENDED_CLASS(CSapwlStatrecReadFile_46Dx, CSapwlStatrecReadFile_46D, FmWorkloadModule(4, true))

void FmLinkMonitorClasses();

// A call to this makes the linker take this object file, and the one defining
// FmLinkMonitorClasses, out of a static library. Classes created only by name leave no reference
// that would do so.
void FmLinkRequestClasses() { FmLinkMonitorClasses(); }

// Outside access to the RFC_SYSTEM_INFO module, with the layouts 0 to 2 as above.
FmModule& FmSystemInfoModule(int layout) { return SystemInfoModule(layout); }
