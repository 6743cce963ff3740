/*
 * Assembles the plain-text information report from the session's binary records. The Add methods
 * turn instance, host and database records into text at once and collect it in one string per
 * section, while the customer, sales-representative and system records are kept as pointers and
 * read when Text runs. Text then joins everything in a fixed section order, so calls for different
 * sections may be mixed freely, but within a section the records appear in the order they were
 * added. Everything that belongs in the report has to be added before Text is called.
 */
#include "CInfoReport.h"

#include <cstdio>

#include "CLocalTime.h"
#include "FieldCodec.h"

namespace qel::reduction {

namespace {

// One labelled line: the label padded to 22 columns, ": ", the field, and one or two line ends.
struct Line {
  const char* label;
  Field field;
  // Set on the last row of a table, this leaves an empty line after the block, which is what
  // separates consecutive records of the same kind.
  bool blankAfter;
};

const Line kCustomerLines[] = {
    {"Company Name", tagCUSTOMER_CTL::company, false},     {"Industry", tagCUSTOMER_CTL::industry, false},
    {"Address1", tagCUSTOMER_CTL::address1, false},        {"Address2", tagCUSTOMER_CTL::address2, false},
    {"City, State  Zip", tagCUSTOMER_CTL::cityStateZip, false}, {"Country", tagCUSTOMER_CTL::country, false},
    {"Contact", tagCUSTOMER_CTL::contact, false},          {"Telephone", tagCUSTOMER_CTL::telephone, false},
    {"email", tagCUSTOMER_CTL::email, true}};

const Line kSalesRepLines[] = {
    {"Sales Rep / Partner", tagSALESREP_CTL::name, false}, {"Address1", tagSALESREP_CTL::address1, false},
    {"Address2", tagSALESREP_CTL::address2, false},        {"City, State  Zip", tagSALESREP_CTL::cityStateZip, false},
    {"Country", tagSALESREP_CTL::country, false},          {"Telephone", tagSALESREP_CTL::telephone, false},
    {"email", tagSALESREP_CTL::email, true},               {"Reason for Analysis", tagSALESREP_CTL::reason, false},
    {"Sizing Considerations", tagSALESREP_CTL::sizing, true}};

const Line kInstanceLines[] = {
    {"Instance Name", tagINSTANCE_CTL::instanceName, false}, {"Host Name", tagINSTANCE_CTL::hostName, false},
    {"SAP System ID", tagINSTANCE_CTL::sid, false},          {"SAP Release", tagINSTANCE_CTL::sapRelease, false},
    {"Database", tagINSTANCE_CTL::dbSystem, false},          {"Database Host", tagINSTANCE_CTL::dbHost, false},
    {"Database ID", tagINSTANCE_CTL::dbName, false},         {"Kernel Compile Env", tagINSTANCE_CTL::kernCompOn, false},
    {"Kernel Compile Date", tagINSTANCE_CTL::kernCompTime, false},
    {"Kernel DB Library", tagINSTANCE_CTL::kernDbLib, false}, {"Kernel Patch Level", tagINSTANCE_CTL::kernPatch, false},
    {"Kernel Release", tagINSTANCE_CTL::kernRel, false},     {"SAPOSCOL Version", tagINSTANCE_CTL::collVersion, false},
    {"SAPOSCOL Up Since", tagINSTANCE_CTL::collSince, false}, {"SAPOSCOL OS", tagINSTANCE_CTL::collOpSys, false},
    {"SAPOSCOL Last Write", tagINSTANCE_CTL::collLastWrite, false},
    {"SAPOSCOL Interval", tagINSTANCE_CTL::collInterval, true}};

const Line kHostLines[] = {
    {"Host Name", tagHOST_CTL::hostName, false},        {"IP Address", tagHOST_CTL::ipAddress, false},
    {"Manufacturer", tagHOST_CTL::vendor, false},       {"Model", tagHOST_CTL::model, false},
    {"Operating System", tagHOST_CTL::opSys, false},    {"Code Page", tagHOST_CTL::codePage, false},
    {"Integer Type", tagHOST_CTL::intType, false},      {"Float Type", tagHOST_CTL::floatType, false},
    {"Machine ID", tagHOST_CTL::machineId, false},      {"Time Zone", tagHOST_CTL::timeZone, false},
    {"Daylight Savings Time", tagHOST_CTL::daylight, false}, {"Number of CPUs", tagHOST_CTL::cpuCount, false},
    {"Processor Speed (MHz)", tagHOST_CTL::cpuSpeed, false}, {"Physical Memory (KB)", tagHOST_CTL::memory, false},
    {"Swap Space (KB)", tagHOST_CTL::swap, false},      {"Disk Space (GB)", tagHOST_CTL::disk, true}};

const Line kDatabaseLines[] = {
    {"RFC Destination", tagDATABASE_CTL::destination, false}, {"SAP System ID", tagDATABASE_CTL::sid, false},
    {"Database ID", tagDATABASE_CTL::dbName, false},          {"Manufacturer", tagDATABASE_CTL::vendor, false},
    {"Model", tagDATABASE_CTL::model, false},                 {"Number of CPUs", tagDATABASE_CTL::cpuCount, false},
    {"Processor Speed (MHz)", tagDATABASE_CTL::cpuSpeed, false},
    {"Physical Memory (KB)", tagDATABASE_CTL::memory, false}, {"Disk Space (GB)", tagDATABASE_CTL::disk, true}};

const std::string kRule(79, '-');

std::string Label(const char* label) {
  char buf[64];
  // The width is a minimum: shorter labels are padded so that values line up, but a label over 22
  // characters would push its value to the right instead of being cut. snprintf limits the result
  // to the buffer, which leaves room for labels of up to 61 characters.
  std::snprintf(buf, sizeof buf, "%-22s: ", label);
  return buf;
}

void AppendLine(std::string& out, const char* label, const std::string& value, bool blankAfter) {
  out += Label(label);
  out += value;
  out += blankAfter ? "\n\n" : "\n";
}

// A typed text's line breaks as bare "\n" (CR LF and a lone CR alike): the report is written in
// text mode, which gives every "\n" its CR, so a CR kept here would come out doubled.
std::string WithBareLineEnds(std::string_view text) {
  // For example, "a\r\nb\rc" becomes "a\nb\nc".
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out += text[i];
    } else {
      out += '\n';
      // Skips the LF of a CR LF pair, for which a line end has already been written. The bounds
      // test comes first because the text may end in a CR.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
  }
  return out;
}

// The array reference lets the compiler deduce the table's length, so a table can grow without a
// count to maintain.
template <std::size_t N>
void AppendLines(std::string& out, const unsigned char* rec, const Line (&lines)[N]) {
  for (const Line& line : lines) {
    // Whatever is not text is read as a 32-bit integer, so these tables may hold only those two
    // kinds of field. A double, such as the installation date, has to be written by hand as Text
    // does.
    std::string value = line.field.type == FieldType::Text ? WithBareLineEnds(RawText(rec, line.field))
                                                           : std::to_string(GetInt32(rec, line.field));
    AppendLine(out, line.label, value, line.blankAfter);
  }
}

// Titles bring their own indent. The empty line after the second rule is part of the heading, so a
// section's first line can follow directly.
void Heading(std::string& out, const char* title) {
  out += kRule + "\n";
  out += title;
  out += "\n";
  out += kRule + "\n\n";
}

}  // namespace

