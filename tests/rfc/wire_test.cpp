// Wire messages, connect strings, field texts and the reply decoder, without a network.
#include "AllocationCounter.h"

#include "qelrfc/ReplyDecoder.h"
#include "qelrfc/rfc.h"
#include "qelrfc/wire.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

namespace wire_test {

using namespace qelrfc;

namespace {

// The round-trip test reads this reply by position: params[2] is LINE, fields[3] its AMOUNT and
// rows[1][0] the long name, so new entries belong at the end of each list. Encoded, it is also the
// first seed of the fuzz corpus.
CallReply SampleReply() {
    CallReply r;
    r.params.push_back({"TEXT", {false, "hello world", {}}});
    r.params.push_back({"NUMBER", {false, "-42", {}}});
    r.params.push_back({"LINE", {true, "", {{"NAME", "AB"}, {"COUNT", "7"}, {"VALUE", "2.5"}, {"AMOUNT", "-1234"}}}});
    WireTable t;
    t.name = "LINES";
    t.columns = {"NAME", "COUNT", "UNKNOWN", "AMOUNT"};
    t.rows = {{"X", "1", "?", "5"}, {"LONGER NAME", "2147483647", "", "-99999999999"}};
    r.tables.push_back(t);
    return r;
}

// The pointer reaches into the string and holds only while that string lives unchanged.
const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

TEST(WireTest, MessagesRoundTripAndEveryTruncationIsRejected) {
    std::string enc = Encode(SampleReply());
    CallReply back;
    ASSERT_TRUE(Decode(Bytes(enc), enc.size(), back));
    ASSERT_EQ(back.tables.size(), 1u);
    EXPECT_EQ(back.tables[0].rows[1][0], "LONGER NAME");
    EXPECT_EQ(back.params[2].value.fields[3].second, "-1234");
    // Each shorter prefix, from no bytes to one less than all, must fail, and so must one byte too
    // many: a message is accepted only when its content uses up the given length exactly.
    for (size_t n = 0; n < enc.size(); ++n) EXPECT_FALSE(Decode(Bytes(enc), n, back)) << n;
    std::string longer = enc + "x";
    EXPECT_FALSE(Decode(Bytes(longer), longer.size(), back)) << "trailing bytes";
}

TEST(WireTest, ForgedCountsAreRejectedWithoutHugeAllocations) {
    // status 0, then a parameter count of 0xFFFFFFFF with nothing behind it.
    std::string forged("\0\0\0\0\xFF\xFF\xFF\xFF", 8);
    CallReply r;
    EXPECT_FALSE(Decode(Bytes(forged), forged.size(), r));
    // A table with a huge row count and one column.
    std::string t("\0\0\0\0" "\0\0\0\0" "\1\0\0\0" "\1\0\0\0T" "\1\0\0\0" "\1\0\0\0C" "\xFF\xFF\xFF\x0F", 31);
    // The row count is 0x0FFFFFFF in little-endian order, which claims 268435455 rows with next to
    // nothing behind it. Both texts are built with an explicit length, since they begin with zero
    // bytes that would otherwise end them at once.
    EXPECT_FALSE(Decode(Bytes(t), t.size(), r));
}

TEST(WireTest, FrameHeaders) {
    uint8_t h[kFrameHeaderSize];
    EncodeFrameHeader(MsgType::Reply, 1234, h);
    FrameHeader fh{};
    ASSERT_TRUE(DecodeFrameHeader(h, fh));
    EXPECT_EQ(fh.type, MsgType::Reply);
    EXPECT_EQ(fh.length, 1234u);
    struct Case {
        int index;
        uint8_t value;
    } bad[] = {{0, 'X'}, {2, 9}, {3, 0}, {3, 6}, {7, 0x10}};
    // Each case changes one byte in a fresh copy of a valid header, so the refusal comes from that
    // byte and not from an earlier change.
    for (const auto& c : bad) {
        uint8_t copy[kFrameHeaderSize];
        std::memcpy(copy, h, sizeof copy);
        copy[c.index] = c.value;
        EXPECT_FALSE(DecodeFrameHeader(copy, fh)) << c.index;
    }
}

TEST(WireTest, ConnectStrings) {
    // Names come back in capitals, passwd as PASSWD. Inside quotes, blanks and = belong to the
    // value and a doubled quote stands for one, so "a b=c""d" reads a b=c"d. A name with = and no
    // value is accepted as empty. A word without =, an empty name, an open quote and text right
    // after a closing quote are refused.
    struct Case {
        const char* text;
        bool ok;
        std::vector<NameValue> pairs;
    } cases[] = {
        {"CLIENT=100 USER=U LANG=EN ASHOST=RH.D SYSNR=00 ", true,
         {{"CLIENT", "100"}, {"USER", "U"}, {"LANG", "EN"}, {"ASHOST", "RH.D"}, {"SYSNR", "00"}}},
        {"passwd=\"a b=c\"\"d\" x=", true, {{"PASSWD", "a b=c\"d"}, {"X", ""}}},
        {"GRT_DATA=\" \"", true, {{"GRT_DATA", " "}}},
        {"", true, {}},
        {"USER", false, {}},
        {"=x", false, {}},
        {"A=\"open", false, {}},
        {"A=\"x\"y", false, {}},
    };
    for (const auto& c : cases) {
        std::vector<NameValue> pairs;
        std::string error;
        EXPECT_EQ(ParseConnectString(c.text, pairs, error), c.ok) << c.text;
        // Nothing is expected of pairs after a refusal.
        if (c.ok) {
            EXPECT_EQ(pairs, c.pairs) << c.text;
        }
    }
    for (std::string v : {"plain", "a b", "x=y", "q\"q", "", " "}) {
        std::vector<NameValue> pairs;
        std::string error;
        // The second pair shows that the quoted value ends where it should: a value that swallowed
        // the rest would leave one pair instead of two.
        ASSERT_TRUE(ParseConnectString("K=" + QuoteConnectValue(v) + " N=1", pairs, error)) << v;
        ASSERT_EQ(pairs.size(), 2u) << v;
        EXPECT_EQ(pairs[0].second, v);
    }
    // Everything up to the last /H/ is dropped, so gw and its service 3299 go and app1 stays. A
    // host without a route comes back unchanged.
    EXPECT_EQ(StripRouter("/H/gw/S/3299/H/app1"), "app1");
    EXPECT_EQ(StripRouter("app1.corp"), "app1.corp");
}

TEST(WireTest, FieldTexts) {
    // CHAR is filled with blanks and cut on the right; NUM is filled with zeros and cut on the
    // left, so 12345 in three places keeps 345. BYTE takes hex digits from the left, and a lone A
    // becomes A0 00. BCD holds two digits a byte with the sign in the last half byte, C for plus
    // and D for minus: -1234 in three bytes is 01 23 4D, and two bytes have room for three digits
    // only. Integers are little-endian.
    struct Case {
        unsigned type;
        unsigned length;
        const char* text;
        std::vector<uint8_t> bytes;
        const char* back; // text read back from the bytes
    } cases[] = {
        {RFCTYPE_CHAR, 4, "AB", {'A', 'B', ' ', ' '}, "AB"},
        {RFCTYPE_CHAR, 2, "ABCD", {'A', 'B'}, "AB"},
        {RFCTYPE_NUM, 4, "12", {'0', '0', '1', '2'}, "0012"},
        {RFCTYPE_NUM, 3, "12345", {'3', '4', '5'}, "345"},
        {RFCTYPE_DATE, 8, "20021114", {'2', '0', '0', '2', '1', '1', '1', '4'}, "20021114"},
        {RFCTYPE_BYTE, 2, "0aFf", {0x0A, 0xFF}, "0AFF"},
        {RFCTYPE_BYTE, 2, "A", {0xA0, 0x00}, "A000"},
        {RFCTYPE_BCD, 3, "-1234", {0x01, 0x23, 0x4D}, "-1234"},
        {RFCTYPE_BCD, 2, "12345", {0x34, 0x5C}, "345"},
        {RFCTYPE_BCD, 2, "0", {0x00, 0x0C}, "0"},
        {RFCTYPE_INT, 4, "-2", {0xFE, 0xFF, 0xFF, 0xFF}, "-2"},
        {RFCTYPE_INT2, 2, "-2", {0xFE, 0xFF}, "-2"},
        {RFCTYPE_INT1, 1, "200", {200}, "200"},
        {RFCTYPE_FLOAT, 8, "0.5", {0, 0, 0, 0, 0, 0, 0xE0, 0x3F}, "0.5"},
    };
    for (const auto& c : cases) {
        // The field is followed by two bytes preset to 0xEE; the first of them must still hold
        // that value after the write.
        std::vector<uint8_t> field(c.length + 2, 0xEE);
        TextToField(c.type, c.text, field.data(), c.length);
        EXPECT_EQ(std::vector<uint8_t>(field.begin(), field.begin() + c.length), c.bytes) << c.type << " " << c.text;
        EXPECT_EQ(field[c.length], 0xEE) << "wrote past the field";
        // The text read back is what the field holds, not what went in: ABCD in two bytes gives
        // AB, and 0aFf comes back in capitals as 0AFF.
        EXPECT_EQ(FieldToText(c.type, field.data(), c.length), c.back) << c.type << " " << c.text;
    }
}

class ReplyDecoderTest : public ::testing::Test {
protected:
    // Several tests install TESTLINE in one process. They can share the name because installing
    // the same structure again gives the same handle.
    static RFC_TYPEHANDLE Line() {
        static const RFC_TYPE_ELEMENT elements[] = {{"NAME", RFCTYPE_CHAR, 3, 0, 0},
                                                    {"COUNT", RFCTYPE_INT, 4, 0, 0},
                                                    {"FLAG", RFCTYPE_CHAR, 1, 0, 0},
                                                    {"VALUE", RFCTYPE_FLOAT, 8, 0, 0},
                                                    {"AMOUNT", RFCTYPE_BCD, 3, 2, 0},
                                                    {"SMALL", RFCTYPE_INT2, 2, 0, 0}};
        RFC_TYPEHANDLE h = 0;
        EXPECT_EQ(RfcInstallStructure("TESTLINE", elements, 6, &h), RFC_OK);
        return h;
    }
};

TEST_F(ReplyDecoderTest, StructuresAreLaidOutWithNaturalAlignment) {
    // NAME 0-2, COUNT 4-7, FLAG 8, VALUE 16-23, AMOUNT 24-26, SMALL 28-29, size 32.
    RFC_TYPEHANDLE type = Line();
    // Each field starts at a multiple of its own alignment: COUNT moves from 3 to 4, VALUE from 9
    // to 16, SMALL from 27 to 28. SMALL ends at 30, and the size is rounded up to 32 so that VALUE
    // stays aligned in the next line of a table too.
    uint8_t buffer[32];
    // With this filling a field that was not written, or was written at another offset, cannot
    // pass for a right value.
    std::memset(buffer, 0xEE, sizeof buffer);
    RFC_PARAMETER importing[] = {{"LINE", 0, type, 32, buffer}, {nullptr, 0, 0, 0, nullptr}};
    CallReply r;
    r.params.push_back({"LINE", {true, "", {{"NAME", "AB"}, {"COUNT", "7"}, {"FLAG", "X"}, {"VALUE", "2.5"},
                                            {"AMOUNT", "-1234"}, {"SMALL", "-3"}}}});
    RFC_ERROR_INFO_EX e{};
    ASSERT_EQ(ReplyDecoder::Apply(r, importing, nullptr, nullptr, e), RFC_OK);
    int32_t count;
    // Numbers are copied out of the byte buffer, as a cast pointer would break the aliasing rules
    // and could be misaligned.
    std::memcpy(&count, buffer + 4, 4);
    double value;
    std::memcpy(&value, buffer + 16, 8);
    int16_t small;
    std::memcpy(&small, buffer + 28, 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 3), "AB ");
    EXPECT_EQ(count, 7);
    EXPECT_EQ(buffer[8], 'X');
    EXPECT_EQ(value, 2.5);
    EXPECT_EQ(buffer[24], 0x01);
    // AMOUNT has two decimals, yet the digits of -1234 are packed as they come, 01 23 4D: the
    // decimals do not shift them.
    EXPECT_EQ(buffer[26], 0x4D);
    EXPECT_EQ(small, -3);
}

TEST_F(ReplyDecoderTest, TablesAreFilledByColumnNameAndFieldsNeverOverflowTheLine) {
    RFC_TYPEHANDLE type = Line();
    // CUT has lines of 10 bytes but uses the 32-byte structure. NAME, COUNT and FLAG end within
    // it; VALUE, at 16, and the fields behind it lie past the end of the line and must not be
    // written.
    ITAB_H full = ItCreate("FULL", 32, 0, 0), cut = ItCreate("CUT", 10, 0, 0), kept = ItCreate("KEPT", 32, 0, 0);
    std::memset(ItAppLine(kept), 'k', 32);
    RFC_TABLE tables[] = {{"FULL", 0, type, 32, full, 0},
                          {"CUT", 0, type, 10, cut, 0},
                          {"KEPT", 0, type, 32, kept, 0},
                          {nullptr, 0, 0, 0, nullptr, 0}};
    CallReply r;
    // The columns come in another order than the structure's fields, and OTHER has no field at
    // all, so cells must find their place by name. ABCDE is longer than NAME and is cut to ABC.
    WireTable t{"FULL", {"COUNT", "NAME", "OTHER"}, {{"5", "ABCDE", "?"}, {"6", "", ""}}};
    r.tables.push_back(t);
    t.name = "CUT";
    r.tables.push_back(t);
    RFC_ERROR_INFO_EX e{};
    ASSERT_EQ(ReplyDecoder::Apply(r, nullptr, tables, nullptr, e), RFC_OK);
    ASSERT_EQ(ItFill(full), 2u);
    auto* line = static_cast<uint8_t*>(ItGetLine(full, 1));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(line), 3), "ABC");
    int32_t count;
    std::memcpy(&count, line + 4, 4);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(line[8], ' ') << "a missing column gets the initial value";
    EXPECT_EQ(ItFill(cut), 2u);
    EXPECT_EQ(ItFill(kept), 1u) << "a table the reply does not name keeps its lines";
    // Lines are numbered from 1, so with two lines both 3 and 0 are out of range and give null.
    EXPECT_EQ(ItGetLine(full, 3), nullptr);
    EXPECT_EQ(ItGetLine(full, 0), nullptr);
    // ItFree drops the lines but leaves the handle usable, so ItFill may still be asked; only
    // ItDelete ends the handle.
    EXPECT_EQ(ItFree(full), 0);
    EXPECT_EQ(ItFill(full), 0u);
    EXPECT_EQ(ItDelete(full), 0);
    EXPECT_NE(ItDelete(full), 0) << "a deleted table handle is refused";
    ItDelete(cut);
    ItDelete(kept);
}

