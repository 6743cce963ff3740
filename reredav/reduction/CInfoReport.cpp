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
  bool blankAfter;
};

const Line kCustomerLines[] = {
    {"Company Name", CustomerCtl::company, false},     {"Industry", CustomerCtl::industry, false},
    {"Address1", CustomerCtl::address1, false},        {"Address2", CustomerCtl::address2, false},
    {"City, State  Zip", CustomerCtl::cityStateZip, false}, {"Country", CustomerCtl::country, false},
    {"Contact", CustomerCtl::contact, false},          {"Telephone", CustomerCtl::telephone, false},
    {"email", CustomerCtl::email, true}};

const Line kSalesRepLines[] = {
    {"Sales Rep / Partner", SalesRepCtl::name, false}, {"Address1", SalesRepCtl::address1, false},
    {"Address2", SalesRepCtl::address2, false},        {"City, State  Zip", SalesRepCtl::cityStateZip, false},
    {"Country", SalesRepCtl::country, false},          {"Telephone", SalesRepCtl::telephone, false},
    {"email", SalesRepCtl::email, true},               {"Reason for Analysis", SalesRepCtl::reason, false},
    {"Sizing Considerations", SalesRepCtl::sizing, true}};

const Line kInstanceLines[] = {
    {"Instance Name", InstanceCtl::instanceName, false}, {"Host Name", InstanceCtl::hostName, false},
    {"SAP System ID", InstanceCtl::sid, false},          {"SAP Release", InstanceCtl::sapRelease, false},
    {"Database", InstanceCtl::dbSystem, false},          {"Database Host", InstanceCtl::dbHost, false},
    {"Database ID", InstanceCtl::dbName, false},         {"Kernel Compile Env", InstanceCtl::kernCompOn, false},
    {"Kernel Compile Date", InstanceCtl::kernCompTime, false},
    {"Kernel DB Library", InstanceCtl::kernDbLib, false}, {"Kernel Patch Level", InstanceCtl::kernPatch, false},
    {"Kernel Release", InstanceCtl::kernRel, false},     {"SAPOSCOL Version", InstanceCtl::collVersion, false},
    {"SAPOSCOL Up Since", InstanceCtl::collSince, false}, {"SAPOSCOL OS", InstanceCtl::collOpSys, false},
    {"SAPOSCOL Last Write", InstanceCtl::collLastWrite, false},
    {"SAPOSCOL Interval", InstanceCtl::collInterval, true}};

const Line kHostLines[] = {
    {"Host Name", HostCtl::hostName, false},        {"IP Address", HostCtl::ipAddress, false},
    {"Manufacturer", HostCtl::vendor, false},       {"Model", HostCtl::model, false},
    {"Operating System", HostCtl::opSys, false},    {"Code Page", HostCtl::codePage, false},
    {"Integer Type", HostCtl::intType, false},      {"Float Type", HostCtl::floatType, false},
    {"Machine ID", HostCtl::machineId, false},      {"Time Zone", HostCtl::timeZone, false},
    {"Daylight Savings Time", HostCtl::daylight, false}, {"Number of CPUs", HostCtl::cpuCount, false},
    {"Processor Speed (MHz)", HostCtl::cpuSpeed, false}, {"Physical Memory (KB)", HostCtl::memory, false},
    {"Swap Space (KB)", HostCtl::swap, false},      {"Disk Space (GB)", HostCtl::disk, true}};

const Line kDatabaseLines[] = {
    {"RFC Destination", DatabaseCtl::destination, false}, {"SAP System ID", DatabaseCtl::sid, false},
    {"Database ID", DatabaseCtl::dbName, false},          {"Manufacturer", DatabaseCtl::vendor, false},
    {"Model", DatabaseCtl::model, false},                 {"Number of CPUs", DatabaseCtl::cpuCount, false},
    {"Processor Speed (MHz)", DatabaseCtl::cpuSpeed, false},
    {"Physical Memory (KB)", DatabaseCtl::memory, false}, {"Disk Space (GB)", DatabaseCtl::disk, true}};

