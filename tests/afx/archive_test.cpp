// Archive bytes against fixtures written by hand from the tag protocol.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <afxcoll.h>
#include <afxtempl.h>

#include "byte_file_double.h"
#include "qelafx/archive.h"

// Serializable test classes, outside the anonymous namespace: IMPLEMENT_SERIAL defines an
// extraction operator for each that not every class uses.

class CPoint2 : public CObject {
    DECLARE_SERIAL(CPoint2)
public:
    CPoint2(LONG x = 0, LONG y = 0) : m_x(x), m_y(y) {}
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_x << m_y;
        else
            ar >> m_x >> m_y;
    }
    LONG m_x, m_y;
};
// The last argument is the schema number that goes into the class record, so the fixtures below
// spell this class as NewClass("CPoint2", 1); changing it here breaks them.
IMPLEMENT_SERIAL(CPoint2, CObject, 1)

// Owns its two ends; either may be NULL or the same object.
class CLine : public CObject {
    DECLARE_SERIAL(CLine)
public:
    ~CLine() override
    {
        // Deleting a null end does nothing, and the comparison keeps an end shared by both
        // pointers from being deleted twice.
        delete m_pFrom;
        if (m_pTo != m_pFrom)
            delete m_pTo;
    }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_name << m_pFrom << m_pTo;
        } else {
            // The typed extraction for CPoint2* also checks the class of what it reads: the
            // NestedWrongClass case puts a CEmpty here and gets badClass.
            ar >> m_name >> m_pFrom >> m_pTo;
        }
    }
    CString m_name;
    // Both ends must start as null, because loading can fail before they are read and the
    // destructor then runs on a half-filled line.
    CPoint2* m_pFrom = nullptr;
    CPoint2* m_pTo = nullptr;
};
// Without VERSIONABLE_SCHEMA just schema 3 is accepted on loading; the WrongSchema case feeds
// schema 2 and gets badSchema.
IMPLEMENT_SERIAL(CLine, CObject, 3)

class CEmpty : public CObject {
    // There is no Serialize override and no data, so a stored CEmpty is nothing but its tag. The
    // big-index test relies on that to compute offsets.
    DECLARE_SERIAL(CEmpty)
};
IMPLEMENT_SERIAL(CEmpty, CObject, 1)

// Reads schemas 1 and 2; schema 1 had no weight.
class CVersioned : public CObject {
    DECLARE_SERIAL(CVersioned)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_value << m_weight;
        } else {
            // The schema is kept in a member because reading it resets it in the archive: a second
            // call would return -1, and the comparison below needs the value again.
            m_schemaSeen = ar.GetObjectSchema();
            ar >> m_value;
            // With schema 1 the stream ends after the value, so m_weight keeps its initial 0;
            // reading it regardless would consume bytes of whatever follows.
            if (m_schemaSeen >= 2)
                ar >> m_weight;
        }
    }
    WORD m_value = 0;
    WORD m_weight = 0;
    UINT m_schemaSeen = 0;
};
// The flag makes the archive pass an older schema to Serialize instead of raising badSchema. It is
// not part of the stored number, which is plain 2.
IMPLEMENT_SERIAL(CVersioned, CObject, VERSIONABLE_SCHEMA | 2)

class CNotArchived : public CObject {
    // Can be created dynamically but has no serial support, so the archive must refuse it with
    // badClass when storing and when loading.
    DECLARE_DYNCREATE(CNotArchived)
};
IMPLEMENT_DYNCREATE(CNotArchived, CObject)

namespace {

typedef std::vector<BYTE> Bytes;

// The left operand is a copy, so fixtures can be chained from many pieces without changing any
// named one.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Takes the characters without the terminating zero, as archive strings and class names carry
// none.
Bytes Text(const char* s)
{
    return Bytes(s, s + std::strlen(s));
}

// The new-class record: tag, schema, name length, name.
Bytes NewClass(const char* name, WORD schema)
{
    WORD n = (WORD)std::strlen(name);
    // Schema and length go low byte first: NewClass("CPoint2", 1) is FF FF 01 00 07 00 and then
    // the seven letters.
    return Bytes{0xFF, 0xFF, (BYTE)schema, (BYTE)(schema >> 8), (BYTE)n, (BYTE)(n >> 8)} + Text(name);
}

Bytes Long(LONG v)
{
    // Going through the unsigned type keeps the shifts well defined for negative values; -2
    // becomes FE FF FF FF.
    DWORD d = (DWORD)v;
    return Bytes{(BYTE)d, (BYTE)(d >> 8), (BYTE)(d >> 16), (BYTE)(d >> 24)};
}

// Runs the callback on a storing archive over an empty file and returns what reached the file.
// Each call has a new archive, so class and object indexes start again at 1.
Bytes Store(const std::function<void(CArchive&)>& write)
{
    CByteFileDouble file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        // Closing pushes the buffered bytes to the file; only after that does the file hold the
        // complete output.
        ar.Close();
    }
    return file.Bytes();
}

