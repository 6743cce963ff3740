// Record layouts of the session directory as the reduction reads and writes them. Every layout
// is described once here as a table (name, offset, width, type); readers and writers go field
// by field through these tables, never through struct dumps. All records are packed and
// little-endian; texts are NUL-padded and carry no terminator when full.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qel::reduction {

// The kind of one element, not of the whole field: standardDate (16 bytes, Int16) is eight 16-bit
// words, and utcTm (36 bytes, Int32) is nine 32-bit ones. Text has one byte per character except
// in the two zone names, whose 64 bytes are 32 two-byte units; CSessionClock reads those with
// GetLE, as RawText would stop at the first zero byte.
enum class FieldType { Text, Int8, UInt8, Int16, Int32, Int64, Time, Double };

// The order of the members matters, since QEL_DECLARE_FIELD fills them by position. Offsets count
// bytes from the start of the record.
struct Field {
  std::size_t offset;
  // Bounds RawText and SetText. The number accessors ignore it and take 4 or 8 bytes, so the
  // caller must pick the one that fits the field.
  std::size_t width;
  FieldType type;
};

// ---- Control files ---------------------------------------------------------------------

#define QEL_TIMEZONE_CTL_SIZE 248
// The Collector's zone: the result of its time-zone query (0 unknown, 1 standard, 2 daylight
// time), the TIME_ZONE_INFORMATION as the system gave it, and the moment of writing as two
// broken-down times (UTC, local).
#define QEL_TIMEZONE_FIELDS(F)             \
  F(result, 0, 4, Int32)                   \
  F(bias, 4, 4, Int32)                     \
  F(standardName, 8, 64, Text)             \
  F(standardDate, 72, 16, Int16)           \
  F(standardBias, 88, 4, Int32)            \
  F(daylightName, 92, 64, Text)            \
  F(daylightDate, 156, 16, Int16)          \
  F(daylightBias, 172, 4, Int32)           \
  F(utcTm, 176, 36, Int32)                 \
  F(localTm, 212, 36, Int32)

#define QEL_CUSTOMER_CTL_SIZE 832
// Each table applies F to its rows, so a single list gives both the Field constants and the ends
// checked at the bottom. Offsets are written out, not summed: widening a field means moving every
// row after it and the record size.
#define QEL_CUSTOMER_FIELDS(F)             \
  F(company, 0, 64, Text)                  \
  F(industry, 64, 32, Text)                \
  F(address1, 96, 128, Text)               \
  F(address2, 224, 128, Text)              \
  F(cityStateZip, 352, 128, Text)          \
  F(country, 480, 128, Text)               \
  F(contact, 608, 128, Text)               \
  F(telephone, 736, 32, Text)              \
  F(email, 768, 64, Text)

#define QEL_SALESREP_CTL_SIZE 1184
// Texts only, laid end to end; the last one closes the record at 928 + 256 = 1184.
#define QEL_SALESREP_FIELDS(F)             \
  F(name, 0, 64, Text)                     \
  F(address1, 64, 128, Text)               \
  F(address2, 192, 128, Text)              \
  F(cityStateZip, 320, 128, Text)          \
  F(country, 448, 128, Text)               \
  F(telephone, 576, 32, Text)              \
  F(email, 608, 64, Text)                  \
  F(reason, 672, 256, Text)                \
  F(sizing, 928, 256, Text)

#define QEL_SYSTEM_CTL_SIZE 120
// Bytes 64 to 67 belong to no field: dedicatedDb ends at 64 and dbSystem starts at 68. Keep the
// hole when changing rows, or all that follows is read from the wrong place.
#define QEL_SYSTEM_FIELDS(F)               \
  F(version, 0, 4, Int32)                  \
  F(sid, 4, 8, Text)                       \
  F(release, 12, 4, Text)                  \
  F(installDate, 16, 8, Double)            \
  F(users, 24, 4, Int32)                   \
  F(network, 28, 32, Text)                 \
  F(dedicatedDb, 60, 4, Int32)             \
  F(dbSystem, 68, 8, Text)                 \
  F(dbRelease, 76, 16, Text)               \
  F(dbSize, 92, 4, Int32)                  \
  F(start, 96, 4, Time)                    \
  F(stop, 100, 4, Time)                    \
  F(databaseCount, 104, 4, Int32)          \
  F(hostCount, 108, 4, Int32)              \
  F(instanceCount, 112, 4, Int32)          \
  F(moduleCount, 116, 4, Int32)

