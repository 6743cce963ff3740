// Process-wide structure descriptions installed with RfcInstallStructure. The library lays each
// line out itself: INT at multiples of 4, INT2 of 2, FLOAT of 8, others at any byte, the line
// rounded up to its largest alignment.
#pragma once

#include "qelrfc/rfc.h"

#include <memory>
#include <string>
#include <vector>

namespace qelrfc {

struct StructField {
    std::string name;
    unsigned type;
    unsigned length;
    unsigned decimals;
    unsigned offset;
};

struct StructLayout {
    std::string name;
    std::vector<StructField> fields;
    unsigned size = 0;
};

class StructRegistry {
public:
    static constexpr RFC_TYPEHANDLE kFirstHandle = 1000;

    static StructRegistry& Instance();
    // Installing a name again with the same elements gives back the handle it already has.
    bool Install(const char* name, const RFC_TYPE_ELEMENT* elements, unsigned entries,
                 RFC_TYPEHANDLE& handle, std::string& error);
    std::shared_ptr<const StructLayout> Find(RFC_TYPEHANDLE handle) const;
    static bool IsFieldType(unsigned type);
    static unsigned FixedLength(unsigned type, unsigned declared);
};

} // namespace qelrfc
