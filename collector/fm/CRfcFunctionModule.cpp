/*
 * Carries out one remote function call from the description held in an FmModule and gives access
 * to the tables that come back. Call installs the line structures, converts the caller's record
 * into typed buffers, sends the request, receives the answer and converts the kept results back
 * into the record. Table rows stay in the RFC library's internal tables, whose handles live in
 * tables_ and are reused by the next call, so the counting and reading methods are useful only
 * after Call. A failure that Call or a line read meets goes through error_ into ThrowRfcException.
 */
#include "CRfcFunctionModule.h"

#include "CRfcException.h"

#include <cstdint>
#include <cstring>

namespace {

// Field to text, by RFC type.
void ReadField(const FmElement& e, const uint8_t* p, CStringRfc& out) {
    switch (e.type) {
    case RFCTYPE_CHAR: out.SetFromChar(reinterpret_cast<const char*>(p), e.length); break;
    case RFCTYPE_NUM: out.SetFromNum(reinterpret_cast<const char*>(p), e.length); break;
    case RFCTYPE_DATE: out.SetFromDate(reinterpret_cast<const char*>(p)); break;
    case RFCTYPE_TIME: out.SetFromTime(reinterpret_cast<const char*>(p)); break;
    case RFCTYPE_BYTE: out.SetFromByte(p, e.length); break;
    case RFCTYPE_BCD: out.SetFromBcd(p, e.length, e.decimals); break;
    case RFCTYPE_INT: {
        int32_t v;
        // Copied rather than dereferenced, since p points into a byte line and need not be aligned
        // for an int32_t.
        std::memcpy(&v, p, sizeof v);
        out.SetFromInt(&v);
        break;
    }
    case RFCTYPE_INT2: {
        int16_t v;
        std::memcpy(&v, p, sizeof v);
        out.SetFromInt2(&v);
        break;
    }
    case RFCTYPE_INT1: out.SetFromInt1(p); break;
    case RFCTYPE_FLOAT: {
        double v;
        std::memcpy(&v, p, sizeof v);
        out.SetFromFloat(&v);
        break;
    }
    }
}

// Text to field, by RFC type.
void StoreField(const FmElement& e, const CStringRfc& in, uint8_t* p) {
    switch (e.type) {
    case RFCTYPE_CHAR: in.StoreAsChar(reinterpret_cast<char*>(p), e.length); break;
    case RFCTYPE_NUM: in.StoreAsNum(reinterpret_cast<char*>(p), e.length); break;
    case RFCTYPE_DATE: in.StoreAsDate(reinterpret_cast<char*>(p)); break;
    case RFCTYPE_TIME: in.StoreAsTime(reinterpret_cast<char*>(p)); break;
    case RFCTYPE_BYTE:
        if (e.store_decimal)
            in.StoreAsInt1(p);
        else
            in.StoreAsByte(p, e.length);
        break;
    case RFCTYPE_BCD: in.StoreAsBcd(p, e.length, e.decimals); break;
    case RFCTYPE_INT: {
        int32_t v = 0;
        in.StoreAsInt(&v);
        std::memcpy(p, &v, sizeof v);
        break;
    }
    case RFCTYPE_INT2: {
        int16_t v = 0;
        in.StoreAsInt2(&v);
        std::memcpy(p, &v, sizeof v);
        break;
    }
    case RFCTYPE_INT1: in.StoreAsInt1(p); break;
    case RFCTYPE_FLOAT: {
        double v = 0;
        in.StoreAsFloat(&v);
        std::memcpy(p, &v, sizeof v);
        break;
    }
    }
}

// Zeroed local buffers and the parameter array that points at them.
struct ParamArray {
    // The entries point into these buffers and at the name strings of the params given, so both
    // must stay in place until the RFC call is over; a copied ParamArray would still point at the
    // buffers of its source.
    std::vector<std::vector<uint8_t>> buffers;
    std::vector<RFC_PARAMETER> entries;
    explicit ParamArray(const std::vector<FmParam>& params) {
        buffers.reserve(params.size());
        for (const auto& p : params) {
            buffers.emplace_back(p.field.length, 0);
            RFC_TYPEHANDLE type = p.structure ? p.structure->Handle() : p.field.type;
            entries.push_back({p.name.c_str(), static_cast<unsigned>(p.name.size()), type, p.field.length,
                               buffers.back().data()});
        }
        // The RFC library takes no count: an entry with a null name ends the array.
        entries.push_back({nullptr, 0, 0, 0, nullptr});
    }
};

} // namespace