// Three outcomes are told apart: an exception the function raised gives RFC_EXCEPTION and its
// name, an error the partner reports gives RFC_SYS_EXCEPTION with its key, and bytes that are no
// reply give RFC_FAILURE in the protocol group.
TEST_F(ReplyDecoderTest, ExceptionsAndErrors) {
    CallReply r;
    r.status = kStatusException;
    r.error = {105, "NO_DATA", ""};
    char* exception = nullptr;
    RFC_ERROR_INFO_EX e{};
    EXPECT_EQ(ReplyDecoder::Apply(r, nullptr, nullptr, &exception, e), RFC_EXCEPTION);
    EXPECT_STREQ(exception, "NO_DATA");
    EXPECT_EQ(e.group, RFC_ERROR_APPLICATION_EXCEPTION);
    r.status = kStatusError;
    r.error = {104, "FU_NOT_FOUND", "missing"};
    EXPECT_EQ(ReplyDecoder::Apply(r, nullptr, nullptr, &exception, e), RFC_SYS_EXCEPTION);
    EXPECT_STREQ(e.key, "FU_NOT_FOUND");
    // Three bytes cannot even hold the four-byte status that opens a reply.
    const uint8_t junk[] = {1, 2, 3};
    EXPECT_EQ(ReplyDecoder::Apply(junk, sizeof junk, nullptr, nullptr, &exception, e), RFC_FAILURE);
    EXPECT_EQ(e.group, RFC_ERROR_PROTOCOL);
}