// The three records are not copied: their buffers must stay alive until the last call of Text, and
// changes made to them before that call show up in the report.
CInfoReport::CInfoReport(const unsigned char* customer, const unsigned char* salesRep, const unsigned char* system,
                         bool kernel64, bool database64, const CLocalTime& collector)
    : m_customer(customer),
      m_salesRep(salesRep),
      m_system(system),
      m_kernel64(kernel64),
      m_database64(database64),
      m_collector(collector) {}

// The record is rendered during the call, so the caller may reuse or free its buffer afterwards,
// and later changes to it do not reach the report. The same holds for hosts and databases.
void CInfoReport::AddInstance(const unsigned char* instance) { AppendLines(m_instances, instance, kInstanceLines); }
void CInfoReport::AddHost(const unsigned char* host) { AppendLines(m_hosts, host, kHostLines); }
void CInfoReport::AddDatabase(const unsigned char* database) { AppendLines(m_databases, database, kDatabaseLines); }
// The line end is added here, so the caller passes the line without one.
void CInfoReport::AddDamagedFile(const std::string& line) { m_damaged += line + "\n"; }

// Builds the whole report anew on each call and changes no member, so it can be called again after
// further additions. The opening banner is written by hand rather than with Heading because the
// start and end times follow its second rule without an empty line.
std::string CInfoReport::Text() const {
  std::string out;
  out += kRule + "\n";
  out += "  Collector Version " + std::to_string(GetInt32(m_system, tagSYSTEM_CTL::version)) + "\n";
  out += kRule + "\n";
  // The stored seconds are formatted through the collector's CLocalTime object, unlike the
  // installation date below, which goes through a static function and so uses nothing from that
  // object.
  out += "Starting : " + m_collector.FormatLong(GetInt32(m_system, tagSYSTEM_CTL::start)) + "\n";
  out += "Ending   : " + m_collector.FormatLong(GetInt32(m_system, tagSYSTEM_CTL::stop)) + "\n";

  Heading(out, "  Customer Information");
  AppendLines(out, m_customer, kCustomerLines);
  Heading(out, "  QEL Information");
  AppendLines(out, m_salesRep, kSalesRepLines);

  Heading(out, "  SAP System Information");
  const unsigned char* s = m_system;
  // The system fields are written one by one instead of from a table, because they mix texts,
  // integers, a double and two flags that come from the constructor rather than the record.
  AppendLine(out, "SAP System ID", std::string(RawText(s, tagSYSTEM_CTL::sid)), false);
  AppendLine(out, "SAP Release", std::string(RawText(s, tagSYSTEM_CTL::release)), false);
  AppendLine(out, "SAP 64-bit Kernel", m_kernel64 ? "TRUE" : "FALSE", false);
  AppendLine(out, "Install Date", CLocalTime::FormatDate(GetDouble(s, tagSYSTEM_CTL::installDate)), false);
  AppendLine(out, "Total SAP Users", std::to_string(GetInt32(s, tagSYSTEM_CTL::users)), false);
  AppendLine(out, "Server Network", std::string(RawText(s, tagSYSTEM_CTL::network)), false);
  AppendLine(out, "Database", std::string(RawText(s, tagSYSTEM_CTL::dbSystem)), false);
  AppendLine(out, "Database Release", std::string(RawText(s, tagSYSTEM_CTL::dbRelease)), false);
  AppendLine(out, "Database Size (KB)", std::to_string(GetInt32(s, tagSYSTEM_CTL::dbSize)), false);
  AppendLine(out, "Database 64-bit", m_database64 ? "TRUE" : "FALSE", true);

  // The instance and host headings appear even when no record was added, leaving an empty section.
  Heading(out, "  SAP Instance Information");
  out += m_instances;
  Heading(out, "  SAP Host Information");
  out += m_hosts;
  // The system record decides here, not whether database records were added: with the flag at 0,
  // text collected by AddDatabase is left out.
  if (GetInt32(m_system, tagSYSTEM_CTL::dedicatedDb)) {
    Heading(out, "  Dedicated Database Information");
    out += m_databases;
  }
  // Whoever reads the analysis learns what the reduced files lack.
  if (!m_damaged.empty()) {
    Heading(out, "  Damaged Files");
    // Each damaged-file line ends with a single line end, so the extra one closes the section with
    // an empty line like the others.
    out += m_damaged + "\n";
  }
  return out;
}

}  // namespace qel::reduction
