#include "qelrfc/ReplyDecoder.h"

#include "InternalTable.h"
#include "LastError.h"
#include "StructRegistry.h"

#include <cstring>
#include <string>

namespace qelrfc {
namespace {

std::string NameOf(const char* name, unsigned nlen) {
    if (!name) return std::string();
    if (nlen == 0) return name;
    size_t n = 0;
    while (n < nlen && name[n]) ++n;
    return std::string(name, n);
}

thread_local char t_exception[34];

// The fields of one line or buffer of the given type: a structure's fields, or one field
// covering the buffer for a basic type.
bool FieldsOf(RFC_TYPEHANDLE type, unsigned length, std::vector<StructField>& fields) {
    fields.clear();
    if (StructRegistry::IsFieldType(type)) {
        fields.push_back({std::string(), type, length, 0, 0});
        return true;
    }
    auto layout = StructRegistry::Instance().Find(type);
    if (!layout) return false;
    for (const auto& f : layout->fields)
        if (f.offset + size_t(f.length) <= length) fields.push_back(f);
    return true;
}

void InitBuffer(const std::vector<StructField>& fields, uint8_t* buffer, unsigned length) {
    std::memset(buffer, 0, length);
    for (const auto& f : fields) InitialField(f.type, buffer + f.offset, f.length);
}

void FillFromValue(const std::vector<StructField>& fields, const WireValue& v, uint8_t* buffer) {
    for (const auto& f : fields) {
        if (f.name.empty()) {
            if (!v.structured) TextToField(f.type, v.text, buffer + f.offset, f.length);
            continue;
        }
        if (!v.structured) continue;
        for (const auto& nv : v.fields)
            if (nv.first == f.name) {
                TextToField(f.type, nv.second, buffer + f.offset, f.length);
                break;
            }
    }
}

} // namespace

RFC_RC ReplyDecoder::Apply(const uint8_t* payload, size_t size, RFC_PARAMETER* importing, RFC_TABLE* tables,
                           char** exception, RFC_ERROR_INFO_EX& error) {
    CallReply reply;
    if (!Decode(payload, size, reply)) {
        FillError(&error, RFC_ERROR_PROTOCOL, "RFC_PROTOCOL", "malformed reply from partner");
        return RFC_FAILURE;
    }
    return Apply(reply, importing, tables, exception, error);
}

RFC_RC ReplyDecoder::Apply(const CallReply& reply, RFC_PARAMETER* importing, RFC_TABLE* tables,
                           char** exception, RFC_ERROR_INFO_EX& error) {
    if (reply.status == kStatusException) {
        std::strncpy(t_exception, reply.error.key.c_str(), sizeof t_exception - 1);
        t_exception[sizeof t_exception - 1] = 0;
        if (exception) *exception = t_exception;
        FillError(&error, RFC_ERROR_APPLICATION_EXCEPTION, reply.error.key,
                  reply.error.message.empty() ? "exception " + reply.error.key + " raised" : reply.error.message);
        return RFC_EXCEPTION;
    }
    if (reply.status != kStatusOk) {
        FillError(&error, reply.error.group ? reply.error.group : RFC_ERROR_SYSTEM_FAILURE, reply.error.key,
                  reply.error.message);
        return RFC_SYS_EXCEPTION;
    }
    // Check the table volume first, so that nothing is half-applied when it is too large.
    size_t table_bytes = 0;
    if (tables) {
        for (RFC_TABLE* t = tables; t->name; ++t) {
            InternalTable* it = InternalTable::Lookup(t->ithandle);
            if (!it) continue;
            std::string name = NameOf(t->name, t->nlen);
            for (const auto& wt : reply.tables)
                if (wt.name == name) table_bytes += wt.rows.size() * size_t(it->LineLength());
        }
    }
    if (table_bytes > kMaxTableBytes) {
        FillError(&error, RFC_ERROR_PROTOCOL, "RFC_REPLY_TOO_LARGE", "reply tables exceed the size limit");
        return RFC_FAILURE;
    }

    std::vector<StructField> fields;
    if (importing) {
        for (RFC_PARAMETER* p = importing; p->name; ++p) {
            if (!p->addr || p->leng == 0) continue;
            if (!FieldsOf(p->type, p->leng, fields)) continue;
            uint8_t* buffer = static_cast<uint8_t*>(p->addr);
            std::string name = NameOf(p->name, p->nlen);
            InitBuffer(fields, buffer, p->leng);
            for (const auto& wp : reply.params)
                if (wp.name == name) {
                    FillFromValue(fields, wp.value, buffer);
                    break;
                }
        }
    }
    if (tables) {
        for (RFC_TABLE* t = tables; t->name; ++t) {
            InternalTable* it = InternalTable::Lookup(t->ithandle);
            if (!it) continue;
            std::string name = NameOf(t->name, t->nlen);
            const WireTable* wt = nullptr;
            for (const auto& cand : reply.tables)
                if (cand.name == name) wt = &cand;
            if (!wt) continue; // not returned: the table keeps its lines
            if (!FieldsOf(t->type, it->LineLength(), fields)) continue;
            // Column index for each field, -1 when the reply has no such column.
            std::vector<int> column(fields.size(), -1);
            for (size_t f = 0; f < fields.size(); ++f)
                for (size_t c = 0; c < wt->columns.size(); ++c)
                    if (wt->columns[c] == fields[f].name || (fields[f].name.empty() && c == 0)) {
                        column[f] = static_cast<int>(c);
                        break;
                    }
            it->Clear();
            for (const auto& row : wt->rows) {
                uint8_t* line = it->Append();
                InitBuffer(fields, line, it->LineLength());
                for (size_t f = 0; f < fields.size(); ++f)
                    if (column[f] >= 0 && size_t(column[f]) < row.size())
                        TextToField(fields[f].type, row[column[f]], line + fields[f].offset, fields[f].length);
            }
        }
    }
    return RFC_OK;
}

bool ReplyDecoder::ExportValue(const RFC_PARAMETER& p, WireValue& value) {
    std::vector<StructField> fields;
    if (!p.addr || !FieldsOf(p.type, p.leng, fields)) return false;
    const uint8_t* buffer = static_cast<const uint8_t*>(p.addr);
    if (StructRegistry::IsFieldType(p.type)) {
        value.structured = false;
        value.text = FieldToText(p.type, buffer, p.leng);
        return true;
    }
    value.structured = true;
    for (const auto& f : fields) value.fields.emplace_back(f.name, FieldToText(f.type, buffer + f.offset, f.length));
    return true;
}

bool ReplyDecoder::ExportTable(const RFC_TABLE& t, WireTable& table) {
    InternalTable* it = InternalTable::Lookup(t.ithandle);
    std::vector<StructField> fields;
    if (!it || !FieldsOf(t.type, it->LineLength(), fields)) return false;
    table.name = NameOf(t.name, t.nlen);
    for (const auto& f : fields) table.columns.push_back(f.name);
    for (unsigned i = 1; i <= it->Count(); ++i) {
        const uint8_t* line = it->Line(i);
        std::vector<std::string> row;
        for (const auto& f : fields) row.push_back(FieldToText(f.type, line + f.offset, f.length));
        table.rows.push_back(std::move(row));
    }
    return true;
}

} // namespace qelrfc