#define QEL_DATABASE_CTL_SIZE 170
// The 10-byte dbName leaves the numbers off their natural alignment: cpuCount starts at 114, which
// is not a multiple of 4. Going through GetLE and PutLE byte by byte makes that harmless.
#define QEL_DATABASE_FIELDS(F)             \
  F(destination, 0, 32, Text)              \
  F(sid, 32, 8, Text)                      \
  F(dbName, 40, 10, Text)                  \
  F(vendor, 50, 32, Text)                  \
  F(model, 82, 32, Text)                   \
  F(cpuCount, 114, 4, Int32)               \
  F(cpuSpeed, 118, 4, Int32)               \
  F(memory, 122, 4, Int32)                 \
  F(disk, 126, 4, Int32)                   \
  F(start, 130, 4, Time)                   \
  F(stop, 134, 4, Time)                    \
  F(cpuSize, 138, 4, Int32)                \
  F(cpuRecords, 142, 4, Int32)             \
  F(spgSize, 146, 4, Int32)                \
  F(spgRecords, 150, 4, Int32)             \
  F(memSize, 154, 4, Int32)                \
  F(memRecords, 158, 4, Int32)             \
  F(strSize, 162, 4, Int32)                \
  F(strRecords, 166, 4, Int32)

#define QEL_HOST_CTL_SIZE 175
#define QEL_HOST_FIELDS(F)                 \
  F(hostName, 0, 20, Text)                 \
  F(ipAddress, 20, 15, Text)               \
  F(vendor, 35, 32, Text)                  \
  F(model, 67, 32, Text)                   \
  F(opSys, 99, 10, Text)                   \
  F(codePage, 109, 4, Text)                \
  F(intType, 113, 3, Text)                 \
  F(floatType, 116, 3, Text)               \
  F(machineId, 119, 5, Text)               \
  F(timeZone, 124, 6, Text)                \
  F(daylight, 130, 1, Text)                \
  F(cpuCount, 131, 4, Int32)               \
  F(cpuSpeed, 135, 4, Int32)               \
  F(memory, 139, 4, Int32)                 \
  F(swap, 143, 4, Int32)                   \
  F(disk, 147, 4, Int32)                   \
  F(clock, 151, 4, Time)                   \
  F(lastCpu, 155, 4, Time)                 \
  F(cpuSize, 159, 4, Int32)                \
  F(cpuRecords, 163, 4, Int32)              \
  F(memSize, 167, 4, Int32)                \
  F(memRecords, 171, 4, Int32)

#define QEL_INSTANCE_CTL_SIZE 719
// hostName has the same width as in the host record it is matched with. firstSample and lastSample
// are not yet true instants: the Collector read the host's clock text as its own local time, and
// CSessionClock::ClockOf() turns them into instants on the host's clock. recCount is the one
// 64-bit count, which puts every field after it 8 bytes on, from 687 to 695.
#define QEL_INSTANCE_FIELDS(F)             \
  F(instanceName, 0, 20, Text)             \
  F(hostName, 20, 20, Text)                \
  F(sid, 40, 8, Text)                      \
  F(dbSystem, 48, 8, Text)                 \
  F(dbHost, 56, 32, Text)                  \
  F(dbName, 88, 10, Text)                  \
  F(sapRelease, 98, 4, Text)               \
  F(kernelRelease, 102, 4, Text)           \
  F(rfcProto, 106, 3, Text)                \
  F(kernCompOn, 109, 80, Text)             \
  F(kernCompTime, 189, 80, Text)           \
  F(kernDbLib, 269, 80, Text)              \
  F(kernPatch, 349, 80, Text)              \
  F(kernRel, 429, 80, Text)                \
  F(collVersion, 509, 52, Text)            \
  F(collSince, 561, 25, Text)              \
  F(collOpSys, 586, 52, Text)              \
  F(collLastWrite, 638, 25, Text)          \
  F(collInterval, 663, 4, Int32)           \
  F(firstSample, 667, 4, Time)             \
  F(lastSample, 671, 4, Time)              \
  F(firstInterval, 675, 4, Time)           \
  F(lastInterval, 679, 4, Time)            \
  F(recSize, 683, 4, Int32)                \
  F(recCount, 687, 8, Int64)               \
  F(staSize, 695, 4, Int32)                \
  F(staCount, 699, 4, Int32)               \
  F(usrSize, 703, 4, Int32)                \
  F(usrCount, 707, 4, Int32)               \
  F(st2Size, 711, 4, Int32)                \
  F(st2Count, 715, 4, Int32)

