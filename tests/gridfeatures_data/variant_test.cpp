// OLE-variant user attributes, their pool and archive, and bitmaps taken from byte-array variants.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../gridcore/ArchiveBytes.h"
#include "../gridfeatures/FeatureFixture.h"
#include "CGXOleVarUserAttribute.h"
#include "CGXStyle.h"
#include "DibBytes.h"

namespace variant_test {

namespace {

using namespace gridtest;
using gridtest::FeatureTest;

// Wraps raw bytes in a CByteArray and lets COleVariant's constructor turn that into a variant of
// type VT_ARRAY | VT_UI1. An empty vector gives a variant over an array of size 0.
COleVariant BytesVariant(const std::vector<unsigned char>& v)
{
    CByteArray a;
    a.SetSize((int)v.size());
    // An empty vector's data() may be null, and memcpy must not be handed a null pointer even for
    // zero bytes.
    if (!v.empty())
        std::memcpy(a.GetData(), v.data(), v.size());
    return COleVariant(a);
}

TEST(OleVarAttribute, PoolReusesVariantsAndCopiesAreOwnVariants)
{
    // Start from an empty pool (other tests give their variants back to it).
    std::vector<COleVariant*> held;
    // Every free variant is taken out and kept in held, so the only one the pool can hand out
    // later is one given back during this test. Without this, the pointer comparison at the end
    // could meet a leftover from another test.
    while (GXGetVariantPool()->GetFreeCount() > 0)
        held.push_back(GXGetVariantPool()->Take());
    std::unique_ptr<CGXOleVarUserAttribute> a(new CGXOleVarUserAttribute);
    EXPECT_TRUE(a->IsEmpty());
    a->m_nId = 52794;
    a->SetVariant(COleVariant((LONG)5));
    EXPECT_FALSE(a->IsEmpty());
    // Only the address matters after a is destroyed: it is compared again once b holds a variant,
    // to show that the object was reused.
    const COleVariant* pFirst = a->GetVariant();
    std::unique_ptr<CGXAbstractUserAttribute> clone(a->Clone());
    CGXOleVarUserAttribute* c = dynamic_cast<CGXOleVarUserAttribute*>(clone.get());
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->GetVariant(), pFirst);
    EXPECT_TRUE(*c->GetVariant() == *pFirst);
    // Identity and value are told apart here: the clone's variant equals the first one by value,
    // yet it is a different object, so IsSameVariant is false.
    EXPECT_FALSE(c->IsSameVariant(*a));
    EXPECT_TRUE(a->IsSameVariant(*a));
    EXPECT_EQ(a->GetValue(), "");
    // Destroying a puts its variant back into the drained pool. This must come before b gets a
    // variant, while the clone stays alive and keeps its own out of the pool.
    a.reset();
    CGXOleVarUserAttribute b;
    b.SetVariant(COleVariant(2.5));
    EXPECT_EQ(b.GetVariant(), pFirst); // the same variant object again
    EXPECT_EQ(b.GetVariant()->vt, VT_R8);
    for (COleVariant* p : held)
        GXGetVariantPool()->Give(p);
}

TEST_F(FeatureTest, VariantsRoundTripThroughStyles)
{
    CGXStyle s;
    CGXOleVarUserAttribute attr;
    attr.SetVariant(BytesVariant({1, 2, 3, 'B', 'M'}));
    s.SetUserAttribute(52794, attr);
    CGXOleVarUserAttribute num;
    num.SetVariant(COleVariant((LONG)-7));
    s.SetUserAttribute(100, num);
    const Bytes b = Store([&](CArchive& ar) { s.Serialize(ar); });
    CGXStyle back;
    Load(b, [&](CArchive& ar) { back.Serialize(ar); });
    // The cast is done on a pointer, so an attribute that came back as another class yields null
    // and fails the assertion instead of throwing.
    const CGXOleVarUserAttribute* p = dynamic_cast<const CGXOleVarUserAttribute*>(&back.GetUserAttribute(52794));
    ASSERT_NE(p, nullptr);
    CByteArray bytes;
    ASSERT_TRUE(p->GetVariant()->GetByteArray(bytes));
    ASSERT_EQ(bytes.GetSize(), 5);
    EXPECT_EQ(bytes.GetAt(3), 'B');
    const CGXOleVarUserAttribute* q = dynamic_cast<const CGXOleVarUserAttribute*>(&back.GetUserAttribute(100));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->GetVariant()->lVal, -7);
}

