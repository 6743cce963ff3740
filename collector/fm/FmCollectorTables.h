// The operating-system collector's table modules, described once as plain data (element lists
// as in FmWorkloadTables.h): the request classes install them, the simulated system answers
// with them.
#pragma once

// Lists the table modules of the operating-system collector as constant rows, one for each module
// and release layout, ended by a row whose module is null. FMC_HEAD supplies the three fields that
// open all the element lists; its trailing blank separates them from the first field of a row's
// own, because adjacent literals are joined into one string.
#define FMC_HEAD "TYPE:S SUBTYPE:S SERIALNR:S "

// A module whose layout changed has one row per release range. GET_CPU_ALL, for example, ends its
// first range at 45A and starts the next at 45B, where IDLE_TRUE and WAIT_TRUE are added;
// GET_TOP_SINGLE gains PRIV_PAGES from 40A.
struct FmCollectorModule {
    const char* module;
    const char* first;     // releases that use this layout, both included
    const char* last;
    const char* read_flag; // the F_*_READ importing parameter
    bool op_system;        // OP_SYSTEM is received too
    const char* table;
    // Cannot be derived from the table's name: TF_DISK_SINGLE has DSK_SINGLE and TF_SPAG_ALL has
    // ZUH_SPAG_A. Nor does it identify a layout, as both CPU_ALL rows share it.
    const char* structure;
    const char* elements;
};

// The array is static, so the pointer stays valid for the whole run; a loop over it has to stop at
// the null module.
inline const FmCollectorModule* FmCollectorModules() {
    static const FmCollectorModule modules[] = {
        {"GET_CPU_ALL", "30A", "45A", "F_CPU_ALL_READ", true, "TF_CPU_ALL", "CPU_ALL",
         FMC_HEAD "NBR_CPU:I LOAD1_AVG:I LOAD5_AVG:I LOAD15_AVG:I INT_SEC:I SYSC_SEC:I CS_SEC:I USR_TOTAL:I "
                  "SYS_TOTAL:I IDLE_TOTAL:I"},
        {"GET_CPU_ALL", "45B", "99Z", "F_CPU_ALL_READ", true, "TF_CPU_ALL", "CPU_ALL",
         FMC_HEAD "NBR_CPU:I LOAD1_AVG:I LOAD5_AVG:I LOAD15_AVG:I INT_SEC:I SYSC_SEC:I CS_SEC:I USR_TOTAL:I "
                  "SYS_TOTAL:I IDLE_TOTAL:I IDLE_TRUE:I WAIT_TRUE:I"},
        {"GET_MEM_ALL", "30A", "99Z", "F_MEM_ALL_READ", false, "TF_MEM_ALL", "MEM_ALL",
         FMC_HEAD "IN_PG_SEC:I OUT_PG_SEC:I IN_KB_SEC:I OUT_KB_SEC:I FREE_MEM:I PHYS_MEM:I SWAP_CONF:I "
                  "SWAP_FREE:I SWAP_SIZE:I SWAP_MAX:I"},
        {"GET_ZUH_SPAG_ALL", "30A", "99Z", "F_SPAG_ALL_READ", true, "TF_SPAG_ALL", "ZUH_SPAG_A",
         FMC_HEAD "INTRVALSEC:I AVGPROCUTL:I AVGSYSPGRT:I AVGZUHCUTL:I PG_IN:I PG_OUT:I PG_IN_PRV:I PG_OT_PRV:I "
                  "PG_TO_EXST:I PG_FR_EXST:I PG_IN_BLCK:I PG_IN_BNUM:I RESERV1:I RESERV2:I RESERV3:I"},
        {"GET_ZUH_STOR_ALL", "30A", "99Z", "F_STOR_ALL_READ", true, "TF_STOR_ALL", "ZUH_STOR_A",
         FMC_HEAD "INTRVALSEC:I HIGH_UIC_C:I X_MIG_AGE:I C_FRM_AVAL:I X_FRM_AVAL:I RESERV1:I RESERV2:I RESERV3:I "
                  "RESERV4:I"},
        {"GET_CPU_SINGLE", "30A", "99Z", "F_CPU_SINGLE_READ", false, "TF_CPU_SINGLE", "CPU_SINGLE",
         FMC_HEAD "USR_CPU:I SYS_CPU:I IDLE_CPU:I"},
        {"GET_DISK_SINGLE", "30A", "99Z", "F_DISK_SINGLE_READ", false, "TF_DISK_SINGLE", "DSK_SINGLE",
         FMC_HEAD "DISKNAME:C36 UTIL:I AVG_QUEUEL:I AVG_WAIT:I AVG_SERVIC:I KB_SEC:I OP_SEC:I RESPONSE:I"},
        {"GET_FSYS_SINGLE", "30A", "99Z", "F_FSYS_SINGLE_READ", false, "TF_FSYS_SINGLE", "FSY_SINGLE",
         FMC_HEAD "FSYSNAME:C36 CAPACITY:I FREE:I"},
        {"GET_LAN_SINGLE", "30A", "99Z", "F_LAN_SINGLE_READ", false, "TF_LAN_SINGLE", "LAN_SINGLE",
         FMC_HEAD "LANNAME:C8 IN_PACKETS:I OUT_PACKET:I IN_ERRORS:I OUT_ERRORS:I COLLISIONS:I PACKETS:I"},
        {"GET_TOP_SINGLE", "30A", "31I", "F_TOP_SINGLE_READ", false, "TF_TOP_SINGLE", "TOP_SINGLE",
         FMC_HEAD "PROC_ID:I USERNAME:C12 COMMAND:C20 CPU_UTIL:I CPU_TIME:C8 RES_SIZE:I PRIORITY:I"},
        {"GET_TOP_SINGLE", "40A", "99Z", "F_TOP_SINGLE_READ", false, "TF_TOP_SINGLE", "TOP_SINGLE",
         FMC_HEAD "PROC_ID:I USERNAME:C12 COMMAND:C20 CPU_UTIL:I CPU_TIME:C8 RES_SIZE:I PRIORITY:I PRIV_PAGES:I"},
        {nullptr, nullptr, nullptr, nullptr, false, nullptr, nullptr, nullptr},
    };
    return modules;
}