// ---- Statistic record (<INST>.rec) -----------------------------------------------------

#define QEL_STATREC_SIZE 215
// tcode and report have the widths of the two texts in a .txn record, so either one fits there
// uncut. taskType is unsigned here and signed in the .txn blocks, though the byte is the same: 255
// here is -1 there. The single-byte taskType puts respti at 103, so the numbers after it lie at
// odd offsets.
#define QEL_STATREC_FIELDS(F)              \
  F(account, 0, 12, Text)                  \
  F(startDate, 12, 8, Text)                \
  F(startTime, 20, 6, Text)                \
  F(endDate, 26, 8, Text)                  \
  F(endTime, 34, 6, Text)                  \
  F(tcode, 40, 20, Text)                   \
  F(report, 60, 40, Text)                  \
  F(wpid, 100, 2, Int16)                   \
  F(taskType, 102, 1, UInt8)               \
  F(respti, 103, 8, Int64)                 \
  F(cputi, 111, 4, Int32)                  \
  F(inputlen, 115, 4, Int32)               \
  F(outputlen, 119, 4, Int32)              \
  F(readdircnt, 123, 4, Int32)             \
  F(readdirti, 127, 4, Int32)              \
  F(readdirrec, 131, 4, Int32)             \
  F(readdirbuf, 135, 4, Int32)             \
  F(readseqcnt, 139, 4, Int32)             \
  F(readseqti, 143, 4, Int32)              \
  F(readseqrec, 147, 4, Int32)             \
  F(readseqbuf, 151, 4, Int32)             \
  F(phyreadcnt, 155, 4, Int32)             \
  F(inscnt, 159, 4, Int32)                 \
  F(insti, 163, 4, Int32)                  \
  F(insrec, 167, 4, Int32)                 \
  F(phyinscnt, 171, 4, Int32)              \
  F(updcnt, 175, 4, Int32)                 \
  F(updti, 179, 4, Int32)                  \
  F(updrec, 183, 4, Int32)                 \
  F(phyupdcnt, 187, 4, Int32)              \
  F(delcnt, 191, 4, Int32)                 \
  F(delti, 195, 4, Int32)                  \
  F(delrec, 199, 4, Int32)                 \
  F(phydelcnt, 203, 4, Int32)              \
  F(committi, 207, 4, Int32)               \
  F(memsum, 211, 4, Int32)

// ---- Reduced files -----------------------------------------------------------------------

// <INST>.sta: interval start, the 78 counter blocks (26 module columns x 3 classes x five
// unsigned 64-bit counters: sum A, sum B, records, sum C, count C), then three totals and a
// zero word.
#define QEL_STA_SIZE 3156
// The blocks take 26 x 3 x 5 x 8 = 3120 bytes, so the totals start at 4 + 3120 = 3124. Another
// module column would add 120 bytes and move them.
#define QEL_STA_FIELDS(F)                  \
  F(start, 0, 4, Time)                     \
  F(blocks, 4, 3120, Int64)                \
  F(totalA, 3124, 8, Int64)                \
  F(totalB, 3132, 8, Int64)                \
  F(totalRecords, 3140, 8, Int64)          \
  F(zero, 3148, 8, Int64)

// <INST>.usr: one record per user and interval.
#define QEL_USR_SIZE 120
// counts is 104 / 4 = 26 numbers, as many as kModuleColumnCount. A change to that count changes
// this width and the record size.
#define QEL_USR_FIELDS(F)                  \
  F(start, 0, 4, Time)                     \
  F(user, 4, 12, Text)                     \
  F(counts, 16, 104, Int32)

