/*
 * Checks a finished call from both ends: it asks the simulator for the values it received and
 * served, and holds them against the members of the facade. Check drives the work: it finds the
 * request class for the module and release, fetches both value maps through Served, then sends
 * field after field through Compare, which lets Same decide by RFC type. Table rows are reached
 * through accessors built from the operation table and bound to the facade for each check.
 * Failures are printed and counted in differences_, which keeps growing over several checks, so
 * Check returns only its own share.
 */
#include "FmServedCheck.h"

#include "CRfcFunctionModule.h"
#include "RfcReleaseDispatch.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

// Strips only spaces, at both ends; a text of nothing but spaces becomes empty, so it equals an
// empty one.
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Turns %XX back into the character with that hex code, so "a%3Bb" gives "a;b". A '%' with fewer
// than two characters after it is kept as it stands.
std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::strtoul(s.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Succeeds only when the whole trimmed text is a number: "12 " passes, "12x" and an empty text
// fail.
bool Number(const std::string& s, long double& v) {
    std::string t = Trim(s);
    if (t.empty()) return false;
    char* end = nullptr;
    v = std::strtold(t.c_str(), &end);
    return *end == 0;
}

// The facade's table accessors by module and table, from the operation table: count, line
// (or single line), the row record and its member names. Plain function pointers in a static table:
// one lambda object per operation made this file the slowest of the whole build to compile.
struct AccessorRow {
    const char* module;
    const char* table;
    unsigned (*count)(CBaseRfc&);
    void (*line)(CBaseRfc&, unsigned);
    void* (*row)(CBaseRfc&);
    FmRecordType (*type)();
};

// Each operation becomes at most one row: a count operation fills only count, a line operation
// leaves count null, and a single-row operation reports a fixed count of 1. Call and free
// operations expand to nothing, but their macros must still be defined for the include.
const AccessorRow kAccessorRows[] = {
#define RFC_OP_CALL(op, module, params)
#define RFC_OP_CALL0(op, module)
#define RFC_OP_CALL_PRESET(op, module, params, member, value)
#define RFC_OP_FREE(op, module)
#define RFC_OP_COUNT(op, module, table, accessor) \
    {module, table, [](CBaseRfc& r) { return static_cast<unsigned>(r.op()); }, nullptr, nullptr, nullptr},
#define RFC_OP_LINE(op, module, table, rowtype, accessor) \
    {module, table, nullptr, [](CBaseRfc& r, unsigned l) { r.op(l); }, \
     [](CBaseRfc& r) -> void* { return &r.m_##rowtype; }, &FmRecordTypeOf<rowtype>},
#define RFC_OP_SINGLE(op, module, table, rowtype, accessor) \
    {module, table, [](CBaseRfc&) { return 1u; }, [](CBaseRfc& r, unsigned) { r.op(); }, \
     [](CBaseRfc& r) -> void* { return &r.m_##rowtype; }, &FmRecordTypeOf<rowtype>},
#include "RfcOperations.def"
#undef RFC_OP_CALL
#undef RFC_OP_CALL0
#undef RFC_OP_CALL_PRESET
#undef RFC_OP_COUNT
#undef RFC_OP_LINE
#undef RFC_OP_SINGLE
#undef RFC_OP_FREE
};

// One table's accessors bound to a facade (a count row and a line row merged).
struct Accessor {
    CBaseRfc* rfc = nullptr;
    // Stays null when the table has only a line operation; count() then gives 0.
    unsigned (*countOf)(CBaseRfc&) = nullptr;
    void (*lineOf)(CBaseRfc&, unsigned) = nullptr;
    // Address of the record inside the facade. It is taken once and stays the same, so line() must
    // run before each row is read through it.
    void* row = nullptr;
    FmRecordType type{};
    bool HasLine() const { return lineOf != nullptr; }
    unsigned count() const { return countOf ? countOf(*rfc) : 0; }
    void line(unsigned l) const { lineOf(*rfc, l); }
};

// Count and line rows of one table meet under the key "module table", in whichever order they
// come. The result points into rfc and must not outlive it.
std::map<std::string, Accessor> Accessors(CBaseRfc& rfc) {
    std::map<std::string, Accessor> a;
    for (const AccessorRow& r : kAccessorRows) {
        Accessor& x = a[std::string(r.module) + " " + r.table];
        x.rfc = &rfc;
        if (r.count) x.countOf = r.count;
        if (r.line) {
            x.lineOf = r.line;
            x.row = r.row(rfc);
            x.type = r.type();
        }
    }
    return a;
}

} // namespace

// sim and rfc are kept as references and must outlive this object.
FmServedCheck::FmServedCheck(qeltest::SapSimProcess& sim, CBaseRfc& rfc, std::string instance, bool print)
    : sim_(sim), rfc_(rfc), instance_(std::move(instance)), print_(print) {}

bool FmServedCheck::Same(unsigned type, unsigned length, unsigned decimals, const std::string& served,
                         const std::string& read) {
    long double a = 0, b = 0;
    switch (type) {
    // The served text is cut to the field length first, then padding is dropped on both sides.
    case RFCTYPE_CHAR: return Trim(served.substr(0, length)) == Trim(read);
    case RFCTYPE_DATE:
    case RFCTYPE_TIME: return Trim(served) == Trim(read);
    // Hex digits, compared without regard to case: "ff" equals "FF", but "F" and "0F" differ in
    // length and so do not match.
    case RFCTYPE_BYTE: {
        std::string x = Trim(served), y = Trim(read);
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (std::toupper(static_cast<unsigned char>(x[i])) != std::toupper(static_cast<unsigned char>(y[i])))
                return false;
        return true;
    }
    // The served digits carry no decimal point: with 2 decimals, served "12345" becomes 123.45 and
    // matches a read "123.45". The tolerance grows with the value.
    case RFCTYPE_BCD:
        if (!Number(served, a) || !Number(read, b)) return false;
        return std::fabs(a / std::pow(10.0L, decimals) - b) <= 1e-9L * (1 + std::fabs(b));
    case RFCTYPE_FLOAT:
        if (!Number(served, a) || !Number(read, b)) return false;
        return std::fabs(a - b) <= 1e-12L * (1 + std::fabs(a));
    default: // INT, INT1, INT2, NUM
        // Both sides must parse, so an empty text does not equal 0.
        return Number(served, a) && Number(read, b) && a == b;
    }
}

// Needs an answer starting with "OK ", followed by key=value entries separated by ';'. Any other
// answer is printed and gives false, and the caller counts it.
bool FmServedCheck::Served(const std::string& module, std::map<std::string, std::string>& values,
                           const char* command) {
    std::string answer = sim_.Control(std::string(command) + " " + instance_ + " " + module);
    if (answer.compare(0, 3, "OK ") != 0) {
        std::printf("verify %s: %s\n", module.c_str(), answer.c_str());
        return false;
    }
    // Entries are split at ';' and the first '=' before unescaping, so escaped separators inside a
    // name or value survive.
    std::istringstream in(answer.substr(3));
    for (std::string f; std::getline(in, f, ';');)
        if (!f.empty()) values[Unescape(f.substr(0, f.find('=')))] = Unescape(f.substr(f.find('=') + 1));
    return true;
}

void FmServedCheck::Compare(const std::string& what, unsigned type, unsigned length, unsigned decimals,
                            const std::map<std::string, std::string>& served, const std::string& key,
                            const CString& read) {
    std::string r(static_cast<LPCTSTR>(read), read.GetLength());
    // Counted before the lookup, so a field missing from the map counts as compared and as a
    // difference.
    ++compared_;
    auto it = served.find(key);
    if (it == served.end()) {
        std::printf("verify %s: %s not served, read '%s'\n", what.c_str(), key.c_str(), r.c_str());
        ++differences_;
    } else if (!Same(type, length, decimals, it->second, r)) {
        std::printf("verify %s: %s served '%s', read '%s'\n", what.c_str(), key.c_str(), it->second.c_str(),
                    r.c_str());
        ++differences_;
    } else if (print_) {
        std::printf("  %s = %s\n", key.c_str(), r.c_str());
    }
}

int FmServedCheck::Check(const std::string& module, void* params) {
    int before = differences_;
    const RfcModuleDispatch* d = RfcReleaseDispatch::Find(module);
    int rule = d ? RfcReleaseDispatch::Select(*d, std::string(static_cast<LPCTSTR>(rfc_.m_release))) : -1;
    if (rule < 0) {
        std::printf("verify %s: no request class for release %s\n", module.c_str(),
                    static_cast<LPCTSTR>(rfc_.m_release));
        // One failure, whatever came before: with 4 differences so far this returns 5 - 4 = 1.
        return ++differences_ - before;
    }
    auto* request = dynamic_cast<CRfcFunctionModule*>(rfc_.RequestObject(d->rules[static_cast<size_t>(rule)].request_class));
    if (!request) {
        std::printf("verify %s: the facade made no %s\n", module.c_str(), d->rules[static_cast<size_t>(rule)].request_class);
        return ++differences_ - before;
    }
    // The simulator knows the module without the dispatch suffix: "NAME/x" becomes "NAME", and a
    // name without '/' stays whole.
    std::string name = module.substr(0, module.find('/'));
    std::map<std::string, std::string> served, received;
    if (!Served(name, served, "served") || !Served(name, received, "received")) return ++differences_ - before;
    const FmModule& m = request->Module();
    // What went out: every exporting parameter from its member, and exactly the module's tables.
    for (const FmParam& p : m.Exporting()) {
        if (!params || !m.Params().member || p.member < 0) continue;
        const CString& member = *m.Params().member(params, p.member);
        std::string text(static_cast<LPCTSTR>(member), member.GetLength());
        unsigned type = p.field.type;
        if (type == RFCTYPE_CHAR) {
            // Same cuts only the simulator's text, so the member's text has to be cut here to the
            // length that fits the field.
            text = text.substr(0, p.field.length);
        } else if (p.field.store_decimal) {
            // A BYTE the member holds as a decimal number ("255" goes out as FF).
            char hex[8];
            // Two digits are needed because Same compares the lengths of BYTE texts: "7" must
            // become "07".
            std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(std::atoi(text.c_str())) & 0xFFu);
            text = hex;
        }
        Compare(name + " sent", type, p.field.length, p.field.decimals, received, p.name, CString(text.c_str()));
    }
    // The names are joined in the module's order, so a missing, extra or reordered table shows as
    // one difference. The length passed below is just large enough not to cut the list.
    std::string tables;
    for (const FmTable& t : m.Tables()) tables += (tables.empty() ? "" : ",") + t.name;
    Compare(name + " sent", RFCTYPE_CHAR, 100000, 0, received, "#TABLES", CString(tables.c_str()));
    FmRecordType pt = m.Params();
    for (const FmParam& p : m.Importing()) {
        if (!params || !pt.member) break;
        // A structure is served field by field under "PARAM.FIELD"; a negative member index marks
        // a field the facade does not keep.
        if (p.structure) {
            const auto& el = p.structure->Elements();
            for (size_t e = 0; e < el.size(); ++e)
                if (p.members[e] >= 0)
                    Compare(name, el[e].type, el[e].length, el[e].decimals, served, p.name + "." + el[e].name,
                            *pt.member(params, p.members[e]));
        } else if (p.member >= 0) {
            Compare(name, p.field.type, p.field.length, p.field.decimals, served, p.name, *pt.member(params, p.member));
        }
    }
    std::map<std::string, Accessor> all = Accessors(rfc_);
    for (const FmTable& t : m.Tables()) {
        auto a = all.find(name + " " + t.name);
        if (a == all.end() || !a->second.HasLine()) continue; // passed to the call, not read
        unsigned lines = 0;
        while (served.count(t.name + "#" + std::to_string(lines + 1) + "." + t.structure->Elements()[0].name)) ++lines;
        unsigned count = a->second.count();
        if (count != lines) {
            std::printf("verify %s: table %s has %u lines, %u served\n", name.c_str(), t.name.c_str(), count, lines);
            ++differences_;
        }
        const auto& el = t.structure->Elements();
        // Runs over the facade's lines, not the served ones. Surplus facade lines therefore add a
        // difference for each compared field, while surplus served lines show only in the count
        // above.
        for (unsigned line = 1; line <= count; ++line) {
            // Loads this line into the facade's record, which the member reads below depend on.
            a->second.line(line);
            for (size_t e = 0; e < el.size(); ++e) {
                if (t.members[e] < 0 || t.readers[e]) continue; // not kept, or read by a rule of its own
                Compare(name, el[e].type, el[e].length, el[e].decimals, served,
                        t.name + "#" + std::to_string(line) + "." + el[e].name,
                        *a->second.type.member(a->second.row, t.members[e]));
            }
        }
    }
    return differences_ - before;
}
