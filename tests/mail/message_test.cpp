// Message layout: header, boundaries, text wrap, base64 lines, closing boundary; base64 tables.
#include "CAppOctetStream.h"
#include "CBase64.h"
#include "CMailDate.h"
#include "CMailException.h"
#include "CMailMessage.h"
#include "CSMTPException.h"
#include "CTextPlain.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace message_test {

namespace {

// Copies the list into a vector so that tests can index and count chunks. GetNext returns the
// current string and moves pos on, setting it to NULL after the last one.
std::vector<std::string> Chunks(const CStringList& list) {
    std::vector<std::string> out;
    POSITION pos = list.GetHeadPosition();
    while (pos != NULL)
        out.push_back(static_cast<LPCTSTR>(list.GetNext(pos)));
    return out;
}

// The body as it is sent: text chunks and the attachments' lines streamed in their place.
std::string Body(const CMailMessage& m) {
    std::string all;
    // The body comes in several pieces, so the callback has to append. An attachment's file is
    // read during this call, so it must still exist then.
    m.WriteBody([&](const char* data, size_t size) { all.append(data, size); });
    return all;
}

// The header with its Date value replaced by "<date>".
std::string HeaderWithoutDate(const CMailMessage& m) {
    std::string h = static_cast<LPCTSTR>(m.m_sHeader);
    return std::regex_replace(h, std::regex("Date: [^\r]*\r\n"), "Date: <date>\r\n");
}

// Writes the bytes in binary mode to QEL_BINARY_DIR, or to the current directory if that is not
// set, replacing a file of the same name. The path comes back even on failure, and removing the
// file is left to the caller.
std::string TempFile(const char* name, const std::string& bytes) {
    const char* dir = std::getenv("QEL_BINARY_DIR");
    std::string path = std::string(dir ? dir : ".") + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == NULL) {
        // Fails this test only: writing through the null stream ended the whole program.
        ADD_FAILURE() << "cannot write " << path;
        return path;
    }
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
}

// Runs the action and returns the text of the CMailException it throws, or an empty string if it
// throws nothing. Other exception types pass through to the test framework. The text is copied
// before Delete, which frees the exception object.
std::string MailExceptionText(std::function<void()> action) {
    try {
        action();
    } catch (CMailException* e) {
        std::string text = static_cast<LPCTSTR>(e->m_strMessage);
        e->Delete();
        return text;
    }
    return "";
}

TEST(CMailMessageTest, HeaderWithoutPartsAndPlainBody) {
    CMailMessage m;
    m.m_sFrom = "sender@example.com";
    m.m_sSubject = "Lorvane 2.6 data for ACME.";
    m.m_sBody = "line one\r\nline two";
    m.AddMultipleRecipients("first@example.com;Second Person <second@example.com>");
    m.AddRecipient("copy@example.com", "", CMailMessage::CC);
    m.AddRecipient("hidden@example.com", "Hidden", CMailMessage::BCC);
    m.FormatMessage();
    // The date changes from run to run, so it is masked here and its form is checked separately
    // below. An address without a name is put in angle brackets, while the sender is written just
    // as it was set.
    EXPECT_EQ("From: sender@example.com\r\n"
              "To: <first@example.com>,Second Person <second@example.com>\r\n"
              "Cc: <copy@example.com>\r\n"
              "Date: <date>\r\n"
              "Subject: Lorvane 2.6 data for ACME.\r\n"
              "X-Mailer: Lorvane Mail\r\n"
              "\r\n",
              HeaderWithoutDate(m));
    EXPECT_EQ(std::string::npos, std::string(m.m_sHeader).find("hidden")) << "Bcc stays out of the message";
    EXPECT_TRUE(std::regex_search(std::string(m.m_sHeader),
                                  std::regex("\r\nDate: (Mon|Tue|Wed|Thu|Fri|Sat|Sun), [0-3][0-9] "
                                             "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
                                             "20[0-9][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [+-][0-9]{4}\r\n")))
        << static_cast<LPCTSTR>(m.m_sHeader);
    // The body was set without a final line break, and one is added when it is written.
    EXPECT_EQ("line one\r\nline two\r\n", Body(m));
    // AddMultipleRecipients files its entries under TO. The hidden recipient still counts under
    // BCC although the header leaves it out.
    EXPECT_EQ(2, m.GetNumRecipients(CMailMessage::TO));
    EXPECT_EQ(1, m.GetNumRecipients(CMailMessage::CC));
    EXPECT_EQ(1, m.GetNumRecipients(CMailMessage::BCC));
}

