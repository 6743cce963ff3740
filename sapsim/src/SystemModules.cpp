// RFC_SYSTEM_INFO (three layouts of RFCSI) and TH_SAPREL (kernel information and four tables of
// 80-character lines).
#include "sapsim/FunctionRegistry.h"

namespace sapsim {
namespace {

void SystemInfo(CallContext& c) {
    const std::string& kernel = c.system.kernel_release.empty() ? c.system.release : c.system.kernel_release;
    c.Set("CURRENT_RESOURCES", "4");
    c.Set("MAXIMAL_RESOURCES", "6");
    c.Set("RECOMMENDED_DELAY", "0");
    c.Set("RFC_LOGIN_COMPLETE", "X");
    c.Set("DIALOG_USER_TYPE", "A");
    c.SetStructure("RFCSI_EXPORT", {{"RFCPROTO", "011"},
                                    {"RFCCHARTYP", "1100"},
                                    {"RFCINTTYP", "LIT"},
                                    {"RFCFLOTYP", "IE3"},
                                    {"RFCDEST", c.instance.name},
                                    {"RFCHOST", c.host.name.substr(0, 8)},
                                    {"RFCSYSID", c.system.sid},
                                    {"RFCDATABS", c.system.sid},
                                    {"RFCDBHOST", c.system.db_host.empty() ? c.host.name : c.system.db_host},
                                    {"RFCDBSYS", c.system.database},
                                    {"RFCSAPRL", c.system.release},
                                    {"RFCMACH", "  390"},
                                    {"RFCOPSYS", "Linux"},
                                    {"RFCTZONE", "0"},
                                    {"RFCDAYST", ""},
                                    {"RFCIPADDR", c.host.address},
                                    {"RFCKERNRL", kernel},
                                    {"RFCHOST2", c.host.name},
                                    {"RFCSI_RESV", ""}});
}

ReleaseInterface SystemInfoInterface(const char* from, const char* to, int layout) {
    ReleaseInterface i;
    i.from = from;
    i.to = to;
    i.importing = {"CURRENT_RESOURCES", "MAXIMAL_RESOURCES", "RECOMMENDED_DELAY", "RFC_LOGIN_COMPLETE"};
    if (layout > 0) i.importing.push_back("DIALOG_USER_TYPE");
    std::vector<std::string> rfcsi = {"RFCPROTO", "RFCCHARTYP", "RFCINTTYP", "RFCFLOTYP", "RFCDEST",  "RFCHOST",
                                      "RFCSYSID", "RFCDATABS",  "RFCDBHOST", "RFCDBSYS",  "RFCSAPRL", "RFCMACH",
                                      "RFCOPSYS", "RFCTZONE",   "RFCDAYST",  "RFCIPADDR"};
    if (layout > 0) rfcsi.push_back("RFCKERNRL");
    if (layout > 1) rfcsi.push_back("RFCHOST2");
    rfcsi.push_back("RFCSI_RESV");
    i.structures["RFCSI_EXPORT"] = rfcsi;
    return i;
}

void SapRel(CallContext& c) {
    const std::string& kernel = c.system.kernel_release.empty() ? c.system.release : c.system.kernel_release;
    c.Set("KERN_COMP_ON", "Linux GNU SLES-7 x86");
    c.Set("KERN_COMP_TIME", "Jun 11 2002 21:04:12");
    c.Set("KERN_DBLIB", c.system.database + " " + c.system.database_release);
    c.Set("KERN_PATCHLEVEL", "1145");
    c.Set("KERN_REL", kernel);
    c.AddRow("PATCHCOMMENT", {{"THLINE", "kernel patch 1145"}});
    c.AddRow("PATCHCOMMENT", {{"THLINE", "statistics records of background steps"}});
    c.AddRow("SUPP_DB_SAP", {{"THLINE", kernel}});
    c.AddRow("SUPP_DB_VENDOR", {{"THLINE", c.system.database + " " + c.system.database_release}});
    c.AddRow("SUPP_OP_SYS", {{"THLINE", "Linux"}});
    c.AddRow("SUPP_OP_SYS", {{"THLINE", "AIX"}});
    c.AddRow("SUPP_OP_SYS", {{"THLINE", "HP-UX"}});
}

} // namespace

void RegisterSystemModules(FunctionRegistry& registry) {
    registry.Add({"RFC_SYSTEM_INFO",
                  {SystemInfoInterface("30A", "31I", 0), SystemInfoInterface("40A", "45B", 1),
                   SystemInfoInterface("46A", "99Z", 2)},
                  SystemInfo});
    ReleaseInterface rel;
    rel.from = "30A";
    rel.to = "99Z";
    rel.exporting = {"DYNPRO"};
    rel.importing = {"KERN_COMP_ON", "KERN_COMP_TIME", "KERN_DBLIB", "KERN_PATCHLEVEL", "KERN_REL"};
    for (const char* t : {"PATCHCOMMENT", "SUPP_DB_SAP", "SUPP_DB_VENDOR", "SUPP_OP_SYS"}) rel.tables.push_back({t, {"THLINE"}});
    registry.Add({"TH_SAPREL", {rel}, SapRel});
}

} // namespace sapsim
