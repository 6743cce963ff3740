// Scanner: each text against the token kinds, texts and positions it must produce.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GXEngine.h"

namespace formula_scanner_test {

namespace {

// "kind:text@position" per token up to the end token.
std::string Scan(const char* text)
{
    // The input is state inside the scanner: this call sets it, and each GXScanNext goes on from
    // where the last one stopped.
    GXScanSetInput(text);
    std::string out;
    // The bound turns a scanner that never reaches its end token into a failed comparison instead
    // of a hang.
    for (int guard = 0; guard < 100; ++guard) {
        GX_TOKEN t = GXScanNext(0);
        if (t.kind == GX_T_END)
            break;
        if (!out.empty())
            out += ' ';
        out += std::to_string(t.kind);
        // A null value prints no colon, but an empty text does, so a lone @ gives "35:@0". The
        // caller owns the text and frees it once copied.
        if (t.value) {
            out += ':';
            out += t.value;
            GXFree(t.value);
        }
        if (t.kind == GX_T_ERROR)
            out += "!" + std::to_string(t.error);
        out += "@" + std::to_string(t.position);
    }
    return out;
}

struct ScanCase {
    const char* text;
    const char* tokens;
};

class FormulaScanner : public ::testing::TestWithParam<ScanCase> {};

TEST_P(FormulaScanner, Tokens)
{
    EXPECT_EQ(Scan(GetParam().text), GetParam().tokens) << GetParam().text;
}

const ScanCase kScanCases[] = {
    // ranges written three ways
    {"A1:B2", "33:A1@0 1@2 33:B2@3"},
    {"A1..B2", "33:A1@0 32@2 33:B2@4"},
    {"A1.B2", "33:A1@0 42@2 33:B2@3"},
    {"$A$1..$B$2", "33:$A$1@0 32@4 33:$B$2@6"},
    {"a1..b2", "33:a1@0 32@2 33:b2@4"},
    {"$a$1..Z9", "33:$a$1@0 32@4 33:Z9@6"},
    {"x1.y2..z3", "34:x1.y2..z3@0"},
    // names versus cells
    {"ZZZZ1", "34:ZZZZ1@0"},
    {"A12345678", "34:A12345678@0"},
    {"XFD1", "34:XFD1@0"},
    {"IV65536", "33:IV65536@0"},
    {"A1.5", "34:A1.5@0"},
    {"foo1bar", "34:foo1bar@0"},
    {"x1.y2", "34:x1.y2@0"},
    {"_total", "34:_total@0"},
    {"a1", "33:a1@0"},
    // numbers
    {"1.5e3", "37:1.5e3@0"},
    {"1.5E3", "37:1.5@0 33:E3@3"},
    {"12E3", "37:12@0 33:E3@2"},
    {".5", "37:.5@0"},
    {"1..2", "37:1.@0 37:.2@2"},
    {"1e+5 2e-3", "37:1e+5@0 37:2e-3@5"},
    {"1e", "37:1@0 34:e@1"},
    {"0x1F", "38:1F@0"},
    {"0X1f", "38:1f@0"},
    {"0x", "37:0@0 34:x@1"},
    // functions, strings, comments
    {"@", "35:@0"},
    {"@SUM(A1)", "35:SUM@0 18@4 33:A1@5 19@7"},
    {"\"a\\\"b\"", "36:a\\\"b@0"},
    {"\"line\nnext\"", "36:line\nnext@0"},
    {"\"open", "41!223@0 34:open@1"},
    {"1//note here", "37:1@0 39:note here@1"},
    // operators
    {"<>", "30@0"},
    {"!=", "30@0"},
    {"#and#", "24@0"},
    {"#Or#", "25@0"},
    {"#NOT#", "14@0"},
    {"**", "23@0"},
    {"a<<b>>c", "34:a@0 26@1 34:b@3 27@4 34:c@6"},
    {"<=>=", "28@0 29@2"},
    {"==", "31@0"},
    {"??", "43@0"},
    {"#{1,-1}", "4@0 20@1 37:1@2 2@3 7@4 37:1@5 21@6"},
    {";:,?\\+-*/%|^&!~<(>){}=.", "0@0 1@1 2@2 3@3 5@4 6@5 7@6 8@7 9@8 10@9 11@10 12@11 13@12 14@13 15@14 16@15 18@16 17@17 19@18 20@19 21@20 22@21 42@22"},
    // blanks, tabs, newlines and bad characters
    {"1 +\t2", "37:1@0 6@2 37:2@4"},
    {"1\n+2", "37:1@0 6@1 37:2@2"},
    {"1\r2", "37:1@0 41!223@1 37:2@2"},
    {"'x", "41!223@0 34:x@1"},
    {"[", "41!223@0"},
    {"\x80", "41!223@0"},
    {"", ""},
};

INSTANTIATE_TEST_SUITE_P(Table, FormulaScanner, ::testing::ValuesIn(kScanCases),
                         [](const ::testing::TestParamInfo<ScanCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // index stands in for the scanned text.
                             return "case" + std::to_string(info.index);
                         });

TEST(FormulaScannerInput, EachTextStartsAtItsBeginning)
{
    // A second input after a half-read first one starts fresh.
    GXScanSetInput("A1+B2");
    // Takes only A1 and leaves +B2 unread, so leftover input or a stale position would show up in
    // the next scan.
    GX_TOKEN t = GXScanNext(0);
    GXFree(t.value);
    EXPECT_EQ(Scan("7"), "37:7@0");
}

TEST(FormulaScannerInput, LongTextKeepsItsPositions)
{
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "A1+";
    text += "1";
    GXScanSetInput(text.c_str());
    int count = 0;
    // Declared outside the loop because the end token's position is checked after it.
    GX_TOKEN t;
    for (;;) {
        t = GXScanNext(0);
        GXFree(t.value);
        if (t.kind == GX_T_END)
            break;
        ++count;
    }
    // 5000 repeats of a cell and a plus make 10000 tokens, and the final 1 adds one more. The end
    // token stands just past the last character, at 5000*3 + 1 = 15001.
    EXPECT_EQ(count, 10001);
    EXPECT_EQ(t.position, static_cast<int>(text.size()));
}

}  // namespace

}  // namespace formula_scanner_test