TEST(CMailMessageTest, MultipartLayoutWithAttachment) {
    std::string bytes;
    // 108 bytes make exactly two full base64 lines of 54 bytes. The products run up to 749 and the
    // cast keeps their low eight bits, so values above 127 occur as well.
    for (int i = 0; i < 108; ++i)
        bytes += static_cast<char>(i * 7);
    std::string path = TempFile("mail_layout.bin", bytes);
    CMailMessage m;
    m.m_sFrom = "a@b";
    m.m_sSubject = "s";
    // The two leading empty lines are there to be dropped: the expected part text below starts
    // directly with "Hello.".
    m.m_sBody = "\r\n\r\nHello.\r\n";
    m.AddRecipient("to@b", "");
    m.AddMIMEPart(path.c_str(), CMailMessage::APPLICATION_OCTETSTREAM, "", 0, TRUE);
    m.FormatMessage();
    std::string header = HeaderWithoutDate(m);
    EXPECT_NE(std::string::npos, header.find("X-Mailer: Lorvane Mail\r\nMIME-Version: 1.0\r\n"
                                             "Content-Type: multipart/mixed; boundary=LORVANE_MIME_part_boundary_08112000\r\n\r\n"));
    std::string b64;
    CBase64::EncodeBytes(bytes.data(), 54, b64);
    std::string line1 = b64;
    b64.clear();
    CBase64::EncodeBytes(bytes.data() + 54, 54, b64);
    std::string line2 = b64;
    // 54 bytes are 18 groups of three, and each group becomes four characters: 18 * 4 = 72.
    EXPECT_EQ(72u, line1.size());
    EXPECT_EQ("--LORVANE_MIME_part_boundary_08112000\r\n"
              "Content-Type: text/plain\r\n"
              "Content-Transfer-Encoding: 7Bit\r\n"
              "\r\n"
              "Hello.\r\n"
              "--LORVANE_MIME_part_boundary_08112000\r\n"
              "Content-Type: application/octet-stream; file=mail_layout.bin\r\n"
              "Content-Transfer-Encoding: base64\r\n"
              "Content-Disposition: attachment; filename=mail_layout.bin\r\n"
              "\r\n" +
                  line1 + "\r\n" + line2 + "\r\n" +
                  "\r\n"   // the empty last line of a size that is a multiple of 54
                  "\r\n"   // the part's closing line
                  "--LORVANE_MIME_part_boundary_08112000--\r\n",
              Body(m));
    std::string first = Body(m);
    m.FormatMessage();
    EXPECT_EQ(first, Body(m)) << "formatting again adds the body text once";
    // The expected date comes from the time stored in the message, not from the clock, so a second
    // passing in between cannot fail the test. In the pattern, [^]* matches line breaks too, so
    // the whole header is replaced by its Date line.
    EXPECT_EQ("Date: " + std::string(CMailDate::Format(m.m_tDateTime)) + "\r\n",
              std::regex_replace(std::string(m.m_sHeader), std::regex("(^|[^]*\r\n)(Date: [^\r]*\r\n)[^]*"), "$2"));
    // This has to stay after the last Body call, since each call reads the attachment again.
    std::remove(path.c_str());
}

