// Reply reading and dot-stuffing of the SMTP client, byte by byte.
#include "CSMTPDotStuffer.h"
#include "CSMTPReplyReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace smtp_protocol_test {

namespace {

// Feeds CSMTPReplyReader and CSMTPDotStuffer with data cut at different points and checks that the
// cuts make no difference to the result. The reader collects bytes through Feed and hands out
// whole replies through Next, which is called until it returns false because one packet may hold
// several. The stuffer appends to the caller's string and remembers between calls whether it
// stands at the start of a line. No socket is involved.
struct ReplyCase {
    const char* name;
    std::vector<std::string> packets; // as they arrive
    std::vector<int> codes;           // whole replies expected, in order
    std::string lastText;
};

TEST(CSMTPReplyReaderTest, WholeRepliesFromAnyPacketSplit) {
    // A hyphen after the code means that more lines follow, a blank or nothing ends the reply. The
    // lines of one reply are joined by a bare LF, the last without one. A line without a code
    // yields 0 instead of being dropped.
    const ReplyCase cases[] = {
        {"single", {"250 OK\r\n"}, {250}, "250 OK"},
        {"code split", {"2", "50 OK\r\n"}, {250}, "250 OK"},
        {"crlf split", {"250 OK\r", "\n"}, {250}, "250 OK"},
        {"multi-line", {"250-host greets you\r\n250-SIZE 1000\r\n250 HELP\r\n"}, {250}, "250-host greets you\n250-SIZE 1000\n250 HELP"},
        {"multi-line split", {"250-a\r\n25", "0-b\r", "\n250 c\r\n"}, {250}, "250-a\n250-b\n250 c"},
        {"two replies in one packet", {"220 hi\r\n250 ok\r\n"}, {220, 250}, "250 ok"},
        {"bare LF", {"354 go\n"}, {354}, "354 go"},
        {"code alone", {"221\r\n"}, {221}, "221"},
        {"garbage", {"hello\r\n"}, {0}, "hello"},
        {"incomplete", {"250 O"}, {}, ""},
        {"incomplete multi-line", {"250-a\r\n250-b\r\n"}, {}, ""},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new reader for each case, since it keeps unfinished bytes between calls.
        CSMTPReplyReader reader;
        std::vector<int> got;
        std::string text;
        for (const std::string& p : c.packets) {
            reader.Feed(p.data(), p.size());
            int code;
            std::string t;
            // Taken in a loop because "220 hi" and "250 ok" may share a packet; text ends up
            // holding the last reply.
            while (reader.Next(code, t)) {
                got.push_back(code);
                text = t;
            }
        }
        EXPECT_EQ(c.codes, got);
        EXPECT_EQ(c.lastText, text);
    }
}

TEST(CSMTPReplyReaderTest, EveryByteSplitGivesTheSameReply) {
    const std::string wire = "250-first\r\n250-second\r\n250 last\r\n";
    // Both ends are included: cut 0 feeds nothing first, and the full 33 bytes feed everything
    // first, the only cut at which a reply is ready early.
    for (size_t cut = 0; cut <= wire.size(); ++cut) {
        CSMTPReplyReader reader;
        int code = -1;
        std::string text;
        reader.Feed(wire.data(), cut);
        bool early = reader.Next(code, text);
        EXPECT_EQ(cut == wire.size(), early) << cut;
        reader.Feed(wire.data() + cut, wire.size() - cut);
        if (!early) {
            ASSERT_TRUE(reader.Next(code, text)) << cut;
        }
        EXPECT_EQ(250, code);
        // A reply is handed out once; the second call finds nothing left.
        EXPECT_FALSE(reader.Next(code, text));
    }
}

TEST(CSMTPReplyReaderTest, OverlongReplyIsReported) {
    CSMTPReplyReader reader;
    // One byte over the limit and no line end, so no reply can form; Overflow tells this state
    // from mere waiting.
    std::string noise(CSMTPReplyReader::MaxReplyLength + 1, 'x');
    reader.Feed(noise.data(), noise.size());
    int code;
    std::string text;
    EXPECT_FALSE(reader.Next(code, text));
    EXPECT_TRUE(reader.Overflow());
}

struct StuffCase {
    const char* name;
    std::vector<std::string> chunks;
    std::string expected;
};

TEST(CSMTPDotStufferTest, EveryLineStartingWithDotIsDoubled) {
    // The split "a\r" and "\n.b" shows why the state must outlast a call: the dot follows a line
    // end that began in the chunk before. In "..." only the first dot starts the line, so one dot
    // is added, not three.
    const StuffCase cases[] = {
        {"dot line", {".\r\n"}, "..\r\n"},
        {"dot text at start", {".hidden\r\n"}, "..hidden\r\n"},
        {"inside chunk", {"a\r\n.\r\nb\r\n"}, "a\r\n..\r\nb\r\n"},
        {"dot starting any line", {"a\r\n.b\r\n..c\r\n"}, "a\r\n..b\r\n...c\r\n"},
        {"dot after chunk boundary", {"a\r\n", ".b\r\n"}, "a\r\n..b\r\n"},
        {"CR LF split across chunks", {"a\r", "\n.b"}, "a\r\n..b"},
        {"dot inside a line untouched", {"a.b\r\n x.\r\n"}, "a.b\r\n x.\r\n"},
        {"bare LF is not a line end", {"a\n.b"}, "a\n.b"},
        {"chunk ends mid-line", {"ab", ".c\r\n"}, "ab.c\r\n"},
        {"dots only", {"..."}, "...."},
    };
    for (const StuffCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSMTPDotStuffer stuffer;
        std::string out;
        for (const std::string& chunk : c.chunks)
            stuffer.Stuff(chunk.data(), chunk.size(), out);
        EXPECT_EQ(c.expected, out);
    }
}

TEST(CSMTPDotStufferTest, TracksLineStartForTheEndOfData) {
    CSMTPDotStuffer stuffer;
    std::string out;
    // A fresh stuffer counts as being at a line start, so a dot that opens the body is doubled.
    EXPECT_TRUE(stuffer.AtLineStart());
    stuffer.Stuff("abc", 3, out);
    EXPECT_FALSE(stuffer.AtLineStart());
    // CR alone does not end a line; only the LF right after it does. The sender needs this answer
    // to know whether a CR LF must go before the closing dot.
    stuffer.Stuff("\r", 1, out);
    EXPECT_FALSE(stuffer.AtLineStart());
    stuffer.Stuff("\n", 1, out);
    EXPECT_TRUE(stuffer.AtLineStart());
    stuffer.Reset();
    EXPECT_TRUE(stuffer.AtLineStart());
}

} // namespace

}  // namespace smtp_protocol_test
