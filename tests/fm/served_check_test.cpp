// fmdriver's comparison of a served text with the facade's text: equal values in their two
// notations pass, and every kind of wrong value is caught (a check that always passed would
// hide every fault of the requests).
#include "FmServedCheck.h"

#include <gtest/gtest.h>

namespace served_check_test {

namespace {

TEST(ServedCheck, SameByRfcType) {
    struct Case {
        unsigned type;
        unsigned length;
        unsigned decimals;
        const char* served;
        const char* read;
        bool same;
    };
    const Case cases[] = {
        {RFCTYPE_CHAR, 5, 0, "TTAB", "TTAB", true},
        {RFCTYPE_CHAR, 5, 0, "TTAB ", "TTAB", true},
        {RFCTYPE_CHAR, 10, 0, "VBAK_SALES_HEADERS", "VBAK_SALES", true}, // cut to the field
        {RFCTYPE_CHAR, 10, 0, "VBAK_SALES_HEADERS", "VBAK_SALES_HEADERS", false},
        {RFCTYPE_CHAR, 5, 0, "TTAB", "FTAB", false},
        {RFCTYPE_DATE, 8, 0, "20020114", "20020114", true},
        {RFCTYPE_TIME, 6, 0, "235959", "235958", false},
        {RFCTYPE_BCD, 4, 4, "987654", "98.7654", true},
        {RFCTYPE_BCD, 4, 4, "987654", "987654", false}, // read without its decimals
        {RFCTYPE_BCD, 4, 4, "987654", "9.87654", false},
        {RFCTYPE_BCD, 8, 5, "6543210", "65.43210", true},
        {RFCTYPE_BCD, 8, 0, "3911417433", "3911417433", true},
        {RFCTYPE_BCD, 8, 0, "-12", "-12", true},
        {RFCTYPE_BCD, 8, 0, "12", "", false},
        {RFCTYPE_INT, 4, 0, "3911417433", "-383549863", false}, // an INT cannot hold it
        {RFCTYPE_INT, 4, 0, "42", "42", true},
        {RFCTYPE_INT, 4, 0, "42", "-1", false},
        {RFCTYPE_INT1, 1, 0, "255", "255", true},
        {RFCTYPE_NUM, 4, 0, "2", "0002", true},
        {RFCTYPE_NUM, 4, 0, "2", "0003", false},
        {RFCTYPE_BYTE, 2, 0, "0c80", "0C80", true},
        {RFCTYPE_BYTE, 2, 0, "0C80", "0C8", false},
        {RFCTYPE_FLOAT, 8, 0, "1.5", "1.5000000000000000", true},
        {RFCTYPE_FLOAT, 8, 0, "1.5", "1.6", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FmServedCheck::Same(c.type, c.length, c.decimals, c.served, c.read), c.same)
            << c.type << " " << c.served << " / " << c.read;
}

} // namespace

}  // namespace served_check_test