TEST(CMailMessageTest, AttachmentLinesAndShortLastLine) {
    // A line takes 54 bytes, so 55 bytes give one line of 72 and one of 4, and 200 bytes are three
    // full lines plus 38 bytes, which encode to 52 characters. A size that is a multiple of 54,
    // zero included, ends with an empty line.
    struct Case {
        size_t size;
        std::vector<size_t> lineLengths; // base64 lines before the closing empty line
    } cases[] = {
        {0, {0}}, {1, {4}}, {53, {72}}, {54, {72, 0}}, {55, {72, 4}}, {108, {72, 72, 0}}, {200, {72, 72, 72, 52}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        std::string bytes(c.size, '\xA5');
        std::string path = TempFile("mail_lines.bin", bytes);
        CAppOctetStream agent(1);
        CStringList list;
        ASSERT_TRUE(agent.AppendPart(path.c_str(), "", 0, TRUE, list));
        std::vector<std::string> chunks = Chunks(list);
        // The two extra chunks are the part's header in front and its closing line break at the
        // end. That is why line i is found at chunks[i + 1].
        ASSERT_EQ(c.lineLengths.size() + 2, chunks.size());
        std::string decoded;
        for (size_t i = 0; i < c.lineLengths.size(); ++i) {
            std::string line = chunks[i + 1];
            EXPECT_EQ(c.lineLengths[i] + 2, line.size());
            std::vector<unsigned char> out(64);
            // The line's CRLF is left out because the decoder returns 0 for text holding a line
            // break. A full line of 72 characters decodes to 54 bytes, which fits the buffer of
            // 64, and an empty line adds nothing.
            long n = CBase64::DecodeBytes(line.data(), line.size() - 2, out.data());
            ASSERT_GE(n, 0);
            decoded.append(reinterpret_cast<char*>(out.data()), static_cast<size_t>(n));
        }
        EXPECT_EQ("\r\n", chunks.back());
        EXPECT_EQ(bytes, decoded);
        std::remove(path.c_str());
    }
}

TEST(CMailMessageTest, AttachmentIsStreamedNotHeld) {
    // 1 MiB would be about 19,400 line chunks held until sending; streamed, the message keeps its
    // text chunks only, and the lines it writes are those of the part writer.
    std::string bytes;
    // The 7 extra bytes make the size no multiple of 54: after 19418 full lines, 11 bytes remain
    // for a short one. The pattern differs from each line to the next, so a lost or swapped line
    // would show in the comparison.
    for (int i = 0; i < (1 << 20) + 7; ++i)
        bytes += static_cast<char>((i * 131) >> 3);
    std::string path = TempFile("mail_stream.bin", bytes);
    CMailMessage m;
    m.m_sFrom = "a@b";
    m.m_sBody = "Hello.\r\n";
    m.AddRecipient("to@b", "");
    m.AddMIMEPart(path.c_str(), CMailMessage::APPLICATION_OCTETSTREAM, "", 0, TRUE);
    m.FormatMessage();
    // The bound does not depend on the file's size. With the attachment's lines held in the list,
    // the count would be in the thousands.
    EXPECT_LT(m.m_lstBodyChunks.GetCount(), 10);
    CAppOctetStream agent(CMailMessage::APPLICATION_OCTETSTREAM);
    CStringList held;
    // The same arguments as for AddMIMEPart, but here the lines do go into a list. The joined text
    // also holds the part's header and closing line, so the search below compares the whole part.
    agent.AppendPart(path.c_str(), "", 0, TRUE, held);
    std::string lines;
    for (const std::string& chunk : Chunks(held))
        lines += chunk;
    std::string body = Body(m);
    EXPECT_NE(std::string::npos, body.find(lines)) << "the streamed part equals the held one";
    EXPECT_EQ(body, Body(m)) << "writing again gives the same body";

    // The file gone between formatting and sending is reported, not sent as an empty part.
    std::remove(path.c_str());
    EXPECT_EQ("Mail Exception: " + path + " file not found.", MailExceptionText([&] { Body(m); }));
}

TEST(CMailMessageTest, MissingAttachmentIsReported) {
    CMailMessage m;
    m.m_sFrom = "a@b";
    m.AddRecipient("to@b", "");
    // Adding the part does not touch the file, so a wrong path first shows in FormatMessage. This
    // call stays outside the helper, where an exception would fail the test.
    m.AddMIMEPart("/no/such/dir/archive.zip", CMailMessage::APPLICATION_OCTETSTREAM, "", 0, TRUE);
    EXPECT_EQ("Mail Exception: /no/such/dir/archive.zip file not found.", MailExceptionText([&] { m.FormatMessage(); }));
}

TEST(CMailMessageTest, UnreadableAttachmentRaisesTheFileException) {
    const char* dir = std::getenv("QEL_BINARY_DIR");
    CMailMessage m;
    m.m_sFrom = "a@b";
    m.AddRecipient("to@b", "");
    // A directory exists, so the "file not found" message does not apply. It fails as a file error
    // instead, which reaches the caller as a CFileException and not as a CMailException.
    m.AddMIMEPart(dir ? dir : ".", CMailMessage::APPLICATION_OCTETSTREAM, "", 0, TRUE); // a directory
    bool fileException = false;
    try {
        // CFileException derives from CException and the first matching handler wins, so its
        // handler has to come first. The general one only cleans up and leaves the flag false,
        // which fails the test. Each handler deletes the exception it catches.
        m.FormatMessage();
    } catch (CFileException* e) {
        fileException = true;
        e->Delete();
    } catch (CException* e) {
        e->Delete();
    }
    EXPECT_TRUE(fileException);
}

TEST(CMailMessageTest, RecipientListParsing) {
    // Pieces are split at ';'. A name keeps the blank before '<', but an address is trimmed, and
    // empty pieces are skipped. A '>' ahead of the '<' stops the parsing with FALSE: in
    // "a@x;>oops<c@z>;d@w" the first address stays added and d@w is never reached.
    struct Case {
        const char* list;
        BOOL result;
        std::vector<std::pair<std::string, std::string>> recipients; // address, name
    } cases[] = {
        {"a@x;Name <b@y>", TRUE, {{"a@x", ""}, {"b@y", "Name "}}},
        {"a@x", TRUE, {{"a@x", ""}}},
        {"Name <b@y", TRUE, {{"b@y", "Name "}}}, // no '>': the piece's end closes the address
        {"<b@y;c@z", TRUE, {{"b@y", ""}, {"c@z", ""}}},
        {"Name <b@y ; c@z", TRUE, {{"b@y", "Name "}, {"c@z", ""}}},
        {"a@x;>oops<c@z>;d@w", FALSE, {{"a@x", ""}}},
        {"", TRUE, {}},
        {"a@x; b@y", TRUE, {{"a@x", ""}, {"b@y", ""}}}, // blanks around an address are no part of it
        {" a@x ;Name < b@y >; ", TRUE, {{"a@x", ""}, {"b@y", "Name "}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        CMailMessage m;
        EXPECT_EQ(c.result, m.AddMultipleRecipients(c.list));
        // Ends the test on a wrong count, because GetRecipient throws for an index out of bounds.
        ASSERT_EQ(static_cast<int>(c.recipients.size()), m.GetNumRecipients());
        for (size_t i = 0; i < c.recipients.size(); ++i) {
            CString address, name;
            m.GetRecipient(static_cast<int>(i), address, name);
            EXPECT_EQ(c.recipients[i].first, std::string(address));
            EXPECT_EQ(c.recipients[i].second, std::string(name));
        }
    }
}

TEST(CMailMessageTest, FailuresAreMailExceptions) {
    // Addresses, names and part parameters are checked as they are added. Subject and sender are
    // plain fields that can be set to anything, so their check happens in FormatMessage. Those two
    // cases add a valid recipient first, so that the "no recipient" failure cannot take the place
    // of the expected one. In the "no To" case the one recipient has type 1, which does not count
    // as a To recipient.
    struct Case {
        const char* name;
        std::function<void(CMailMessage&)> action;
        const char* text;
    } cases[] = {
        {"bad type", [](CMailMessage& m) { m.AddRecipient("a@b", "", 3); }, "Mail Exception: invalid recipient type"},
        {"bad type count", [](CMailMessage& m) { m.GetNumRecipients(-1); }, "Mail Exception: invalid recipient type"},
        {"index", [](CMailMessage& m) { CString a, n; m.GetRecipient(0, a, n); }, "Mail Exception: index out of bounds"},
        {"no To", [](CMailMessage& m) { m.AddRecipient("c@d", "", 1); m.FormatMessage(); }, "Mail Exception: no recipient specified"},
        // Header and command injection.
        {"CR LF address", [](CMailMessage& m) { m.AddRecipient("a@b>\r\nRCPT TO:<x@y", ""); }, "Mail Exception: line break in recipient address."},
        {"LF name", [](CMailMessage& m) { m.AddRecipient("a@b", "N\nBcc: x@y"); }, "Mail Exception: line break in recipient name."},
        {"CR in list", [](CMailMessage& m) { m.AddMultipleRecipients("a@b\r\nX: y"); }, "Mail Exception: line break in recipient address."},
        {"subject", [](CMailMessage& m) { m.AddRecipient("a@b", ""); m.m_sSubject = "hi\r\nBcc: evil@x"; m.FormatMessage(); }, "Mail Exception: line break in subject."},
        {"sender", [](CMailMessage& m) { m.AddRecipient("a@b", ""); m.m_sFrom = "a@b\nX: y"; m.FormatMessage(); }, "Mail Exception: line break in sender."},
        {"parameters", [](CMailMessage& m) { m.AddMIMEPart("t", 0, "; x=\r\nX: y"); }, "Mail Exception: line break in part parameters."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMailMessage m;
        EXPECT_EQ(c.text, MailExceptionText([&] { c.action(m); }));
    }
}

TEST(CMailMessageTest, EightBitTextArrivesEncodedWithCharset) {
    CMailMessage m;
    m.m_sFrom = "a@b";
    m.m_sSubject = "Daten f\xFCr M\xFCller";
    // The literal is split after \xDF because a hex escape takes in every hex digit that follows,
    // and the "e" of the word would become part of it.
    m.m_sBody = "Gr\xFC\xDF" "e = 100%\r\n.dot line\r\n";
    m.AddRecipient("to@b", "J\xF6rg");
    m.AddMIMEPart("placeholder", CMailMessage::TEXT_PLAIN, "", 0, FALSE); // makes it multipart
    m.FormatMessage();
    std::string header = static_cast<LPCTSTR>(m.m_sHeader);
    // The name depends on the ANSI code page of the machine running the test, so it is asked for
    // and not written out.
    std::string charset = static_cast<LPCTSTR>(CTextPlain::AnsiCharset());
    EXPECT_NE(std::string::npos, header.find("Subject: =?" + charset + "?B?")) << header;
    EXPECT_NE(std::string::npos, header.find("To: =?" + charset + "?B?")) << header;
    for (unsigned char c : header)
        EXPECT_LT(c, 0x80) << "header is 7-bit";
    std::string body = Body(m);
    // Each 8-bit byte becomes =XX, and so does '=' itself, while '%' stays as it is. The line
    // starting with a dot keeps its single dot: the body text does not double it.
    EXPECT_NE(std::string::npos, body.find("Content-Type: text/plain; charset=" + charset + "\r\n"
                                           "Content-Transfer-Encoding: quoted-printable\r\n\r\n"
                                           "Gr=FC=DFe =3D 100%\r\n.dot line\r\n"))
        << body;
}

// Each ANSI code page goes by the name mail readers know.
TEST(CTextPlainTest, CharsetNamesAreTheRegisteredOnes) {
    // The double-byte code pages and UTF-8 have names of their own, while the others are named
    // "windows-" plus their number. Comparing AnsiCharset with CharsetOf at the end ties the
    // machine's own code page to the same mapping.
    struct Case {
        UINT codePage;
        const char* name;
    } cases[] = {
        {932, "Shift_JIS"},       {936, "GBK"},           {949, "EUC-KR"},        {950, "Big5"},
        {65001, "utf-8"},         {1250, "windows-1250"}, {1252, "windows-1252"}, {1258, "windows-1258"},
        {874, "windows-874"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(static_cast<LPCTSTR>(CTextPlain::CharsetOf(c.codePage))), c.name) << c.codePage;
    EXPECT_EQ(CTextPlain::AnsiCharset(), CTextPlain::CharsetOf(CTextPlain::AnsiCodePage()));
}

// Long 8-bit header texts of double-byte and UTF-8 code pages: every encoded word holds whole
// characters and fits in 75 characters, and Python's email package reads the text back unchanged.
TEST(CMailMessageTest, EncodedWordsSplitOnCharacterBoundaries) {
    std::string kana, euro, hangul;
    // Thirty characters are too many for one word: the 62 bytes of the Shift_JIS case alone need
    // 84 base64 characters, over the limit of 75.
    for (int i = 0; i < 30; ++i) {
        kana += "\x82\xA0";   // HIRAGANA A in Shift_JIS
        euro += "\xE2\x82\xAC"; // EURO SIGN in UTF-8
        hangul += "\xB0\xA1"; // HANGUL GA in EUC-KR
    }
    // The ASCII letters in front shift the characters against the base64 groups. In UTF-8,
    // "=?utf-8?B?" and "?=" leave 63 characters, room for 60 of base64 or 45 bytes. After the "A"
    // that is 44 bytes, no multiple of three, so filling the word completely would cut a euro sign
    // in two.
    struct Case {
        UINT codePage;
        std::string text;  // in the code page
        std::string utf8;  // the same text in UTF-8
    } cases[] = {
        {932, "AB" + kana, "AB" + [] { std::string s; for (int i = 0; i < 30; ++i) s += "\xE3\x81\x82"; return s; }()},
        {65001, "A" + euro, "A" + euro},
        {949, "xy" + hangul, "xy" + [] { std::string s; for (int i = 0; i < 30; ++i) s += "\xEA\xB0\x80"; return s; }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        // The code page is passed in, so the result does not depend on the machine's own.
        std::string encoded = static_cast<LPCTSTR>(CMailMessage::EncodeHeaderText(c.text.c_str(), c.codePage));
        std::string charset = static_cast<LPCTSTR>(CTextPlain::CharsetOf(c.codePage));
        size_t words = 0;
        for (size_t at = 0; at < encoded.size();) {
            // Encoded words are separated by a folded line break, CRLF plus one blank, which is
            // why the next word starts at end + 3.
            size_t end = encoded.find("\r\n ", at);
            std::string word = encoded.substr(at, end == std::string::npos ? std::string::npos : end - at);
            EXPECT_LE(word.size(), 75u) << word;
            EXPECT_EQ(word.rfind("=?" + charset + "?B?", 0), 0u) << word;
            ++words;
            at = end == std::string::npos ? encoded.size() : end + 3;
        }
        EXPECT_GT(words, 1u);
#ifndef _WIN32
        // The reader's view of the whole text, and each encoded word decoded on its own, strictly.
        const std::string script = TempFile("encoded_words.py",
            "import base64, email, email.policy, re, sys\n"
            "raw = open(sys.argv[1], 'rb').read()\n"
            "s = email.message_from_bytes(raw, policy=email.policy.default)['Subject']\n"
            "out = str(s).encode('utf-8', 'replace') + (b'|defects' if s.defects else b'')\n"
            "for charset, text in re.findall(rb'=\\?([^?]+)\\?B\\?([^?]*)\\?=', raw):\n"
            "    try:\n"
            "        base64.b64decode(text).decode(charset.decode())\n"
            "    except Exception:\n"
            "        out += b'|broken word'\n"
            "open(sys.argv[2], 'wb').write(out)\n");
        const std::string in = TempFile("encoded_words.eml", "Subject: " + encoded + "\r\n\r\n");
        const std::string out = in + ".txt";
        // Removes the output of an earlier run, so that an old result cannot be taken for this
        // one.
        std::remove(out.c_str());
        const std::string command = "/usr/bin/python3 " + script + " " + in + " " + out;
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::string decoded;
        if (FILE* f = std::fopen(out.c_str(), "rb")) {
            char buf[1024];
            // fread runs while the arguments are evaluated, so the buffer is filled before assign
            // copies from it. If the file cannot be opened, decoded stays empty and the comparison
            // fails, as it does when the script has added one of its "|" marks.
            decoded.assign(buf, std::fread(buf, 1, sizeof buf, f));
            std::fclose(f);
        }
        EXPECT_EQ(decoded, c.utf8);
#endif
    }
}

TEST(CTextPlainTest, WrapTable) {
    std::string word70(70, 'a');
    std::string word80(80, 'b');
    // A line may be exactly 76 long: 70 + 1 + 5 fits and the break replaces the blank after it,
    // while 70 + 1 + 6 = 77 breaks one blank earlier. The whole run of blanks at a break goes. A
    // word longer than the limit is not cut, so the break comes at the first blank after it.
    // Breaking within leading blanks would only make an empty line, so such a line stays too long.
    struct Case {
        const char* name;
        std::string in;
        std::string out;
    } cases[] = {
        {"short", "hello world", "hello world"},
        {"exactly 76", std::string(76, 'x'), std::string(76, 'x')},
        {"split at last blank", word70 + " abcdef ghij", word70 + "\r\nabcdef ghij"},
        {"split at blank on the limit", word70 + " abcde fghij", word70 + " abcde\r\nfghij"},
        {"blank run removed", word70 + "   " + "tail-of-line", word70 + "\r\ntail-of-line"},
        {"long word split after it", word80 + " next", word80 + "\r\nnext"},
        {"long word alone kept", word80, word80},
        {"each line on its own", word70 + " abcdefgh\r\n" + word70 + " ij", word70 + "\r\nabcdefgh\r\n" + word70 + " ij"},
        {"leading blanks not a split point", std::string(80, ' ') + "x", std::string(80, ' ') + "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.out, CTextPlain::Wrap(c.in, 76));
    }
}

TEST(CTextPlainTest, WrappedProseKeepsWordsAndFits) {
    // Every seventh word is followed by two blanks, so breaks can meet runs as well as single
    // blanks.
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "word" + std::to_string(i) + (i % 7 ? " " : "  ");
    std::string wrapped = CTextPlain::Wrap(text, 76);
    size_t start = 0;
    std::string rejoined;
    while (start < wrapped.size()) {
        size_t end = wrapped.find("\r\n", start);
        if (end == std::string::npos)
            end = wrapped.size();
        EXPECT_LE(end - start, 76u);
        rejoined += wrapped.substr(start, end - start) + " ";
        start = end + 2;
    }
    // A break swallows its run of blanks and the loop above puts back just one, so runs are
    // reduced to one blank on both sides before comparing.
    auto squeeze = [](std::string s) { return std::regex_replace(s, std::regex(" +"), " "); };
    // The loop also adds a blank after the last line. It is cut off here, so the blank that ends
    // the input has to come from Wrap itself.
    EXPECT_EQ(squeeze(text), squeeze(rejoined.substr(0, rejoined.size() - 1)));
}

TEST(CTextPlainTest, QuotedPrintableAndLineEnds) {
    // A blank or tab is encoded only at the end of a line, where mail transport could strip it.
    // The blank or tab within a line needs no such care.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"caf\xE9", "caf=E9"},
        {"a=b", "a=3Db"},
        {"trailing \r\nx", "trailing=20\r\nx"},
        {"tab\t", "tab=09"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.out, CTextPlain::QuotedPrintable(c.in)) << c.in;
    std::string longLine(200, 'q');
    std::string qp = CTextPlain::QuotedPrintable(longLine);
    // Removes each line of up to 75 letters with its soft break "=", 76 characters in all, and
    // then the last line. Anything left over is a line that was too long or badly ended. 200
    // letters need at least three lines, such as 75, 75 and 50.
    EXPECT_EQ("", std::regex_replace(qp, std::regex("q{1,75}=\r\n|q+$"), ""));
    // A lone LF, a lone CR and a CRLF each count as one line end, so the CRLF is not doubled, and
    // the LF after it gives an empty line.
    EXPECT_EQ("a\r\nb\r\nc\r\n\r\n", CTextPlain::NormalizeLineEnds("a\nb\rc\r\n\n"));
    // A line may hold 998 characters without its CRLF, the limit of the mail format. The count
    // starts again at each line break, so two lines of 998 still pass.
    EXPECT_TRUE(CTextPlain::NeedsQuotedPrintable(std::string(999, 'x')));
    EXPECT_FALSE(CTextPlain::NeedsQuotedPrintable(std::string(998, 'x') + "\r\n" + std::string(998, 'x')));
}

TEST(CBase64Test, EncodeTable) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xFF\xFE\xFD", "//79"}, {"\x00\x01", "AAE="},
    };
    CBase64 codec;
    for (const Case& c : cases) {
        // strlen stops at once on the input that starts with a zero byte, so that case is
        // recognised by its output "AAE=" and given its size of 2. The truly empty input has an
        // empty output and keeps size 0.
        int size = c.in[0] == '\0' && c.out[0] == 'A' ? 2 : static_cast<int>(std::strlen(c.in));
        EXPECT_EQ(std::string(c.out), std::string(codec.Encode(c.in, size))) << c.in;
    }
}

TEST(CBase64Test, DecodeTable) {
    // Padding may be missing, and '=' is passed over wherever it stands: "Z=g=" gives the same
    // byte as "Zg". Any other character outside the alphabet makes the whole result 0, even after
    // a complete group as in "Zm9v!".
    struct Case {
        const char* in;
        std::string out;
        int result;
    } cases[] = {
        {"Zm9vYmFy", "foobar", 6}, {"Zm9vYg==", "foob", 4}, {"Zg", "f", 1}, {"Z=g=", "f", 1},
        {"//79", "\xFF\xFE\xFD", 3}, {"Zm9v\r\n", "", 0}, {"Zm 9v", "", 0}, {"Zm9v!", "", 0}, {"", "", 0},
    };
    CBase64 codec;
    for (const Case& c : cases) {
        char out[32] = {};
        int n = codec.Decode(c.in, out);
        EXPECT_EQ(c.result, n) << c.in;
        // The string is built from the returned count, so the comparison does not rely on a
        // terminating zero.
        EXPECT_EQ(c.out, std::string(out, static_cast<size_t>(n))) << c.in;
    }
}

TEST(CBase64Test, EveryByteRoundTrips) {
    std::string all;
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 256; ++i)
            all += static_cast<char>(i);
    // 37 leaves a remainder of 1 when divided by 3, so the sizes go through all three padding
    // cases in turn. The largest, 740, includes every byte value.
    for (size_t size = 0; size <= all.size(); size += 37) {
        std::string text;
        CBase64::EncodeBytes(all.data(), size, text);
        EXPECT_EQ(0u, text.size() % 4);
        std::vector<unsigned char> out(text.size());
        long n = CBase64::DecodeBytes(text.data(), text.size(), out.data());
        ASSERT_EQ(static_cast<long>(size), n);
        // At size 0 the output vector is empty and its data pointer may be null, so memcmp is not
        // called.
        EXPECT_TRUE(size == 0 || std::memcmp(all.data(), out.data(), size) == 0);
    }
}

TEST(CMailDateTest, EnglishNamesFourDigitYearNumericZone) {
    // Months count from 0 and the offset is in minutes: -330 prints as -0530 and 345 as +0545. The
    // offset is only printed and does not move the time, so 07:05:09 with 60 stays 07:05:09 +0100.
    struct Case {
        int year, mon, mday, wday, hour, min, sec, offset;
        const char* text;
    } cases[] = {
        {2026, 11, 12, 6, 7, 5, 9, 60, "Sat, 12 Dec 2026 07:05:09 +0100"},
        {2000, 0, 1, 6, 0, 0, 0, 0, "Sat, 01 Jan 2000 00:00:00 +0000"},
        {1999, 6, 4, 0, 23, 59, 59, -330, "Sun, 04 Jul 1999 23:59:59 -0530"},
        {2031, 2, 31, 1, 12, 0, 0, 345, "Mon, 31 Mar 2031 12:00:00 +0545"},
    };
    for (const Case& c : cases) {
        struct tm t = {};
        t.tm_year = c.year - 1900;
        t.tm_mon = c.mon;
        t.tm_mday = c.mday;
        t.tm_wday = c.wday;
        t.tm_hour = c.hour;
        t.tm_min = c.min;
        t.tm_sec = c.sec;
        EXPECT_EQ(std::string(c.text), std::string(CMailDate::Format(t, c.offset)));
    }
}

TEST(TextExceptionTest, PrefixTrimAndCut) {
    CSMTPException trimmed("421:SMTP server not available \r\n");
    EXPECT_EQ("SMTP Exception: 421:SMTP server not available", std::string(trimmed.m_strMessage));
    // The text is cut to 511 characters with its 16-character prefix counted in. 600 + 16 is well
    // over, 496 + 16 = 512 loses one character, and 495 + 16 = 511 just fits.
    CMailException longer(std::string(600, 'x').c_str());
    EXPECT_EQ(511, longer.m_strMessage.GetLength());
    EXPECT_EQ(0, std::string(longer.m_strMessage).find("Mail Exception: xxx"));
    CMailException exact(std::string(512 - 16, 'y').c_str()); // 512 with the prefix
    EXPECT_EQ(511, exact.m_strMessage.GetLength());
    CMailException below(std::string(511 - 16, 'y').c_str());
    EXPECT_EQ(511, below.m_strMessage.GetLength());
    // Code that catches CException pointers gets these exceptions too.
    EXPECT_TRUE(trimmed.IsKindOf(RUNTIME_CLASS(CException)));
}

} // namespace

}  // namespace message_test
