// Field conversions, packed decimals (against GnuCOBOL COMP-3), scrambling, SAP dates, connect
// strings and the release dispatch table of the RFC access layer.
#include "AllocationCounter.h"
#include "CStringRfc.h"
#include "RfcConnectString.h"
#include "RfcFieldCodec.h"
#include "RfcPasswordScrambler.h"
#include "RfcRecords.h"
#include "RfcReleaseDispatch.h"
#include "SapDateTimeParser.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace codec_test {

namespace {

// Turns two digits into one byte, so "01234C" gives 01 23 4C; a last digit without a partner is
// dropped.
std::vector<uint8_t> FromHex(const std::string& hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Blanks, tabs and line ends are trimmed on both sides but kept inside, a NUL ends the text, and
// length caps the read. A field with nothing left yields one blank rather than an empty string,
// even at length 0.
TEST(FieldCodecTest, CharFields) {
    struct Case {
        std::string field;
        unsigned length;
        const char* text;
    } cases[] = {
        {"    ", 4, " "},       {"", 0, " "},        {"  AB  ", 6, "AB"}, {"ABCDEF", 3, "ABC"},
        {std::string("AB\0CD", 5), 5, "AB"},        {"\t x \r\n", 6, "x"}, {"A B ", 4, "A B"},
    };
    for (const auto& c : cases) EXPECT_EQ(RfcFieldCodec::FromChar(c.field.data(), c.length), c.text) << c.field;
    // The one-character form follows the same rule: blank, NUL and tab all come out as a single
    // blank.
    struct One {
        char c;
        const char* text;
    } ones[] = {{' ', " "}, {'\0', " "}, {'X', "X"}, {'\t', " "}};
    for (const auto& o : ones) EXPECT_EQ(RfcFieldCodec::FromChar1(&o.c), o.text);
}

// Unlike FromChar, the fixed form keeps leading and inner blanks, since positions matter in such
// fields; a NUL still ends the text.
TEST(FieldCodecTest, FixedFieldsKeepTheirCharacters) {
    EXPECT_EQ(RfcFieldCodec::FromFixed("2002 114", 8), "2002 114");
    EXPECT_EQ(RfcFieldCodec::FromFixed("000123", 6), "000123");
    // The literal is split because "\045" would otherwise be read as one octal escape and swallow
    // two of the digits.
    EXPECT_EQ(RfcFieldCodec::FromFixed("12\0" "456", 6), "12");
    EXPECT_EQ(RfcFieldCodec::FromFixed(" 0042", 5), " 0042");
}

TEST(FieldCodecTest, Numbers) {
    EXPECT_EQ(RfcFieldCodec::FromInt1(200), "200");
    EXPECT_EQ(RfcFieldCodec::FromInt2(-2), "-2");
    // Written as a subtraction because 2147483648 does not fit an int, so the minimum cannot be
    // spelled as one int literal.
    EXPECT_EQ(RfcFieldCodec::FromInt(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(RfcFieldCodec::FromFloat(0.5), "0.500000");
    // 309 characters are the minus sign, 301 digits before the point, the point itself and 6
    // decimals.
    EXPECT_EQ(RfcFieldCodec::FromFloat(-1e300).size(), 309u) << "huge values do not overflow a buffer";
    // One text goes through all three widths. 70000 is 0x11170, so 16 bits keep 0x1170 = 4464 and
    // 8 bits keep 0x70 = 112. For "2147483648" the int saturates at 2147483647 but the short forms
    // give 0, the low bits of 0x80000000, so they must not be derived from the saturated int.
    struct Case {
        const char* text;
        int32_t i;
        int16_t i2;
        uint8_t i1;
    } cases[] = {
        {"abc", 0, 0, 0},   {"300", 300, 300, 44}, {"-1", -1, -1, 255}, {"  42xyz", 42, 42, 42},
        {"+7", 7, 7, 7},    {"70000", 70000, 4464, 112}, {"", 0, 0, 0},
        // The 32-bit field saturates; the short ones keep their low bits.
        {"99999999999999999999999", 2147483647, -1, 255}, {"2147483648", 2147483647, 0, 0},
        {"4294967295", 2147483647, -1, 255}, {"-2147483649", -2147483647 - 1, -1, 255},
        {"-99999999999999999999999", -2147483647 - 1, 0, 0}, {"2147483647", 2147483647, -1, 255},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RfcFieldCodec::ToInt(c.text), c.i) << c.text;
        EXPECT_EQ(RfcFieldCodec::ToInt2(c.text), c.i2) << c.text;
        EXPECT_EQ(RfcFieldCodec::ToInt1(c.text), c.i1) << c.text;
    }
    EXPECT_EQ(RfcFieldCodec::ToFloat("2.5x"), 2.5);
}

// The point is the decimal separator whatever the C locale says: "3,5" must read as 3 even where
// the comma is the separator. A dangling exponent as in "7e" is ignored, and a text without digits
// gives 0.
TEST(FieldCodecTest, FloatsReadTheSameInEveryLocale) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"2.5x", 2.5}, {"  -12.5", -12.5}, {"65.43210", 65.4321}, {"1.2500000000000000E+01", 12.5},
        {"7e", 7.0},   {"3,5", 3.0},       {".5", 0.5},           {"-", 0.0}, {"", 0.0}, {"1.5E-2", 0.015},
    };
    // Windows and Unix spell locale names differently; the first one that is installed is used.
    const char* decimalComma[] = {"German_Germany.1252", "de_DE.UTF-8", "de_DE"};
    // The name is copied into a string because later setlocale calls may overwrite the buffer the
    // library returns.
    std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    bool commaLocale = false;
    for (const char* name : decimalComma)
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            commaLocale = true;
            break;
        }
    for (const auto& c : cases)
        EXPECT_EQ(RfcFieldCodec::ToFloat(c.text), c.value) << c.text << (commaLocale ? " (decimal comma)" : "");
    // The locale belongs to the whole process, so it is put back before the next checks; otherwise
    // later tests would run with a decimal comma.
    std::setlocale(LC_NUMERIC, saved.c_str());
    for (const auto& c : cases)
        EXPECT_EQ(RfcFieldCodec::ToFloat(c.text), c.value) << c.text;
    // The skip comes last so that both loops have already run; it only reports that the decimal
    // comma was not exercised.
    if (!commaLocale)
        GTEST_SKIP() << "no decimal-comma locale on this machine";
}