const std::string kRule(79, '-');

std::string Label(const char* label) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%-22s: ", label);
  return buf;
}

void AppendLine(std::string& out, const char* label, const std::string& value, bool blankAfter) {
  out += Label(label);
  out += value;
  out += blankAfter ? "\n\n" : "\n";
}

template <std::size_t N>
void AppendLines(std::string& out, const unsigned char* rec, const Line (&lines)[N]) {
  for (const Line& line : lines) {
    std::string value = line.field.type == FieldType::Text ? std::string(RawText(rec, line.field))
                                                           : std::to_string(GetInt32(rec, line.field));
    AppendLine(out, line.label, value, line.blankAfter);
  }
}

void Heading(std::string& out, const char* title) {
  out += kRule + "\n";
  out += title;
  out += "\n";
  out += kRule + "\n\n";
}

}  // namespace

CInfoReport::CInfoReport(const unsigned char* customer, const unsigned char* salesRep, const unsigned char* system,
                         bool kernel64, bool database64)
    : m_customer(customer), m_salesRep(salesRep), m_system(system), m_kernel64(kernel64), m_database64(database64) {}

void CInfoReport::AddInstance(const unsigned char* instance) { AppendLines(m_instances, instance, kInstanceLines); }
void CInfoReport::AddHost(const unsigned char* host) { AppendLines(m_hosts, host, kHostLines); }
void CInfoReport::AddDatabase(const unsigned char* database) { AppendLines(m_databases, database, kDatabaseLines); }
void CInfoReport::AddDamagedFile(const std::string& line) { m_damaged += line + "\n"; }

std::string CInfoReport::Text() const {
  std::string out;
  out += kRule + "\n";
  out += "  Collector Version " + std::to_string(GetInt32(m_system, SystemCtl::version)) + "\n";
  out += kRule + "\n";
  out += "Starting : " + CLocalTime::FormatLong(GetInt32(m_system, SystemCtl::start)) + "\n";
  out += "Ending   : " + CLocalTime::FormatLong(GetInt32(m_system, SystemCtl::stop)) + "\n";

  Heading(out, "  Customer Information");
  AppendLines(out, m_customer, kCustomerLines);
  Heading(out, "  QEL Information");
  AppendLines(out, m_salesRep, kSalesRepLines);

  Heading(out, "  SAP System Information");
  const unsigned char* s = m_system;
  AppendLine(out, "SAP System ID", std::string(RawText(s, SystemCtl::sid)), false);
  AppendLine(out, "SAP Release", std::string(RawText(s, SystemCtl::release)), false);
  AppendLine(out, "SAP 64-bit Kernel", m_kernel64 ? "TRUE" : "FALSE", false);
  AppendLine(out, "Install Date", CLocalTime::FormatDate(GetDouble(s, SystemCtl::installDate)), false);
  AppendLine(out, "Total SAP Users", std::to_string(GetInt32(s, SystemCtl::users)), false);
  AppendLine(out, "Server Network", std::string(RawText(s, SystemCtl::network)), false);
  AppendLine(out, "Database", std::string(RawText(s, SystemCtl::dbSystem)), false);
  AppendLine(out, "Database Release", std::string(RawText(s, SystemCtl::dbRelease)), false);
  AppendLine(out, "Database Size (KB)", std::to_string(GetInt32(s, SystemCtl::dbSize)), false);
  AppendLine(out, "Database 64-bit", m_database64 ? "TRUE" : "FALSE", true);

  Heading(out, "  SAP Instance Information");
  out += m_instances;
  Heading(out, "  SAP Host Information");
  out += m_hosts;
  if (GetInt32(m_system, SystemCtl::dedicatedDb)) {
    Heading(out, "  Dedicated Database Information");
    out += m_databases;
  }
  // Whoever reads the analysis learns what the reduced files lack.
  if (!m_damaged.empty()) {
    Heading(out, "  Damaged Files");
    out += m_damaged + "\n";
  }
  return out;
}

}  // namespace qel::reduction
