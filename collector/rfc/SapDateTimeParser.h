// Reads the date and time text that SAP's operating-system collector writes, such as
// "Mon Jan 14 12:34:56 2002", with the format "%s %s %d %d:%d:%d %d".
#pragma once

#include <string>

class SapDateTimeParser {
public:
    struct Fields {
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    };

    // Fills fields (items that cannot be read stay 0) and returns the failure text of the first
    // check that fails ("invalid month: 0", ...), or the empty text when the values are valid.
    // Tokens are read whole but kept to a bounded width; numbers saturate instead of overflowing.
    static std::string Parse(const std::string& text, Fields& fields);
    static int MonthNumber(const std::string& token);
};