// ToChar pads with blanks on the right, ToNum with zeros on the left, and both cut a long text at
// its end: "12345" in 3 characters is "123". ToNum gives the sign no special place, so "-1" in 4
// characters becomes "00-1".
TEST(FieldCodecTest, StoringTexts) {
    struct Case {
        bool num;
        const char* text;
        unsigned length;
        const char* field;
    } cases[] = {
        {false, "-1", 4, "-1  "}, {true, "-1", 4, "00-1"}, {true, "12345", 3, "123"}, {false, "", 8, "        "},
        {false, "ABCDEFGHIJ", 8, "ABCDEFGH"}, {true, "7", 1, "7"}, {true, "", 3, "000"},
    };
    for (const auto& c : cases) {
        char field[16];
        // The '#' fill acts as a guard: the longest case uses 8 of the 16 characters, so
        // field[c.length] is inside the array and must stay untouched.
        std::memset(field, '#', sizeof field);
        if (c.num)
            RfcFieldCodec::ToNum(c.text, field, c.length);
        else
            RfcFieldCodec::ToChar(c.text, field, c.length);
        EXPECT_EQ(std::string(field, c.length), c.field) << c.text;
        EXPECT_EQ(field[c.length], '#') << "wrote past the field";
    }
}

TEST(FieldCodecTest, Hex) {
    const uint8_t bytes[] = {0x0A, 0xFF};
    EXPECT_EQ(RfcFieldCodec::BytesToHex(bytes, 2), "0AFF");
    // A missing digit counts as a low zero, so "abc" gives AB C0, and missing pairs give 00. A
    // wrong character instead ends the number of its pair: "1G" is 01, not 10, and "G1" is 00.
    // Digits beyond length are ignored.
    struct Case {
        const char* hex;
        unsigned length;
        std::vector<uint8_t> out;
    } cases[] = {
        {"abc", 2, {0xAB, 0xC0}}, {"0aff", 2, {0x0A, 0xFF}}, {"", 2, {0, 0}}, {"123456", 2, {0x12, 0x34}},
        {"G1", 1, {0x00}}, {"1G", 1, {0x01}},
    };
    for (const auto& c : cases) {
        // One byte more than the field, preset to 0xEE, shows a write past the end.
        std::vector<uint8_t> out(c.length + 1, 0xEE);
        RfcFieldCodec::HexToBytes(c.hex, out.data(), c.length);
        EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + c.length), c.out) << c.hex;
        EXPECT_EQ(out[c.length], 0xEE);
    }
    // Fields longer than the old 511-byte limit and texts longer than 1023 characters are safe.
    std::string long_hex(5000, 'F');
    // 5000 digits would make 2500 bytes; the length of 1000 must stop the conversion, which leaves
    // the extra last byte at 0.
    std::vector<uint8_t> big(1000 + 1, 0);
    RfcFieldCodec::HexToBytes(long_hex, big.data(), 1000);
    EXPECT_EQ(big[999], 0xFF);
    EXPECT_EQ(big[1000], 0);
    EXPECT_EQ(RfcFieldCodec::BytesToHex(big.data(), 1000).size(), 2000u);
}

