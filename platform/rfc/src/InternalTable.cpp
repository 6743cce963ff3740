/*
 * Stores table lines in blocks and gives tables out as handles, which are checked against g_live:
 * Create adds to that set and Delete takes out of it. NewLine adds a block only when the blocks at
 * hand are full, and both Append forms build on it. Blocks of pooled tables pass through g_kept:
 * Clear gives them back and TakeBlock reuses them before it allocates. One mutex guards each of
 * these shared containers, but a table's own lines have no lock, so callers must not change one
 * table from several threads at once.
 */
#include "InternalTable.h"

#include <cstring>
#include <mutex>
#include <unordered_set>

namespace qelrfc {
namespace {
std::mutex g_tablesMutex;
std::unordered_set<InternalTable*> g_live;
constexpr unsigned kBlockBytes = 64 * 1024;

// Blocks of kBlockBytes that freed tables gave back.
std::mutex g_keptMutex;
std::vector<std::unique_ptr<uint8_t[]>> g_kept;

// A reused block still holds the bytes of its former lines, so whoever takes a new line must write
// all of it, as both Append forms do.
std::unique_ptr<uint8_t[]> TakeBlock() {
    {
        std::lock_guard<std::mutex> lock(g_keptMutex);
        if (!g_kept.empty()) {
            std::unique_ptr<uint8_t[]> block = std::move(g_kept.back());
            g_kept.pop_back();
            return block;
        }
    }
    return std::unique_ptr<uint8_t[]>(new uint8_t[kBlockBytes]);
}

void KeepBlocks(std::vector<std::unique_ptr<uint8_t[]>>& blocks) {
    std::lock_guard<std::mutex> lock(g_keptMutex);
    // Blocks over the bound stay in the caller's vector and are freed when Clear empties it.
    while (!blocks.empty() && g_kept.size() < InternalTable::kMaxKeptBlocks) {
        g_kept.push_back(std::move(blocks.back()));
        blocks.pop_back();
    }
}
} // namespace

// A block holds whole lines only: 100-byte lines give 65536 / 100 = 655 per block. The minimum of
// 1 keeps the divisions in Line valid.
InternalTable::InternalTable(std::string name, unsigned line_length)
    : name_(std::move(name)), line_length_(line_length),
      per_block_(line_length == 0 || line_length >= kBlockBytes ? 1u : static_cast<unsigned>(kBlockBytes / line_length)) {}

InternalTable::~InternalTable() { Clear(); }

// A table of lines shorter than a block takes whole blocks of kBlockBytes, which any such table
// can reuse; a longer line has a block of its own size.
bool InternalTable::Pooled() const { return line_length_ < kBlockBytes; }

InternalTable* InternalTable::Create(const char* name, unsigned line_length) {
    if (line_length == 0) return nullptr;
    auto* t = new InternalTable(name ? name : "", line_length);
    std::lock_guard<std::mutex> lock(g_tablesMutex);
    g_live.insert(t);
    return t;
}

bool InternalTable::Delete(void* handle) {
    InternalTable* t = static_cast<InternalTable*>(handle);
    {
        std::lock_guard<std::mutex> lock(g_tablesMutex);
        // Erasing under the lock decides who frees the table: of two calls with the same handle,
        // only one gets past this line.
        if (!g_live.erase(t)) return false;
    }
    delete t;
    return true;
}

InternalTable* InternalTable::Lookup(void* handle) {
    InternalTable* t = static_cast<InternalTable*>(handle);
    std::lock_guard<std::mutex> lock(g_tablesMutex);
    return g_live.count(t) ? t : nullptr;
}

uint8_t* InternalTable::Line(unsigned number) {
    if (number == 0 || number > count_) return nullptr;
    unsigned i = number - 1;
    return blocks_[i / per_block_].get() + size_t(i % per_block_) * line_length_;
}

uint8_t* InternalTable::NewLine() {
    if (count_ == blocks_.size() * size_t(per_block_)) {
        if (Pooled())
            blocks_.push_back(TakeBlock());
        else
            blocks_.emplace_back(new uint8_t[size_t(per_block_) * line_length_]);
    }
    ++count_;
    return Line(count_);
}

uint8_t* InternalTable::Append() {
    uint8_t* line = NewLine();
    std::memset(line, 0, line_length_);
    return line;
}

uint8_t* InternalTable::Append(const uint8_t* init) {
    uint8_t* line = NewLine();
    std::memcpy(line, init, line_length_);
    return line;
}

void InternalTable::Clear() {
    if (Pooled()) KeepBlocks(blocks_);
    blocks_.clear();
    blocks_.shrink_to_fit();
    count_ = 0;
}

void InternalTable::SwapLines(InternalTable& other) {
    std::swap(blocks_, other.blocks_);
    std::swap(count_, other.count_);
    // Line finds a line by per_block_, so the value must move along with the blocks.
    std::swap(per_block_, other.per_block_);
}

} // namespace qelrfc
