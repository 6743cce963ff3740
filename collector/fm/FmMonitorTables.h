// The interfaces of the tuning, gateway and database monitor modules per release layout,
// described once as plain data: the request classes are built from them, and the simulated
// system answers with them (the same parameter names, structures and line layouts).
//
// Element lists as in FmWorkloadTables.h ("NAME:TYPE ..."); a packed number may carry the
// decimals its value is read with: "P4.4" is 4 bytes read with 4 decimal places (the library is
// still told 0 decimals).
#pragma once

// SAPTUNE_GET_SUMMARY_STATISTIC
#define FMM_TABPHYSACC "UPDATE:P8 DELETE:P8 INSERT:P8 DIRECT:P8 SEQUENTIAL:P8"
// Element order is the byte order of the structure. These six integers take 24 bytes, the same as
// FMM_HPSTATUSAG, so exchanging the two lists would change no length and only put values under the
// wrong names.
#define FMM_EMSTATUSAG "ATTACHED:I ALLOCATED:I USED:I TOTAL:I QUOTA_DIA:I QUOTA_NDIA:I"
// Begins with USED where FMM_EMSTATUSAG begins with ATTACHED, so even the elements the two share
// lie at different offsets: USED is at byte 0 here and at byte 8 there.
#define FMM_HPSTATUSAG "USED:I TOTAL:I QUOTA_DIA:I QUOTA_NDIA:I TOTAL_DIA:I TOTAL_NDIA:I"
// Count and failure pairs, except that SEQCNT closes the list without a partner: nine integers,
// not ten.
#define FMM_TABLLOGACC "UPDCNT:I UPDFAIL:I DELCNT:I DELFAIL:I INSCNT:I INSFAIL:I DIRCNT:I DIRFAIL:I SEQCNT:I"
// Describes both PAGING_AREA and ROLL_AREA. Their prefixes keep the members apart: CURR_USED
// becomes PAGING_AREA_CURR_USED and ROLL_AREA_CURR_USED.
#define FMM_RLPG_STAT "AREA_WP:I AREA_SHM:I AREA_SIZE:I CURR_USED:I MAX_USED:I FILE_SIZE:I QUOTA_DIA:I QUOTA_NDIA:I"
#define FMM_PXAINFOS "GAPS:I PRG_GEN:I"
// ID_HITR is the one 4-byte element among 8-byte ones. Four packed bytes hold seven digits, so
// with four decimals the digits 0985000 are read as 98.5000. Giving it the width of its neighbours
// would shift the elements behind it by four bytes.
#define FMM_CCSTATSTTL                                                                                     \
    "ID_REQ:P8 ID_HITS:P8 ID_HITR:P4.4 ID_FREE:P8 ID_MAX:P8 ID_INS:P8 ID_DEL:P8 STMT_REQ:P8 STMT_HITS:P8 " \
    "STMT_HITR:P8 STMT_FREE:P8 STMT_MAX:P8 STMT_INS:P8 STMT_DEL:P8"
// Seven packed bytes hold 13 digits, the last two read as decimals: the digits 9876 give 98.76.
#define FMM_TABHITRATO "DIRECT:P7.2 SEQUENTIAL:P7.2 AVERAGE:P7.2"
// Used up to release 46B. The four counters take 16 bytes here and 32 in the packed form below, so
// a layout with the wrong form would misplace every counter after the first.
#define FMM_TABOPERTNS_INT "REQUESTS:I FAILS:I CALLS:I ROWS:I"
// Used from 46C on, with the same names in the same order, so the record members stay the same and
// only the wire type differs.
#define FMM_TABOPERTNS_BCD "REQUESTS:P8 FAILS:P8 CALLS:P8 ROWS:P8"
// Lines of both ALLOC_PROCEDURE tables in the 30D layout; the later layouts take the packed form.
#define FMM_MEMALLOC_INT "MEMTYPE:I AMOUNT:I"
#define FMM_MEMALLOC_BCD "MEMTYPE:I AMOUNT:P8"
#define FMM_TUNEHDWQ                                                                                         \
    "ALLOC_SIZE:I AVAIL_SIZE:I FRAME_SIZE:I MAX_OBJCTS:I HASH_WIDTH:I CUT_VALUE:I ACT_OBJCTS:I CON_OBJCTS:I " \
    "USED_SPACE:I MAX_FRMES:I ALLOC_FRMS:I REQUEST:I HIT:I OBJ_N_FND:I INSERT:I UPDATE:I REQ_DELETE:I "       \
    "DELETE:I FREE_OBJCT:I DB_ACCESS:I DB_ACC_SVD:I REORG:I SWAP:I SWAP_FRAME:I SEARCH:I SEARCH_INS:I "       \
    "SUM_SIZE:I SUM_SIZE2:I MAX_SIZE:I MIN_SIZE:I REFRESH:I SIZE_UNIT:I RESERVE:I ALLOC:C1 SMODE:C1 "        \
    "UP_TIME:C14 LAST_REFR:C14 NAME:C5 HITRATIO:P4.4 DB_QUALITY:P4.4"