TEST(OleVariant, ArchiveRefusesFalseCountsAndUnknownTypes)
{
    Bytes shortData;
    // The type word is followed by a count of 2147483647 but only one byte of data. The read has
    // to end as endOfFile, not succeed with a partly filled array.
    Put16(shortData, VT_ARRAY | VT_UI1), Put32(shortData, 0x7FFFFFFF), shortData.push_back(1);
    COleVariant v((LONG)3);
    EXPECT_EQ(ArchiveCause([&] { Load(shortData, [&](CArchive& ar) { ar >> v; }); }), CArchiveException::endOfFile);
    // The failed read has left the target with its old type.
    EXPECT_EQ(v.vt, VT_I4);
    Bytes unknown;
    Put16(unknown, 0x4000);
    EXPECT_EQ(ArchiveCause([&] { Load(unknown, [&](CArchive& ar) { ar >> v; }); }), CArchiveException::generic);
    Bytes r8 = Store([&](CArchive& ar) { ar << COleVariant(1.5); });
    // The same variant that went through both failed reads now takes a good one, changing from
    // VT_I4 to VT_R8.
    Load(r8, [&](CArchive& ar) { ar >> v; });
    EXPECT_EQ(v.vt, VT_R8);
    EXPECT_EQ(v.dblVal, 1.5);
}

// A variant of one type with one value set through the raw VARIANT.
COleVariant Raw(VARTYPE vt, const std::function<void(VARIANT&)>& set)
{
    VARIANT v;
    // Zeroing the whole structure gives defined values to the parts of the union a setter leaves
    // alone; the setter for VT_NULL writes nothing.
    std::memset(&v, 0, sizeof v);
    set(v);
    v.vt = vt; // after the value: a decimal's value lies over the type on Windows
    // The setters passed in store plain values and no strings or pointers, so v owns nothing that
    // would need clearing after the copy.
    COleVariant out(v);
    return out;
}

// Variants of every scalar type, strings, dates, currency and decimals pass through a style's
// archive and come back equal by value; a variant equals its copy, and one value changed makes
// it unequal. A string's characters past 127, an empty string and a long one come back too.
TEST_F(FeatureTest, VariantsOfEveryArchivedTypeComeBackEqual)
{
    struct Case {
        const char* what;
        // var makes the trip through the archive; other must compare unequal to it.
        COleVariant var, other;
    };
    const std::string sLong(300, 'x');
    // Values sit where a wrong width or sign would show, such as 65000 in 16 unsigned bits or
    // 4000000000 in 32. The two decimals differ only in scale, 4 against 3, and the NULL case
    // differs from an empty variant by type alone.
    const Case cases[] = {
        {"I1", Raw(VT_I1, [](VARIANT& v) { v.cVal = -5; }), Raw(VT_I1, [](VARIANT& v) { v.cVal = 5; })},
        {"UI1", Raw(VT_UI1, [](VARIANT& v) { v.bVal = 200; }), Raw(VT_UI1, [](VARIANT& v) { v.bVal = 201; })},
        {"I2", Raw(VT_I2, [](VARIANT& v) { v.iVal = -300; }), Raw(VT_I2, [](VARIANT& v) { v.iVal = 300; })},
        {"UI2", Raw(VT_UI2, [](VARIANT& v) { v.uiVal = 65000; }), Raw(VT_UI2, [](VARIANT& v) { v.uiVal = 1; })},
        {"I4", Raw(VT_I4, [](VARIANT& v) { v.lVal = -70000; }), Raw(VT_I4, [](VARIANT& v) { v.lVal = 70000; })},
        {"UI4", Raw(VT_UI4, [](VARIANT& v) { v.ulVal = 4000000000u; }), Raw(VT_UI4, [](VARIANT& v) { v.ulVal = 4u; })},
        {"INT", Raw(VT_INT, [](VARIANT& v) { v.intVal = -9; }), Raw(VT_INT, [](VARIANT& v) { v.intVal = 9; })},
        {"UINT", Raw(VT_UINT, [](VARIANT& v) { v.uintVal = 9; }), Raw(VT_UINT, [](VARIANT& v) { v.uintVal = 10; })},
        {"I8", Raw(VT_I8, [](VARIANT& v) { v.llVal = -(1ll << 40) - 3; }), Raw(VT_I8, [](VARIANT& v) { v.llVal = 1ll << 40; })},
        {"UI8", Raw(VT_UI8, [](VARIANT& v) { v.ullVal = ~0ull - 1; }), Raw(VT_UI8, [](VARIANT& v) { v.ullVal = 1ull << 33; })},
        {"R4", Raw(VT_R4, [](VARIANT& v) { v.fltVal = 1.5f; }), Raw(VT_R4, [](VARIANT& v) { v.fltVal = -1.5f; })},
        {"R8", COleVariant(0.1), COleVariant(0.2)},
        {"BOOL", Raw(VT_BOOL, [](VARIANT& v) { v.boolVal = -1; }), Raw(VT_BOOL, [](VARIANT& v) { v.boolVal = 0; })},
        {"ERROR", Raw(VT_ERROR, [](VARIANT& v) { v.scode = (SCODE)0x80020004; }), Raw(VT_ERROR, [](VARIANT& v) { v.scode = 1; })},
        {"DATE", Raw(VT_DATE, [](VARIANT& v) { v.date = 45306.25; }), Raw(VT_DATE, [](VARIANT& v) { v.date = 45306.5; })},
        {"CY", Raw(VT_CY, [](VARIANT& v) { v.cyVal.int64 = 12345678901234ll; }),
         Raw(VT_CY, [](VARIANT& v) { v.cyVal.int64 = -12345678901234ll; })},
        {"DECIMAL",
         Raw(VT_DECIMAL, [](VARIANT& v) { v.decVal.scale = 4, v.decVal.sign = 0x80, v.decVal.Hi32 = 7, v.decVal.Lo64 = 123456789012345ull; }),
         Raw(VT_DECIMAL, [](VARIANT& v) { v.decVal.scale = 3, v.decVal.sign = 0x80, v.decVal.Hi32 = 7, v.decVal.Lo64 = 123456789012345ull; })},
        {"BSTR", COleVariant("caf\xe9 \xa3"), COleVariant("caf\xe9 \xa4")},
        {"empty BSTR", COleVariant(""), COleVariant(" ")},
        {"long BSTR", COleVariant(sLong.c_str()), COleVariant((sLong + "y").c_str())},
        {"NULL", Raw(VT_NULL, [](VARIANT&) {}), COleVariant()},
        {"bytes", BytesVariant({1, 2, 3}), BytesVariant({1, 2, 4})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(c.var == c.var);
        EXPECT_TRUE(COleVariant(c.var) == c.var);
        EXPECT_FALSE(c.var == c.other);
        CGXStyle s;
        CGXOleVarUserAttribute attr;
        attr.SetVariant(c.var);
        s.SetUserAttribute(52794, attr);
        Bytes b;
        // ArchiveCause yields -1 when no archive exception is thrown, so a failure is reported
        // under the case's name. The bytes are assigned to b outside the lambda because the load
        // below needs them.
        ASSERT_EQ(ArchiveCause([&] { b = Store([&](CArchive& ar) { s.Serialize(ar); }); }), -1);
        CGXStyle back;
        ASSERT_EQ(ArchiveCause([&] { Load(b, [&](CArchive& ar) { back.Serialize(ar); }); }), -1);
        const CGXOleVarUserAttribute* p = dynamic_cast<const CGXOleVarUserAttribute*>(&back.GetUserAttribute(52794));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetVariant()->vt, c.var.vt);
        EXPECT_TRUE(*p->GetVariant() == c.var);
        EXPECT_TRUE(p->IsEqual(s.GetUserAttribute(52794))) << "the attributes compare equal";
        // Comparing the bytes also catches a difference that the equality operators might pass
        // over.
        EXPECT_EQ(Store([&](CArchive& ar) { back.Serialize(ar); }), b) << "stored again the same";
    }
}

