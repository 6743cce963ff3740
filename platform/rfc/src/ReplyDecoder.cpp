/*
 * Decodes a reply into the caller's parameters and tables, and in the other direction turns the
 * caller's values into wire form. Decoding fills staged copies: Prepare makes a slot for each
 * usable parameter and table, Params and Tables fill the slots in wire order, and Commit hands
 * them over once the payload was read exactly to its end. A malformed reply or a partner error
 * therefore leaves the caller's buffers and tables as they were. Values nobody asked for are still
 * read, because the place of each value follows from the one before.
 */
#include "qelrfc/ReplyDecoder.h"

#include "InternalTable.h"
#include "LastError.h"
#include "StructRegistry.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace qelrfc {
namespace {

// An nlen of 0 means that name ends with a NUL. Otherwise the name stops at the first NUL or after
// nlen characters: "MATNR" with nlen 3 gives "MAT".
std::string NameOf(const char* name, unsigned nlen) {
    if (!name) return std::string();
    if (nlen == 0) return name;
    size_t n = 0;
    while (n < nlen && name[n]) ++n;
    return std::string(name, n);
}

// PartnerError points the caller's exception here, so the text lasts until the next exception on
// the same thread and no longer than the thread itself.
thread_local char t_exception[34];

// The fields of one line or buffer of the given type: a structure's fields, or one field
// covering the buffer for a basic type.
bool FieldsOf(RFC_TYPEHANDLE type, unsigned length, std::vector<StructField>& fields) {
    fields.clear();
    if (StructRegistry::IsFieldType(type)) {
        // The empty name marks a basic type; Params and Tables test for it.
        fields.push_back({std::string(), type, length, 0, 0});
        return true;
    }
    auto layout = StructRegistry::Instance().Find(type);
    if (!layout) return false;
    // A field that doesn't fit in the caller's buffer is left out, so later writes stay inside it:
    // offset 8 and length 4 need 12 bytes and are dropped for a length of 10.
    for (const auto& f : layout->fields)
        if (f.offset + size_t(f.length) <= length) fields.push_back(f);
    return true;
}

void InitBuffer(const std::vector<StructField>& fields, uint8_t* buffer, unsigned length) {
    // Bytes between fields belong to no field and stay zero.
    std::memset(buffer, 0, length);
    for (const auto& f : fields) InitialField(f.type, buffer + f.offset, f.length);
}

// Texts longer than this are kept by their ends only: no field uses more of its text.
size_t Keep(const StructField& f) { return 2 * size_t(f.length) + 64; }

// Names the caller can have are short; a longer one is stepped over and matches nothing.
constexpr size_t kMaxName = 1024;

// One importing parameter of the caller: its fields and its buffer as it will be handed over.
struct ParamSlot {
    RFC_PARAMETER* p;
    std::string name;
    std::vector<StructField> fields;
    std::vector<uint8_t> staged;
    bool filled = false;
};

// One table of the caller that the reply names: the lines are made in a table of our own and
// handed over when the whole reply was good.
struct TableSlot {
    InternalTable* target;
    std::string name;
    std::vector<StructField> fields;
    std::vector<uint8_t> initial; // a line with every field's initial value
    // Null until the reply names this table, which is how Commit knows which tables to leave
    // alone.
    std::unique_ptr<InternalTable> staged;
};

// One field of a target table that a column of the reply fills.
struct Feed {
    uint32_t column;
    size_t target;
    // Points into the fields of a TableSlot, so tables_ and those vectors must not change while
    // feeds are in use. Prepare has finished with them by then.
    const StructField* field;
};

// Serves a single reply: the slots, line_bytes_ and failed_ are not reset between runs.
class Decoder {
public:
    Decoder(PayloadStream& in, RFC_ERROR_INFO_EX& error) : in_(in), error_(error) {}

    RFC_RC Run(RFC_PARAMETER* importing, RFC_TABLE* tables, char** exception, bool& desync) {
        // Stays true on each early return and turns false only when the payload was read to its
        // end, so the caller can tell whether bytes of this reply are still unread.
        desync = true;
        uint32_t status;
        if (!in_.U32(status) || status > kStatusError) return Malformed();
        if (status != kStatusOk) {
            RFC_RC rc = PartnerError(status, exception);
            // Bytes left behind the partner's error make the whole reply malformed, and the
            // protocol error then replaces the partner's.
            if (!in_.AtEnd()) return Malformed();
            desync = false;
            return rc;
        }
        Prepare(importing, tables);
        // Rows sets failed_ when it has filled error_ itself; any other false means that the bytes
        // did not parse.
        if (!Params() || !Tables()) return failed_ ? RFC_FAILURE : Malformed();
        if (!in_.AtEnd()) return Malformed();
        desync = false;
        Commit();
        return RFC_OK;
    }

private:
    RFC_RC Malformed() {
        if (!failed_) FillError(&error_, RFC_ERROR_PROTOCOL, "RFC_PROTOCOL", "malformed reply from partner");
        return RFC_FAILURE;
    }

