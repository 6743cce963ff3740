// The function modules the simulated system answers, as a table: name -> one interface per
// release range -> handler. To add a module, write a Register...Modules function beside
// BasicModules.cpp and call it from FunctionRegistry::Default() (docs/sapsim.md).
#pragma once

#include "qelrfc/wire.h"
#include "sapsim/Landscape.h"
#include "sapsim/Rng.h"

#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace sapsim {

struct TableInterface {
    std::string name;
    std::vector<std::string> columns;
};

// What a module exchanges in one range of releases. Parameters are named from the caller's
// side: "exporting" is what the caller sends, "importing" what it receives.
struct ReleaseInterface {
    std::string from, to;
    std::vector<std::string> exporting;
    std::vector<std::string> importing;
    // Importing structures: parameter name -> element names of this release's layout.
    std::map<std::string, std::vector<std::string>> structures;
    std::vector<TableInterface> tables;
};

class CallContext {
public:
    CallContext(const Landscape& landscape, const SimSystem& system, const SimInstance& instance,
                const SimHost& host, const qelrfc::CallRequest& request, uint64_t call_number);

    const Landscape& landscape;
    const SimSystem& system;
    const SimInstance& instance;
    const SimHost& host;
    const qelrfc::CallRequest& request;
    std::string client, user, language; // of the logon
    Rng rng; // seeded from the landscape seed, the instance, the module and the call number

    // Text of an exporting parameter (or of one element of a structured one); empty when absent.
    std::string Param(const std::string& name) const;
    std::string ParamField(const std::string& name, const std::string& field) const;
    const qelrfc::WireTable* InputTable(const std::string& name) const;
    // The host's clock: the real time plus the host's skew.
    std::time_t HostTime() const;

    void Set(const std::string& name, const std::string& text);
    void SetStructure(const std::string& name, const std::vector<qelrfc::NameValue>& fields);
    // Adds a row to a table; columns not in the release's interface are dropped on reply.
    void AddRow(const std::string& table, const std::vector<qelrfc::NameValue>& cells);
    // Adds a row given in the column order of the release's interface (iface), for large tables.
    void AddRowValues(const std::string& table, std::vector<std::string> values);
    // The release interface the call is answered with (set by the server).
    const ReleaseInterface* iface = nullptr;
    void Raise(const std::string& exception, const std::string& message = std::string());

    // The reply, shaped to the release interface.
    qelrfc::CallReply Reply(const ReleaseInterface& iface) const;
    // The same reply's payload as pieces to send one after another: the rows given by
    // AddRowValues go out from where they lie, so a large answer is held once.
    struct WirePieces {
        std::deque<std::string> owned;
        std::vector<std::pair<const char*, size_t>> pieces;
        size_t Length() const;
    };
    WirePieces Encoded(const ReleaseInterface& iface) const;
    // Rows in the tables the reply answers.
    size_t RowCount(const ReleaseInterface& iface) const;

private:
    // Rows added by AddRowValues, already in their wire form: columns x str per row.
    struct EncodedRows {
        uint32_t rows = 0;
        uint32_t columns = 0;
        std::string bytes;
    };
    bool Answers(const TableInterface& t) const;
    static void AppendDecoded(const EncodedRows& e, size_t columns, std::vector<std::vector<std::string>>& rows);
    qelrfc::CallReply Reply(const ReleaseInterface& iface, bool with_values) const;
    std::vector<std::vector<std::string>> NamedRows(const TableInterface& t) const;

    std::vector<qelrfc::WireParam> params_;
    std::map<std::string, std::vector<std::vector<qelrfc::NameValue>>> rows_;
    std::map<std::string, EncodedRows> value_rows_;
    std::string exception_, exception_message_;
};

using Handler = std::function<void(CallContext&)>;

struct FunctionModule {
    std::string name;
    std::vector<ReleaseInterface> interfaces; // the first whose range holds the release is used
    Handler handler;
};

class FunctionRegistry {
public:
    void Add(FunctionModule module);
    const FunctionModule* Find(const std::string& name) const;
    const ReleaseInterface* InterfaceFor(const FunctionModule& module, const std::string& release) const;
    std::vector<std::string> Names() const;

    // Every module the simulator knows.
    static const FunctionRegistry& Default();

private:
    std::map<std::string, FunctionModule> modules_;
};

// Registration functions, one per group of modules.
void RegisterBasicModules(FunctionRegistry& registry);
void RegisterWorkloadModules(FunctionRegistry& registry);
void RegisterOsCollectorModules(FunctionRegistry& registry);
void RegisterSystemModules(FunctionRegistry& registry);
void RegisterMonitorModules(FunctionRegistry& registry);

// A call that does not fit the release's interface: exporting parameters or tables the interface
// does not have, or a table whose columns (and so whose line layout) differ. Empty when it fits.
std::string CheckAgainstInterface(const qelrfc::CallRequest& request, const ReleaseInterface& iface);

} // namespace sapsim
