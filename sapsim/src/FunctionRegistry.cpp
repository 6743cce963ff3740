#include "sapsim/FunctionRegistry.h"
#include "sapsim/SimClock.h"

#include <algorithm>
#include <chrono>

namespace sapsim {

CallContext::CallContext(const Landscape& l, const SimSystem& s, const SimInstance& i, const SimHost& h,
                         const qelrfc::CallRequest& r, uint64_t call_number)
    : landscape(l), system(s), instance(i), host(h), request(r),
      rng(l.seed, i.name + "/" + r.function + "/" + std::to_string(call_number)) {}

std::string CallContext::Param(const std::string& name) const {
    for (const auto& p : request.params)
        if (p.name == name) return p.value.structured ? std::string() : p.value.text;
    return std::string();
}

std::string CallContext::ParamField(const std::string& name, const std::string& field) const {
    for (const auto& p : request.params)
        if (p.name == name && p.value.structured)
            for (const auto& f : p.value.fields)
                if (f.first == field) return f.second;
    return std::string();
}

const qelrfc::WireTable* CallContext::InputTable(const std::string& name) const {
    for (const auto& t : request.tables)
        if (t.name == name) return &t;
    return nullptr;
}

std::time_t CallContext::HostTime() const { return SimClock::Now() + host.clock_skew; }

void CallContext::Set(const std::string& name, const std::string& text) {
    qelrfc::WireParam p;
    p.name = name;
    p.value.text = text;
    params_.push_back(std::move(p));
}

void CallContext::SetStructure(const std::string& name, const std::vector<qelrfc::NameValue>& fields) {
    qelrfc::WireParam p;
    p.name = name;
    p.value.structured = true;
    p.value.fields = fields;
    params_.push_back(std::move(p));
}

void CallContext::AddRow(const std::string& table, const std::vector<qelrfc::NameValue>& cells) {
    rows_[table].push_back(cells);
}

void CallContext::AddRowValues(const std::string& table, std::vector<std::string> values) {
    value_rows_[table].push_back(std::move(values));
}

void CallContext::Raise(const std::string& exception, const std::string& message) {
    exception_ = exception;
    exception_message_ = message;
}

qelrfc::CallReply CallContext::Reply(const ReleaseInterface& iface) const {
    qelrfc::CallReply reply;
    if (!exception_.empty()) {
        reply.status = qelrfc::kStatusException;
        reply.error.group = 105;
        reply.error.key = exception_;
        reply.error.message = exception_message_.empty() ? "exception " + exception_ + " raised" : exception_message_;
        return reply;
    }
    auto listed = [](const std::vector<std::string>& v, const std::string& n) {
        return std::find(v.begin(), v.end(), n) != v.end();
    };
    for (const auto& p : params_) {
        if (p.value.structured) {
            auto it = iface.structures.find(p.name);
            if (it == iface.structures.end()) continue;
            qelrfc::WireParam shaped{p.name, {}};
            shaped.value.structured = true;
            for (const auto& f : p.value.fields)
                if (listed(it->second, f.first)) shaped.value.fields.push_back(f);
            reply.params.push_back(std::move(shaped));
        } else if (listed(iface.importing, p.name)) {
            reply.params.push_back(p);
        }
    }
    for (const auto& t : iface.tables) {
        // Like an R/3 system, answer only the tables the caller passed.
        if (!request.tables.empty() && !InputTable(t.name)) continue;
        qelrfc::WireTable wt;
        wt.name = t.name;
        wt.columns = t.columns;
        auto it = rows_.find(t.name);
        if (it != rows_.end()) {
            for (const auto& cells : it->second) {
                std::vector<std::string> row(t.columns.size());
                for (const auto& c : cells) {
                    auto col = std::find(t.columns.begin(), t.columns.end(), c.first);
                    if (col != t.columns.end()) row[col - t.columns.begin()] = c.second;
                }
                wt.rows.push_back(std::move(row));
            }
        }
        auto values = value_rows_.find(t.name);
        if (values != value_rows_.end())
            for (const auto& v : values->second) {
                wt.rows.push_back(v);
                wt.rows.back().resize(t.columns.size());
            }
        reply.tables.push_back(std::move(wt));
    }
    return reply;
}

std::string CheckAgainstInterface(const qelrfc::CallRequest& request, const ReleaseInterface& iface) {
    for (const auto& p : request.params)
        if (std::find(iface.exporting.begin(), iface.exporting.end(), p.name) == iface.exporting.end())
            return "parameter " + p.name + " is not in the interface of " + request.function;
    for (const auto& t : request.tables) {
        const TableInterface* known = nullptr;
        for (const auto& i : iface.tables)
            if (i.name == t.name) known = &i;
        if (!known) return "table " + t.name + " is not in the interface of " + request.function;
        if (t.columns != known->columns) return "table " + t.name + " has a line layout other than the interface's";
    }
    return std::string();
}

void FunctionRegistry::Add(FunctionModule module) {
    std::string name = module.name;
    modules_[name] = std::move(module);
}

const FunctionModule* FunctionRegistry::Find(const std::string& name) const {
    auto it = modules_.find(name);
    return it == modules_.end() ? nullptr : &it->second;
}

const ReleaseInterface* FunctionRegistry::InterfaceFor(const FunctionModule& module, const std::string& release) const {
    for (const auto& i : module.interfaces)
        if (ReleaseInRange(release, i.from, i.to)) return &i;
    return nullptr;
}

std::vector<std::string> FunctionRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& m : modules_) names.push_back(m.first);
    return names;
}

const FunctionRegistry& FunctionRegistry::Default() {
    static const FunctionRegistry registry = [] {
        FunctionRegistry r;
        RegisterBasicModules(r);
        RegisterWorkloadModules(r);
        RegisterOsCollectorModules(r);
        RegisterSystemModules(r);
        RegisterMonitorModules(r);
        return r;
    }();
    return registry;
}

} // namespace sapsim