    bool Text(size_t keep) { return in_.Text(keep, scratch_, text_, size_); }

    RFC_RC PartnerError(uint32_t status, char** exception) {
        uint32_t group;
        std::string key, message;
        if (!in_.U32(group) || !Text(sizeof error_.key)) return Malformed();
        // The text must be copied before the next Text call reuses its memory. The cut keeps room
        // for the NUL and, as it is shorter than the keep given to Text, takes bytes only from the
        // start of a shortened text.
        key.assign(text_, std::min(size_, sizeof error_.key - 1));
        if (!Text(sizeof error_.message)) return Malformed();
        message.assign(text_, std::min(size_, sizeof error_.message - 1));
        if (status == kStatusException) {
            std::strncpy(t_exception, key.c_str(), sizeof t_exception - 1);
            t_exception[sizeof t_exception - 1] = 0;
            if (exception) *exception = t_exception;
            // With the key NOT_FOUND and no message, the caller reads "exception NOT_FOUND
            // raised".
            FillError(&error_, RFC_ERROR_APPLICATION_EXCEPTION, key,
                      message.empty() ? "exception " + key + " raised" : message);
            return RFC_EXCEPTION;
        }
        // The partner reports its own failures; the groups that describe this side's state of the
        // connection (communication, protocol, handle, cancel) are not its to give.
        int32_t g = static_cast<int32_t>(group);
        if (g != RFC_ERROR_LOGON_FAILURE) g = RFC_ERROR_SYSTEM_FAILURE;
        FillError(&error_, g, key, message.empty() ? "the partner failed" : message);
        return RFC_SYS_EXCEPTION;
    }

    // Both lists end at an entry without a name. An entry with no buffer, no length, a handle that
    // isn't live or an unknown type gets no slot, so its value in the reply is read and dropped
    // and the caller's memory stays untouched.
    void Prepare(RFC_PARAMETER* importing, RFC_TABLE* tables) {
        for (RFC_PARAMETER* p = importing; p && p->name; ++p) {
            if (!p->addr || p->leng == 0) continue;
            ParamSlot slot{p, NameOf(p->name, p->nlen), {}, {}, false};
            if (!FieldsOf(p->type, p->leng, slot.fields)) continue;
            slot.staged.resize(p->leng);
            // Starts from initial values, so a parameter that the reply doesn't name is handed
            // over as initial, not with its old content.
            InitBuffer(slot.fields, slot.staged.data(), p->leng);
            params_.push_back(std::move(slot));
        }
        for (RFC_TABLE* t = tables; t && t->name; ++t) {
            InternalTable* it = InternalTable::Lookup(t->ithandle);
            if (!it) continue;
            TableSlot slot{it, NameOf(t->name, t->nlen), {}, {}, nullptr};
            if (!FieldsOf(t->type, it->LineLength(), slot.fields)) continue;
            slot.initial.resize(it->LineLength());
            InitBuffer(slot.fields, slot.initial.data(), it->LineLength());
            tables_.push_back(std::move(slot));
        }
    }