CRfcFunctionModule::CRfcFunctionModule(FmModule& module) : module_(module) {
    std::memset(&error_, 0, sizeof error_);
    // One zeroed entry more than there are tables, for example 4 entries for 3 tables. The size is
    // fixed here, so the module must have all its tables before a request object is made from it.
    tables_.assign(module_.Tables().size() + 1, RFC_TABLE{nullptr, 0, 0, 0, nullptr, 0});
}

CRfcFunctionModule::~CRfcFunctionModule() { DeleteTables(); }

// Fetches the library's record of its last error, so it has to follow the failing call directly,
// before another RFC call can replace that record.
void CRfcFunctionModule::RaiseLast() {
    RfcLastErrorEx(&error_);
    ThrowRfcException(&error_);
}

void CRfcFunctionModule::Call(RFC_HANDLE* handle, void* params) {
    char* exception = nullptr;
    if (module_.IsCallReceiveOnly()) {
        if (RfcIsValidHandle(*handle, &error_) != 0) ThrowRfcException(&error_);
        RFC_PARAMETER none[1] = {{nullptr, 0, 0, 0, nullptr}};
        RFC_PARAMETER none2[1] = {{nullptr, 0, 0, 0, nullptr}};
        RFC_TABLE no_tables[1] = {{nullptr, 0, 0, 0, nullptr, 0}};
        if (RfcCallReceive(*handle, module_.Name().c_str(), none, none2, no_tables, &exception) != RFC_OK)
            RaiseLast();
        return;
    }
    FmRecordType rt = module_.Params();
    // Structures, parameters' first, then in table order, each installed once per process.
    for (const auto& p : module_.Importing())
        if (p.structure && p.structure->Install() != RFC_OK) RaiseLast();
    for (const auto& t : module_.Tables())
        if (t.structure->Install() != RFC_OK) RaiseLast();

    ParamArray exporting(module_.Exporting());
    for (size_t i = 0; i < module_.Exporting().size(); ++i) {
        const FmParam& p = module_.Exporting()[i];
        // A parameter bound to no member, or a call without a record, is sent as the buffer's zero
        // bytes.
        if (params && p.member >= 0) StoreField(p.field, *rt.member(params, p.member), exporting.buffers[i].data());
    }

    const auto& tables = module_.Tables();
    for (size_t i = 0; i < tables.size(); ++i) {
        RFC_TABLE& e = tables_[i];
        e.name = tables[i].name.c_str();
        e.nlen = static_cast<unsigned>(tables[i].name.size());
        e.type = tables[i].structure->Handle();
        e.leng = tables[i].leng;
        e.itmode = 0;
        // A handle left from an earlier call is emptied and used again; only the first call
        // creates the table. Without the emptying, old rows would be sent along with the new
        // request.
        if (e.ithandle) {
            if (ItFree(e.ithandle) != 0) RaiseLast();
        } else {
            unsigned length = tables[i].leng ? tables[i].leng : tables[i].structure->LineLength();
            e.ithandle = ItCreate(e.name, length, 0, 0);
            if (!e.ithandle) RaiseLast();
        }
    }
    tables_.back().name = nullptr;

    if (RfcIsValidHandle(*handle, &error_) != 0) ThrowRfcException(&error_);
    if (RfcCall(*handle, module_.Name().c_str(), exporting.entries.data(), tables_.data()) != RFC_OK) RaiseLast();

    ParamArray importing(module_.Importing());
    if (RfcIsValidHandle(*handle, &error_) != 0) ThrowRfcException(&error_);
    // The same tables array serves sending and receiving, so the returned rows land in the
    // internal tables that TableLine reads later.
    if (RfcReceive(*handle, importing.entries.data(), tables_.data(), &exception) != RFC_OK) RaiseLast();
    for (size_t i = 0; i < module_.Importing().size(); ++i) {
        const FmParam& p = module_.Importing()[i];
        if (!params) continue;
        if (p.structure) {
            const auto& elements = p.structure->Elements();
            for (size_t e = 0; e < elements.size(); ++e)
                if (p.members[e] >= 0)
                    ReadField(elements[e], importing.buffers[i].data() + elements[e].offset,
                              *rt.member(params, p.members[e]));
        } else if (p.member >= 0) {
            ReadField(p.field, importing.buffers[i].data(), *rt.member(params, p.member));
        }
    }
}