// Thirteen or more integers lead and the short fields WP_ITYPE and WP_PID close the line; a new
// integer put between them would move WP_PID away from its place.
#define FMM_CCSTATS                                                                                         \
    "WRKPROCESS:I SI_MAX:I SI_REQUEST:I SI_FOUNDS:I SI_INSERTS:I SI_DELETES:I SI0_REQ:I S_MAX:I S_REQUEST:I " \
    "S_FOUNDS:I S_INSERTS:I S_DELETES:I S_REPARSES:I WP_ITYPE:B WP_PID:C8"
// The tcode argument must be a string literal, because it is joined to its neighbours at compile
// time, and it needs no blank, since the piece after it starts with one: "C4" gives "TCODE:C4
// USEKB:I".
#define FMM_EMCONTEXT(tcode)                                                                                \
    "SRVNAME:C20 HANDLE:I ROLLKEY:C16 ROLLINFO:C16 ATTACHED:I WPID:I ACTIMODE:I MEMSUMKB:I PRIVSUMKB:I "    \
    "PRIVTIME:C6 TCODE:" tcode " USEKB:I MAXKB:I MAXDIAKB:I STACKMODKB:I USGLOBALKB:I USEHYPERKB:I MEMOFREEMB:I"
// Shared by INTERNAL_EXTERNAL_MODES_MEMORY and MODE_MEMORY_HISTORY, so a change here alters the
// lines of both tables.
#define FMM_MEMMODETAB                                                                                     \
    "ROLLKEY:C16 NAME:C16 ATTACHED:I IMODE:I MEMSUM:I PRIVSUM:I I0:I I1:I I2:I I3:I I4:I I5:I I6:I I7:I " \
    "I8:I I9:I IMODEG:I EMODEG:I"
// Six packed bytes hold 11 digits; seven decimals leave four digits before the point, so
// 00999876543 is read as 99.9876543. The name width is an argument because it grows from C10 to
// C30 with release 40A.
#define FMM_TABBUFQUAL(tname) "TNAME:" tname " Q_DIRECTRD:P6.7 Q_SEQRD:P6.7 Q_TOTAL:P6.7"
// The table-access counters, with (t = ":P7 ") and without SEQFAIL.
#define FMM_DBSTAT_HEAD(t) \
    "UPDCNT" t "UPDFAIL" t "DELCNT" t "DELFAIL" t "INSCNT" t "INSFAIL" t "DIRCNT" t "DIRFAIL" t "SEQCNT" t
// Split from the head so that SEQFAIL can stand between SEQCNT and UPD_PREP in the packed form.
// The argument carries colon, type and closing blank together: with ":I " the first element
// becomes "UPD_PREP:I ". An argument without the blank would fuse neighbouring elements.
#define FMM_DBSTAT_REST(t)                                                                                      \
    "UPD_PREP" t "UPD_EXEC" t "UPD_ROW" t "UPD_DUR" t "DEL_PREP" t "DEL_EXEC" t "DEL_ROW" t "DEL_DUR" t          \
    "INS_PREP" t "INS_EXEC" t "INS_ROW" t "INS_DUR" t "DIR_PREP" t "DIR_OPEN" t "DIR_FETCH" t "DIR_DUR" t        \
    "SEQ_PREP" t "SEQ_OPEN" t "SEQ_FETCH" t "SEQ_ROW" t "SEQ_DUR" t "LOAD_PREP" t "LOAD_OPEN" t "LOAD_FETCH" t   \
    "LOAD_ROW" t "LOAD_DUR" t "BUF_RESET" t "BUF_SIZE" t "BUF_SIZEMX" t "BUF_RECS" t "BUF_RECSMX" t "BUF_DIR" t \
    "BUF_SEQ" t "REGIONS_N" t "SEQ_SCAN" t
// One width serves TNAME and RNAME alike. The list ends without a blank, so it has to come last in
// a structure, or whatever follows must bring its own.
#define FMM_DBSTAT_TEXT(n) "TNAME:" n " REF:C1 RNAME:" n " BUF:C1 SQL:C1 BUF_STATE:C1"
// Head, SEQFAIL and rest give 45 packed counters of 7 bytes, 315 bytes, before the text part. The
// blank inside "SEQFAIL:P7 " separates it from UPD_PREP.
#define FMM_DBSTATDEC FMM_DBSTAT_HEAD(":P7 ") "SEQFAIL:P7 " FMM_DBSTAT_REST(":P7 ") FMM_DBSTAT_TEXT("C30")
// The same counters as 4-byte integers and without SEQFAIL: 44 of them, 176 bytes, before the
// names. Every counter behind SEQCNT therefore has another offset than in FMM_DBSTATDEC, so the
// two are not exchangeable even for equal name widths.
#define FMM_DBSTATITEM(n) FMM_DBSTAT_HEAD(":I ") FMM_DBSTAT_REST(":I ") FMM_DBSTAT_TEXT(n)

