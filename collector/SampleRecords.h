// Layouts of the files only the Collector reads back never: the time-zone control file and the
// sample files. Same Field type as the shared control-record table (reduction/SessionRecords.h);
// number fields carry the name of the RFC result field they are made from.
#pragma once

#include <cstddef>

#include "reduction/SessionRecords.h"

namespace qel::capture {

using qel::reduction::Field;
using qel::reduction::FieldType;

// A number field of a sample read from the named result field (CRecordBuffer::SetNumber).
struct NamedField {
    const char* name;
    Field field;
};

#define QEL_CAP_I32(name, off) NamedField{name, Field{off, 4, FieldType::Int32}}

namespace tagTIMEZONE_CTL {
constexpr std::size_t size = 248;
constexpr Field result{0, 4, FieldType::Int32};
// TIME_ZONE_INFORMATION, member by member.
constexpr Field bias{4, 4, FieldType::Int32};
constexpr Field standardName{8, 64, FieldType::Text};
constexpr Field standardDate{72, 16, FieldType::Int16};  // eight WORDs of a SYSTEMTIME
constexpr Field standardBias{88, 4, FieldType::Int32};
constexpr Field daylightName{92, 64, FieldType::Text};
constexpr Field daylightDate{156, 16, FieldType::Int16};
constexpr Field daylightBias{172, 4, FieldType::Int32};
constexpr std::size_t utcTm = 176;    // nine int32 of a struct tm
constexpr std::size_t localTm = 212;
}  // namespace tagTIMEZONE_CTL

namespace tagST2_SAMPLE {
constexpr std::size_t size = 36;
constexpr Field stepTime{0, 4, FieldType::Time};
constexpr Field analysisTime{4, 4, FieldType::Time};
constexpr Field dwText{8, 4, FieldType::Int32};
constexpr Field wpAll{12, 4, FieldType::Int32};
constexpr Field bufferUsed{16, 4, FieldType::Int32};
constexpr Field rollUsed{20, 4, FieldType::Int32};
constexpr Field pagingUsed{24, 4, FieldType::Int32};
constexpr Field extendedAllocated{28, 4, FieldType::Int32};
constexpr Field heapUsed{32, 4, FieldType::Int32};
}  // namespace tagST2_SAMPLE

namespace tagWP_SAMPLE {
constexpr std::size_t size = 28;
constexpr NamedField number{"WP_NO", Field{0, 2, FieldType::Int16}};
constexpr NamedField texts[] = {
    {"WP_TYP", Field{2, 3, FieldType::Text}},
    {"WP_PID", Field{5, 8, FieldType::Text}},
    {"WP_STATUS", Field{13, 7, FieldType::Text}},
    {"WP_CPU", Field{20, 8, FieldType::Text}},
};
}  // namespace tagWP_SAMPLE

// The sample files of one tick: a time, an optional second time, then int32 values.
struct SampleLayout {
    const char* extension;
    std::size_t size;
    bool hasSecondTime;
    const NamedField* values;
    std::size_t valueCount;
};

constexpr NamedField kCpuValues[] = {
    QEL_CAP_I32("LOAD1_AVG", 8),   QEL_CAP_I32("LOAD5_AVG", 12),  QEL_CAP_I32("LOAD15_AVG", 16),
    QEL_CAP_I32("INT_SEC", 20),    QEL_CAP_I32("SYSC_SEC", 24),   QEL_CAP_I32("CS_SEC", 28),
    QEL_CAP_I32("USR_TOTAL", 32),  QEL_CAP_I32("SYS_TOTAL", 36),  QEL_CAP_I32("IDLE_TOTAL", 40),
    QEL_CAP_I32("IDLE_TRUE", 44),  QEL_CAP_I32("WAIT_TRUE", 48),
};
constexpr NamedField kMemValues[] = {
    QEL_CAP_I32("IN_PG_SEC", 8),  QEL_CAP_I32("OUT_PG_SEC", 12), QEL_CAP_I32("IN_KB_SEC", 16),
    QEL_CAP_I32("OUT_KB_SEC", 20), QEL_CAP_I32("FREE_MEM", 24),  QEL_CAP_I32("PHYS_MEM", 28),
    QEL_CAP_I32("SWAP_CONF", 32), QEL_CAP_I32("SWAP_FREE", 36),  QEL_CAP_I32("SWAP_SIZE", 40),
    QEL_CAP_I32("SWAP_MAX", 44),
};
constexpr NamedField kSpgValues[] = {
    QEL_CAP_I32("AVGPROCUTL", 4), QEL_CAP_I32("AVGSYSPGRT", 8),  QEL_CAP_I32("AVGZUHCUTL", 12),
    QEL_CAP_I32("PG_IN", 16),     QEL_CAP_I32("PG_OUT", 20),     QEL_CAP_I32("PG_IN_PRV", 24),
    QEL_CAP_I32("PG_OT_PRV", 28), QEL_CAP_I32("PG_TO_EXST", 32), QEL_CAP_I32("PG_FR_EXST", 36),
    QEL_CAP_I32("PG_IN_BLCK", 40), QEL_CAP_I32("PG_IN_BNUM", 44),
};
constexpr NamedField kStrValues[] = {
    QEL_CAP_I32("INTRVALSEC", 4), QEL_CAP_I32("HIGH_UIC_C", 8), QEL_CAP_I32("X_MIG_AGE", 12),
    QEL_CAP_I32("C_FRM_AVAL", 16), QEL_CAP_I32("X_FRM_AVAL", 20),
};

constexpr SampleLayout tagCPU_SAMPLE{".cpu", 52, true, kCpuValues, 11};
constexpr SampleLayout tagMEM_SAMPLE{".mem", 48, true, kMemValues, 10};
constexpr SampleLayout tagSPG_SAMPLE{".spg", 48, false, kSpgValues, 11};
constexpr SampleLayout tagSTR_SAMPLE{".str", 24, false, kStrValues, 5};

// The statistic record's fields by their RFC names, at the shared layout's offsets.
namespace StatRecMap {
using namespace qel::reduction;
constexpr NamedField texts[] = {
    {"ACCOUNT", tagSTATREC::account}, {"STARTDATE", tagSTATREC::startDate},
    {"STARTTIME", tagSTATREC::startTime}, {"ENDDATE", tagSTATREC::endDate},
    {"ENDTIME", tagSTATREC::endTime}, {"TCODE", tagSTATREC::tcode}, {"REPORT", tagSTATREC::report},
};
constexpr NamedField numbers[] = {
    {"WPID", tagSTATREC::wpid},           {"TASKTYPE", tagSTATREC::taskType},
    {"RESPTI", tagSTATREC::respti},       {"CPUTI", tagSTATREC::cputi},
    {"INPUTLEN", tagSTATREC::inputlen},   {"OUTPUTLEN", tagSTATREC::outputlen},
    {"READDIRCNT", tagSTATREC::readdircnt}, {"READDIRTI", tagSTATREC::readdirti},
    {"READDIRREC", tagSTATREC::readdirrec}, {"READDIRBUF", tagSTATREC::readdirbuf},
    {"READSEQCNT", tagSTATREC::readseqcnt}, {"READSEQTI", tagSTATREC::readseqti},
    {"READSEQREC", tagSTATREC::readseqrec}, {"READSEQBUF", tagSTATREC::readseqbuf},
    {"PHYREADCNT", tagSTATREC::phyreadcnt}, {"INSCNT", tagSTATREC::inscnt},
    {"INSTI", tagSTATREC::insti},         {"INSREC", tagSTATREC::insrec},
    {"PHYINSCNT", tagSTATREC::phyinscnt}, {"UPDCNT", tagSTATREC::updcnt},
    {"UPDTI", tagSTATREC::updti},         {"UPDREC", tagSTATREC::updrec},
    {"PHYUPDCNT", tagSTATREC::phyupdcnt}, {"DELCNT", tagSTATREC::delcnt},
    {"DELTI", tagSTATREC::delti},         {"DELREC", tagSTATREC::delrec},
    {"PHYDELCNT", tagSTATREC::phydelcnt}, {"COMMITTI", tagSTATREC::committi},
    {"MEMSUM", tagSTATREC::memsum},
};
}  // namespace StatRecMap

#undef QEL_CAP_I32

}  // namespace qel::capture
