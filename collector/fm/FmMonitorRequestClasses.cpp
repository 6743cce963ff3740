// The request classes of the tuning, gateway and database monitor modules, built from their
// interface tables (FmMonitorTables.h). The x classes of the summary ask for BUFFER_STATISTIC only.
#include "FmMonitorTables.h"
#include "FmRequestClass.h"
#include "FmRequestClasses.h"

#include <map>
#include <mutex>
#include <stdexcept>
#include <string>

namespace {

// The returned record type decides where parameter values go. With the empty type its index
// function is null, so FmModule binds parameters to -1 without complaint and their values are
// neither filled in nor kept; a new module with parameters worth keeping therefore needs a line
// here.
FmRecordType ParamsType(const std::string& module) {
    if (module == "SAPTUNE_GET_SUMMARY_STATISTIC") return FmRecordTypeOf<SaptuneGetSummaryStatisticParams>();
    if (module == "SAPTUNE_GET_STORAGE_INFOS") return FmRecordTypeOf<SaptuneGetStorageInfosParams>();
    if (module == "GWY_READ_STATISTICS") return FmRecordTypeOf<GwyReadStatisticsParams>();
    if (module == "DB_ORA_MAIN_LIST") return FmRecordTypeOf<DbOraMainListParams>();
    if (module == "DB02_ORA_FILL_TD110") return FmRecordTypeOf<DB02OraFillTD110Params>();
    if (module == "DB02_GET_MAIN_SCREEN_YEK") return FmRecordTypeOf<DB02GetMainScreenYEKParams>();
    if (module == "DB02_QXJ_GET_INFO") return FmRecordTypeOf<DB02QXJGetInfoParams>();
    return FmRecordType{}; // SAPTUNE_TABLE_STATISTICS: no parameters
}

// The row record a table's line accessor fills; none for the tables nobody reads.
FmRecordType RowType(const std::string& table) {
// The match is on the table's name alone, not on the module, so two modules with a table of the
// same name would share one row record.
#define FMM_ROW(t, r) \
    if (table == t) return FmRecordTypeOf<r>();
    FMM_ROW("ALLOC_PROCEDURE_DIA", SaptuneGetSummaryStatisticAllocProcedureDiaRow)
    FMM_ROW("ALLOC_PROCEDURE_NONDIA", SaptuneGetSummaryStatisticAllocProcedureNondiaRow)
    FMM_ROW("BUFFER_NAMES", SaptuneGetSummaryStatisticBufferNamesRow)
    FMM_ROW("BUFFER_STATISTIC", SaptuneGetSummaryStatisticBufferStatisticRow)
    FMM_ROW("CURSOR_CACHE_INFO", SaptuneGetSummaryStatisticCursorCacheInfoRow)
    FMM_ROW("EXTENDED_MEMORY_ACTIVE_CONTEXT", SaptuneGetSummaryStatisticExtendedMemoryActiveContextRow)
    FMM_ROW("INTERNAL_EXTERNAL_MODES_MEMORY", SaptuneGetSummaryStatisticInternalExternalModesMemoryRow)
    FMM_ROW("MODE_MEMORY_HISTORY", SaptuneGetSummaryStatisticModeMemoryHistoryRow)
    FMM_ROW("TABLE_QUALITIES", SaptuneGetSummaryStatisticTableQualitiesRow)
    FMM_ROW("TABLE_STATISTIC", SaptuneGetSummaryStatisticTableStatisticRow)
    FMM_ROW("SHMTABLE", SaptuneGetStorageInfosShmtableRow)
    FMM_ROW("SHM_POOLS", SaptuneGetStorageInfosShmPoolsRow)
    FMM_ROW("SHM_TEXTS", SaptuneGetStorageInfosShmTextsRow)
    FMM_ROW("DB_STAT_ITEM", SaptuneTableStatisticsRow)
    FMM_ROW("DBORA_PER_INSTANCES", DbOraMainListRow)
#undef FMM_ROW
    return FmRecordType{};
}

FmModule* Build(const FmMonitorLayout& l, bool extended) {
    auto* m = new FmModule(l.module, ParamsType(l.module));
    // One description per structure name within a class, so a structure that several
    // parameters share is installed once; each class keeps its own.
    std::map<std::string, std::shared_ptr<FmStructure>> structures;
    auto structure = [&](const FmMonitorItem& item) {
        // The key is the structure name alone: when a name comes twice, the elements of its first
        // item count.
        std::shared_ptr<FmStructure>& s = structures[item.type];
        if (!s) s = std::make_shared<FmStructure>(item.type, item.elements);
        return s;
    };
    for (const FmMonitorItem* i = l.items; i->kind; ++i) {
        switch (i->kind) {
        case 'E': m->Export(i->name, i->type); break;
        case 'I': m->Import(i->name, i->type); break;
        case 'i': m->ImportNotKept(i->name, i->type); break;
        case 'S': m->ImportStructure(i->name, structure(*i), i->prefix); break;
        case 'T':
            // For an extended class the other tables are left out before structure is called, so
            // no line structure is made for their sake, and HasTable returns false for them.
            if (!extended || std::string(i->name) == "BUFFER_STATISTIC") m->Table(i->name, structure(*i), RowType(i->name));
            break;
        default: throw std::invalid_argument(std::string("bad interface item of ") + l.module);
        }
    }
    return m;
}

} // namespace

