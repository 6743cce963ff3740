/*
 * Turns a text list of elements into the element array and line layout used with the RFC library.
 * The constructor does all the parsing: each word is split at its colon, the type code gives type
 * and length, and a running offset is rounded up to the type's alignment. A malformed word throws
 * there, so no half-parsed structure exists. Lookup and installation only use what the constructor
 * built.
 */
#include "FmStructure.h"

#include "RfcStructureInstaller.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace {

unsigned AlignOf(unsigned type) {
    switch (type) {
    case RFCTYPE_INT: return 4;
    case RFCTYPE_INT2: return 2;
    case RFCTYPE_FLOAT: return 8;
    default: return 1;
    }
}

void ParseType(const std::string& t, FmElement& e) {
    if (t.empty()) throw std::invalid_argument("empty type");
    unsigned n = t.size() > 1 ? static_cast<unsigned>(std::strtoul(t.c_str() + 1, nullptr, 10)) : 0;
    switch (t[0]) {
    case 'C': e.type = RFCTYPE_CHAR; e.length = n; break;
    case 'N': e.type = RFCTYPE_NUM; e.length = n; break;
    case 'P': {
        e.type = RFCTYPE_BCD;
        e.length = n;
        size_t dot = t.find('.');
        // The length stopped at the dot, so "P4.4" gives n = 4 and 4 decimals, within the 7 digits
        // that 4 bytes hold.
        if (dot != std::string::npos) {
            e.decimals = static_cast<unsigned>(std::strtoul(t.c_str() + dot + 1, nullptr, 10));
            // A packed number of n bytes holds 2n - 1 digits.
            if (dot + 1 == t.size() || e.decimals > 2 * n - 1) throw std::invalid_argument("bad decimals in " + t);
        }
        break;
    }
    case 'X': e.type = RFCTYPE_BYTE; e.length = n; break;
    case 'D': e.type = RFCTYPE_DATE; e.length = 8; break;
    case 'T': e.type = RFCTYPE_TIME; e.length = 6; break;
    case 'F': e.type = RFCTYPE_FLOAT; e.length = 8; break;
    case 'I': e.type = RFCTYPE_INT; e.length = 4; break;
    case 'S': e.type = RFCTYPE_INT2; e.length = 2; break;
    case 'B': e.type = RFCTYPE_INT1; e.length = 1; break;
    case 'b': e.type = RFCTYPE_BYTE; e.length = 1; e.store_decimal = true; break;
    default: throw std::invalid_argument("unknown type " + t);
    }
    // A missing or unreadable number parses as 0, so "C" or "Cx" ends here; types of fixed length
    // ignore digits.
    if (e.length == 0) throw std::invalid_argument("no length in " + t);
}

} // namespace

FmStructure::FmStructure(const char* name, const char* elements) : name_(name) {
    std::istringstream in(elements);
    unsigned offset = 0, align = 1;
    for (std::string word; in >> word;) {
        size_t colon = word.find(':');
        if (colon == std::string::npos || colon == 0) throw std::invalid_argument("bad element " + word);
        FmElement e;
        e.name = word.substr(0, colon);
        ParseType(word.substr(colon + 1), e);
        unsigned a = AlignOf(e.type);
        // Rounds up to a multiple of a: after a C30 at offset 0, an INT moves from 30 to 33 / 4 *
        // 4 = 32.
        offset = (offset + a - 1) / a * a;
        e.offset = offset;
        offset += e.length;
        if (a > align) align = a;
        elements_.push_back(e);
    }
    // The loop after this takes pointers into the names in elements_, so it must run once that
    // vector has stopped growing.
    length_ = (offset + align - 1) / align * align;
    // The library computes the offsets itself: decimals and offset stay 0.
    for (const auto& e : elements_) rfc_elements_.push_back({e.name.c_str(), e.type, e.length, 0, 0});
}

// Exact, case-sensitive match; the result points into this object.
const FmElement* FmStructure::Find(const std::string& name) const {
    for (const auto& e : elements_)
        if (e.name == name) return &e;
    return nullptr;
}

RFC_RC FmStructure::Install() {
    return RfcStructureInstaller::Install(name_.c_str(), rfc_elements_.data(),
                                          static_cast<unsigned>(rfc_elements_.size()), &handle_);
}