// Runs the callback on a loading archive over a copy of the bytes. Exceptions pass through to the
// caller, and the archive, declared last, is destroyed before the file it uses.
void Load(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    CByteFileDouble file(bytes);
    CArchive ar(&file, CArchive::load);
    read(ar);
}

// ---- primitives ------------------------------------------------------------------------------

TEST(Archive, PrimitivesAreLittleEndianAtTheirWidth)
{
    Bytes out = Store([](CArchive& ar) {
        ar << (BYTE)0x12 << (WORD)0x3456 << (LONG)-2 << (DWORD)0x89ABCDEF << (short)-1 << 'A';
        ar << 1.5f << 2.0;
    });
    // The order follows the insertions above. 1.5f is 0x3FC00000 and so ends in C0 3F; 2.0 has
    // only its top byte set, 0x40, which comes last.
    Bytes expected = Bytes{0x12, 0x56, 0x34, 0xFE, 0xFF, 0xFF, 0xFF, 0xEF, 0xCD, 0xAB, 0x89, 0xFF, 0xFF, 'A'} +
                     Bytes{0x00, 0x00, 0xC0, 0x3F} + Bytes{0, 0, 0, 0, 0, 0, 0, 0x40};
    EXPECT_EQ(expected, out);

    // Nothing in the stream marks a field's type, so the values must be read back with the same
    // types in the same order.
    Load(out, [](CArchive& ar) {
        BYTE b;
        WORD w;
        LONG l;
        DWORD d;
        short s;
        char c;
        float f;
        double g;
        ar >> b >> w >> l >> d >> s >> c >> f >> g;
        EXPECT_EQ(0x12, b);
        EXPECT_EQ(0x3456, w);
        EXPECT_EQ(-2, l);
        EXPECT_EQ(0x89ABCDEFu, d);
        EXPECT_EQ(-1, s);
        EXPECT_EQ('A', c);
        EXPECT_EQ(1.5f, f);
        EXPECT_EQ(2.0, g);
    });
}