    bool Params() {
        uint32_t n;
        // The smallest parameter takes 9 bytes: a 4-byte name length, the kind byte, and a 4-byte
        // text length or element count.
        if (!in_.Count(n, 9)) return false;
        std::string name;
        std::vector<ParamSlot*> targets;
        std::vector<char> set; // per field of a target: already filled from this value
        for (uint32_t i = 0; i < n; ++i) {
            bool fits;
            if (!in_.Name(name, kMaxName, fits)) return false;
            // One value can fill several slots of the same name. A slot takes the first value of
            // its name; later ones are read but have no target.
            targets.clear();
            if (fits)
                for (auto& slot : params_)
                    if (!slot.filled && slot.name == name) targets.push_back(&slot);
            uint8_t kind;
            if (!in_.U8(kind) || kind > 1) return false;
            // Kind 0 is a single text and fits only slots of a basic type; kind 1 is a list of
            // named elements for structures. A slot of the other sort keeps its initial values.
            if (kind == 0) {
                if (!Text(MaxKeep(targets))) return false;
                for (ParamSlot* slot : targets)
                    if (slot->fields.size() == 1 && slot->fields[0].name.empty())
                        TextToField(slot->fields[0].type, text_, size_, slot->staged.data(), slot->fields[0].length);
            } else {
                uint32_t count;
                // An element is at least two 4-byte lengths, one for its name and one for its
                // text.
                if (!in_.Count(count, 8)) return false;
                // One flag per target and field, so the first element of a name wins when a value
                // repeats it.
                std::vector<std::vector<char>> done(targets.size());
                for (size_t k = 0; k < targets.size(); ++k) done[k].assign(targets[k]->fields.size(), 0);
                std::string element;
                for (uint32_t e = 0; e < count; ++e) {
                    bool element_fits;
                    if (!in_.Name(element, kMaxName, element_fits) || !Text(MaxKeep(targets))) return false;
                    // The text was read above even for an element that is dropped, to keep the
                    // stream in place. An empty name is passed over because it would match the
                    // unnamed field of a basic type.
                    if (!element_fits || element.empty()) continue;
                    for (size_t k = 0; k < targets.size(); ++k) {
                        auto& fields = targets[k]->fields;
                        for (size_t f = 0; f < fields.size(); ++f)
                            if (!done[k][f] && fields[f].name == element) {
                                TextToField(fields[f].type, text_, size_, targets[k]->staged.data() + fields[f].offset,
                                            fields[f].length);
                                done[k][f] = 1;
                            }
                    }
                }
            }
            for (ParamSlot* slot : targets) slot->filled = true;
        }
        return true;
    }

    // One text serves all targets, so the neediest field decides: lengths 10 and 200 need 84 and
    // 464 bytes, which gives 464. Without targets 64 is enough, as the text is dropped.
    static size_t MaxKeep(const std::vector<ParamSlot*>& targets) {
        size_t keep = 64;
        for (const ParamSlot* slot : targets)
            for (const auto& f : slot->fields) keep = std::max(keep, Keep(f));
        return keep;
    }

    bool Tables() {
        uint32_t n;
        // The smallest table takes 12 bytes: a name length, a column count and a row count of 4
        // bytes each.
        if (!in_.Count(n, 12)) return false;
        std::string name, column;
        for (uint32_t i = 0; i < n; ++i) {
            bool fits;
            uint32_t cols, rows;
            if (!in_.Name(name, kMaxName, fits) || !in_.Count(cols, 4)) return false;
            std::vector<TableSlot*> targets;
            if (fits)
                for (auto& slot : tables_)
                    if (slot.name == name) targets.push_back(&slot);
            // The fields each column fills, in column order (a field takes the first column of its
            // name); only columns that fill something are kept, however many the reply names.
            std::vector<Feed> feeds;
            std::vector<std::vector<char>> taken(targets.size());
            for (size_t k = 0; k < targets.size(); ++k) taken[k].assign(targets[k]->fields.size(), 0);
            for (uint32_t c = 0; c < cols; ++c) {
                bool column_fits;
                if (!in_.Name(column, kMaxName, column_fits)) return false;
                if (!column_fits) continue;
                for (size_t k = 0; k < targets.size(); ++k) {
                    auto& fields = targets[k]->fields;
                    // A basic type has one unnamed field, which takes the first column whatever
                    // that column is called.
                    for (size_t f = 0; f < fields.size(); ++f)
                        if (!taken[k][f] && (fields[f].name == column || (fields[f].name.empty() && c == 0))) {
                            feeds.push_back({c, k, &fields[f]});
                            taken[k][f] = 1;
                        }
                }
            }
            // Each cell has at least its 4-byte length, so a row of 3 columns takes 12 bytes or
            // more.
            if (!in_.Count(rows, cols ? 4 * size_t(cols) : 0)) return false;
            if (cols == 0 && rows > 0) return false; // rows without columns carry nothing
            if (!Rows(targets, feeds, cols, rows)) return false;
        }
        return true;
    }

