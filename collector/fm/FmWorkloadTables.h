// The structures and tables of SAPWL_STATREC_READ_FILE per release layout, described once as
// plain data: the request classes install them, the simulated system answers with them.
//
// A structure is a blank-separated list of NAME:TYPE elements in element order. Types: Cn CHAR,
// Nn NUM, Pn BCD, Xn BYTE (n bytes), D DATE, T TIME, F FLOAT, I INT, S INT2, B INT1.
#pragma once

// Composes the element lists of the release layouts from string macros and serves them as one
// constant array. Adjacent literals join into a single list, so the shared runs of elements are
// written once and each layout adds what differs. A reader walks the layouts to a null release
// and, within each, the tables to a null name. Blanks between joined pieces matter:
// "GUINETTIME:P6" run together with "TERMINALID:C12" would still parse, as one P6 element, and the
// second element would be lost without an error.
#define FMW_BCD49                                                                                         \
    "INPUTLEN:P6 OUTPUTLEN:P6 MAXROLL:P6 MAXPAGE:P6 ROLLINCNT:P6 ROLLINTI:P6 ROLLOUTCNT:P6 ROLLOUTTI:P6 "  \
    "LOCKCNT:P6 LOCKTI:P6 TXXXCNT:P6 TXXXTI:P6 READDIRCNT:P6 READDIRTI:P6 READDIRREC:P6 READDIRBUF:P6 "    \
    "READSEQCNT:P6 READSEQTI:P6 READSEQREC:P6 READSEQBUF:P6 PHYREADCNT:P6 INSCNT:P6 INSTI:P6 INSREC:P6 "   \
    "PHYINSCNT:P6 UPDCNT:P6 UPDTI:P6 UPDREC:P6 PHYUPDCNT:P6 DELCNT:P6 DELTI:P6 DELREC:P6 PHYDELCNT:P6 "    \
    "COMMITTI:P6 GENERATETI:P6 REPLOADTI:P6 CUALOADTI:P6 DYNPLOADTI:P6 NTABCNT:P6 DSQLCNT:P6 ABAPSCNT:P6 " \
    "ABAPLCNT:P6 DYNPSCNT:P6 DYNPLCNT:P6 CUALCNT:P6 QUECNT:P6 QUETI:P6 DDICCNT:P6 DDICTI:P6 "
// The 49 elements of 6 bytes and one more, 300 bytes in all; the V1 record of 30D takes the 49 and
// goes on with other elements.
#define FMW_BCD50 FMW_BCD49 "RFCCNT:P6 "
#define FMW_MC10                                                                                          \
    "MCTI:P6 MCREADCNT:P6 MCUPDCNT:P6 MCINSCNT:P6 MCDELCNT:P6 MEMSUM:P6 PRIVSUM:P6 USEDBYTES:P6 "           \
    "MAXBYTES:P6 MAXBYTESDI:P6 "
// Elements 1 to 83 of the normal record from 40A on.
#define FMW_NRM_1_83                                                                                      \
    "RECNO:S DISPCNT:X2 DATE:D STARTDATE:D STARTTIME:T ENDDATE:D ENDTIME:T RESPTI:P8 CPUTI:P6 QUEUETI:P6 " \
    "WPID:X2 TASKTYPE:X1 TABLOAD:X1 DYNPRONR:C4 REPORT:C40 ACCOUNT:C12 MANDT:C3 ROLLKEY:X4 " FMW_BCD50     \
    "RFCTI:F " FMW_MC10 "PRIVMODE:X1 WPRESTART:X1 TRANSID:C32 ROLLED_OUT:P6 "