// <MODULE>.txn: one record per transaction; twelve task-type blocks of 21 bytes follow the
// two texts, each block: task type (int8), records (uint32), sum A (uint64), sum B (uint64).
#define QEL_TXN_SIZE 312
// Block i starts at 60 + i x 21, so the last, block 11, runs from 291 to the record's end at 312.
#define QEL_TXN_FIELDS(F)                  \
  F(tcode, 0, 20, Text)                    \
  F(report, 20, 40, Text)                  \
  F(blocks, 60, 252, Int8)
#define QEL_TXN_BLOCK_SIZE 21
// Offsets are relative to the block, not the record: CTransaction::Serialize() adds the block's
// start to them.
#define QEL_TXN_BLOCK_FIELDS(F)            \
  F(taskType, 0, 1, Int8)                  \
  F(records, 1, 4, Int32)                  \
  F(sumA, 5, 8, Int64)                     \
  F(sumB, 13, 8, Int64)

// module.ctl: one record per module.
#define QEL_MODULE_CTL_SIZE 12
// Four bytes hold the longest module code, EHS, with a NUL to spare.
#define QEL_MODULE_CTL_FIELDS(F)           \
  F(code, 0, 4, Text)                      \
  F(txnSize, 4, 4, Int32)                  \
  F(txnCount, 8, 4, Int32)

// One namespace of Field constants per record, e.g. tagSYSTEM_CTL::sid.
#define QEL_DECLARE_FIELD(name, off, width, type) \
  constexpr Field name{off, width, FieldType::type};

namespace tagTIMEZONE_CTL { constexpr std::size_t size = QEL_TIMEZONE_CTL_SIZE; QEL_TIMEZONE_FIELDS(QEL_DECLARE_FIELD) }
namespace tagCUSTOMER_CTL { constexpr std::size_t size = QEL_CUSTOMER_CTL_SIZE; QEL_CUSTOMER_FIELDS(QEL_DECLARE_FIELD) }
namespace tagSALESREP_CTL { constexpr std::size_t size = QEL_SALESREP_CTL_SIZE; QEL_SALESREP_FIELDS(QEL_DECLARE_FIELD) }
namespace tagSYSTEM_CTL { constexpr std::size_t size = QEL_SYSTEM_CTL_SIZE; QEL_SYSTEM_FIELDS(QEL_DECLARE_FIELD) }
namespace tagDATABASE_CTL { constexpr std::size_t size = QEL_DATABASE_CTL_SIZE; QEL_DATABASE_FIELDS(QEL_DECLARE_FIELD) }
namespace tagHOST_CTL { constexpr std::size_t size = QEL_HOST_CTL_SIZE; QEL_HOST_FIELDS(QEL_DECLARE_FIELD) }
namespace tagINSTANCE_CTL { constexpr std::size_t size = QEL_INSTANCE_CTL_SIZE; QEL_INSTANCE_FIELDS(QEL_DECLARE_FIELD) }
namespace tagSTATREC { constexpr std::size_t size = QEL_STATREC_SIZE; QEL_STATREC_FIELDS(QEL_DECLARE_FIELD) }
namespace StaRec { constexpr std::size_t size = QEL_STA_SIZE; QEL_STA_FIELDS(QEL_DECLARE_FIELD) }
namespace UsrRec { constexpr std::size_t size = QEL_USR_SIZE; QEL_USR_FIELDS(QEL_DECLARE_FIELD) }
namespace TxnRec { constexpr std::size_t size = QEL_TXN_SIZE; QEL_TXN_FIELDS(QEL_DECLARE_FIELD) }
namespace TxnBlock { constexpr std::size_t size = QEL_TXN_BLOCK_SIZE; QEL_TXN_BLOCK_FIELDS(QEL_DECLARE_FIELD) }
namespace ModuleCtl { constexpr std::size_t size = QEL_MODULE_CTL_SIZE; QEL_MODULE_CTL_FIELDS(QEL_DECLARE_FIELD) }
// Equals tagTIMEZONE_CTL::size, as both come from the same macro.
constexpr std::size_t kTimeZoneCtlSize = QEL_TIMEZONE_CTL_SIZE;

