/*
 * Looks up simulated function modules and carries one call from request to answer. The registry
 * finds a module by name and its interface by release, and CheckAgainstInterface compares a
 * request with that interface. A handler reads the request through CallContext and leaves its
 * results there as parameters, named rows, already encoded rows or an exception. Reply and Encoded
 * then shape those results, keeping only what the interface lists, so they belong after the
 * handler has finished.
 */
#include "sapsim/FunctionRegistry.h"
#include "sapsim/SimClock.h"

#include <algorithm>
#include <chrono>

namespace sapsim {

// The random stream depends on the landscape seed and a key such as "app1_ABC_00/RFC_PING/7", so
// no clock value enters the choice of figures.
CallContext::CallContext(const Landscape& l, const SimSystem& s, const SimInstance& i, const SimHost& h,
                         const qelrfc::CallRequest& r, uint64_t call_number)
    : landscape(l), system(s), instance(i), host(h), request(r),
      rng(l.seed, i.name + "/" + r.function + "/" + std::to_string(call_number)) {}

// The first parameter of that name decides. A structured one gives empty text, just as a missing
// one does, so the caller cannot tell the two apart.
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

// The result points into the request's own tables and is null when the caller did not pass the
// table.
const qelrfc::WireTable* CallContext::InputTable(const std::string& name) const {
    for (const auto& t : request.tables)
        if (t.name == name) return &t;
    return nullptr;
}

std::time_t CallContext::HostTime() const { return host.Clock(SimClock::Now()); }

// Appends without looking for an earlier value, so a name set twice goes out twice. Names are
// checked against the interface only in Reply.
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

// Encodes the cells at once instead of keeping them as strings, so that Encoded can send large
// tables without building them again.
void CallContext::AddRowValues(const std::string& table, std::vector<std::string> values) {
    EncodedRows& e = value_rows_[table];
    // The first row fixes the column count for the whole table: the interface's count if the table
    // is found there, otherwise the number of values in this row.
    if (e.rows == 0) {
        e.columns = static_cast<uint32_t>(values.size());
        if (iface)
            for (const auto& t : iface->tables)
                if (t.name == table) e.columns = static_cast<uint32_t>(t.columns.size());
    }
    // Short rows are padded with empty cells and surplus values dropped. The rows are stored
    // without separators, so the decoder depends on exactly e.columns cells in each.
    for (uint32_t i = 0; i < e.columns; ++i) {
        const std::string& v = i < values.size() ? values[i] : std::string();
        qelrfc::AppendStr(e.bytes, v.data(), v.size());
    }
    ++e.rows;
}

// A request that passes no tables at all is answered with all of them.
bool CallContext::Answers(const TableInterface& t) const {
    // Like an R/3 system, answer only the tables the caller passed.
    return request.tables.empty() || InputTable(t.name);
}

// Places cells by column name, whatever order the handler used. With columns A and B, the cells
// B=2 and C=3 give a row of "" and "2": missing cells stay empty and unknown names are dropped. If
// a name comes twice, the last value stays.
std::vector<std::vector<std::string>> CallContext::NamedRows(const TableInterface& t) const {
    std::vector<std::vector<std::string>> out;
    auto it = rows_.find(t.name);
    if (it == rows_.end()) return out;
    for (const auto& cells : it->second) {
        std::vector<std::string> row(t.columns.size());
        for (const auto& c : cells) {
            auto col = std::find(t.columns.begin(), t.columns.end(), c.first);
            if (col != t.columns.end()) row[col - t.columns.begin()] = c.second;
        }
        out.push_back(std::move(row));
    }
    return out;
}

void CallContext::AppendDecoded(const EncodedRows& e, size_t columns, std::vector<std::vector<std::string>>& rows) {
    const std::string& b = e.bytes;
    size_t at = 0;
    for (uint32_t r = 0; r < e.rows; ++r) {
        std::vector<std::string> row;
        // The bound keeps the four length bytes inside the buffer; substr cuts a text that would
        // run past the end.
        for (uint32_t c = 0; c < e.columns && at + 4 <= b.size(); ++c) {
            // The length is stored low byte first: 05 01 00 00 means 5 + 256 = 261 bytes of text.
            // The next cell then starts 4 + 261 bytes further on.
            uint32_t n = uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
                         uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
            row.push_back(b.substr(at + 4, n));
            at += 4 + n;
        }
        // Brings the row to the interface's column count, adding empty cells or cutting, when it
        // was encoded with another count.
        row.resize(columns);
        rows.push_back(std::move(row));
    }
}

// Adds up both kinds of rows without decoding or shaping them. Tables that would not be answered
// are left out; a raised exception is not considered.
size_t CallContext::RowCount(const ReleaseInterface& iface) const {
    size_t rows = 0;
    for (const auto& t : iface.tables) {
        if (!Answers(t)) continue;
        auto named = rows_.find(t.name);
        if (named != rows_.end()) rows += named->second.size();
        auto values = value_rows_.find(t.name);
        if (values != value_rows_.end()) rows += values->second.rows;
    }
    return rows;
}

size_t CallContext::WirePieces::Length() const {
    size_t n = 0;
    for (const auto& p : pieces) n += p.second;
    return n;
}

// Builds the answer as a list of memory pieces, so that encoded rows need no copy. Pieces point
// either into w.owned or into value_rows_, so this context must outlive the result and get no
// further rows while it is in use.
CallContext::WirePieces CallContext::Encoded(const ReleaseInterface& iface) const {
    WirePieces w;
    // The piece takes the address of the string after it has moved into owned, so owned needs a
    // container that keeps its elements in place as it grows.
    auto own = [&w](std::string s) {
        w.owned.push_back(std::move(s));
        w.pieces.emplace_back(w.owned.back().data(), w.owned.back().size());
    };
    // Without values, Reply leaves out the encoded rows that already fit the interface; they are
    // joined in below straight from their bytes.
    qelrfc::CallReply shaped = Reply(iface, false);
    if (shaped.status != qelrfc::kStatusOk) {
        own(qelrfc::Encode(shaped));
        return w;
    }
    std::string head;
    qelrfc::AppendU32(head, qelrfc::kStatusOk);
    qelrfc::AppendParams(head, shaped.params);
    qelrfc::AppendU32(head, static_cast<uint32_t>(shaped.tables.size()));
    for (const auto& t : shaped.tables) {
        const EncodedRows* values = nullptr;
        auto it = value_rows_.find(t.name);
        // This test must stay the opposite of the one in Reply. With a differing column count
        // Reply has already decoded the rows, and taking them here as well would send them twice.
        if (it != value_rows_.end() && it->second.columns == t.columns.size()) values = &it->second;
        qelrfc::AppendStr(head, t.name.data(), t.name.size());
        qelrfc::AppendU32(head, static_cast<uint32_t>(t.columns.size()));
        for (const auto& c : t.columns) qelrfc::AppendStr(head, c.data(), c.size());
        // The count goes ahead of the rows, so it must cover both kinds: 2 named and 5 encoded
        // rows give 7, with the named ones first.
        qelrfc::AppendU32(head, static_cast<uint32_t>(t.rows.size() + (values ? values->rows : 0)));
        for (const auto& row : t.rows)
            for (const auto& cell : row) qelrfc::AppendStr(head, cell.data(), cell.size());
        if (values && values->rows) {
            // Closes the text gathered so far as a piece before the encoded bytes, which keeps the
            // wire order. The head is cleared because a moved-from string has no defined content.
            own(std::move(head));
            head.clear();
            w.pieces.emplace_back(values->bytes.data(), values->bytes.size());
        }
    }
    own(std::move(head));
    return w;
}

// Only records the exception; the handler has to return by itself. Reply then sends the error in
// place of any parameters and rows set before or after. An empty name counts as no exception.
void CallContext::Raise(const std::string& exception, const std::string& message) {
    exception_ = exception;
    exception_message_ = message;
}

qelrfc::CallReply CallContext::Reply(const ReleaseInterface& iface) const { return Reply(iface, true); }

qelrfc::CallReply CallContext::Reply(const ReleaseInterface& iface, bool with_values) const {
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
            // Structures are checked against the structures map, not the importing list, and one
            // without an entry there is dropped whole.
            if (it == iface.structures.end()) continue;
            qelrfc::WireParam shaped{p.name, {}};
            shaped.value.structured = true;
            // Fields keep the order in which the handler gave them; those the interface does not
            // name are left out.
            for (const auto& f : p.value.fields)
                if (listed(it->second, f.first)) shaped.value.fields.push_back(f);
            reply.params.push_back(std::move(shaped));
        } else if (listed(iface.importing, p.name)) {
            reply.params.push_back(p);
        }
    }
    // Tables go out in interface order, and an answered table without rows is still sent with its
    // columns.
    for (const auto& t : iface.tables) {
        if (!Answers(t)) continue;
        qelrfc::WireTable wt;
        wt.name = t.name;
        wt.columns = t.columns;
        wt.rows = NamedRows(t);
        auto values = value_rows_.find(t.name);
        // Back from their wire form when asked (only small answers are), or when they were
        // added without the interface at hand and so in another column count.
        if (values != value_rows_.end() && (with_values || values->second.columns != t.columns.size()))
            AppendDecoded(values->second, t.columns.size(), wt.rows);
        reply.tables.push_back(std::move(wt));
    }
    return reply;
}