// Stands between element 83 and the tail, in 46D only: TERMINALID, element 84 in the other layouts
// from 40A on, becomes element 86 there.
#define FMW_DBPROC "DBPROCCNT:P6 DBPROCTI:P6 "
// The 40A normal record spells out the same five elements, so a change here has to be made there
// too.
#define FMW_NRM_TAIL40 "TERMINALID:C12 CUA_PROG:C40 CUA_FUNC:C20 TCODE:C20 V1SATI:C8 "
// Has no blank at its end and so must close a list; the same holds for the batch tail below.
#define FMW_GUI "GUITIME:P6 GUICNT:P6 GUINETTIME:P6"
#define FMW_BTC_TAIL "JOBNAME:C32 JOBSTEP:S"
// Elements 1 to 84 of the 30D normal record.
#define FMW_NRM30_1_84                                                                                    \
    "RECTYPE:X1 NEXTREC:X1 DISPCNT:X2 DATE:D STARTDATE:D STARTTIME:T ENDDATE:D ENDTIME:T RESPTI:P8 "       \
    "CPUTI:P6 QUEUETI:P6 V1SATI:C8 WPID:X2 TASKTYPE:X1 TABLOAD:X1 TCODE:C4 DYNPRONR:C4 REPORT:C8 "         \
    "ACCOUNT:C12 MANDT:C3 ROLLKEY:X4 " FMW_BCD50 "RFCTI:F " FMW_MC10 "PRIVMODE:X1 WPRESTART:X1 "
#define FMW_SRCIX13                                                                                       \
    "RECORDNO:I TAB_B:I TAB_E:I BTC_B:I BTC_E:I RFC_CLI_B:I RFC_CLI_E:I RFC_SERV_B:I RFC_SERV_E:I "        \
    "RFC_CLID_B:I RFC_CLID_E:I RFC_SERVDB:I RFC_SERVDE:I"
// Each longer index list extends the shorter one, with the joining blank at its front: 13, 17 and
// 19 INTs make lines of 52, 68 and 76 bytes.
#define FMW_SRCIX17 FMW_SRCIX13 " SPO_PRI_B:I SPO_PRI_E:I SPO_ACT_B:I SPO_ACT_E:I"
#define FMW_SRCIX19 FMW_SRCIX17 " TI_INT_B:I TI_INT_E:I"
// The argument is pasted as it is spelled, so 01 gives TNAME01 and TAB01MODCT, and its leading
// zero must stay. A group takes 10 + 2 + 4 * 4 = 28 bytes; after the 28 bytes before the first
// group, its INTs start at 40 and need no padding.
#define FMW_STATB_GROUP(n) \
    "TNAME" #n ":C10 FILLER" #n ":X2 TAB" #n "MODCT:I TAB" #n "DIRCT:I TAB" #n "SEQCT:I TAB" #n "TIME:I "
// The argument is a string literal holding a type code, joined into the list: "C8" for 30D, "C40"
// from 40A on.
#define FMW_RFC_COMMON(progname) \
    "TARGET:C64 USERID:C13 IP:C16 REMOTEIP:C16 DEST:C32 REMOTEDEST:C32 PROGNAME:" progname " FUNCNAME:C32 "
// The DEST variants carry CALLS and RFCSTART in addition. With "C40" this line's elements end at
// 357 and are rounded up to 360 for the FLOATs; the plain client line ends at 301 and becomes 304.
#define FMW_RCD(p) "RECEIVE:F SEND:F REXETIME:F CALLTIME:F CALLS:F " FMW_RFC_COMMON(p) "RFCSTART:C48 TID:C24"
#define FMW_RC(p) "RECEIVE:F SEND:F REXETIME:F CALLTIME:F " FMW_RFC_COMMON(p) "TID:C24"
#define FMW_RSD(p) "RECEIVE:F SEND:F EXETIME:F CALLTIME:F CALLS:F " FMW_RFC_COMMON(p) "CALLER:C13 RFCSTART:C48 TID:C24"
#define FMW_RS(p) "RECEIVE:F SEND:F EXETIME:F CALLTIME:F " FMW_RFC_COMMON(p) "CALLER:C13 TID:C24"
// Takes 8 bytes, so the FLOAT that follows starts at offset 8 without padding.
#define FMW_EYE30 "EYEON:C4 RECTYPE:X1 NEXTREC:X1 FILLER2:C2 "

// The pointers lead to string literals, which last as long as the program; nobody frees them.
struct FmWorkloadTable {
    const char* table;     // table parameter
    const char* structure; // SAP structure name
    const char* elements;  // element list, as above
};

// The fullest layouts, 46C and 46D, hold 13 tables and the end mark, so two of the 16 places are
// still free.
struct FmWorkloadLayout {
    const char* release; // lowest release of the layout
    FmWorkloadTable tables[16]; // in the order of the table names; ended by a null table name
};