// SAPTUNE_GET_STORAGE_INFOS
#define FMM_SHMTABLE_S "SHMKEY:I SIZE:I PTR:I FILL:I PATTERN:C10 OSKEY:C40 HANDLE:I ATTACH:I"
// Lines of SHM_POOLS: four integers, 16 bytes.
#define FMM_SHMPOOLINF "P_NUM:I PSIZE:I PSIZE_USED:I PSIZE_NUSE:I"
// SHMKEY is numeric text here but an integer in FMM_SHMTABLE_S. Matching a text to its segment
// needs a conversion first: key 7 comes as "0007" in this table and as 7 in the other.
#define FMM_TSHM0 "SHMKEY:N4 SHMNAME:C40"

// GWY_READ_STATISTICS: every counter 10 characters.
#define FMM_GWY_STAT                                                                                           \
    "ACTIVE:C10 TIMEOUT_M:C10 TIMEOUT:C10 OVERFLOW_M:C10 OVERFLOW:C10 ACTOVUSAGE:C10 MAXOVUSAGE:C10 "           \
    "MAXSTACK:C10 USESHRBLK:C10 MAXUSESHRB:C10 CONNECTS_M:C10 CONNECTS:C10 CMINIT_M:C10 CMINIT:C10 "            \
    "GWRD_REQ_M:C10 GWRD_REQ:C10 RD_TIMESEC:C10 RD_TIMEUSE:C10 RD_TIMEMIN:C10 RD_TIMEMAX:C10 GWWP_REQ_M:C10 "   \
    "GWWP_REQ:C10 WP_TIMESEC:C10 WP_TIMEUSE:C10 WP_TIMEMIN:C10 WP_TIMEMAX:C10 TCP_READ_M:C10 TCP_READ:C10 "     \
    "TCP_FREADM:C10 TCP_FREAD:C10 TCP_RBYT_M:C10 TCP_RBYT:C10 TR_TIMESEC:C10 TR_TIMEUSE:C10 TR_TIMEMIN:C10 "    \
    "TR_TIMEMAX:C10 TCP_WRIT_M:C10 TCP_WRIT:C10 TCP_FWRITM:C10 TCP_FWRIT:C10 TCP_WBYT_M:C10 TCP_WBYT:C10 "      \
    "TW_TIMESEC:C10 TW_TIMEUSE:C10 TW_TIMEMIN:C10 TW_TIMEMAX:C10 TCP_ERROR:C10 CPIC_READM:C10 CPIC_READ:C10 "   \
    "CPIC_RBYTM:C10 CPIC_RBYT:C10 CR_TIMESEC:C10 CR_TIMEUSE:C10 CR_TIMEMIN:C10 CR_TIMEMAX:C10 CPIC_WRITM:C10 "  \
    "CPIC_WRIT:C10 CPIC_WBYTM:C10 CPIC_WBYT:C10 CW_TIMESEC:C10 CW_TIMEUSE:C10 CW_TIMEMIN:C10 CW_TIMEMAX:C10 "   \
    "CPIC_ERROR:C10 CONVNO:C10 TCP_CONVNO:C10 SNA_CONVNO:C10 OVERFLSIZE:C10 CONN:C10 MAX_WP:C10 MAXSHMREQ:C10 " \
    "REQSTACKSZ:C10 ACTMAXSTCK:C10 CONNACTMAX:C10 RD_LONG_RQ:C16 FILLER:C1"

// DB_ORA_MAIN_LIST: the per-instance structure in its two element orders, and the global one.
#define FMM_TST04_STATS                                                                                         \
    "BUFSIZE:C14 BUFREADS:C14 BUFQUAL:C6 BUFPWRITES:C14 BUFPREADS:C14 BUFWAITS:C14 BUFWTIME:C14 DICTSIZE:C14 "  \
    "DDQUAL:C6 GETRATIO:C6 PINRATIO:C6 LOGSIZE:C14 LOGENTRIES:C14 LOGALLOC:C14 LOGFAULT:C14 USERCALLS:C14 "    \
    "RECURCALLS:C14 COMMITS:C14 PARSES:C14 ROLLBACKS:C14 LOGWRITES:C14 LOGWTIME:C14 LOGBLOCKS:C14 "            \
    "LOGWSIZE:C14 LOGLATCH:C14 SCANSHORT:C14 SCANLONG:C14 SCANROWS:C14 SCANBLOCKS:C14 FETCHROWID:C14 "         \
    "FETCHCONT:C14 SORTMEM:C14 SORTDISK:C14 SORTROWS:C14 CPUUSAGE:C14 CPUCALLS:C14 CPURECURS:C14 CPUPARSE:C14 "
// Shared tail of both element orders. It starts without a blank, so the piece before it has to end
// in one, and it ends without a blank, which is why the 40A list continues with " CPU_TIME".
#define FMM_TST04_DD                                                                                         \
    "DD_GETS:C20 DD_GET_MIS:C20 CONSISTGET:C20 GLOBLCKCON:C20 LCKHITRATI:C6 DBWRCROSSI:C24 PINGWRITES:C6 " \
    "SQLRELOADS:C14 REDO_WAIT:C14 REDO_PROBL:C14"
