/*
 * Checks structure descriptions, works out the offset of each field and keeps the layouts for the
 * life of the process. Install builds a layout without the lock, then searches and appends under
 * it; Find turns a handle back into its layout. A handle is the position in g_layouts plus
 * kFirstHandle, so entries must not be removed or reordered.
 */
#include "StructRegistry.h"

#include <mutex>

namespace qelrfc {
namespace {

std::mutex g_structsMutex;
std::vector<std::shared_ptr<const StructLayout>> g_layouts;

unsigned Alignment(unsigned type) {
    switch (type) {
    case RFCTYPE_INT: return 4;
    case RFCTYPE_INT2: return 2;
    case RFCTYPE_FLOAT: return 8;
    default: return 1;
    }
}

// Offsets are not compared because they follow from the types and lengths. The lengths are those
// from FixedLength, so a DATE declared with 0 equals one declared with 8.
bool SameLayout(const StructLayout& a, const StructLayout& b) {
    if (a.fields.size() != b.fields.size()) return false;
    for (size_t i = 0; i < a.fields.size(); ++i) {
        const auto &x = a.fields[i], &y = b.fields[i];
        if (x.name != y.name || x.type != y.type || x.length != y.length || x.decimals != y.decimals)
            return false;
    }
    return true;
}

} // namespace

StructRegistry& StructRegistry::Instance() {
    static StructRegistry registry;
    return registry;
}

bool StructRegistry::IsFieldType(unsigned type) { return type <= RFCTYPE_INT1 && type != 5; }

// The declared length counts only for types without a fixed size, so an INT declared with length 0
// is still accepted as 4.
unsigned StructRegistry::FixedLength(unsigned type, unsigned declared) {
    switch (type) {
    case RFCTYPE_DATE: return 8;
    case RFCTYPE_TIME: return 6;
    case RFCTYPE_FLOAT: return 8;
    case RFCTYPE_INT: return 4;
    case RFCTYPE_INT2: return 2;
    case RFCTYPE_INT1: return 1;
    default: return declared;
    }
}

// The handle is set only on success, and a bad element leaves the registry as it was.
bool StructRegistry::Install(const char* name, const RFC_TYPE_ELEMENT* elements, unsigned entries,
                             RFC_TYPEHANDLE& handle, std::string& error) {
    if (!name || !*name || !elements || entries == 0) {
        error = "structure name and elements required";
        return false;
    }
    auto layout = std::make_shared<StructLayout>();
    layout->name = name;
    unsigned offset = 0, max_align = 1;
    for (unsigned i = 0; i < entries; ++i) {
        const RFC_TYPE_ELEMENT& e = elements[i];
        if (!e.name || !IsFieldType(e.type)) {
            error = std::string("element ") + std::to_string(i) + " of " + name + " has no name or a bad type";
            return false;
        }
        unsigned length = FixedLength(e.type, e.length);
        if (length == 0 || length > 65535) {
            error = std::string("element ") + e.name + " of " + name + " has a bad length";
            return false;
        }
        unsigned align = Alignment(e.type);
        if (align > max_align) max_align = align;
        // Rounds up to the next multiple of align. CHAR 3, INT, INT2 get offsets 0, 4 and 8; the
        // fields end at 10 and the line size becomes 12.
        offset = (offset + align - 1) / align * align;
        layout->fields.push_back({e.name, e.type, length, e.decimals, offset});
        offset += length;
    }
    layout->size = (offset + max_align - 1) / max_align * max_align;

    // One lock over search and append gives two threads installing the same structure the same
    // handle. The same name with other elements gets a new handle, and the old one stays valid.
    std::lock_guard<std::mutex> lock(g_structsMutex);
    for (size_t i = 0; i < g_layouts.size(); ++i) {
        if (g_layouts[i]->name == layout->name && SameLayout(*g_layouts[i], *layout)) {
            handle = kFirstHandle + static_cast<RFC_TYPEHANDLE>(i);
            return true;
        }
    }
    g_layouts.push_back(layout);
    handle = kFirstHandle + static_cast<RFC_TYPEHANDLE>(g_layouts.size() - 1);
    return true;
}

std::shared_ptr<const StructLayout> StructRegistry::Find(RFC_TYPEHANDLE handle) const {
    std::lock_guard<std::mutex> lock(g_structsMutex);
    // The lower bound is tested first so that the subtraction cannot go below zero.
    if (handle < kFirstHandle || handle - kFirstHandle >= g_layouts.size()) return nullptr;
    return g_layouts[handle - kFirstHandle];
}

} // namespace qelrfc