// The five layouts, 30D, 40A, 46A, 46C, 46D.
inline const FmWorkloadLayout* FmWorkloadLayouts() {
    // Shared by 46A and 46C. The elements end at 658 and the line is rounded up to 664, because
    // RFCTI is a FLOAT.
    static const char* const nrm46 = FMW_NRM_1_83 FMW_NRM_TAIL40 FMW_GUI;
    static const FmWorkloadTable adm = {"ADM_MESSAGE_RECORDS", "SAPWLPFADM", "OPCODE:N10 CNT:P6 TIME:P6"};
    static const FmWorkloadTable dbp = {"DB_PROCEDURE_RECORDS", "SAPWLPFDBP",
                                        "DB_PROC:C100 DB_CONN:C30 CNT:P6 TIME:P6"};
    // The tables from here to btc40 are shared by the layouts from 40A on; 30D describes its own,
    // with other structure names and shorter texts.
    static const FmWorkloadTable rcd = {"V2_RFC_CLIENT_DEST_RECORDS", "SAPWLPFRCD", FMW_RCD("C40")};
    static const FmWorkloadTable rc = {"V2_RFC_CLIENT_RECORDS", "SAPWLPFRC", FMW_RC("C40")};
    static const FmWorkloadTable rsd = {"V2_RFC_SERVER_DEST_RECORDS", "SAPWLPFRSD", FMW_RSD("C40")};
    static const FmWorkloadTable rs = {"V2_RFC_SERVER_RECORDS", "SAPWLPFRS", FMW_RS("C40")};
    // Six INTs and KEY end at 88, a multiple of 8, so SUM needs no padding; the line ends at 124
    // and is rounded up to 128.
    static const FmWorkloadTable tii = {"V2_RFC_TIME_INT_RECORDS", "SAPWLPFTII",
                                        "INDEX:I F_INDEX:I NO_SONS:I DEPTH:I CLASS:I STAMP:I KEY:C64 SUM:F "
                                        "SUM_PERC:F COUNT:I MIN:I MAX:I FIRST:I LAST:I"};
    static const FmWorkloadTable spa = {"V2_SPOOL_ACTIVITY_RECORDS", "SAPWLPFSPA",
                                        "STARTDATE:D STARTTIME:T ENDDATE:D ENDTIME:T RESPTI:P8 CURRMODE:C1"};
    static const FmWorkloadTable spp = {"V2_SPOOL_PRINT_RECORDS", "SAPWLPFSPP",
                                        "STARTDATE:D STARTTIME:T ENDDATE:D ENDTIME:T RESPTI:P8 PROCESSED:P8 "
                                        "PJPAGES:P8 PROCBYTES:P8 PJBYTES:P8 TRBYTES:P8"};
    // SEQCNT and TABTIME are packed here but INT in 30D, so a line of one layout cannot be read
    // with the other's description.
    static const FmWorkloadTable tab = {"V2_TABLE_RECORDS", "SAPWLPFTAB",
                                        "TABNAME:C30 MODCNT:I DIRCNT:I SEQCNT:P8 TABTIME:P8"};
    // For 40A, 46A and 46C; 46D puts its two extra elements before the batch tail and so has its
    // own list.
    static const FmWorkloadTable btc40 = {"V2_BTC_STEP_RECORDS", "SAPWLPFBTC", FMW_NRM_1_83 FMW_BTC_TAIL};
    static const FmWorkloadTable end = {nullptr, nullptr, nullptr};
    // The position is the layout index that callers pass (0 30D to 4 46D), so an entry put in
    // between would shift the later ones.
    static const FmWorkloadLayout layouts[] = {
        {"30D",
         {{"NORM_SUBRECORD_INDEX", "SAPWLSRCIX", FMW_SRCIX13},
          {"V1_NORMAL_RECORDS", "SAPWLSTATR",
           "RECTYPE:X1 TABREC:X1 DATE:D STARTDATE:D STARTTIME:T ENDDATE:D ENDTIME:T RESPTI:P8 CPUTI:P6 "
           "QUEUETI:P6 V1SATI:C8 WPID:X2 TASKTYPE:X1 TABLOAD:X1 TCODE:C4 TERMINALID:C12 DYNPRONR:C4 REPORT:C8 "
           "ACCOUNT:C12 MANDT:C3 ROLLKEY:X4 " FMW_BCD49
           "CPICCNT:P6 CPICTI:P6 MCTI:P6 MCREADCNT:P6 MCUPDCNT:P6 MCINSCNT:P6 MCDELCNT:P6 CUA_PROG:C8 "
           "CUA_FUNC:C4 JOBNAME:C24 JOBSTEP:X1"},
          {"V1_TABLE_RECORDS", "STATB",
           "EYEON:C4 RECLENGTH:X2 RECTYPE:X1 TABREC:X1 TABINFOCNT:X1 FILLER1:C19 " FMW_STATB_GROUP(01)
               FMW_STATB_GROUP(02) FMW_STATB_GROUP(03) FMW_STATB_GROUP(04) FMW_STATB_GROUP(05)
                   FMW_STATB_GROUP(06) FMW_STATB_GROUP(07) FMW_STATB_GROUP(08) FMW_STATB_GROUP(09)
                       FMW_STATB_GROUP(10) FMW_STATB_GROUP(11) "EYEOFF:C4"},
          {"V2_BTC_STEP_RECORDS", "SAPWLPFBTC", FMW_NRM30_1_84 "JOBNAME:C24 JOBSTEP:X1"},
          {"V2_NORMAL_RECORDS", "SAPWLPFNRM",
           FMW_NRM30_1_84 "TERMINALID:C12 CUA_PROG:C8 CUA_FUNC:C4 ROLLED_OUT:P6"},
          {"V2_RFC_CLIENT_DEST_RECORDS", "PFRFCCDEST", FMW_EYE30 FMW_RCD("C8") " EYEOFF:C4"},
          {"V2_RFC_CLIENT_RECORDS", "PFRFCCLI", FMW_EYE30 FMW_RC("C8") " EYEOFF:C4"},
          {"V2_RFC_SERVER_DEST_RECORDS", "PFRFCSDEST", FMW_EYE30 FMW_RSD("C8") " EYEOFF:C4"},
          {"V2_RFC_SERVER_RECORDS", "PFRFCSERV", FMW_EYE30 FMW_RS("C8") " EYEOFF:C4"},
          {"V2_TABLE_RECORDS", "PFTAB",
           "EYEON:C4 RECTYPE:X1 NEXTREC:X1 TABNAME:C10 MODCNT:I DIRCNT:I SEQCNT:I TABTIME:I EYEOFF:C4"},
          end}},
        {"40A",
         {{"NORM_SUBRECORD_INDEX", "SAPWLSRCIX", FMW_SRCIX17},
          btc40,
          {"V2_NORMAL_RECORDS", "SAPWLPFNRM", FMW_NRM_1_83 "TERMINALID:C12 CUA_PROG:C40 CUA_FUNC:C20 TCODE:C20 V1SATI:C8"},
          rcd, rc, rsd, rs, spa, spp, tab, end}},
        {"46A",
         {{"NORM_SUBRECORD_INDEX", "SAPWLSRCIX", FMW_SRCIX19},
          btc40,
          {"V2_NORMAL_RECORDS", "SAPWLPFNRM", nrm46},
          rcd, rc, rsd, rs, tii, spa, spp, tab, end}},
        {"46C",
         {adm, dbp,
          {"NORM_SUBRECORD_INDEX", "SAPWLSRCIX", FMW_SRCIX19},
          btc40,
          {"V2_NORMAL_RECORDS", "SAPWLPFNRM", nrm46},
          rcd, rc, rsd, rs, tii, spa, spp, tab, end}},
        {"46D",
         {adm, dbp,
          {"NORM_SUBRECORD_INDEX", "SAPWLSRCIX", FMW_SRCIX19},
          {"V2_BTC_STEP_RECORDS", "SAPWLPFBTC", FMW_NRM_1_83 FMW_DBPROC FMW_BTC_TAIL},
          {"V2_NORMAL_RECORDS", "SAPWLPFNRM", FMW_NRM_1_83 FMW_DBPROC FMW_NRM_TAIL40 FMW_GUI},
          rcd, rc, rsd, rs, tii, spa, spp, tab, end}},
        {nullptr, {end}},
    };
    // Each call returns the same static array; walk it until release is null.
    return layouts;
}
