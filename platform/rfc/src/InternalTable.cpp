#include "InternalTable.h"

#include <cstring>
#include <mutex>
#include <unordered_set>

namespace qelrfc {
namespace {
std::mutex g_mutex;
std::unordered_set<InternalTable*> g_live;
} // namespace

InternalTable::InternalTable(std::string name, unsigned line_length)
    : name_(std::move(name)), line_length_(line_length) {}

InternalTable* InternalTable::Create(const char* name, unsigned line_length) {
    if (line_length == 0) return nullptr;
    auto* t = new InternalTable(name ? name : "", line_length);
    std::lock_guard<std::mutex> lock(g_mutex);
    g_live.insert(t);
    return t;
}

bool InternalTable::Delete(void* handle) {
    InternalTable* t = static_cast<InternalTable*>(handle);
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_live.erase(t)) return false;
    }
    delete t;
    return true;
}

InternalTable* InternalTable::Lookup(void* handle) {
    InternalTable* t = static_cast<InternalTable*>(handle);
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_live.count(t) ? t : nullptr;
}

uint8_t* InternalTable::Line(unsigned number) {
    if (number == 0 || number > lines_.size()) return nullptr;
    return lines_[number - 1].get();
}

uint8_t* InternalTable::Append() {
    lines_.emplace_back(new uint8_t[line_length_]);
    std::memset(lines_.back().get(), 0, line_length_);
    return lines_.back().get();
}

} // namespace qelrfc