TEST(FieldCodecTest, PackedDecimals) {
    // The last half-byte is the sign: D is negative, C and F are not. Reading drops leading zeros,
    // even the one before the point, so 00050C with 2 decimals is ".50". A negative zero without
    // decimals loses its sign and reads as "0".
    struct Case {
        const char* hex;
        unsigned decimals;
        const char* text;
    } from[] = {
        {"01234C", 2, "12.34"}, {"01234D", 2, "-12.34"}, {"00050C", 2, ".50"}, {"00000C", 2, ".00"},
        {"00000C", 0, "0"},     {"00050D", 2, "-.50"},   {"00000D", 0, "0"},   {"12345F", 0, "12345"},
        {"1C", 5, ".1"},        // more decimals than digits: the point goes in front
    };
    for (const auto& c : from) {
        auto b = FromHex(c.hex);
        EXPECT_EQ(RfcFieldCodec::FromBcd(b.data(), static_cast<unsigned>(b.size()), c.decimals), c.text) << c.hex;
    }
    // A field of n bytes holds 2n - 1 digits. Too many whole digits lose the high ones, so "12345"
    // in 2 bytes is 345C, and surplus decimals are cut, not rounded: "1.999" is 199C. With 9
    // decimals in a one-digit field the 5 falls outside, which leaves 0C.
    struct To {
        const char* text;
        unsigned length, decimals;
        const char* hex;
    } to[] = {
        {"-12.3", 3, 2, "01230D"}, {"12345", 2, 0, "345C"}, {"+5", 2, 0, "005C"}, {"1.999", 2, 2, "199C"},
        {"", 2, 0, "000C"},        {"-1", 1, 0, "1D"},      {"5", 1, 9, "0C"},
    };
    for (const auto& c : to) {
        std::vector<uint8_t> out(c.length + 1, 0xEE);
        RfcFieldCodec::EncodeBcd(c.text, out.data(), c.length, c.decimals);
        EXPECT_EQ(RfcFieldCodec::BytesToHex(out.data(), c.length), c.hex) << c.text;
        EXPECT_EQ(out[c.length], 0xEE);
    }
    auto b = FromHex("01234D");
    // DecodeBcd keeps all five digits of the field, leading zeros included, where FromBcd would
    // return "-12.34".
    EXPECT_EQ(RfcFieldCodec::DecodeBcd(b.data(), 3, 2), "-012.34");
    EXPECT_EQ(RfcFieldCodec::DecodeBcd(b.data(), 3, 0), "-01234");
}