BOOL CRfcFunctionModule::HasTable(LPCTSTR table) const { return module_.TablePosition(table) >= 0; }

unsigned CRfcFunctionModule::TableCount(LPCTSTR table) { return TableLineCount(module_.TablePosition(table)); }

void CRfcFunctionModule::TableLine(LPCTSTR table, void* row, unsigned line) {
    Line(module_.TablePosition(table), row, line);
}

// An unknown table arrives here as -1 from TablePosition and counts as 0 lines, and so does a
// table no Call has created yet.
unsigned CRfcFunctionModule::TableLineCount(int position) const {
    if (position < 0 || static_cast<size_t>(position) >= module_.Tables().size()) return 0;
    ITAB_H h = tables_[static_cast<size_t>(position)].ithandle;
    return h ? ItFill(h) : 0;
}

std::vector<RfcLineField> CRfcFunctionModule::TableFields(LPCTSTR table) const {
    std::vector<RfcLineField> fields;
    int position = module_.TablePosition(table);
    if (position < 0) return fields;
    for (const FmElement& e : module_.Tables()[static_cast<size_t>(position)].structure->Elements())
        fields.push_back({e.name.c_str(), e.type, e.length, e.offset, e.decimals});
    return fields;
}

// The pointer leads into the internal table itself and holds only until the table is emptied,
// refilled or deleted. Lines are numbered from 1; one that ItGetLine can't deliver raises an
// exception, while an unknown table gives null.
const unsigned char* CRfcFunctionModule::TableRawLine(LPCTSTR table, unsigned line) {
    int position = module_.TablePosition(table);
    if (position < 0) return nullptr;
    ITAB_H h = tables_[static_cast<size_t>(position)].ithandle;
    if (!h) return nullptr;
    const void* p = ItGetLine(h, line);
    if (!p) RaiseLast();
    return static_cast<const unsigned char*>(p);
}

void CRfcFunctionModule::Line(int position, void* row, unsigned line) {
    if (position < 0 || static_cast<size_t>(position) >= module_.Tables().size()) return;
    ITAB_H h = tables_[static_cast<size_t>(position)].ithandle;
    if (!h) return;
    const void* p = ItGetLine(h, line);
    if (!p) RaiseLast();
    Convert(module_.Tables()[static_cast<size_t>(position)], static_cast<const uint8_t*>(p), row);
}

void CRfcFunctionModule::Convert(const FmTable& t, const uint8_t* line, void* row) {
    const auto& elements = t.structure->Elements();
    for (size_t i = 0; i < elements.size(); ++i) {
        // Tables without a row type have -1 for each element, so their null member function is
        // never reached.
        int m = t.members[i];
        if (m < 0) continue;
        if (t.readers[i])
            t.readers[i](line + elements[i].offset, *t.row.member(row, m));
        else
            ReadField(elements[i], line + elements[i].offset, *t.row.member(row, m));
    }
}

// Drops the rows but keeps the handles for the next Call; the loop stops short of the terminating
// entry.
void CRfcFunctionModule::FreeTables() {
    for (size_t i = 0; i + 1 < tables_.size(); ++i)
        if (tables_[i].ithandle && ItFree(tables_[i].ithandle) != 0) RaiseLast();
}

void CRfcFunctionModule::DeleteTables() {
    for (size_t i = 0; i + 1 < tables_.size(); ++i)
        if (tables_[i].ithandle) ItDelete(tables_[i].ithandle);
}
