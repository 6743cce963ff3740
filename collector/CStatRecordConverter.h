// Dialog-step records made straight from the lines of a statistics read, read in place: the
// fields the record keeps are found once per line layout, and each is converted with the row
// records' own field conversions, so the record equals one made from the row record (a text the
// layout lacks is empty, a number -1).
#pragma once

#include <vector>

#include "CRecordBuffer.h"
#include "CRfcRequest.h"

class CStatRecordConverter {
public:
    explicit CStatRecordConverter(const std::vector<RfcLineField>& line);

    // Fills record (tagSTATREC size) from one line of that layout.
    void Convert(const unsigned char* line, CRecordBuffer& record) const;

private:
    struct Source {
        qel::reduction::Field field;
        RfcLineField from;  // name null: the layout has no such field
        bool number;
        bool hex;           // a byte field the record wants as its value
    };
    std::vector<Source> m_sources;
};