// Every value of the fixture was stored by GnuCOBOL into a signed COMP-3 field of that size.
TEST(FieldCodecTest, PackedDecimalsMatchGnuCobol) {
    const char* src = std::getenv("QEL_SOURCE_DIR");
    ASSERT_NE(src, nullptr);
    std::string path = std::string(src) + "/tests/rfc/fixtures/bcd_comp3.txt";
#ifdef _WIN32
    // Wine maps drive Z: to the Unix root, so an absolute Unix path opens once the drive is put in
    // front.
    if (path[0] == '/') path = "Z:" + path;
#endif
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        unsigned length, decimals;
        std::string value, hex;
        // A fixture line holds the field length in bytes, the number of decimals, the value and
        // the expected bytes in hex.
        words >> length >> decimals >> value >> hex;
        std::vector<uint8_t> out(length);
        RfcFieldCodec::EncodeBcd(value, out.data(), length, decimals);
        EXPECT_EQ(RfcFieldCodec::BytesToHex(out.data(), length), hex) << line;
        // Reading the COBOL bytes back and storing the text again gives the same bytes (a
        // negative zero, which reads as "0", aside).
        auto bytes = FromHex(hex);
        std::string text = RfcFieldCodec::FromBcd(bytes.data(), length, decimals);
        if (text != "0") {
            RfcFieldCodec::EncodeBcd(text, out.data(), length, decimals);
            EXPECT_EQ(RfcFieldCodec::BytesToHex(out.data(), length), hex) << line << " read as " << text;
            // The two readers differ in leading zeros, so their results are compared as numbers
            // instead of texts.
            EXPECT_DOUBLE_EQ(std::atof(text.c_str()),
                             std::atof(RfcFieldCodec::DecodeBcd(bytes.data(), length, decimals).c_str()))
                << line;
        }
        ++checked;
    }
    // Without this lower bound, an empty or truncated fixture would pass with hardly a value
    // checked.
    EXPECT_GE(checked, 150);
}

// A table is read line after line into one row record: once its members have room, a line
// costs no heap allocation (slow under the Windows runtime), and the texts are those of the codec.
TEST(FieldCodecTest, ReadingIntoAKeptRecordAllocatesNothing) {
    const uint8_t bcd[] = {0x00, 0x12, 0x34, 0x5D}, raw[] = {0x0A, 0xFF};
    const double real = 1234.5;
    const int32_t whole = -42;
    const int16_t half = 7;
    const uint8_t tiny = 200;
    CStringRfc s[9];
    SapwlStatrecReadFileV2NormalRecordsRow row;
    // One pass stands for one table line: it resets the row and overwrites the same nine strings,
    // so capacity gained in an earlier pass can be used again.
    auto read = [&] {
        row.Reset();
        s[0].SetFromChar("  AB C  ", 8);
        s[1].SetFromNum("00123\0", 6);
        // The explicit NUL is the sixth character of the field and ends the text after "00123".
        s[2].SetFromDate("20021114");
        s[3].SetFromBcd(bcd, 4, 2);
        // The bytes 00 12 34 5D hold the digits 0012345 and a negative sign; with 2 decimals that
        // reads "-123.45".
        s[4].SetFromFloat(&real);
        s[5].SetFromInt(&whole);
        s[6].SetFromInt2(&half);
        s[7].SetFromInt1(&tiny);
        s[8].SetFromByte(raw, 2);
    };
    // The first pass runs before the measurement because this is where the strings may still have
    // to grow.
    read();
    size_t begin = qeltest::AllocationCounter::Begin();
    for (int i = 0; i < 100; ++i) read();
    // The peak also catches memory that was allocated and freed again within the loop, which a
    // comparison of live bytes before and after would miss.
    EXPECT_EQ(qeltest::AllocationCounter::PeakSince(begin), 0u);
    const char* expected[] = {"AB C", "00123", "20021114", "-123.45", "1234.500000", "-42", "7", "200", "0AFF"};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(std::string(static_cast<LPCTSTR>(s[i])), expected[i]) << i;
    // Reset leaves the text "-1" in m_RESPTI, and as it runs inside the measured loop, writing
    // that default must not allocate either.
    EXPECT_EQ(std::string(static_cast<LPCTSTR>(row.m_RESPTI)), "-1");
}

