// An internal table: lines of one fixed length, numbered from 1. Handles are checked against the
// set of live tables, so a stale or forged handle fails instead of touching freed memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qelrfc {

class InternalTable {
public:
    InternalTable(std::string name, unsigned line_length);

    static InternalTable* Create(const char* name, unsigned line_length);
    static bool Delete(void* handle);
    static InternalTable* Lookup(void* handle);

    unsigned LineLength() const { return line_length_; }
    unsigned Count() const { return static_cast<unsigned>(lines_.size()); }
    uint8_t* Line(unsigned number); // 1-based; nullptr when out of range
    uint8_t* Append();              // a new zeroed line
    void Clear() { lines_.clear(); }

private:
    std::string name_;
    unsigned line_length_;
    std::vector<std::unique_ptr<uint8_t[]>> lines_;
};

} // namespace qelrfc
