// One SAP structure as the request classes describe it to the RFC library: its elements in
// order, and the line layout that follows from them (INT on 4, INT2 on 2, FLOAT on 8, the rest
// byte-aligned; the line rounded up to the largest alignment). Each request class owns its own
// descriptions and so its own process-wide type handles.
#pragma once

#include "qelrfc/rfc.h"

#include <string>
#include <vector>

struct FmElement {
    std::string name;
    unsigned type = 0;   // RFCTYPE_...
    unsigned length = 0; // bytes
    unsigned offset = 0; // laid out
    unsigned decimals = 0; // a packed number's decimal places when read ("P4.4"); the library gets 0
    bool store_decimal = false; // a BYTE sent from a decimal text (type code "b")
};

class FmStructure {
public:
    // Parses "NAME:TYPE ..." (collector/fm/FmWorkloadTables.h); throws std::invalid_argument on a
    // malformed list, which is a fault of the program's own tables.
    FmStructure(const char* name, const char* elements);

    const std::string& Name() const { return name_; }
    const std::vector<FmElement>& Elements() const { return elements_; }
    unsigned LineLength() const { return length_; }
    const FmElement* Find(const std::string& name) const;

    // Installs the description once per process (RfcStructureInstaller); RFC_OK or the library's
    // result. The handle stays 0 until an installation succeeds.
    RFC_RC Install();
    RFC_TYPEHANDLE Handle() const { return handle_; }

private:
    std::string name_;
    std::vector<FmElement> elements_;
    std::vector<RFC_TYPE_ELEMENT> rfc_elements_;
    unsigned length_ = 0;
    RFC_TYPEHANDLE handle_ = 0;
};