// Counters first, identification after them, so BUFSIZE starts at byte 0.
#define FMM_TST04_30D                                                                                 \
    FMM_TST04_STATS "DB_NAME:C3 DB_SERVER:C16 CURR_TIME:T CURR_DATE:D DB_UP_TIME:T DB_UP_DATE:D "   \
                    "USERTOREC:C5 READCALLRA:C5 DB_INSTANC:C16 " FMM_TST04_DD
// Identification first, counters after it. The fields from DB_NAME to LOG_SWITCH add up to 158
// characters (71 up to DB_UP_DATE, 87 more from THREAD_STA), so BUFSIZE starts at byte 158 instead
// of 0. A 40A answer read with the 30D order would yield names and dates as counters.
#define FMM_TST04_40A                                                                                         \
    "DB_NAME:C3 DB_THREAD:C8 DB_INSTANC:C16 DB_SERVER:C16 CURR_TIME:T CURR_DATE:D DB_UP_TIME:T DB_UP_DATE:D " \
    "THREAD_STA:C6 SAPDBHOST:C32 VERSION:C17 ELAPSED_TI:C14 ARCHIVER:C7 LOG_SWITCH:C11 " FMM_TST04_STATS      \
    "USERTOREC:C5 READCALLRA:C5 " FMM_TST04_DD                                                                \
    " CPU_TIME:C14 WAIT_TOTAL:C14 WAIT_BUSY:C14 SESS_BUSY:C14 CPU_BUSY:C14 RESP_TIME:C14 CPU_COUNT:C6"
// Written out instead of reusing FMM_TST04_STATS because the counters are 20 characters wide here,
// not 14, and DD_GETS to GLOBLCKCON are 24, not 20. The ratios keep their six characters. Both
// Oracle layouts use this one list.
#define FMM_GST04                                                                                               \
    "DB_NAME:C3 DB_UP_DATE:D DB_UP_TIME:T BUFSIZE:C20 BUFREADS:C20 BUFQUAL:C6 BUFPWRITES:C20 BUFPREADS:C20 "    \
    "BUFWAITS:C20 BUFWTIME:C20 DICTSIZE:C20 DDQUAL:C6 GETRATIO:C6 PINRATIO:C6 LOGSIZE:C20 LOGENTRIES:C20 "      \
    "LOGALLOC:C20 LOGFAULT:C20 USERCALLS:C20 RECURCALLS:C20 COMMITS:C20 PARSES:C20 ROLLBACKS:C20 LOGWRITES:C20 " \
    "LOGWTIME:C20 LOGBLOCKS:C20 LOGWSIZE:C20 LOGLATCH:C20 SCANSHORT:C20 SCANLONG:C20 SCANROWS:C20 "             \
    "SCANBLOCKS:C20 FETCHROWID:C20 FETCHCONT:C20 SORTMEM:C20 SORTDISK:C20 SORTROWS:C20 CPUUSAGE:C20 "          \
    "CPUCALLS:C20 CPURECURS:C20 CPUPARSE:C20 USERTOREC:C5 READCALLRA:C5 DD_GETS:C24 DD_GET_MIS:C24 "          \
    "CONSISTGET:C24 GLOBLCKCON:C24 LCKHITRATI:C6 DBWRCROSSI:C24 PINGWRITES:C6"

// DB02_ORA_FILL_TD110, DB02_GET_MAIN_SCREEN_YEK, DB02_QXJ_GET_INFO
#define FMM_TD110_30D                                                                                      \
    "DBSYS:C10 DATUM:D UZEIT:T SYSID:C8 TSNO:C3 TSSI:C14 TSFR:C14 TSFRP:C3 TSMF:C14 TSUS:C3 TANO:C6 "      \
    "TINO:C6 TA1E:C6 TI1E:C6 TASI:C14 TISI:C14 TACI:C6 TICI:C6 TAOI:C6 TIOI:C6 TAVI:C6 TIVI:C6"
// Appends TSAU at the end, so the offsets of all 30D elements stay valid; the leading blank
// separates it from TIVI:C6.
#define FMM_TD110_40A FMM_TD110_30D " TSAU:C14"
// Packed widths set the ranges: P2 holds three digits, so a percentage of 100 fits, P5 holds nine
// and P7 thirteen.
#define FMM_YEKTBIXSUM                                                                                      \
    "DBSYS:C10 SYSID:C8 REFRDATE:D REFRTIME:T TSNUM:P5 TSSIZE:P7 TSFREE:P7 TSPCTUSED:P2 IXNUM:P5 IXSIZE:P7 " \
    "IXFREE:P7 IXPCTUSED:P2 TBNUM:P5 TBSIZE:P7 TBMISSDB:P5 IXMISSDB:P5 TBMISSDDIC:P5 IXMISSDDIC:P5 MONI_VER:C1"