    // Must consume exactly rows * cols cells, because the next table starts right behind them.
    bool Rows(const std::vector<TableSlot*>& targets,
              const std::vector<Feed>& feeds, uint32_t cols,
              uint32_t rows) {
        if (targets.empty()) {
            // Not asked for: stepped over, cell by cell, keeping nothing.
            for (uint64_t cell = 0; cell < uint64_t(rows) * cols; ++cell) {
                uint32_t len;
                if (!in_.U32(len) || !in_.Skip(len)) return false;
            }
            return true;
        }
        for (TableSlot* t : targets) {
            // Counts the caller's line length, not the bytes on the wire, over all tables of the
            // reply and before any line is made. A million rows of one empty cell are 4 MB of
            // payload, but with 2000-byte lines they would need 2 GB.
            line_bytes_ += uint64_t(rows) * t->target->LineLength();
            if (line_bytes_ > ReplyDecoder::kMaxTableBytes) {
                FillError(&error_, RFC_ERROR_PROTOCOL, "RFC_REPLY_TOO_LARGE", "reply tables exceed the size limit");
                failed_ = true;
                return false;
            }
            // A table named twice: the last one counts.
            t->staged.reset(new InternalTable(t->name, t->target->LineLength()));
        }
        size_t keep = 64;
        for (const Feed& feed : feeds) keep = std::max(keep, Keep(*feed.field));
        // Holds the current line of each target, which stays at its address while the row is
        // filled.
        std::vector<uint8_t*> lines(targets.size());
        for (uint32_t r = 0; r < rows; ++r) {
            // Each line starts as a copy of the initial one, so fields without a column keep their
            // initial value.
            for (size_t k = 0; k < targets.size(); ++k) lines[k] = targets[k]->staged->Append(targets[k]->initial.data());
            // Feeds are sorted by column, so one cursor that only moves forward is enough. If
            // columns 0 and 2 have feeds, the cursor waits at the second feed while column 1 is
            // skipped.
            size_t next = 0;
            for (uint32_t c = 0; c < cols; ++c) {
                if (next == feeds.size() || feeds[next].column != c) {
                    uint32_t len;
                    if (!in_.U32(len) || !in_.Skip(len)) return false;
                    continue;
                }
                if (!Text(keep)) return false;
                // One cell may fill fields in several targets, so all feeds of this column are
                // used up before the next read replaces the text.
                for (; next < feeds.size() && feeds[next].column == c; ++next) {
                    const StructField& f = *feeds[next].field;
                    TextToField(f.type, text_, size_, lines[feeds[next].target] + f.offset, f.length);
                }
            }
        }
        return true;
    }

    // Runs only after all checks and reads have passed, since nothing here can be undone. Swapping
    // hands over the lines without copying them; the caller's old lines go to the staged table and
    // are freed with the decoder.
    void Commit() {
        for (auto& slot : params_) std::memcpy(slot.p->addr, slot.staged.data(), slot.staged.size());
        for (auto& slot : tables_)
            if (slot.staged) slot.target->SwapLines(*slot.staged);
    }

    PayloadStream& in_;
    RFC_ERROR_INFO_EX& error_;
    std::vector<ParamSlot> params_;
    std::vector<TableSlot> tables_;
    std::string scratch_;
    // Set by Text and valid only until the next read from in_, as it may point into the stream's
    // own memory.
    const char* text_ = nullptr;
    size_t size_ = 0;
    // Running total for the whole reply, so many tables below the limit can't exceed it together.
    uint64_t line_bytes_ = 0;
    bool failed_ = false; // error_ already says why
};

} // namespace

RFC_RC ReplyDecoder::Apply(PayloadStream& payload, RFC_PARAMETER* importing, RFC_TABLE* tables, char** exception,
                           RFC_ERROR_INFO_EX& error, bool* desync) {
    bool lost = false;
    RFC_RC rc = Decoder(payload, error).Run(importing, tables, exception, lost);
    if (desync) *desync = lost;
    return rc;
}

RFC_RC ReplyDecoder::Apply(const uint8_t* payload, size_t size, RFC_PARAMETER* importing, RFC_TABLE* tables,
                           char** exception, RFC_ERROR_INFO_EX& error) {
    PayloadStream in(payload, size);
    return Apply(in, importing, tables, exception, error);
}

// Encodes the reply first, so that it goes through the same checks and staging as one read from
// the wire.
RFC_RC ReplyDecoder::Apply(const CallReply& reply, RFC_PARAMETER* importing, RFC_TABLE* tables,
                           char** exception, RFC_ERROR_INFO_EX& error) {
    std::string payload = Encode(reply);
    return Apply(reinterpret_cast<const uint8_t*>(payload.data()), payload.size(), importing, tables, exception,
                 error);
}

// Returns false for a null address or an unknown type. Fields are appended, so value must come in
// with none.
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

// Returns false for a handle that isn't live or an unknown type, with table unchanged. Columns and
// cells follow the same field list, so cell k of a row belongs to column k; a basic type gives one
// column with an empty name.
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