// Writes the lowest byte first whatever the machine's own order, as the wire has it: 1234 becomes
// D2 04 00 00.
std::string U32(uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// A reply with one parameter TEXT and tables of one column C: each its rows cells of the given text.
std::string OneColumnReply(const std::vector<std::pair<std::string, uint32_t>>& tables, const std::string& cell) {
    // The bytes are status 0, one parameter, the name with its length, a zero byte ahead of a
    // plain value, then the value with its length. They are written directly, so a million rows
    // need no CallReply in memory.
    std::string p = U32(0) + U32(1) + U32(4) + "TEXT" + '\0' + U32(2) + "hi";
    p += U32(static_cast<uint32_t>(tables.size()));
    std::string one = U32(static_cast<uint32_t>(cell.size())) + cell;
    for (const auto& t : tables) {
        p += U32(static_cast<uint32_t>(t.first.size())) + t.first + U32(1) + U32(1) + "C" + U32(t.second);
        // Makes room for all rows of the table at once. An empty cell takes 4 bytes, its length
        // alone, and ABC takes 7.
        p.reserve(p.size() + size_t(t.second) * one.size());
        for (uint32_t r = 0; r < t.second; ++r) p += one;
    }
    return p;
}

std::string OneColumnReply(const std::string& table, uint32_t rows, const std::string& cell) {
    return OneColumnReply({{table, rows}}, cell);
}

// A reply with the parameter TEXT and one table of columns columns named X, one row of empty cells.
std::string ManyColumnsReply(const std::string& table, uint32_t columns) {
    std::string p = U32(0) + U32(1) + U32(4) + "TEXT" + '\0' + U32(2) + "hi";
    p += U32(1) + U32(static_cast<uint32_t>(table.size())) + table + U32(columns);
    // No structure in these tests has a field X, so the decoder has to step over each of these
    // columns and still make the one line.
    for (uint32_t c = 0; c < columns; ++c) p += U32(1) + "X";
    p += U32(1);
    for (uint32_t c = 0; c < columns; ++c) p += U32(0);
    return p;
}

// Memory follows what the caller asked for and what the bytes hold: rows go straight into lines,
// a table not asked for is stepped over, lines beyond the limit are refused before they are made,
// and nothing reaches the caller from a reply that fails.
TEST_F(ReplyDecoderTest, MemoryIsBoundedByWhatTheCallerAskedForAndTheBytesHold) {
    // A wide line is 64 + 192 = 256 bytes, a narrow one 8 + 4 = 12. With empty cells 1100000 wide
    // rows are about 4.4 MB on the wire but 281.6 MB as lines, which is how a small payload passes
    // the limit.
    static const RFC_TYPE_ELEMENT wide[] = {{"C", RFCTYPE_CHAR, 64, 0, 0}, {"PAD", RFCTYPE_CHAR, 192, 0, 0}};
    static const RFC_TYPE_ELEMENT narrow[] = {{"C", RFCTYPE_CHAR, 8, 0, 0}, {"N", RFCTYPE_INT, 4, 0, 0}};
    RFC_TYPEHANDLE wide_type = 0, narrow_type = 0;
    ASSERT_EQ(RfcInstallStructure("WIDELINE", wide, 2, &wide_type), RFC_OK);
    ASSERT_EQ(RfcInstallStructure("NARROWLINE", narrow, 2, &narrow_type), RFC_OK);
    struct Case {
        const char* what;
        std::string payload;
        RFC_TYPEHANDLE type;
        unsigned line;
        RFC_RC rc;
        const char* key;       // error key on failure
        // A count of 1 has different reasons: the old line is still there if the reply fails or
        // does not name LINES, while the row of many columns replaces it with a new one.
        unsigned lines;        // lines in LINES afterwards (it holds one line before)
        double peak_per_line;  // bytes allocated while decoding, per line of the result, at most
    } cases[] = {
        {"a table not asked for", OneColumnReply("OTHER", 1100000, ""), wide_type, 256, RFC_OK, "", 1, 0},
        {"lines beyond the limit", OneColumnReply("LINES", 1100000, ""), wide_type, 256, RFC_FAILURE,
         "RFC_REPLY_TOO_LARGE", 1, 0},
        {"rows into lines", OneColumnReply("LINES", 100000, "ABC"), narrow_type, 12, RFC_OK, "", 100000, 12 * 1.25},
        {"a reply cut short", OneColumnReply("LINES", 1000, "ABC").substr(0, 3000), narrow_type, 12, RFC_FAILURE,
         "RFC_PROTOCOL", 1, 0},
        {"a row of many columns", ManyColumnsReply("LINES", 300000), narrow_type, 12, RFC_OK, "", 1, 0},
    };
    for (const auto& c : cases) {
        ITAB_H lines = ItCreate("LINES", c.line, 0, 0);
        // The caller's line and text are marked before decoding, so that a failed reply can be
        // shown to have changed neither.
        std::memset(ItAppLine(lines), 'k', c.line);
        char text[4];
        std::memset(text, 'x', sizeof text);
        RFC_PARAMETER importing[] = {{"TEXT", 0, RFCTYPE_CHAR, 4, text}, {nullptr, 0, 0, 0, nullptr}};
        RFC_TABLE tables[] = {{"LINES", 0, c.type, c.line, lines, 0}, {nullptr, 0, 0, 0, nullptr, 0}};
        RFC_ERROR_INFO_EX e{};
        // Counting starts after the payload, the table and the descriptors exist, so only what
        // Apply allocates is measured.
        size_t begin = qeltest::AllocationCounter::Begin();
        RFC_RC rc = ReplyDecoder::Apply(Bytes(c.payload), c.payload.size(), importing, tables, nullptr, e);
        size_t peak = qeltest::AllocationCounter::PeakSince(begin);
        EXPECT_EQ(rc, c.rc) << c.what;
        if (rc != RFC_OK) EXPECT_STREQ(e.key, c.key) << c.what;
        EXPECT_EQ(ItFill(lines), c.lines) << c.what;
        // The fixed 256 KiB cover the decoder's own buffers. For 100000 narrow lines the bound is
        // 15 x 100000 + 262144 = 1762144 bytes, which leaves no room for a second copy of the
        // 1200000 bytes of lines.
        EXPECT_LE(peak, size_t(c.peak_per_line * c.lines) + (256u << 10)) << c.what;
        if (rc == RFC_OK) {
            EXPECT_EQ(std::string(text, 4), "hi  ") << c.what;
        } else {
            EXPECT_EQ(std::string(text, 4), "xxxx") << c.what << ": nothing is applied from a failed reply";
            EXPECT_EQ(static_cast<uint8_t*>(ItGetLine(lines, 1))[0], 'k') << c.what;
        }
        ItDelete(lines);
    }
}

// The limit holds for the lines of the whole reply: two tables, each under it, that together
// pass it are refused before the second one's lines are made.
TEST_F(ReplyDecoderTest, TheLineLimitHoldsForTheWholeReply) {
    static const RFC_TYPE_ELEMENT wide[] = {{"C", RFCTYPE_CHAR, 64, 0, 0}, {"PAD", RFCTYPE_CHAR, 192, 0, 0}};
    RFC_TYPEHANDLE type = 0;
    ASSERT_EQ(RfcInstallStructure("WIDELINE2", wide, 2, &type), RFC_OK);
    // With the 4000 lines of ONE the reply comes to 3000 lines more than the limit, though neither
    // table passes it alone.
    const uint32_t second = uint32_t(ReplyDecoder::kMaxTableBytes / 256) - 1000;  // under the limit
    std::string payload = OneColumnReply({{"ONE", 4000}, {"TWO", second}}, "");
    ITAB_H one = ItCreate("ONE", 256, 0, 0), two = ItCreate("TWO", 256, 0, 0);
    RFC_TABLE tables[] = {{"ONE", 0, type, 256, one, 0}, {"TWO", 0, type, 256, two, 0}, {nullptr, 0, 0, 0, nullptr, 0}};
    RFC_ERROR_INFO_EX e{};
    size_t begin = qeltest::AllocationCounter::Begin();
    EXPECT_EQ(ReplyDecoder::Apply(Bytes(payload), payload.size(), nullptr, tables, nullptr, e), RFC_FAILURE);
    // The lines of ONE take 4000 x 256 = 1024000 bytes, well within this bound, so they may be
    // made before the refusal.
    EXPECT_LE(qeltest::AllocationCounter::PeakSince(begin), size_t(8) << 20) << "the second table's lines were made";
    EXPECT_STREQ(e.key, "RFC_REPLY_TOO_LARGE");
    EXPECT_EQ(ItFill(one) + ItFill(two), 0u) << "nothing is applied from a refused reply";
    ItDelete(one);
    ItDelete(two);
}

// A freed table gives its blocks to the next one (a capture reads megabytes of lines on every
// read): the next table's lines come zeroed from them, and no more than a bounded amount is kept.
TEST(InternalTableTest, FreedBlocksServeTheNextTableZeroedAndBounded) {
    // The caller owns the table and has to delete it, which is also what hands its blocks back.
    auto fill = [](unsigned lines, char c) {
        ITAB_H t = ItCreate("T", 100, 0, 0);
        for (unsigned i = 0; i < lines; ++i) std::memset(ItAppLine(t), c, 100);
        return t;
    };
    ItDelete(fill(4000, 'x'));
    size_t begin = qeltest::AllocationCounter::Begin();
    ITAB_H second = ItCreate("T", 100, 0, 0);
    for (unsigned i = 0; i < 4000; ++i) {
        auto* line = static_cast<uint8_t*>(ItAppLine(second));
        ASSERT_TRUE(std::all_of(line, line + 100, [](uint8_t b) { return b == 0; })) << "line " << i + 1;
        // Overwriting each line after the check also reveals lines that overlap: the next one
        // would then not be all zero.
        std::memset(line, 'y', 100);
    }
    // The 4000 lines need 400000 bytes, so staying under 64 KiB is possible only with blocks of
    // the deleted table.
    EXPECT_LT(qeltest::AllocationCounter::PeakSince(begin), size_t(64) << 10) << "the freed blocks were not reused";
    ItDelete(second);

    // 25 MB freed at once: at most the bound (16 MiB) is kept, the rest goes back.
    ItDelete(fill(250000, 'x'));
    begin = qeltest::AllocationCounter::Begin();
    ITAB_H again = fill(250000, 'y');
    // Of 25000000 bytes at most 16777216 can come from the pool, so at least 8222784 must be
    // allocated anew. The 6 MiB asked for here leave some margin.
    EXPECT_GE(qeltest::AllocationCounter::PeakSince(begin), size_t(6) << 20) << "more than the bound was kept";
    ItDelete(again);
}

// A line longer than a pooled block gets memory of its own length, never a kept block: each line
// is written whole and reads back whole (the sanitizer tree sees a write past a block's end).
TEST(InternalTableTest, LinesLongerThanAPooledBlockGetTheirOwnMemory) {
    ITAB_H kept = ItCreate("T", 100, 0, 0);
    for (unsigned i = 0; i < 2000; ++i) ItAppLine(kept);
    ItDelete(kept);  // blocks of 64 KiB wait in the pool
    // The lengths lie just below, at and just above the size of a block, where a wrong comparison
    // would show, and well beyond it.
    for (unsigned length : {(64u << 10) - 1, 64u << 10, (64u << 10) + 1, 100000u}) {
        SCOPED_TRACE(length);
        size_t begin = qeltest::AllocationCounter::Begin();
        ITAB_H t = ItCreate("LONG", length, 0, 0);
        // Each line gets its own letter, b, c and d, so a line that runs into its neighbour is
        // found when they are read back.
        for (unsigned i = 1; i <= 3; ++i) std::memset(ItAppLine(t), static_cast<int>('a' + i), length);
        // Only lines longer than a block must cost new memory; shorter ones may be served from the
        // kept blocks, so nothing is asked of them.
        if (length > (64u << 10))
            EXPECT_GE(qeltest::AllocationCounter::PeakSince(begin), size_t(3) * length) << "lines in pooled blocks";
        ASSERT_EQ(ItFill(t), 3u);
        for (unsigned i = 1; i <= 3; ++i) {
            auto* line = static_cast<uint8_t*>(ItGetLine(t, i));
            EXPECT_TRUE(std::all_of(line, line + length, [i](uint8_t b) { return b == 'a' + i; })) << "line " << i;
        }
        ItDelete(t);
    }
}

// A payload that arrives a few bytes at a time through a small window, as from a slow socket.
class Trickle : public PayloadStream {
public:
    // The base class gets only the sizes, as bytes_ is not yet constructed at that point. The
    // bytes are copied, so the caller's string need not outlive the stream.
    Trickle(const std::string& bytes, size_t window) : PayloadStream(bytes.size(), window), bytes_(bytes) {}

protected:
    size_t Pull(uint8_t* dst, size_t max) override {
        // Hands out 1 to 7 bytes depending on the position, less if max or the rest is smaller:
        // from 0 the reads end at 1, 3, 7, 8, 10, 14. Lengths and cells are therefore split at
        // changing places.
        size_t n = std::min<size_t>({max, 1 + at_ % 7, bytes_.size() - at_});
        std::memcpy(dst, bytes_.data() + at_, n);
        at_ += n;
        return n;
    }

private:
    std::string bytes_;
    size_t at_ = 0;
};

TEST_F(ReplyDecoderTest, APayloadThatTricklesInThroughASmallWindowDecodesTheSame) {
    RFC_TYPEHANDLE type = Line();
    CallReply r;
    r.params.push_back({"LINE", {true, "", {{"NAME", "AB"}, {"COUNT", "7"}, {"AMOUNT", "-1234"}}}});
    WireTable t{"FULL", {"COUNT", "NAME", "OTHER"}, {}};
    // The cells of OTHER grow to 299 bytes and those of NAME to 89, more than the windows of 16
    // and 40, so skipping a cell and cutting it must both work across refills.
    for (int i = 0; i < 300; ++i) t.rows.push_back({std::to_string(i), std::string(i % 90, 'n'), std::string(i, 'o')});
    r.tables.push_back(t);
    std::string payload = Encode(r);
    std::vector<std::vector<uint8_t>> results;
    for (size_t window : {size_t(0), size_t(16), size_t(40), size_t(4096)}) {
        uint8_t buffer[32];
        ITAB_H full = ItCreate("FULL", 32, 0, 0);
        RFC_PARAMETER importing[] = {{"LINE", 0, type, 32, buffer}, {nullptr, 0, 0, 0, nullptr}};
        RFC_TABLE tables[] = {{"FULL", 0, type, 32, full, 0}, {nullptr, 0, 0, 0, nullptr, 0}};
        RFC_ERROR_INFO_EX e{};
        RFC_RC rc;
        if (window == 0) {
            rc = ReplyDecoder::Apply(Bytes(payload), payload.size(), importing, tables, nullptr, e);
        } else {
            Trickle in(payload, window);
            rc = ReplyDecoder::Apply(in, importing, tables, nullptr, e);
        }
        ASSERT_EQ(rc, RFC_OK) << window << " " << e.message;
        ASSERT_EQ(ItFill(full), 300u) << window;
        // The structure and all 300 lines are joined to 32 + 300 x 32 = 9632 bytes, so one
        // comparison covers the whole result.
        std::vector<uint8_t> all(buffer, buffer + 32);
        for (unsigned i = 1; i <= 300; ++i) {
            auto* line = static_cast<uint8_t*>(ItGetLine(full, i));
            all.insert(all.end(), line, line + 32);
        }
        results.push_back(all);
        ItDelete(full);
    }
    // results[0] comes from decoding the payload in one piece and is the measure for the streamed
    // runs.
    for (size_t i = 1; i < results.size(); ++i) EXPECT_EQ(results[i], results[0]) << i;
}

TEST_F(ReplyDecoderTest, AFailureThePartnerReportsNeverNamesThisSidesGroups) {
    // Groups 103 and 104 pass through as sent; the others tried here, 0 among them, are reported
    // as 104. A caller can so tell from the group that a failure did not arise on its own side.
    struct Case {
        int sent;
        int reported;
    } cases[] = {{0, 104}, {104, 104}, {103, 103}, {102, 104}, {107, 104}, {108, 104}, {109, 104}};
    for (const auto& c : cases) {
        CallReply r;
        r.status = kStatusError;
        r.error = {c.sent, "KEY", "text"};
        std::string payload = Encode(r);
        PayloadStream in(Bytes(payload), payload.size());
        RFC_ERROR_INFO_EX e{};
        // Starts as true, so the check below holds only if Apply clears it.
        bool desync = true;
        EXPECT_EQ(ReplyDecoder::Apply(in, nullptr, nullptr, nullptr, e, &desync), RFC_SYS_EXCEPTION) << c.sent;
        EXPECT_EQ(e.group, c.reported) << c.sent;
        EXPECT_FALSE(desync) << c.sent << ": the connection can go on";
    }
}

TEST(StructureTest, InstallingTheSameStructureFromManyThreadsGivesOneHandle) {
    static const RFC_TYPE_ELEMENT elements[] = {{"A", RFCTYPE_CHAR, 2, 0, 0}, {"B", RFCTYPE_INT, 4, 0, 0}};
    // The vector has its full size before the threads start: each writes its own element, and none
    // may move while they run.
    std::vector<RFC_TYPEHANDLE> handles(16);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < handles.size(); ++i)
        threads.emplace_back([&, i] { RfcInstallStructure("SAMELINE", elements, 2, &handles[i]); });
    // The handles may be read only after all threads have ended.
    for (auto& t : threads) t.join();
    EXPECT_EQ(std::set<RFC_TYPEHANDLE>(handles.begin(), handles.end()).size(), 1u);
    // If all installs failed, the handles would all be 0 and still count as one, which this check
    // catches. Handles share the type field of RFC_PARAMETER with the RFCTYPE_ codes, so the two
    // must not coincide.
    EXPECT_GE(handles[0], 1000u);
    static const RFC_TYPE_ELEMENT bad[] = {{"A", 5, 2, 0, 0}};
    RFC_TYPEHANDLE h = 0;
    EXPECT_NE(RfcInstallStructure("BADLINE", bad, 1, &h), RFC_OK);
    // A structure without elements is refused even though the pointer is valid.
    EXPECT_NE(RfcInstallStructure("EMPTY", elements, 0, &h), RFC_OK);
}

// Writes the seed corpus of the reply-decoder fuzz target when QEL_WRITE_CORPUS names a folder.
TEST(WireTest, SeedCorpus) {
    const char* dir = std::getenv("QEL_WRITE_CORPUS");
    if (!dir) GTEST_SKIP() << "QEL_WRITE_CORPUS not set";
    CallReply ok = SampleReply();
    CallReply ex;
    ex.status = kStatusException;
    ex.error = {105, "NOT_FOUND", "text"};
    LogonReply logon;
    logon.attributes = {{"SYSID", "QAS"}, {"PARTNER_REL", "46C"}};
    std::vector<std::string> seeds = {Encode(ok), Encode(ex), Encode(logon)};
    for (size_t i = 0; i < seeds.size(); ++i) {
        // The folder must exist, as the stream creates only the file. Binary mode keeps a byte
        // 0x0A from being widened to a line end of two bytes on Windows.
        std::ofstream f(std::string(dir) + "/seed" + std::to_string(i), std::ios::binary);
        f << seeds[i];
    }
}

} // namespace

}  // namespace wire_test