// SYS_ASP_P is read with five decimals: the digits 1234567 give 12.34567. The other packed
// elements are whole numbers.
#define FMM_DB02INFQXJ                                                                                        \
    "DBSYS:C10 FS_A_DATE:D FS_A_TIME:T SYSID:C8 TAB_CNT:I CST_CNT:I IDX_CNT:I TAB_SIZE:P8 CST_SIZE:P8 "       \
    "IDX_SIZE:P8 TAB_MIS_DB:I IDX_MIS_DB:I VIE_MIS_DB:I TAB_MIS_DD:I IDX_MIS_DD:I VIE_MIS_DD:I SYS_ASP_P:P8.5 " \
    "SYS_ASP_S:I ASP_TOT_S:I"

// One item of a module's interface. Parameters are named from the caller's side.
struct FmMonitorItem {
    char kind;            // 'E' exporting field, 'I' importing field, 'i' importing field that is
                          // received but not kept, 'S' importing structure, 'T' table; 0 ends
    const char* name;     // parameter or table
    // The SAP name alone does not fix a layout: DBSTATITEM occurs below with C10 and with C30
    // names, so the elements must be taken from the same row.
    const char* type;     // E, I, i: the field type ("C32", "I"); S, T: the SAP structure name
    // Points to a literal, as do the other texts of a row, so nothing here is owned or freed.
    const char* elements; // S, T: the structure's elements
    // With "DBORA_" the element BUFSIZE becomes DBORA_BUFSIZE; an empty prefix leaves the element
    // name as it is. Structures of one module that share element names need different prefixes, or
    // their members would collide.
    const char* prefix;   // S: the parameters record's members are prefix + element name
};

// Ties one interface to one range of releases. A module whose interface changed has several rows,
// one per range.
struct FmMonitorLayout {
    // Repeated in each row of the same module; null marks the end of the layout table.
    const char* module;
    // In the table below the suffix is the first release of the range, so CGwyReadStatistics_40A
    // serves 40A to 46B.
    const char* request_class; // the class for this layout
    // Three characters, two digits and a letter, so plain text order is also release order: 31I,
    // 40A, 46B, 46C.
    const char* first;         // releases served by the layout, both included
    const char* last;
    // An array closed by a row of kind 0; its length is stored nowhere else.
    const FmMonitorItem* items;
};