// Builds a module on first request and hands out the same one afterwards. The lock covers lookup
// and building, so two threads can't build one twice. The reference stays valid after the lock is
// released, because entries are never removed and the map holds pointers, whose targets do not
// move when it grows.
FmModule& FmMonitorModule(const char* request_class, bool extended) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<FmModule>> modules; // live as long as the process
    std::lock_guard<std::mutex> lock(mutex);
    // The two forms need separate entries: CSaptuneGetSummaryStatistic_40A has all its tables, and
    // the key with x added holds the one reduced to BUFFER_STATISTIC.
    std::string key = std::string(request_class) + (extended ? "x" : "");
    std::unique_ptr<FmModule>& m = modules[key];
    if (!m) {
        // Layouts are searched by the name without x, and the first match ends the loop. When none
        // matches, the slot stays null, so a later call searches again and throws again.
        for (const FmMonitorLayout* l = FmMonitorLayouts(); l->module && !m; ++l)
            if (std::string(l->request_class) == request_class) m.reset(Build(*l, extended));
        if (!m) throw std::invalid_argument(std::string("no interface for ") + request_class);
    }
    return *m;
}

// The string must equal a request_class in FmMonitorLayouts, or FmMonitorModule throws. The x
// classes below name the layout of their plain class and pass true.
FM_REQUEST_CLASS(CSaptuneGetSummaryStatistic_30D, SaptuneGetSummaryStatistic,
                 FmMonitorModule("CSaptuneGetSummaryStatistic_30D", false))
FM_REQUEST_CLASS(CSaptuneGetSummaryStatistic_40A, SaptuneGetSummaryStatistic,
                 FmMonitorModule("CSaptuneGetSummaryStatistic_40A", false))
FM_REQUEST_CLASS(CSaptuneGetSummaryStatistic_46C, SaptuneGetSummaryStatistic,
                 FmMonitorModule("CSaptuneGetSummaryStatistic_46C", false))
FM_EXTENDED_CLASS(CSaptuneGetSummaryStatistic_30Dx, CSaptuneGetSummaryStatistic_30D,
                  FmMonitorModule("CSaptuneGetSummaryStatistic_30D", true))
FM_EXTENDED_CLASS(CSaptuneGetSummaryStatistic_40Ax, CSaptuneGetSummaryStatistic_40A,
                  FmMonitorModule("CSaptuneGetSummaryStatistic_40A", true))
FM_EXTENDED_CLASS(CSaptuneGetSummaryStatistic_46Cx, CSaptuneGetSummaryStatistic_46C,
                  FmMonitorModule("CSaptuneGetSummaryStatistic_46C", true))
FM_REQUEST_CLASS(CSaptuneGetStorageInfos_30D, SaptuneGetStorageInfos,
                 FmMonitorModule("CSaptuneGetStorageInfos_30D", false))
FM_REQUEST_CLASS(CSaptuneGetStorageInfos_40A, SaptuneGetStorageInfos,
                 FmMonitorModule("CSaptuneGetStorageInfos_40A", false))
FM_REQUEST_CLASS(CSaptuneTableStatistics_30D, SaptuneTableStatistics,
                 FmMonitorModule("CSaptuneTableStatistics_30D", false))
FM_REQUEST_CLASS(CSaptuneTableStatistics_40A, SaptuneTableStatistics,
                 FmMonitorModule("CSaptuneTableStatistics_40A", false))
FM_REQUEST_CLASS(CGwyReadStatistics_30D, GwyReadStatistics, FmMonitorModule("CGwyReadStatistics_30D", false))
FM_REQUEST_CLASS(CGwyReadStatistics_40A, GwyReadStatistics, FmMonitorModule("CGwyReadStatistics_40A", false))
FM_REQUEST_CLASS(CGwyReadStatistics_46C, GwyReadStatistics, FmMonitorModule("CGwyReadStatistics_46C", false))
FM_REQUEST_CLASS(CDbOraMainList_30D, DbOraMainList, FmMonitorModule("CDbOraMainList_30D", false))
FM_REQUEST_CLASS(CDbOraMainList_40A, DbOraMainList, FmMonitorModule("CDbOraMainList_40A", false))
FM_REQUEST_CLASS(CDB02OraFillTD110_30D, DB02OraFillTD110, FmMonitorModule("CDB02OraFillTD110_30D", false))
FM_REQUEST_CLASS(CDB02OraFillTD110_40A, DB02OraFillTD110, FmMonitorModule("CDB02OraFillTD110_40A", false))
FM_REQUEST_CLASS(CDB02GetMainScreenYEK_45B, DB02GetMainScreenYEK, FmMonitorModule("CDB02GetMainScreenYEK_45B", false))
FM_REQUEST_CLASS(CDB02QXJGetInfo_45A, DB02QXJGetInfo, FmMonitorModule("CDB02QXJGetInfo_45A", false))

void FmLinkMonitorClasses() {}

// Finds a class's interface by its name alone: it creates a request object through the MFC runtime
// class, asks it for its module and deletes it again. The result is null for a name that isn't
// registered, a class that can't be created dynamically, or an object that is no
// CRfcFunctionModule.
const FmModule* FmRequestModule(const char* request_class) {
    CRuntimeClass* rc = CRuntimeClass::FromName(request_class);
    CObject* object = rc ? rc->CreateObject() : nullptr;
    auto* request = dynamic_cast<CRfcFunctionModule*>(object);
    // The request holds its module only by reference, so deleting the object next does not take
    // the description with it.
    const FmModule* module = request ? &request->Module() : nullptr;
    delete object;
    return module;
}