// Returns empty text when the request fits, otherwise the first mismatch. Exporting and importing
// are named from the caller's side, so request parameters are looked up in exporting. A parameter
// that the caller left out is not reported.
std::string CheckAgainstInterface(const qelrfc::CallRequest& request, const ReleaseInterface& iface) {
    for (const auto& p : request.params)
        if (std::find(iface.exporting.begin(), iface.exporting.end(), p.name) == iface.exporting.end())
            return "parameter " + p.name + " is not in the interface of " + request.function;
    for (const auto& t : request.tables) {
        const TableInterface* known = nullptr;
        for (const auto& i : iface.tables)
            if (i.name == t.name) known = &i;
        if (!known) return "table " + t.name + " is not in the interface of " + request.function;
        // Columns must agree in number, names and order, since rows are laid out by position.
        if (t.columns != known->columns) return "table " + t.name + " has a line layout other than the interface's";
    }
    return std::string();
}

void FunctionRegistry::Add(FunctionModule module) {
    // The name is copied first because the next statement moves the module away. Adding a name
    // again replaces the earlier module.
    std::string name = module.name;
    modules_[name] = std::move(module);
}

const FunctionModule* FunctionRegistry::Find(const std::string& name) const {
    auto it = modules_.find(name);
    return it == modules_.end() ? nullptr : &it->second;
}

// The first range that holds the release wins, so the order of the interfaces matters if ranges
// overlap. Null means that the module does not exist in that release.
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
    // Built once, on the first call; the language makes other threads wait until it is complete.
    // If two register functions add the same name, the later one wins.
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