TEST(VariantBitmap, FoundBehindAHeaderAndCheckedAgainstItsData)
{
    const std::vector<unsigned char> dib = PackedDib(4, 3, [](int x, int) { return x < 2 ? 0xFFul : 0xFF00ul; });
    std::vector<unsigned char> file = {'B', 'M'};
    // Twelve zeros after "BM" make up the 14 bytes of a bitmap file header. Its size and offset
    // fields stay zero, so the bitmap must be found without them.
    for (int i = 0; i < 12; i++)
        file.push_back(0);
    file.insert(file.end(), dib.begin(), dib.end());
    // A database header with a "BM" of its own before the bitmap.
    std::vector<unsigned char> data = {0x15, 0x1C, 'B', 'M', 'x', 0, 0, 0};
    // The false "BM" is at index 2 and the real one at index 8, so a search that settled for the
    // first match would fail.
    data.insert(data.end(), file.begin(), file.end());
    HGLOBAL h = GXDibFromVariant(BytesVariant(data));
    ASSERT_NE(h, nullptr);
    // By default the result is the packed bitmap alone, without the 14 header bytes.
    ASSERT_EQ(GXGlobalSize(h), dib.size());
    EXPECT_EQ(std::memcmp(GXGlobalLock(h), dib.data(), dib.size()), 0);
    GXGlobalUnlock(h);
    GXGlobalFree(h);
    // With TRUE the file header is kept, so the block is 14 bytes longer and starts with 'B'.
    h = GXDibFromVariant(BytesVariant(data), TRUE);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GXGlobalSize(h), file.size());
    EXPECT_EQ(static_cast<const char*>(GXGlobalLock(h))[0], 'B');
    GXGlobalUnlock(h);
    GXGlobalFree(h);
    // A header claiming more rows than the data holds gives no bitmap.
    std::vector<unsigned char> cut(data.begin(), data.end() - 5);
    EXPECT_EQ(GXDibFromVariant(BytesVariant(cut)), nullptr);
    EXPECT_EQ(GXDibFromVariant(COleVariant((LONG)12)), nullptr);
    EXPECT_EQ(GXDibFromVariant(COleVariant()), nullptr);
    const RECT r = {0, 0, 10, 10};
    EXPECT_EQ(GXDrawDibFromVariant(NULL, COleVariant(1.0), r, 2, 0, NULL, 0, TRUE), nullptr);
    // With FALSE as the last argument the handle comes back to the caller, who has to free it.
    HGLOBAL kept = GXDrawDibFromVariant(NULL, BytesVariant(data), r, 2, 0, NULL, 0, FALSE);
    EXPECT_NE(kept, nullptr);
    GXGlobalFree(kept);
}

} // namespace

}  // namespace variant_test