TEST(FieldCodecTest, TypeHelpers) {
    struct Case {
        // Letters are case-sensitive: 's' and 'b' are types while 'S' and 'c' are not. The last
        // case shows that only the low byte of the int counts, so 0x100 added to 'C' changes
        // nothing.
        int letter;
        bool ok;
        unsigned type;
    } cases[] = {{'C', true, 0}, {'D', true, 1}, {'P', true, 2}, {'T', true, 3}, {'X', true, 4}, {'N', true, 6},
                 {'F', true, 7}, {'I', true, 8}, {'s', true, 9}, {'b', true, 10}, {'c', false, 0}, {'S', false, 0},
                 {0x100 | 'C', true, 0}};
    for (const auto& c : cases) {
        unsigned t = 99;
        EXPECT_EQ(RfcFieldCodec::AbapTypeToRfcType(c.letter, t), c.ok) << c.letter;
        if (c.ok) {
            EXPECT_EQ(t, c.type);
        }
    }
    // Type 5 passes this check although no letter above maps to it and RfcTypeLength below refuses
    // it.
    EXPECT_TRUE(RfcFieldCodec::CheckRfcType(5));
    EXPECT_TRUE(RfcFieldCodec::CheckRfcType(10));
    EXPECT_FALSE(RfcFieldCodec::CheckRfcType(11));
    EXPECT_FALSE(RfcFieldCodec::CheckRfcType(static_cast<unsigned>(-1)));
    struct Len {
        unsigned type;
        bool ok;
        unsigned length;
    } lens[] = {{0, true, 77}, {1, true, 8}, {2, true, 77}, {3, true, 6}, {4, true, 77}, {5, false, 77},
                {6, true, 77}, {7, true, 8}, {8, true, 4},  {9, true, 2}, {10, true, 1}, {11, false, 77}};
    for (const auto& l : lens) {
        // 77 marks an untouched output. Types 0, 2, 4 and 6 succeed but have no length of their
        // own, so the caller's value must survive; the same holds for the refused types 5 and 11.
        unsigned length = 77;
        EXPECT_EQ(RfcFieldCodec::RfcTypeLength(l.type, length), l.ok) << l.type;
        EXPECT_EQ(length, l.length) << l.type;
    }
}

TEST(PasswordScramblerTest, RoundTripsAndKeepsLength) {
    // No character in these texts wraps past 255 to NUL, which would cut the text short. The
    // longest has the largest shift: its last 'x' becomes 120 + 50 + 49 = 219.
    for (const std::string& text : std::vector<std::string>{"", "secret", "A", std::string(50, 'x'), "p\xC3\xA4ss w=rd"}) {
        std::string s = text;
        RfcPasswordScrambler::Scramble(s);
        if (!text.empty()) {
            EXPECT_NE(s, text);
        }
        EXPECT_EQ(s.size(), text.size());
        RfcPasswordScrambler::Unscramble(s);
        EXPECT_EQ(s, text);
    }
    // The shift depends on the text's length and the position in it, so unscrambling works only
    // while the length is preserved.
    std::string ab = "ab"; // n = 2: 'a' + 2, 'b' + 3
    RfcPasswordScrambler::Scramble(ab);
    EXPECT_EQ(ab, "ce");
    std::string nul = std::string(1, static_cast<char>(0xFF)); // 0xFF + 1 wraps to NUL
    RfcPasswordScrambler::Scramble(nul);
    EXPECT_EQ(nul, "") << "the text ends at a scrambled NUL";
}

