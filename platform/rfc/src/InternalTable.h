// An internal table: lines of one fixed length, numbered from 1. Handles are checked against the
// set of live tables, so a stale or forged handle fails instead of touching freed memory.
//
// Lines live in blocks of about 64 KiB: a line keeps its address while lines are appended, and a
// table costs its lines' bytes and little more. Blocks of freed tables are kept, up to a bound, for
// the next table: a capture reads tables of megabytes again and again, and memory handed back to
// the system is zeroed and faulted in anew on every read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qelrfc {

class InternalTable {
public:
    InternalTable(std::string name, unsigned line_length);
    ~InternalTable();
    InternalTable(const InternalTable&) = delete;
    InternalTable& operator=(const InternalTable&) = delete;

    static InternalTable* Create(const char* name, unsigned line_length);
    static bool Delete(void* handle);
    static InternalTable* Lookup(void* handle);

    unsigned LineLength() const { return line_length_; }
    unsigned Count() const { return count_; }
    uint8_t* Line(unsigned number); // 1-based; nullptr when out of range
    uint8_t* Append();              // a new zeroed line
    // A new line holding a copy of init (line_length bytes).
    uint8_t* Append(const uint8_t* init);
    void Clear();
    // Exchanges the lines with another table of the same line length.
    void SwapLines(InternalTable& other);

    // Freed blocks kept for reuse, at most this many (a bounded cost in memory).
    static constexpr size_t kMaxKeptBlocks = 256;

private:
    uint8_t* NewLine();
    bool Pooled() const;

    std::string name_;
    unsigned line_length_;
    unsigned per_block_;
    unsigned count_ = 0;
    std::vector<std::unique_ptr<uint8_t[]>> blocks_;
};

} // namespace qelrfc