// Compile-time check that each table ends exactly at its record size.
#define QEL_FIELD_END(name, off, width, type) (off + width),
// Takes the highest end rather than the last row's, so the order of rows does not matter. It sees
// neither holes nor overlaps: the system table passes with its four unnamed bytes because
// moduleCount still ends at 120.
template <std::size_t N>
constexpr std::size_t LastEnd(const std::size_t (&ends)[N]) {
  std::size_t m = 0;
  for (std::size_t e : ends) m = e > m ? e : m;
  return m;
}
namespace detail {
// Each row becomes its end and a comma, here 4, 8, 72 and so on up to 248; an initializer list
// allows the comma left at the end.
constexpr std::size_t timeZoneEnds[] = {QEL_TIMEZONE_FIELDS(QEL_FIELD_END)};
constexpr std::size_t customerEnds[] = {QEL_CUSTOMER_FIELDS(QEL_FIELD_END)};
constexpr std::size_t salesRepEnds[] = {QEL_SALESREP_FIELDS(QEL_FIELD_END)};
constexpr std::size_t systemEnds[] = {QEL_SYSTEM_FIELDS(QEL_FIELD_END)};
constexpr std::size_t instanceEnds[] = {QEL_INSTANCE_FIELDS(QEL_FIELD_END)};
constexpr std::size_t hostEnds[] = {QEL_HOST_FIELDS(QEL_FIELD_END)};
constexpr std::size_t databaseEnds[] = {QEL_DATABASE_FIELDS(QEL_FIELD_END)};
constexpr std::size_t statEnds[] = {QEL_STATREC_FIELDS(QEL_FIELD_END)};
constexpr std::size_t staEnds[] = {QEL_STA_FIELDS(QEL_FIELD_END)};
constexpr std::size_t usrEnds[] = {QEL_USR_FIELDS(QEL_FIELD_END)};
constexpr std::size_t txnEnds[] = {QEL_TXN_FIELDS(QEL_FIELD_END)};
constexpr std::size_t txnBlockEnds[] = {QEL_TXN_BLOCK_FIELDS(QEL_FIELD_END)};
constexpr std::size_t moduleEnds[] = {QEL_MODULE_CTL_FIELDS(QEL_FIELD_END)};
}  // namespace detail
// A table and its size macro must change together, or the build stops here. A new record needs its
// own array and its own line.
static_assert(LastEnd(detail::timeZoneEnds) == QEL_TIMEZONE_CTL_SIZE);
static_assert(LastEnd(detail::customerEnds) == QEL_CUSTOMER_CTL_SIZE);
static_assert(LastEnd(detail::salesRepEnds) == QEL_SALESREP_CTL_SIZE);
static_assert(LastEnd(detail::systemEnds) == QEL_SYSTEM_CTL_SIZE);
static_assert(LastEnd(detail::instanceEnds) == QEL_INSTANCE_CTL_SIZE);
static_assert(LastEnd(detail::hostEnds) == QEL_HOST_CTL_SIZE);
static_assert(LastEnd(detail::databaseEnds) == QEL_DATABASE_CTL_SIZE);
static_assert(LastEnd(detail::statEnds) == QEL_STATREC_SIZE);
static_assert(LastEnd(detail::staEnds) == QEL_STA_SIZE);
static_assert(LastEnd(detail::usrEnds) == QEL_USR_SIZE);
static_assert(LastEnd(detail::txnEnds) == QEL_TXN_SIZE);
static_assert(LastEnd(detail::txnBlockEnds) == QEL_TXN_BLOCK_SIZE);
static_assert(LastEnd(detail::moduleEnds) == QEL_MODULE_CTL_SIZE);
// Ties the block size to the width of TxnRec::blocks. The 12 is written out, so a change to
// CTransaction::kBlocks is not noticed here and has to be carried over by hand, along with the 252
// and the record size.
static_assert(12 * QEL_TXN_BLOCK_SIZE == 252);

}  // namespace qel::reduction