// A count below 0xFFFF is a plain WORD. 0xFFFF is the escape itself, so from that value on the
// escape is followed by the whole count as a DWORD: 0x12345 gives FF FF 45 23 01 00.
TEST(Archive, CountsUseWordThenEscapedDword)
{
    struct Case {
        DWORD count;
        Bytes bytes;
    } cases[] = {
        {0, {0x00, 0x00}},
        {0x1234, {0x34, 0x12}},
        {0xFFFE, {0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {0x12345, {0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        Bytes out = Store([&](CArchive& ar) { ar.WriteCount(c.count); });
        EXPECT_EQ(c.bytes, out) << c.count;
        Load(out, [&](CArchive& ar) { EXPECT_EQ(c.count, ar.ReadCount()); });
    }
}

// The length takes one byte up to 254, then FF and a WORD, then FF FF FF and a DWORD. The WORD
// form stops at 0xFFFD, because 0xFFFE would give FF FE FF, which announces a wide string.
TEST(Archive, StringLengthPrefixes)
{
    struct Case {
        int length;
        Bytes prefix;
    } cases[] = {
        {0, {0x00}},
        {1, {0x01}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}}, // never the wide marker
        {0x10000, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        CString s('q', c.length);
        Bytes out = Store([&](CArchive& ar) { ar << s; });
        // This must stop the test on a mismatch, since the next line slices the output by the
        // prefix size and needs that many bytes to be there.
        ASSERT_EQ(c.prefix.size() + (size_t)c.length, out.size()) << c.length;
        EXPECT_EQ(c.prefix, Bytes(out.begin(), out.begin() + (long)c.prefix.size())) << c.length;
        Load(out, [&](CArchive& ar) {
            CString back;
            ar >> back;
            EXPECT_EQ(c.length, back.GetLength());
            EXPECT_TRUE(back == s);
        });
    }
}

TEST(Archive, WideStringsFromWideBuildsReadAsAnsi)
{
    // FF FE FF marks a wide string, and 03 counts characters, not bytes. The three two-byte units
    // are 0x0061, 0x00E9 and 0x4E2D; the last has no ANSI form here and is expected as a question
    // mark.
    Bytes in = Bytes{0xFF, 0xFE, 0xFF, 0x03, 'a', 0, 0xE9, 0, 0x2D, 0x4E};
    Load(in, [](CArchive& ar) {
        CString s;
        ar >> s;
        EXPECT_STREQ("a\xe9?", (LPCTSTR)s);
    });
}

// ---- object references -------------------------------------------------------------------------

TEST(Archive, SecondWriteOfAnObjectIsABackReference)
{
    CPoint2 p(1, 2);
    // The first write emits the class record and the data, the second just the index 2, and a null
    // pointer is the tag 0.
    Bytes out = Store([&](CArchive& ar) { ar << &p << &p << (CObject*)NULL; });
    // class gets index 1, the object index 2
    Bytes expected = NewClass("CPoint2", 1) + Long(1) + Long(2) + Bytes{0x02, 0x00} + Bytes{0x00, 0x00};
    EXPECT_EQ(expected, out);

    Load(out, [](CArchive& ar) {
        CPoint2 *a, *b, *c;
        ar >> a >> b >> c;
        ASSERT_NE(nullptr, a);
        EXPECT_EQ(a, b);
        EXPECT_EQ(nullptr, c);
        EXPECT_EQ(1, a->m_x);
        EXPECT_EQ(2, a->m_y);
        // b is the same object and c is null, so one delete frees everything that was loaded.
        delete a;
    });
}

TEST(Archive, SecondObjectOfAClassUsesAClassBackReference)
{
    CPoint2 p(1, 2), q(3, 4);
    CLine line;
    line.m_name = "ab";
    // The line deletes its ends, so they must come from the heap, unlike p and q, which the
    // archive merely reads.
    line.m_pFrom = new CPoint2(5, 6);
    line.m_pTo = line.m_pFrom;
    Bytes out = Store([&](CArchive& ar) { ar << &p << &q << &line << &q << &p; });
    // Classes and objects share one numbering. A class reference is the index with the high bit
    // set, so class 1 is 0x8001, stored as 01 80; an object reference is the bare index, so object
    // 6 is 06 00.
    Bytes expected = NewClass("CPoint2", 1) + Long(1) + Long(2) // class 1, object 2
                     + Bytes{0x01, 0x80} + Long(3) + Long(4)       // object 3
                     + NewClass("CLine", 3) + Bytes{0x02, 'a', 'b'} // class 4, object 5
                     + Bytes{0x01, 0x80} + Long(5) + Long(6)       // object 6
                     + Bytes{0x06, 0x00}                           // the same end again
                     + Bytes{0x03, 0x00} + Bytes{0x02, 0x00};
    EXPECT_EQ(expected, out);

    Load(out, [](CArchive& ar) {
        CObject *a, *b, *c, *d, *e;
        ar >> a >> b >> c >> d >> e;
        // Checked before the cast below, which does no check of its own.
        ASSERT_TRUE(c->IsKindOf(RUNTIME_CLASS(CLine)));
        CLine* l = static_cast<CLine*>(c);
        EXPECT_STREQ("ab", (LPCTSTR)l->m_name);
        EXPECT_EQ(l->m_pFrom, l->m_pTo);
        EXPECT_EQ(5, l->m_pFrom->m_x);
        EXPECT_EQ(b, d);
        EXPECT_EQ(a, e);
        EXPECT_EQ(4, static_cast<CPoint2*>(b)->m_y);
        delete a;
        delete b;
        // Frees the line together with its shared end; d and e are the objects already deleted as
        // b and a.
        delete c;
    });
}

TEST(Archive, IndexesFrom0x7FFFUseBigTags)
{
    // Small tags end at index 0x7FFE: 0x7FFF as an object tag is the big-tag marker, and with the
    // class bit it would be 0xFFFF, the new-class tag. Class 1 and 0x7FFD objects end exactly on
    // that limit.
    const int kFirst = 0x7FFD; // class 1 plus objects 2..0x7FFE fill the small range
    std::vector<CEmpty*> empties;
    for (int i = 0; i < kFirst; ++i)
        empties.push_back(new CEmpty);
    CPoint2 p(7, 8), q(9, 10);
    Bytes out = Store([&](CArchive& ar) {
        for (CEmpty* e : empties)
            ar << e;
        ar << &p;         // class CPoint2 gets 0x7FFF, p 0x8000
        ar << &q;         // class reference 0x7FFF: big
        ar << &p;         // object 0x8000: big
        ar << empties.back(); // object 0x7FFE: still small
        ar << empties[0];     // object 2: small
    });
    Bytes head = NewClass("CEmpty", 1);
    ASSERT_TRUE(std::equal(head.begin(), head.end(), out.begin()));
    // The first CEmpty is the class record alone, and each of the other kFirst - 1 objects adds a
    // two-byte class reference.
    size_t tailStart = head.size() + 2 * (size_t)(kFirst - 1);
    for (size_t i = head.size(); i < tailStart; i += 2)
        ASSERT_EQ((Bytes{0x01, 0x80}), Bytes(out.begin() + (long)i, out.begin() + (long)i + 2)) << i;
    // A big tag is FF 7F followed by a DWORD whose top bit marks a class: class 0x7FFF becomes
    // 0x80007FFF, stored as FF 7F 00 80, and object 0x8000 is 00 80 00 00. The class record of
    // CPoint2 needs no index, so it looks the same as ever.
    Bytes tail = NewClass("CPoint2", 1) + Long(7) + Long(8)        //
                 + Bytes{0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x80} + Long(9) + Long(10) //
                 + Bytes{0xFF, 0x7F, 0x00, 0x80, 0x00, 0x00}  //
                 + Bytes{0xFE, 0x7F} + Bytes{0x02, 0x00};
    EXPECT_EQ(tail, Bytes(out.begin() + (long)tailStart, out.end()));

    Load(out, [&](CArchive& ar) {
        std::vector<CObject*> got;
        // Covers the empties, p, q and the three back references; NULL asks for no particular
        // class.
        for (int i = 0; i < kFirst + 5; ++i)
            got.push_back(ar.ReadObject(NULL));
        CObject* p1 = got[kFirst];
        CObject* q1 = got[kFirst + 1];
        EXPECT_EQ(p1, got[kFirst + 2]);
        EXPECT_EQ(got[kFirst - 1], got[kFirst + 3]);
        EXPECT_EQ(got[0], got[kFirst + 4]);
        EXPECT_EQ(10, static_cast<CPoint2*>(q1)->m_y);
        // The last three entries repeat earlier pointers and must not be deleted again.
        for (int i = 0; i < kFirst + 2; ++i)
            delete got[i];
    });
    for (CEmpty* e : empties)
        delete e;
}

TEST(Archive, ReadObjectChecksTheRequestedClass)
{
    CPoint2 p(1, 1);
    Bytes out = Store([&](CArchive& ar) { ar << &p << &p; });
    Load(out, [](CArchive& ar) {
        // Reading the first reference puts the object in the archive's table, so the second read
        // finds it there and has to compare its class with the one requested.
        CObject* first = ar.ReadObject(RUNTIME_CLASS(CPoint2));
        try {
            ar.ReadObject(RUNTIME_CLASS(CLine)); // the back-reference is a CPoint2
            ADD_FAILURE();
        } catch (CArchiveException* e) {
            EXPECT_EQ(CArchiveException::badClass, e->m_cause);
            e->Delete();
        }
        // The failed second read does not take the object away; it still belongs to the test.
        delete first;
    });
}

TEST(Archive, VersionableSchemaReadsOlderDataAndReportsIt)
{
    // Schema 1 data ends after the value 5; the current form adds the weight 9.
    Bytes older = NewClass("CVersioned", 1) + Bytes{0x05, 0x00};
    Bytes current = NewClass("CVersioned", 2) + Bytes{0x05, 0x00, 0x09, 0x00};
    CVersioned v;
    v.m_value = 5;
    v.m_weight = 9;
    EXPECT_EQ(current, Store([&](CArchive& ar) { ar << &v; })); // stored without the flag bit
    struct Case {
        Bytes bytes;
        UINT schema;
        WORD weight;
    } cases[] = {{older, 1, 0}, {current, 2, 9}};
    for (const Case& c : cases) {
        Load(c.bytes, [&](CArchive& ar) {
            CVersioned* p;
            ar >> p;
            EXPECT_EQ(c.schema, p->m_schemaSeen);
            EXPECT_EQ(5, p->m_value);
            EXPECT_EQ(c.weight, p->m_weight);
            EXPECT_EQ((UINT)-1, ar.GetObjectSchema()); // reading reset it
            delete p;
        });
    }
}

TEST(Archive, SerializeClassWritesAndChecksTheClass)
{
    // The class table works here as it does for objects: the first call writes the full record,
    // the second the reference 01 80.
    Bytes out = Store([](CArchive& ar) {
        ar.SerializeClass(RUNTIME_CLASS(CPoint2));
        ar.SerializeClass(RUNTIME_CLASS(CPoint2));
    });
    EXPECT_EQ(NewClass("CPoint2", 1) + Bytes({0x01, 0x80}), out);
    Load(out, [](CArchive& ar) {
        ar.SerializeClass(RUNTIME_CLASS(CPoint2));
        EXPECT_EQ(1u, ar.GetObjectSchema());
        // Asking for the base class CObject accepts any class derived from it, and the result is
        // the class actually stored, not the one asked for.
        EXPECT_EQ(RUNTIME_CLASS(CPoint2), ar.ReadClass(RUNTIME_CLASS(CObject)));
    });
}

// ---- corrupt input ---------------------------------------------------------------------------

struct CorruptCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only characters
    // that are legal there.
    const char* name;
    Bytes bytes;
    int cause;
};

class CorruptInput : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptInput, RaisesArchiveExceptionWithCause)
{
    const CorruptCase& c = GetParam();
    int cause = -1;
    // A set, because a back reference hands out the same pointer again and it may be deleted only
    // once.
    std::set<CObject*> got; // objects handed out before the error are the caller's to free
    try {
        Load(c.bytes, [&](CArchive& ar) {
            // The loop has no exit of its own: it reads objects until the bad bytes or the end of
            // the data raise an exception.
            for (;;)
                got.insert(ar.ReadObject(NULL));
        });
    } catch (CArchiveException* e) {
        cause = e->m_cause;
        e->Delete();
    }
    for (CObject* p : got)
        delete p;
    EXPECT_EQ(c.cause, cause);
}

// Most rows start with valid records, so the error comes from one spot. In StringTooLong the
// length is 0x7FFFFFFF and is refused as such; StringCut claims 0x0FFFFFFF, which is let through
// and then runs out of data after one character. After NewClass("CEmpty", 1) the class is index 1
// and the object index 2, so 01 00 names a class as an object and 02 80 an object as a class.
const CorruptCase kCorrupt[] = {
    {"Empty", {}, CArchiveException::endOfFile},
    {"HalfTag", {0xFF}, CArchiveException::endOfFile},
    {"ObjectDataMissing", NewClass("CLine", 3), CArchiveException::endOfFile},
    {"StringTooLong", NewClass("CLine", 3) + Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, CArchiveException::badIndex},
    {"NameCut", Bytes{0xFF, 0xFF, 0x03, 0x00, 0x05, 0x00, 'C', 'L'}, CArchiveException::endOfFile},
    {"UnknownClass", NewClass("CNope", 1), CArchiveException::badClass},
    {"NotSerializable", NewClass("CNotArchived", 0xFFFF), CArchiveException::badClass},
    {"LongName", NewClass("CAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", 1),
     CArchiveException::badClass},
    {"WrongSchema", NewClass("CLine", 2), CArchiveException::badSchema},
    {"ClassRefBeforeAnyClass", {0x01, 0x80}, CArchiveException::badIndex},
    {"ObjectRefAhead", {0x05, 0x00}, CArchiveException::badIndex},
    {"ObjectRefToAClass", NewClass("CEmpty", 1) + Bytes{0x01, 0x00}, CArchiveException::badIndex},
    {"ClassRefToAnObject", NewClass("CEmpty", 1) + Bytes{0x02, 0x80}, CArchiveException::badIndex},
    {"BigTagCut", {0xFF, 0x7F, 0x01}, CArchiveException::endOfFile},
    {"BigObjectRefAhead", {0xFF, 0x7F, 0x00, 0x00, 0x01, 0x00}, CArchiveException::badIndex},
    {"BigClassRefAhead", {0xFF, 0x7F, 0x01, 0x00, 0x00, 0x80}, CArchiveException::badIndex},
    {"DataCut", NewClass("CPoint2", 1) + Long(1) + Bytes{0x02}, CArchiveException::endOfFile},
    // A line whose string claims more bytes than there are: the half-read line is freed.
    {"StringCut", NewClass("CLine", 3) + Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 'x'},
     CArchiveException::endOfFile},
    {"NestedCut", NewClass("CLine", 3) + Bytes{0x00} + NewClass("CPoint2", 1) + Long(1), CArchiveException::endOfFile},
    {"NestedWrongClass", NewClass("CLine", 3) + Bytes{0x00} + NewClass("CEmpty", 1), CArchiveException::badClass},
};
INSTANTIATE_TEST_SUITE_P(Archive, CorruptInput, ::testing::ValuesIn(kCorrupt),
                         [](const ::testing::TestParamInfo<CorruptCase>& i) { return std::string(i.param.name); });

TEST(Archive, WrongDirectionIsRefused)
{
    CByteFileDouble file;
    CArchive store(&file, CArchive::store);
    try {
        BYTE b;
        store >> b;
        ADD_FAILURE();
    } catch (CArchiveException* e) {
        EXPECT_EQ(CArchiveException::writeOnly, e->m_cause);
        e->Delete();
    }
    // Abort lets go of the file without flushing, so nothing more happens when the archive is
    // destroyed at the end of the test.
    store.Abort();
    CByteFileDouble in(Bytes{1, 2});
    CArchive load(&in, CArchive::load);
    try {
        load << (BYTE)1;
        ADD_FAILURE();
    } catch (CArchiveException* e) {
        EXPECT_EQ(CArchiveException::readOnly, e->m_cause);
        e->Delete();
    }
    try {
        CNotArchived n;
        CByteFileDouble out;
        CArchive ar(&out, CArchive::store);
        // The direction is right this time; the refusal comes from the class, which has no serial
        // support.
        ar << &n;
        ADD_FAILURE();
    } catch (CArchiveException* e) {
        EXPECT_EQ(CArchiveException::badClass, e->m_cause);
        e->Delete();
    }
}

// ---- buffering -------------------------------------------------------------------------------

TEST(Archive, BufferingKeepsOrderAndFlushGivesBackUnreadBytes)
{
    Bytes big(1000);
    // The factor 7 is odd, so the pattern repeats only every 256 bytes, and a 128-byte buffer
    // block lost, doubled or swapped would show in the comparison.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = (BYTE)(i * 7);
    CByteFileDouble file;
    {
        CArchive ar(&file, CArchive::store, 128);
        ar << (BYTE)1;
        // The byte written before is still in the buffer and must reach the file ahead of this
        // block.
        ar.Write(big.data(), (UINT)big.size()); // larger than the buffer
        ar << (WORD)0x0302;
        ar.Close();
        EXPECT_EQ(nullptr, ar.GetFile());
    }
    ASSERT_EQ(1003u, file.Bytes().size());
    EXPECT_EQ(big, Bytes(file.Bytes().begin() + 1, file.Bytes().end() - 2));

    CByteFileDouble in(file.Bytes());
    CArchive ar(&in, CArchive::load, 128);
    BYTE b;
    ar >> b;
    Bytes back(1000);
    EXPECT_EQ(1000u, ar.Read(back.data(), 1000));
    EXPECT_EQ(big, back);
    // Takes 02, the low byte of 0x0302, and leaves the 03 unread in the archive.
    EXPECT_EQ(1u, ar.Read(&b, 1));
    ar.Flush();
    EXPECT_EQ(1002u, in.GetPosition()); // the last byte went back to the file
    Bytes rest(10);
    EXPECT_EQ(1u, ar.Read(rest.data(), 10)); // short read at the end, no exception
}

TEST(Archive, CallersBufferOfAnySizeIsUsedWithinItsBounds)
{
    // Sizes 1 and 3 are smaller than a DWORD, so a single value has to be split over several
    // buffer fills; 200 holds everything at once.
    for (int size : {1, 3, 200}) {
        std::vector<BYTE> buffer((size_t)size + 1, 0xCC); // one guard byte past the end
        CByteFileDouble file;
        {
            CArchive ar(&file, CArchive::store, size, buffer.data());
            ar << (DWORD)0x01020304 << (WORD)0x0506;
        }
        // The archive above has gone out of scope, and its destructor has flushed the buffer, so
        // the file is complete here.
        EXPECT_EQ((Bytes{4, 3, 2, 1, 6, 5}), file.Bytes()) << size;
        EXPECT_EQ(0xCC, buffer[(size_t)size]) << size;
        CByteFileDouble in(file.Bytes());
        CArchive ar(&in, CArchive::load, size, buffer.data());
        DWORD d;
        WORD w;
        ar >> d >> w;
        EXPECT_EQ(0x01020304u, d);
        EXPECT_EQ(0x0506, w);
        EXPECT_EQ(0xCC, buffer[(size_t)size]) << size;
    }
    CByteFileDouble file;
    {
        BYTE unused[4];
        CArchive ar(&file, CArchive::store, 0, unused); // no size: the archive uses its own buffer
        ar << (DWORD)7;
    }
    EXPECT_EQ((Bytes{7, 0, 0, 0}), file.Bytes());
}

TEST(Archive, DestructorFlushesUnlessAskedNotTo)
{
    CByteFileDouble a, b;
    {
        CArchive ar(&a, CArchive::store);
        ar << (DWORD)1;
    }
    {
        // The four bytes fit in the buffer and were not yet written, so without the flush they are
        // dropped and the file stays empty.
        CArchive ar(&b, CArchive::store | CArchive::bNoFlushOnDelete);
        ar << (DWORD)1;
    }
    EXPECT_EQ(4u, a.Bytes().size());
    EXPECT_EQ(0u, b.Bytes().size());
}

TEST(Archive, TextLines)
{
    Bytes out = Store([](CArchive& ar) {
        ar.WriteString("first\r\n");
        ar.WriteString("second\n");
        ar.WriteString("third");
    });
    EXPECT_EQ(Text("first\r\nsecond\nthird"), out);
    Load(out, [](CArchive& ar) {
        CString line;
        // The line end is consumed but not returned, whether it is a carriage return with a
        // newline or a newline alone.
        EXPECT_TRUE(ar.ReadString(line));
        EXPECT_STREQ("first", (LPCTSTR)line);
        // Room for three characters and the terminator. The rest of the line stays in the archive,
        // so the next read returns "ond".
        char buf[4];
        EXPECT_STREQ("sec", ar.ReadString(buf, sizeof(buf))); // cut to the buffer
        EXPECT_TRUE(ar.ReadString(line));
        EXPECT_STREQ("ond", (LPCTSTR)line);
        // A last line without a newline still counts as a line; only the call after it reports the
        // end.
        EXPECT_TRUE(ar.ReadString(line));
        EXPECT_STREQ("third", (LPCTSTR)line);
        EXPECT_FALSE(ar.ReadString(line));
        EXPECT_EQ(nullptr, ar.ReadString(buf, sizeof(buf)));
    });
}

// ---- collections -------------------------------------------------------------------------------

TEST(ArchiveCollections, PlainArraysListsAndMaps)
{
    CDWordArray dw;
    dw.Add(1);
    dw.Add(0x01020304);
    CByteArray by;
    by.Add(0xAA);
    CWordArray wo;
    wo.Add(0x1234);
    CStringArray sa;
    sa.Add("a");
    sa.Add("");
    CStringList sl;
    sl.AddTail("x");
    CMapStringToString ss;
    // With one pair in each map the expected bytes do not depend on the order in which a map is
    // walked.
    ss["k"] = "v";
    CArray<WORD, WORD> tw;
    tw.Add(1);
    tw.Add(2);
    CList<CString, const CString&> tl;
    tl.AddTail(CString("yz"));
    CMap<WORD, WORD, DWORD, DWORD> tm;
    tm[3] = 4;

    // Serialize is called directly, so the bytes start with the element count and hold no class
    // record. CString elements have their length prefix in the templates too.
    struct Case {
        const char* name;
        CObject* object;
        Bytes bytes;
    } cases[] = {
        {"CDWordArray", &dw, {0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x04, 0x03, 0x02, 0x01}},
        {"CByteArray", &by, {0x01, 0x00, 0xAA}},
        {"CWordArray", &wo, {0x01, 0x00, 0x34, 0x12}},
        {"CStringArray", &sa, {0x02, 0x00, 0x01, 'a', 0x00}},
        {"CStringList", &sl, {0x01, 0x00, 0x01, 'x'}},
        {"CMapStringToString", &ss, {0x01, 0x00, 0x01, 'k', 0x01, 'v'}},
        {"CArray<WORD>", &tw, {0x02, 0x00, 0x01, 0x00, 0x02, 0x00}},
        {"CList<CString>", &tl, {0x01, 0x00, 0x02, 'y', 'z'}},
        {"CMap<WORD,DWORD>", &tm, {0x01, 0x00, 0x03, 0x00, 0x04, 0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        Bytes out = Store([&](CArchive& ar) { c.object->Serialize(ar); });
        EXPECT_EQ(c.bytes, out) << c.name;
        // Loading into a fresh object of the same kind and storing again gives the same bytes.
        CObject* fresh = nullptr;
        // The template collections have no create function in their runtime class and are built by
        // hand below. The last branch takes whatever is left for the map, so another template case
        // needs a branch of its own.
        if (c.object->GetRuntimeClass()->m_pfnCreateObject != NULL)
            fresh = c.object->GetRuntimeClass()->CreateObject();
        else if (c.object == &tw)
            fresh = new CArray<WORD, WORD>;
        else if (c.object == &tl)
            fresh = new CList<CString, const CString&>;
        else
            fresh = new CMap<WORD, WORD, DWORD, DWORD>;
        Load(out, [&](CArchive& ar) { fresh->Serialize(ar); });
        EXPECT_EQ(c.bytes, Store([&](CArchive& ar) { fresh->Serialize(ar); })) << c.name;
        delete fresh;
    }
}

// Takes three bytes in the archive, but four in memory because of the padding after b.
struct Pair {
    WORD a;
    BYTE b;
};

// Written field by field, never as the padded struct.
void AFXAPI SerializeElements(CArchive& ar, Pair* p, int n)
{
    // Being a non-template function, it is preferred over the template default. It is found
    // through the namespace of Pair and so must stay in the same one. A count of 0 does nothing.
    for (; n-- > 0; ++p) {
        if (ar.IsStoring())
            ar << p->a << p->b;
        else
            ar >> p->a >> p->b;
    }
}

TEST(ArchiveCollections, OwnSerializeElementsWinsOverTheBytewiseDefault)
{
    CArray<Pair, const Pair&> a;
    a.Add(Pair{0x0102, 3});
    a.Add(Pair{0x0405, 6});
    Bytes out = Store([&](CArchive& ar) { a.Serialize(ar); });
    EXPECT_EQ((Bytes{0x02, 0x00, 0x02, 0x01, 0x03, 0x05, 0x04, 0x06}), out);
    CArray<Pair, const Pair&> back;
    Load(out, [&](CArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(2, back.GetSize());
    EXPECT_EQ(0x0405, back[1].a);
    EXPECT_EQ(6, back[1].b);
}

TEST(ArchiveCollections, ClassElementsWithoutTheirOwnFormAreRefused)
{
    // Compiles (the virtual Serialize is always there) but never writes the elements' pointers.
    CList<std::string, const std::string&> l;
    l.AddTail(std::string("x"));
    int caught = 0;
    try {
        // The list needs at least one element, as the refusal comes from serializing elements.
        Store([&](CArchive& ar) { l.Serialize(ar); });
    } catch (CNotSupportedException* e) {
        ++caught;
        e->Delete();
    }
    EXPECT_EQ(1, caught);
}

TEST(ArchiveCollections, ObjectCollectionsWriteObjectReferences)
{
    CPoint2 p(1, 2);
    Bytes pointOnce = NewClass("CPoint2", 1) + Long(1) + Long(2);
    CObArray oa;
    oa.Add(&p);
    oa.Add(NULL);
    oa.Add(&p);
    CObList ol;
    ol.AddTail(&p);
    ol.AddTail((CObject*)NULL);
    ol.AddTail(&p);
    // Count 3, then p in full as class 1 and object 2, the null tag, and the reference 02 00.
    Bytes listForm = Bytes{0x03, 0x00} + pointOnce + Bytes{0x00, 0x00, 0x02, 0x00};
    EXPECT_EQ(listForm, Store([&](CArchive& ar) { oa.Serialize(ar); }));
    EXPECT_EQ(listForm, Store([&](CArchive& ar) { ol.Serialize(ar); }));

    CMapWordToOb wm;
    wm[5] = &p;
    EXPECT_EQ(Bytes({0x01, 0x00, 0x05, 0x00}) + pointOnce, Store([&](CArchive& ar) { wm.Serialize(ar); }));
    CMapStringToOb sm;
    sm["p"] = &p;
    EXPECT_EQ(Bytes({0x01, 0x00, 0x01, 'p'}) + pointOnce, Store([&](CArchive& ar) { sm.Serialize(ar); }));

    // The array as an object of its own: its class record first, then its form.
    Bytes whole = NewClass("CObArray", 0) + Bytes{0x03, 0x00} + pointOnce + Bytes{0x00, 0x00, 0x04, 0x00};
    EXPECT_EQ(whole, Store([&](CArchive& ar) { ar << &oa; }));
    Load(whole, [](CArchive& ar) {
        CObArray* back;
        ar >> back;
        ASSERT_EQ(3, back->GetSize());
        EXPECT_EQ(back->GetAt(0), back->GetAt(2));
        EXPECT_EQ(nullptr, back->GetAt(1));
        EXPECT_EQ(2, static_cast<CPoint2*>(back->GetAt(0))->m_y);
        // The array does not own its elements, so the point is deleted separately, and once, as
        // entries 0 and 2 are the same object.
        delete back->GetAt(0);
        delete back;
    });
}

TEST(ArchiveCollections, CorruptCountsEndInEndOfFileNotAHugeBlock)
{
    // The escape FF FF, the count 0x7FFFFFFF and a single byte of data. Reserving memory for the
    // whole count up front would fail in a different way from the expected endOfFile.
    const Bytes huge = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x01};
    // Each entry makes a new collection, so what one failed load leaves behind cannot affect the
    // next.
    std::vector<std::function<CObject*()>> makers = {
        [] { return new CDWordArray; },       [] { return new CByteArray; },
        [] { return new CWordArray; },        [] { return new CStringArray; },
        [] { return new CObArray; },          [] { return new CObList; },
        [] { return new CStringList; },       [] { return new CMapStringToString; },
        [] { return new CMapWordToOb; },      [] { return new CMapStringToOb; },
    };
    for (auto& make : makers) {
        CObject* c = make();
        int cause = -1;
        try {
            Load(huge, [&](CArchive& ar) { c->Serialize(ar); });
        } catch (CArchiveException* e) {
            cause = e->m_cause;
            e->Delete();
        }
        EXPECT_EQ(CArchiveException::endOfFile, cause) << c->GetRuntimeClass()->m_lpszClassName;
        delete c;
    }
}

} // namespace
