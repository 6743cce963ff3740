// User attributes: value types and text forms, equality, the sorted map and its archive form.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ArchiveBytes.h"
#include "CGXAbstractNumberFormattingImp.h"
#include "CGXEllipseUserAttribute.h"
#include "CGXGridGlobals.h"
#include "CGXUserAttribute.h"
#include "CGXUserAttributeMap.h"

namespace user_attribute_test {

using namespace gridtest;

namespace {

// Number formatting as the grid's feature would install it: plain C number reading.
class FakeNumbers : public CGXAbstractNumberFormattingImp {
public:
    // Accepts a text only when strtod used at least one character and stopped at its end. "12"
    // passes, "42 apples" stops at the blank and fails, and an empty text fails because nothing
    // was read.
    BOOL GetNumber(LPCTSTR pszText, double& d) override
    {
        char* end = nullptr;
        d = std::strtod(pszText, &end);
        return end != pszText && *end == 0;
    }
};

// The formatter is a member, so the application's pointer is good just as long as this object
// lives. The destructor sets null rather than an earlier value, so two of these must not be
// nested.
class NumbersInstalled {
public:
    NumbersInstalled() { GXGetAppData()->m_pNumberFormattingImp = &m_imp; }
    ~NumbersInstalled() { GXGetAppData()->m_pNumberFormattingImp = nullptr; }

private:
    FakeNumbers m_imp;
};

std::string Text(const CGXAbstractUserAttribute& a) { return (LPCTSTR)a.GetValue(); }

TEST(UserAttribute, TypesFromTexts)
{
    struct Case { const char* text; bool numbers; DWORD type; const char* back; } cases[] = {
        {"12", false, 3, "12"},
        {"12", true, 5, "12"},
        {"1.5", true, 5, "1.5"},
        {"1.50", true, 3, "1.50"},   // prints back differently: stays a text
        {"abcdefgh", true, 3, "abcdefgh"},
        {"abcdefghi", true, 4, "abcdefghi"},
        {"", true, 3, ""},
    };
    for (auto& c : cases) {
        // Has to exist before the attribute is built, because the constructor decides the type
        // from the text and the installed formatter. "12" is a text of type 3 without a formatter
        // and a number of type 5 with one. Texts of up to eight characters have type 3, longer
        // ones type 4.
        NumbersInstalled* n = c.numbers ? new NumbersInstalled : nullptr;
        CGXUserAttribute a(c.text);
        EXPECT_EQ(a.GetValueType(), c.type) << c.text;
        EXPECT_EQ(Text(a), c.back) << c.text;
        delete n;
    }
    CGXUserAttribute set;
    // The constructor and SetValue treat an empty text differently: the first gives an empty text
    // of type 3, the second resets the value to type 0.
    set.SetValue("");
    EXPECT_EQ(set.GetValueType(), 0u) << "setting the empty text empties the value";
    EXPECT_FALSE(set.IsEqual(CGXUserAttribute(""))) << "type 0 and an empty type-3 text differ";
}

TEST(UserAttribute, TextFormsAndConversions)
{
    CGXUserAttribute w8;
    const BYTE bytes[8] = {1, 0, 0, 0, 0xFF, 0, 0, 0};
    // The eight bytes are read as two 32-bit numbers, low byte first: 1 and 0xFF. The text shows
    // each with eight hex digits, which gives "00000001000000ff".
    w8.SetByte8(bytes);
    // Conversions to LONG cut the fraction off (2.75 gives 2), wrap an unsigned value (4000000000
    // becomes -294967296) and give 0x80000000 for a double out of range. A text yields its leading
    // number and ignores the rest.
    struct Case { const CGXUserAttribute* a; const char* text; LONG l; double d; } cases[] = {
        {new CGXUserAttribute((LONG)-5), "-5", -5, -5.0},
        {new CGXUserAttribute((DWORD)4000000000u), "4000000000", (LONG)4000000000u, 4000000000.0},
        {new CGXUserAttribute(2.75), "2.75", 2, 2.75},
        {new CGXUserAttribute(-1e12), "-1000000000000", (LONG)0x80000000u, -1e12},
        {new CGXUserAttribute("42 apples"), "42 apples", 42, 42.0},
        {&w8, "00000001000000ff", 0, 0.0},
    };
    for (auto& c : cases) {
        EXPECT_EQ(Text(*c.a), c.text);
        EXPECT_EQ(c.a->GetLongValue(), c.l) << c.text;
        EXPECT_EQ(c.a->GetDoubleValue(), c.d) << c.text;
        CGXAbstractUserAttribute* clone = c.a->Clone();
        EXPECT_TRUE(clone->IsEqual(*c.a)) << c.text;
        EXPECT_EQ(Text(*clone), c.text);
        delete clone;
        // This row points at the local w8 and not at an object made with new, so it must not be
        // deleted.
        if (c.a != &w8)
            delete c.a;
    }
}

TEST(UserAttribute, Equality)
{
    CGXUserAttribute a("x"), b("x");
    a.m_nId = 1;
    b.m_nId = 2;
    EXPECT_FALSE(a.IsEqual(b)) << "different ids";
    b.m_nId = 1;
    EXPECT_TRUE(a.IsEqual(b));
    // With the ids equal again, the type decides: a text and a LONG are unequal.
    EXPECT_FALSE(a.IsEqual(CGXUserAttribute((LONG)1)));
    CGXEllipseUserAttribute e1(2), e2(2), e3(3);
    e1.m_nId = 7;
    e2.m_nId = 8;
    EXPECT_TRUE(e1.IsEqual(e2)) << "ellipse attributes compare their modes only";
    EXPECT_FALSE(e1.IsEqual(e3));
    // An ellipse attribute counts as empty and has no text even though it holds a mode. The mode
    // is reachable through GetLongValue.
    EXPECT_TRUE(e1.IsEmpty());
    EXPECT_EQ(Text(e1), "");
    EXPECT_EQ(e3.GetLongValue(), 3);
}

TEST(UserAttribute, ArchiveFormsByType)
{
    const BYTE words[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    CGXUserAttribute w8;
    w8.SetByte8(words);
    // The first byte is the type. Number types always take eight more bytes, low byte first, so -2
    // is FE FF FF FF followed by four zeros. Texts store a length byte and their characters
    // instead.
    struct Case { const CGXUserAttribute* a; Bytes bytes; } cases[] = {
        {new CGXUserAttribute(1.5), {5, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
        {new CGXUserAttribute((LONG)-2), {1, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
        {new CGXUserAttribute((DWORD)7), {2, 7, 0, 0, 0, 0, 0, 0, 0}},
        {new CGXUserAttribute("abcdefgh"), {3, 8, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}},
        {new CGXUserAttribute("abcdefghi"), {4, 9, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'}},
        {new CGXUserAttribute(), {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {static_cast<CGXUserAttribute*>(w8.Clone()), {6, 1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (auto& c : cases) {
        // Serialize both stores and loads, so it is not const, although storing leaves the value
        // alone.
        CGXUserAttribute* a = const_cast<CGXUserAttribute*>(c.a);
        Bytes got = Store([&](CArchive& ar) { a->Serialize(ar); });
        EXPECT_EQ(got, c.bytes) << Text(*a);
        CGXUserAttribute back;
        Load(got, [&](CArchive& ar) { back.Serialize(ar); });
        EXPECT_TRUE(back.IsEqual(*a)) << Text(*a);
        EXPECT_EQ(back.GetValueType(), a->GetValueType());
        delete a;
    }
    // A short archive leaves the value as it was.
    CGXUserAttribute keep((LONG)9);
    // Type 1 calls for eight bytes and just two follow, so the read runs into the end of the
    // archive.
    EXPECT_EQ(ArchiveCause([&] { Load({1, 1, 2}, [&](CArchive& ar) { keep.Serialize(ar); }); }), CArchiveException::endOfFile);
}

// Lists the entries by index as "id=text", each followed by a blank. One string comparison thus
// checks order, ids and values together, and the expected strings end in a blank.
std::string Ids(const CGXUserAttributeMap& m)
{
    std::string s;
    for (int i = 0; i < m.GetSize(); i++)
        s += std::to_string(m.GetAttributeAt(i)->m_nId) + "=" + Text(*m.GetAttributeAt(i)) + " ";
    return s;
}

TEST(UserAttributeMap, SortedByIdOnePerId)
{
    CGXUserAttributeMap m;
    m.SetAttribute(30, CGXUserAttribute("c"));
    m.SetAttribute(10, CGXUserAttribute("a"));
    m.SetAttribute(20, CGXUserAttribute("b"));
    // Id 10 is already there, so its value is replaced and the map stays at three entries. Find
    // below gives the index in id order and not the id: 20 sits at 1.
    m.SetAttribute(10, CGXUserAttribute("A"));
    EXPECT_EQ(Ids(m), "10=A 20=b 30=c ");
    EXPECT_EQ(m.Find(20), 1);
    EXPECT_EQ(m.Find(25), -1);
    EXPECT_EQ(CGXUserAttributeMap().Find(1), -1);
    m.RemoveAttribute(20);
    m.RemoveAttribute(99);
    EXPECT_EQ(Ids(m), "10=A 30=c ");
    EXPECT_EQ(m.GetAttribute(99), nullptr);
}

TEST(UserAttributeMap, ChangeMapByMode)
{
    CGXUserAttributeMap other;
    other.SetAttribute(2, CGXUserAttribute("new2"));
    other.SetAttribute(4, CGXUserAttribute("new4"));
    // The map holds 1, 2, 3 and the other one 2, 4. Mode 0 takes over everything and overwrites 2,
    // mode 1 adds just the missing 4, mode 2 leaves only the other map's entries, and mode 3
    // removes the ids found in the other map.
    struct Case { int mode; const char* result; } cases[] = {
        {0, "1=old1 2=new2 3=old3 4=new4 "},
        {1, "1=old1 2=old2 3=old3 4=new4 "},
        {2, "2=new2 4=new4 "},
        {3, "1=old1 3=old3 "},
    };
    for (auto& c : cases) {
        CGXUserAttributeMap m;
        for (int id : {1, 2, 3})
            m.SetAttribute((WORD)id, CGXUserAttribute(("old" + std::to_string(id)).c_str()));
        m.ChangeMap(&other, c.mode);
        EXPECT_EQ(Ids(m), c.result) << "mode " << c.mode;
    }
}

TEST(UserAttributeMap, ArchiveKeepsIdsAndOrder)
{
    CGXUserAttributeMap m;
    m.SetAttribute(51014, CGXUserAttribute("1"));
    m.SetAttribute(7, CGXUserAttribute("long text!"));
    Bytes got = Store([&](CArchive& ar) { m.Serialize(ar); });
    Bytes expect;
    // The count comes first, then the objects in id order, so 7 is written before 51014 although
    // it was added later. The first object brings its class along: tag 0xFFFF, schema 0, name
    // length 16 and the name. The id follows after each object's value.
    Put16(expect, 2);
    Put16(expect, 0xFFFF);
    Put16(expect, 0);
    Put16(expect, 16);
    for (char c : std::string("CGXUserAttribute"))
        expect.push_back((unsigned char)c);
    expect.push_back(4);
    PutStr(expect, "long text!");
    Put16(expect, 7);
    // CArchive numbers classes and objects together from 1. The class is number 1, and the high
    // bit marks a new object of a known class, hence 0x8001.
    Put16(expect, 0x8001); // the class again
    expect.push_back(3);
    PutStr(expect, "1");
    Put16(expect, 51014);
    EXPECT_EQ(got, expect);

    CGXUserAttributeMap back;
    // Loading replaces what the map held, so this entry must be gone afterwards.
    back.SetAttribute(1, CGXUserAttribute("gone"));
    Load(got, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(Ids(back), "7=long text! 51014=1 ");
}

TEST(UserAttributeMap, LoadingRefusesOneAttributeTwice)
{
    // Second element is a back-reference to the first attribute object (index 2).
    Bytes b;
    Put16(b, 2);
    Put16(b, 0xFFFF);
    Put16(b, 0);
    Put16(b, 16);
    for (char c : std::string("CGXUserAttribute"))
        b.push_back((unsigned char)c);
    b.push_back(3);
    PutStr(b, "x");
    Put16(b, 1);
    // The class has number 1 and the first object 2, so this tag makes the archive hand out the
    // first object again. Accepting it would leave two entries with one object. The load throws
    // instead and keeps the one entry already read.
    Put16(b, 2);
    Put16(b, 5);
    CGXUserAttributeMap m;
    EXPECT_EQ(ArchiveCause([&] { Load(b, [&](CArchive& ar) { m.Serialize(ar); }); }), CArchiveException::badIndex);
    EXPECT_EQ(m.GetSize(), 1);
}

} // namespace

}  // namespace user_attribute_test