// Builds nothing at run time: the arrays hold only literals and addresses. As statics of an inline
// function they exist once in the program, however many sources include this header, so the
// pointer returned is the same everywhere. Callers walk the rows until module is null.
inline const FmMonitorLayout* FmMonitorLayouts() {
// The argument is the only difference between the three releases' parameter lists, the form of
// TOTAL_OPERATIONS. FMM_TABPHYSACC serves three structures here, told apart by prefix: UPDATE
// becomes DB_ACCESSES_UPDATE, TOTAL_DURATIONS_UPDATE and TOTAL_ROWS_UPDATE. The last row has no
// comma, so the place of use supplies it.
#define FMM_SUMMARY_PARAMS(tabopertns)                                                            \
    {'E', "DESTINATION", "C32", nullptr, nullptr}, {'I', "ANALYSIS_DATE", "D", nullptr, nullptr}, \
        {'I', "ANALYSIS_TIME", "T", nullptr, nullptr}, {'I', "BUFSTAT_AVAILABLE", "C1", nullptr, nullptr}, \
        {'I', "CCSTAT_AVAILABLE", "C1", nullptr, nullptr},                                        \
        {'S', "DB_ACCESSES", "TABPHYSACC", FMM_TABPHYSACC, "DB_ACCESSES_"},                       \
        {'I', "EMSTAT_AVAILABLE", "C1", nullptr, nullptr},                                        \
        {'S', "EXTENDED_MEMORY_USAGE", "EMSTATUSAG", FMM_EMSTATUSAG, "EXTENDED_MEMORY_USAGE_"},   \
        {'S', "HEAP_MEMORY_USAGE", "HPSTATUSAG", FMM_HPSTATUSAG, "HEAP_MEMORY_USAGE_"},           \
        {'S', "LOGIC_ACCESSES", "TABLLOGACC", FMM_TABLLOGACC, "LOGIC_ACCESSES_"},                 \
        {'I', "NUMBER_OF_TABLES", "I", nullptr, nullptr},                                         \
        {'S', "PAGING_AREA", "RLPG_STAT", FMM_RLPG_STAT, "PAGING_AREA_"},                         \
        {'I', "PXAINF_AVAILABLE", "C1", nullptr, nullptr},                                        \
        {'S', "PXA_INFO", "PXAINFOS", FMM_PXAINFOS, "PXA_INFO_"},                                 \
        {'I', "RFC_ERROR", "C256", nullptr, nullptr}, {'I', "RFC_ERROR_TYPE", "C1", nullptr, nullptr}, \
        {'S', "ROLL_AREA", "RLPG_STAT", FMM_RLPG_STAT, "ROLL_AREA_"},                             \
        {'I', "RPSTAT_AVAILABLE", "C1", nullptr, nullptr},                                        \
        {'S', "SAP_CURSOR_CACHE_TOTAL", "CCSTATSTTL", FMM_CCSTATSTTL, "SAP_CURSOR_CACHE_TOTAL_"}, \
        {'I', "STARTUP_DATE", "D", nullptr, nullptr}, {'I', "STARTUP_TIME", "T", nullptr, nullptr}, \
        {'I', "TABSTAT_AVAILABLE", "C1", nullptr, nullptr},                                       \
        {'S', "TOTAL_DURATIONS", "TABPHYSACC", FMM_TABPHYSACC, "TOTAL_DURATIONS_"},               \
        {'S', "TOTAL_HITRATIO", "TABHITRATO", FMM_TABHITRATO, "TOTAL_HITRATIO_"},                 \
        {'S', "TOTAL_OPERATIONS", "TABOPERTNS", tabopertns, "TOTAL_OPERATIONS_"},                 \
        {'S', "TOTAL_ROWS", "TABPHYSACC", FMM_TABPHYSACC, "TOTAL_ROWS_"}
// The arguments are the parts that vary by release; TABLE_STATISTIC needs both a structure name
// and an element list, and the two must be changed together. The closing row of kind 0 is part of
// the macro, so it has to stand last in an array: rows put after it would never be reached.
#define FMM_SUMMARY_TABLES(memalloc, emcontext, tabbufqual, tablestat_structure, tablestat)          \
    {'T', "ALLOC_PROCEDURE_DIA", "MEMALLOC", memalloc, nullptr},                                     \
        {'T', "ALLOC_PROCEDURE_NONDIA", "MEMALLOC", memalloc, nullptr},                              \
        {'T', "BUFFER_NAMES", "SAPTUNEBFN", "BUFFERNAME:C5", nullptr},                               \
        {'T', "BUFFER_STATISTIC", "TUNEHDWQ", FMM_TUNEHDWQ, nullptr},                                \
        {'T', "CURSOR_CACHE_INFO", "CCSTATS", FMM_CCSTATS, nullptr},                                 \
        {'T', "EXTENDED_MEMORY_ACTIVE_CONTEXT", "EMCONTEXT", emcontext, nullptr},                    \
        {'T', "INTERNAL_EXTERNAL_MODES_MEMORY", "MEMMODETAB", FMM_MEMMODETAB, nullptr},              \
        {'T', "MODE_MEMORY_HISTORY", "MEMMODETAB", FMM_MEMMODETAB, nullptr},                         \
        {'T', "TABLE_QUALITIES", "TABBUFQUAL", tabbufqual, nullptr},                                 \
        {'T', "TABLE_STATISTIC", tablestat_structure, tablestat, nullptr}, { 0, nullptr, nullptr, nullptr, nullptr }
    // Integers throughout the varying parts, with short names: 4 characters for TCODE and 10 for
    // tables.
    static const FmMonitorItem summary30[] = {
        FMM_SUMMARY_PARAMS(FMM_TABOPERTNS_INT),
        FMM_SUMMARY_TABLES(FMM_MEMALLOC_INT, FMM_EMCONTEXT("C4"), FMM_TABBUFQUAL("C10"), "DBSTATITEM",
                           FMM_DBSTATITEM("C10"))};
    // Wider names and packed amounts, and TABLE_STATISTIC moves to DBSTATDEC with its extra
    // SEQFAIL. TOTAL_OPERATIONS is still made of integers here.
    static const FmMonitorItem summary40[] = {
        FMM_SUMMARY_PARAMS(FMM_TABOPERTNS_INT),
        FMM_SUMMARY_TABLES(FMM_MEMALLOC_BCD, FMM_EMCONTEXT("C20"), FMM_TABBUFQUAL("C30"), "DBSTATDEC", FMM_DBSTATDEC)};
    // Differs from the 40A list only in the packed TOTAL_OPERATIONS.
    static const FmMonitorItem summary46[] = {
        FMM_SUMMARY_PARAMS(FMM_TABOPERTNS_BCD),
        FMM_SUMMARY_TABLES(FMM_MEMALLOC_BCD, FMM_EMCONTEXT("C20"), FMM_TABBUFQUAL("C30"), "DBSTATDEC", FMM_DBSTATDEC)};
#undef FMM_SUMMARY_PARAMS
#undef FMM_SUMMARY_TABLES

// The argument is the type of HEAP_AREA_TOTAL, the single parameter that differs between the
// releases. ROLL_AREA is a plain integer in this module, whereas the summary module has a
// structure of that name. The closing row is included, so the macro fills a whole array.
#define FMM_STORAGE(heap)                                                                                    \
    {'E', "DESTINATION", "C32", nullptr, nullptr}, {'I', "ANALYSIS_DATE", "D", nullptr, nullptr},            \
        {'I', "ANALYSIS_TIME", "T", nullptr, nullptr}, {'I', "CURSOR_CACHE", "I", nullptr, nullptr},         \
        {'I', "DW_BSS", "I", nullptr, nullptr}, {'I', "DW_DATA", "I", nullptr, nullptr},                     \
        {'I', "DW_ERROR", "I", nullptr, nullptr}, {'I', "DW_TEXT", "I", nullptr, nullptr},                   \
        {'I', "EXT_MEM", "I", nullptr, nullptr}, {'I', "HEAP_AREA_TOTAL", heap, nullptr, nullptr},           \
        {'I', "NUM_SHMS", "I", nullptr, nullptr}, {'I', "OP_SYS", "C10", nullptr, nullptr},                  \
        {'I', "PAGE_BUFSZ", "I", nullptr, nullptr}, {'I', "ROLL_AREA", "I", nullptr, nullptr},               \
        {'I', "SHM_ASIZE_USED", "I", nullptr, nullptr}, {'I', "SHM_TOTAL", "I", nullptr, nullptr},           \
        {'I', "SHM_TOTAL_NOT_USED", "I", nullptr, nullptr}, {'I', "SHM_TOTAL_USED", "I", nullptr, nullptr},  \
        {'I', "SHORT_ST", "I", nullptr, nullptr}, {'I', "USE_PAGING", "I", nullptr, nullptr},                \
        {'I', "VMEM_SIZE", "I", nullptr, nullptr}, {'I', "VMEM_SIZE_WP", "I", nullptr, nullptr},             \
        {'I', "WP_ALL", "I", nullptr, nullptr}, {'I', "WP_NUMBER", "I", nullptr, nullptr},                   \
        {'T', "SHMTABLE", "SHMTABLE_S", FMM_SHMTABLE_S, nullptr},                                            \
        {'T', "SHM_POOLS", "SHMPOOLINF", FMM_SHMPOOLINF, nullptr}, {'T', "SHM_TEXTS", "TSHM0", FMM_TSHM0, nullptr}, \
    {                                                                                                        \
        0, nullptr, nullptr, nullptr, nullptr                                                                \
    }
    // As a 4-byte integer the heap total can reach 2147483647 at most.
    static const FmMonitorItem storage30[] = {FMM_STORAGE("I")};
    // Sixteen packed bytes hold 31 digits, so the heap total is no longer bound to the integer
    // range.
    static const FmMonitorItem storage40[] = {FMM_STORAGE("P16")};
#undef FMM_STORAGE

    // A module with one table and no parameters at all.
    static const FmMonitorItem tablestat30[] = {{'T', "DB_STAT_ITEM", "DBSTATITEM", FMM_DBSTATITEM("C10"), nullptr},
                                                {0, nullptr, nullptr, nullptr, nullptr}};
    // Only the names widen to 30 characters; the counters stay integers. This differs from
    // TABLE_STATISTIC of the summary module, which changes to packed DBSTATDEC in the same
    // release.
    static const FmMonitorItem tablestat40[] = {{'T', "DB_STAT_ITEM", "DBSTATITEM", FMM_DBSTATITEM("C30"), nullptr},
                                                {0, nullptr, nullptr, nullptr, nullptr}};

// The parameter ACTIVE is of kind i because GWY_STAT also has an element ACTIVE. With the empty
// prefix both would claim the record member ACTIVE, and the one kept is the structure's
// 10-character counter.
#define FMM_GWY_TAIL \
    {'i', "ACTIVE", "I", nullptr, nullptr}, {'S', "GWSTAT", "GWY_STAT", FMM_GWY_STAT, ""}, { 0, nullptr, nullptr, nullptr, nullptr }
    // The host name is limited to 20 characters in this range; the two ranges after it allow 255.
    static const FmMonitorItem gwy30[] = {{'E', "GWHOST", "C20", nullptr, nullptr},
                                          {'E', "GWSERV", "C20", nullptr, nullptr}, FMM_GWY_TAIL};
    // Only the width of GWHOST differs from the 30D list.
    static const FmMonitorItem gwy40[] = {{'E', "GWHOST", "C255", nullptr, nullptr},
                                          {'E', "GWSERV", "C20", nullptr, nullptr}, FMM_GWY_TAIL};
    // Adds the exporting field DISCONNECT to the 40A list; what is received stays the same.
    static const FmMonitorItem gwy46[] = {{'E', "DISCONNECT", "C1", nullptr, nullptr},
                                          {'E', "GWHOST", "C255", nullptr, nullptr},
                                          {'E', "GWSERV", "C20", nullptr, nullptr}, FMM_GWY_TAIL};
#undef FMM_GWY_TAIL

// The argument is used twice, for the structure DBORA and for the lines of DBORA_PER_INSTANCES, so
// both always have the same element order within one release range.
#define FMM_ORA(tst04)                                                                                 \
    {'E', "ALL_INSTANCES", "C1", nullptr, nullptr}, {'E', "ORA_RELEASE", "C7", nullptr, nullptr},      \
        {'S', "DBORA", "TST04", tst04, "DBORA_"}, {'S', "DBORA_GLOBAL", "GST04", FMM_GST04, "DBORA_GLOBAL_"}, \
        {'T', "DBORA_PER_INSTANCES", "TST04", tst04, nullptr}, { 0, nullptr, nullptr, nullptr, nullptr }
    // Takes the order with the counters in front.
    static const FmMonitorItem ora30[] = {FMM_ORA(FMM_TST04_30D)};
    // Takes the order with the identification in front; DBORA_GLOBAL is unchanged.
    static const FmMonitorItem ora40[] = {FMM_ORA(FMM_TST04_40A)};
#undef FMM_ORA
    // The empty prefix makes the element names the record members directly, which works because
    // FLAG_REFRESH is not among them.
    static const FmMonitorItem td110_30[] = {{'E', "FLAG_REFRESH", "C1", nullptr, nullptr},
                                             {'S', "TD110", "TD110_STRU", FMM_TD110_30D, ""},
                                             {0, nullptr, nullptr, nullptr, nullptr}};
    // Same parameters as above, with TSAU added to the structure.
    static const FmMonitorItem td110_40[] = {{'E', "FLAG_REFRESH", "C1", nullptr, nullptr},
                                             {'S', "TD110", "TD110_STRU", FMM_TD110_40A, ""},
                                             {0, nullptr, nullptr, nullptr, nullptr}};
    // Nothing is sent: the answer is one structure, whose elements become members without a
    // prefix.
    static const FmMonitorItem yek[] = {{'S', "ENTRY_SCREEN_DATA", "YEKTBIXSUM", FMM_YEKTBIXSUM, ""},
                                        {0, nullptr, nullptr, nullptr, nullptr}};
    // The six tables share the structure MISSOBJ with one 40-character name per line, so only the
    // table name tells what a line stands for. API_QWCRSSTS_RC is received beside the structure as
    // a plain integer.
    static const FmMonitorItem qxj[] = {{'I', "API_QWCRSSTS_RC", "I", nullptr, nullptr},
                                        {'S', "DB02_DISPLAYED_INFO", "DB02INFQXJ", FMM_DB02INFQXJ, ""},
                                        {'T', "ADDTL_INDEX", "MISSOBJ", "NAME:C40", nullptr},
                                        {'T', "ADDTL_TABLES", "MISSOBJ", "NAME:C40", nullptr},
                                        {'T', "ADDTL_VIEWS", "MISSOBJ", "NAME:C40", nullptr},
                                        {'T', "MISS_INDEX", "MISSOBJ", "NAME:C40", nullptr},
                                        {'T', "MISS_TABLES", "MISSOBJ", "NAME:C40", nullptr},
                                        {'T', "MISS_VIEWS", "MISSOBJ", "NAME:C40", nullptr},
                                        {0, nullptr, nullptr, nullptr, nullptr}};

    // For one module the ranges must not overlap, or a release would match two rows. Release 45B
    // gets the 40A row of the summary module, since it lies between 40A and 46B; 45A has no row
    // for DB02_GET_MAIN_SCREEN_YEK, which starts at 45B. A new range needs its own row and a new
    // last release in the row before it.
    static const FmMonitorLayout layouts[] = {
        {"SAPTUNE_GET_SUMMARY_STATISTIC", "CSaptuneGetSummaryStatistic_30D", "30D", "31I", summary30},
        {"SAPTUNE_GET_SUMMARY_STATISTIC", "CSaptuneGetSummaryStatistic_40A", "40A", "46B", summary40},
        {"SAPTUNE_GET_SUMMARY_STATISTIC", "CSaptuneGetSummaryStatistic_46C", "46C", "46D", summary46},
        {"SAPTUNE_GET_STORAGE_INFOS", "CSaptuneGetStorageInfos_30D", "30D", "31I", storage30},
        {"SAPTUNE_GET_STORAGE_INFOS", "CSaptuneGetStorageInfos_40A", "40A", "46D", storage40},
        {"SAPTUNE_TABLE_STATISTICS", "CSaptuneTableStatistics_30D", "30D", "31I", tablestat30},
        {"SAPTUNE_TABLE_STATISTICS", "CSaptuneTableStatistics_40A", "40A", "46D", tablestat40},
        {"GWY_READ_STATISTICS", "CGwyReadStatistics_30D", "30D", "31I", gwy30},
        {"GWY_READ_STATISTICS", "CGwyReadStatistics_40A", "40A", "46B", gwy40},
        {"GWY_READ_STATISTICS", "CGwyReadStatistics_46C", "46C", "46D", gwy46},
        {"DB_ORA_MAIN_LIST", "CDbOraMainList_30D", "30D", "31I", ora30},
        {"DB_ORA_MAIN_LIST", "CDbOraMainList_40A", "40A", "46D", ora40},
        {"DB02_ORA_FILL_TD110", "CDB02OraFillTD110_30D", "30D", "31I", td110_30},
        {"DB02_ORA_FILL_TD110", "CDB02OraFillTD110_40A", "40A", "46D", td110_40},
        {"DB02_GET_MAIN_SCREEN_YEK", "CDB02GetMainScreenYEK_45B", "45B", "46D", yek},
        {"DB02_QXJ_GET_INFO", "CDB02QXJGetInfo_45A", "45A", "46D", qxj},
        {nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    // Points to the first row of static data: valid for the whole run and not to be freed.
    return layouts;
}
