/*
 * Builds the description of a function module step by step: the chained methods add parameters and
 * tables and look up once which record member each field belongs to, so a call later works with
 * indexes instead of names. Parameters are sorted by name, whereas tables keep the order they were
 * added in, which is the order of the positions TablePosition returns.
 */
#include "FmModule.h"

#include <algorithm>
#include <stdexcept>

FmParam FmModule::MakeParam(const char* name, const char* type, bool kept) const {
    FmParam p;
    p.name = name;
    // A throwaway one-field structure lets the element parser read the type: C12 becomes X:C12,
    // and its only element gives type and length.
    FmStructure one("", (std::string("X:") + type).c_str());
    p.field = one.Elements().at(0);
    p.field.name = name;
    p.member = params_.index && kept ? params_.index(name) : -1;
    if (kept && params_.index && p.member < 0) throw std::invalid_argument(std::string("no member for parameter ") + name);
    return p;
}

namespace {
// The binary search relies on the vector being sorted already; a repeated name goes behind the
// earlier one.
void InsertSorted(std::vector<FmParam>& v, FmParam p) {
    auto at = std::upper_bound(v.begin(), v.end(), p, [](const FmParam& a, const FmParam& b) {
        return std::strcmp(a.name.c_str(), b.name.c_str()) < 0;
    });
    v.insert(at, std::move(p));
}
} // namespace

FmModule& FmModule::Export(const char* name, const char* type) {
    InsertSorted(exporting_, MakeParam(name, type));
    return *this;
}

FmModule& FmModule::Import(const char* name, const char* type) {
    InsertSorted(importing_, MakeParam(name, type));
    return *this;
}

FmModule& FmModule::ImportNotKept(const char* name, const char* type) {
    InsertSorted(importing_, MakeParam(name, type, false));
    return *this;
}

FmModule& FmModule::ImportStructure(const char* name, std::shared_ptr<FmStructure> structure, const char* prefix) {
    FmParam p;
    p.name = name;
    p.field.name = name;
    p.field.type = 0; // set to the type handle at the call
    p.field.length = structure->LineLength();
    // An element without a matching member gets -1 and is skipped when results are read, whereas
    // MakeParam throws for a kept parameter that the record lacks.
    for (const auto& e : structure->Elements())
        p.members.push_back(params_.index ? params_.index((std::string(prefix) + e.name).c_str()) : -1);
    p.structure = std::move(structure);
    InsertSorted(importing_, std::move(p));
    return *this;
}

FmModule& FmModule::Table(const char* name, std::shared_ptr<FmStructure> structure, FmRecordType row, unsigned leng) {
    FmTable t;
    t.name = name;
    t.structure = std::move(structure);
    t.leng = leng;
    t.row = row;
    for (const auto& e : t.structure->Elements()) t.members.push_back(row.index ? row.index(e.name.c_str()) : -1);
    t.readers.assign(t.members.size(), nullptr);
    tables_.push_back(std::move(t));
    return *this;
}

// Applies to the table added last, so a Table call must come before it; an element name that
// matches nothing changes nothing.
FmModule& FmModule::ReadWith(const char* element, void (*reader)(const uint8_t* field, CStringRfc& member)) {
    FmTable& t = tables_.back();
    const auto& elements = t.structure->Elements();
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i].name == element) t.readers[i] = reader;
    return *this;
}

int FmModule::TablePosition(const char* name) const {
    for (size_t i = 0; i < tables_.size(); ++i)
        if (tables_[i].name == name) return static_cast<int>(i);
    return -1;
}