TEST(SapDateTimeParserTest, Table) {
    // The first word is not checked, and month names are accepted in several languages but must
    // match exactly, including case. The parts are judged in the order month, day, hour, minute,
    // second, year, and the first bad one is reported. So 29 February 1900 fails on its day, not
    // on its year, although 1900 lies outside the accepted years 1971 to 2038.
    struct Case {
        const char* text;
        const char* error;
        int y, mo, d, h, mi, s;
    } cases[] = {
        {"Mon Jan 14 12:34:56 2002", "", 2002, 1, 14, 12, 34, 56},
        {"Mo Okt 1 00:00:00 1971", "", 1971, 10, 1, 0, 0, 0},
        {"Lu Dic 31 23:59:59 2038", "", 2038, 12, 31, 23, 59, 59},
        {"Mo Mai 31 1:2:3 2000", "", 2000, 5, 31, 1, 2, 3},
        {"Tue Feb 29 10:00:00 2000", "", 2000, 2, 29, 10, 0, 0},
        {"Lu Dic 31 0:0:0 1999", "", 1999, 12, 31, 0, 0, 0},
        {"Mon jan 14 12:34:56 2002", "invalid month: 0", 0, 0, 0, 0, 0, 0},
        {"Mon January 14 12:34:56 2002", "invalid month: 0", 0, 0, 0, 0, 0, 0},
        {"Mon Jan", "invalid day: 0", 0, 1, 0, 0, 0, 0},
        {"Mon Jan 32 12:34:56 2002", "invalid day: 32", 0, 1, 32, 12, 34, 56},
        // A day the month does not have: refused, not rolled over into the next month.
        {"Mon Feb 31 1:2:3 2000", "invalid day: 31", 0, 2, 31, 1, 2, 3},
        {"Thu Feb 29 10:00:00 2001", "invalid day: 29", 0, 2, 29, 10, 0, 0},
        {"Mon Feb 29 10:00:00 1900", "invalid day: 29", 0, 2, 29, 10, 0, 0},
        {"Sat Apr 31 10:00:00 2001", "invalid day: 31", 0, 4, 31, 10, 0, 0},
        {"Sat Sep 31 10:00:00 2001", "invalid day: 31", 0, 9, 31, 10, 0, 0},
        {"Mon Jan 1 24:00:00 2002", "invalid hour: 24", 0, 1, 1, 24, 0, 0},
        {"Mon Jan 1 23:60:00 2002", "invalid minute: 60", 0, 1, 1, 23, 60, 0},
        {"Mon Jan 1 23:59:60 2002", "invalid second: 60", 0, 1, 1, 23, 59, 60},
        {"Mon Jan 1 23:59:59 1970", "invalid year: 1970", 1970, 1, 1, 23, 59, 59},
        {"Mon Jan 1 23:59:59 2039", "invalid year: 2039", 2039, 1, 1, 23, 59, 59},
        {"Mon Jan 1 23 :59:59 2002", "invalid year: 0", 0, 1, 1, 23, 0, 0}, // scan stops at the blank
        {"Mon Jan 99999999999999999999 1:1:1 2000", "invalid day: 2147483647", 0, 1, 2147483647, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SapDateTimeParser::Fields f;
        EXPECT_EQ(SapDateTimeParser::Parse(c.text, f), c.error) << c.text;
        // The numbers of a refused text are not compared; in those rows they are informative only.
        if (!*c.error) {
            EXPECT_EQ(f.year, c.y) << c.text;
            EXPECT_EQ(f.month, c.mo) << c.text;
            EXPECT_EQ(f.day, c.d) << c.text;
            EXPECT_EQ(f.hour, c.h) << c.text;
            EXPECT_EQ(f.minute, c.mi) << c.text;
            EXPECT_EQ(f.second, c.s) << c.text;
        }
    }
    // Tokens far longer than any buffer are read safely.
    SapDateTimeParser::Fields f;
    // The long first word is skipped like a weekday, and the long second one matches no month,
    // hence month 0.
    EXPECT_EQ(SapDateTimeParser::Parse(std::string(100000, 'W') + " " + std::string(100000, 'M'), f),
              "invalid month: 0");
}

TEST(ConnectStringTest, Table) {
    using F = RfcConnectString;
    // The output order is fixed and does not follow the order of the fields. The router goes in
    // front of ASHOST and R3NAME, and the domain behind ASHOST, GWHOST, MSHOST and TPHOST, so R, H
    // and D make "RH.D". Neither appears without a name to attach to. Values with blanks are
    // quoted and inner quotes doubled. GRT_DATA is the one entry here without a trailing blank.
    struct Case {
        std::vector<std::pair<int, const char*>> fields;
        const char* expected;
    } cases[] = {
        {{{F::ASHOST, "H"}, {F::SYSNR, "00"}, {F::CLIENT, "100"}, {F::USER, "U"}, {F::LANG, "EN"}, {F::Domain, "D"},
          {F::SapRouter, "R"}},
         "CLIENT=100 USER=U LANG=EN ASHOST=RH.D SYSNR=00 "},
        {{{F::ASHOST, "H"}, {F::USER, "U"}, {F::PASSWD, "pw"}, {F::LANG, "EN"}}, "USER=U PASSWD=pw LANG=EN ASHOST=H "},
        {{{F::Domain, "D"}, {F::SYSNR, "00"}}, "SYSNR=00 "},
        {{{F::SapRouter, "/H/r/H/"}, {F::R3NAME, "QAS"}, {F::GWHOST, "g"}, {F::MSHOST, "m"}, {F::TPHOST, "t"}},
         "GWHOST=g MSHOST=m R3NAME=/H/r/H/QAS TPHOST=t "},
        {{{F::SapRouter, "R"}, {F::Domain, "D"}, {F::GWHOST, "g"}, {F::MSHOST, "m"}, {F::TPHOST, "t"}},
         "GWHOST=g.D MSHOST=m.D TPHOST=t.D "},
        {{{F::USER, "U"}, {F::GRT_DATA, "x"}}, "USER=U GRT_DATA=x"},
        {{{F::LCHECK, " "}}, "LCHECK=\" \" "},
        {{{F::PASSWD, "a b=\"c"}}, "PASSWD=\"a b=\"\"c\" "},
        {{{F::TYPE, "A"}, {F::SAPLOGON_ID, "id"}}, "TYPE=A SAPLOGON_ID=id "},
        {{}, ""},
    };
    for (const auto& c : cases) {
        // The array starts with empty strings, and an empty field leaves no keyword in the result,
        // so a case names only the fields it sets.
        std::string fields[F::kFieldCount];
        for (const auto& f : c.fields) fields[f.first] = f.second;
        EXPECT_EQ(F::Build(fields), c.expected);
    }
}

TEST(ReleaseDispatchTest, Table) {
    // A class can serve releases later than its own suffix: GET_CPU_ALL uses the 45B class for 45C
    // too. That does not hold everywhere, as TH_SERVER_LIST has a class for 31I and 40A but none
    // for 35A between them. RFC_PING finds its class even with an empty release.
    struct Case {
        const char* module;
        const char* release;
        const char* request_class; // nullptr: no call
    } cases[] = {
        {"GET_CPU_ALL", "45A", "CGetCpuAll_30D"},
        {"GET_CPU_ALL", "45B", "CGetCpuAll_45B"},
        {"GET_CPU_ALL", "35A", "CGetCpuAll_30D"},
        {"GET_CPU_ALL", "45C", "CGetCpuAll_45B"},
        {"DB02_GET_MAIN_SCREEN_YEK", "45A", nullptr},
        {"DB02_GET_MAIN_SCREEN_YEK", "45B", "CDB02GetMainScreenYEK_45B"},
        {"DB02_QXJ_GET_INFO", "45A", "CDB02QXJGetInfo_45A"},
        {"DB02_QXJ_GET_INFO", "45B", "CDB02QXJGetInfo_45A"},
        {"SAPTUNE_GET_SUMMARY_STATISTIC", "46B", "CSaptuneGetSummaryStatistic_40A"},
        {"GWY_READ_STATISTICS", "46B", "CGwyReadStatistics_40A"},
        {"SAPWL_STATREC_READ_FILE", "46B", "CSapwlStatrecReadFile_46A"},
        {"RFC_SYSTEM_INFO", "46B", "CRfcSystemInfo_46A"},
        {"TH_WPINFO", "46B", "CThWpInfo_46A"},
        {"SAPTUNE_GET_SUMMARY_STATISTIC", "46C", "CSaptuneGetSummaryStatistic_46C"},
        {"GWY_READ_STATISTICS", "46C", "CGwyReadStatistics_46C"},
        {"SAPWL_STATREC_READ_FILE", "46C", "CSapwlStatrecReadFile_46C"},
        {"SAPWL_STATREC_READ_FILE", "46D", "CSapwlStatrecReadFile_46D"},
        {"RFC_SYSTEM_INFO", "46C", "CRfcSystemInfo_46A"},
        {"TH_SERVER_LIST", "31I", "CThServerList_30D"},
        {"TH_SERVER_LIST", "40A", "CThServerList_40A"},
        {"TH_SERVER_LIST", "35A", nullptr},
        {"RFC_SYSTEM_INFO", "45C", nullptr},
        {"TH_WPINFO", "45C", nullptr},
        {"SAPWL_STATREC_READ_FILE", "45C", nullptr},
        {"SAPWL_STATREC_READ_FILE", "46E", nullptr},
        {"GWY_READ_STATISTICS", "46E", nullptr},
        {"TH_SERVER_LIST", "", nullptr},
        {"RFC_PING", "", "CRfcPing_30D"},
        {"GET_ZUH_SPAG_ALL", "46C", "CGetZuhSpagAll_30F"},
        {"SAPWL_STATREC_READ_FILE/x", "46A", "CSapwlStatrecReadFile_46Ax"},
    };
    for (const auto& c : cases) {
        const RfcModuleDispatch* m = RfcReleaseDispatch::Find(c.module);
        // A module must be known even when no class fits the release; stopping here also keeps the
        // next line from dereferencing null.
        ASSERT_NE(m, nullptr) << c.module;
        // Select returns an index into the module's rules, or -1 when the release has no class.
        int i = RfcReleaseDispatch::Select(*m, c.release);
        if (!c.request_class) {
            EXPECT_EQ(i, -1) << c.module << " " << c.release;
        } else {
            ASSERT_GE(i, 0) << c.module << " " << c.release;
            EXPECT_STREQ(m->rules[i].request_class, c.request_class) << c.module << " " << c.release;
        }
    }
    // Names with a slash, such as SAPWL_STATREC_READ_FILE/x, are left out of the sum. Adding or
    // removing a rule of another module changes this total, so the number has to be updated with
    // the table.
    size_t classes = 0;
    for (const auto& m : RfcReleaseDispatch::Modules())
        if (std::string(m.module).find('/') == std::string::npos) classes += m.rules.size();
    EXPECT_EQ(classes, 47u) << "one request-object slot per class";
    // Both ends are pinned: 30D and 46D are accepted, their direct neighbours 30C and 46E are not,
    // and blank, empty or shortened texts are refused.
    for (const char* ok : {"30D", "31I", "40B", "46C", "46D"}) EXPECT_TRUE(RfcReleaseDispatch::Supported(ok)) << ok;
    for (const char* bad : {"30C", "46E", " ", "", "47A", "2"}) EXPECT_FALSE(RfcReleaseDispatch::Supported(bad)) << bad;
}

} // namespace

}  // namespace codec_test
