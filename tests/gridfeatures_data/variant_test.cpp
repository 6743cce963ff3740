// OLE-variant user attributes, their pool and archive, and bitmaps taken from byte-array variants.
#include <gtest/gtest.h>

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

COleVariant BytesVariant(const std::vector<unsigned char>& v)
{
    CByteArray a;
    a.SetSize((int)v.size());
    if (!v.empty())
        std::memcpy(a.GetData(), v.data(), v.size());
    return COleVariant(a);
}

TEST(OleVarAttribute, PoolReusesVariantsAndCopiesAreOwnVariants)
{
    // Start from an empty pool (other tests give their variants back to it).
    std::vector<COleVariant*> held;
    while (GXGetVariantPool()->GetFreeCount() > 0)
        held.push_back(GXGetVariantPool()->Take());
    std::unique_ptr<CGXOleVarUserAttribute> a(new CGXOleVarUserAttribute);
    EXPECT_TRUE(a->IsEmpty());
    a->m_nId = 52794;
    a->SetVariant(COleVariant((LONG)5));
    EXPECT_FALSE(a->IsEmpty());
    const COleVariant* pFirst = a->GetVariant();
    std::unique_ptr<CGXAbstractUserAttribute> clone(a->Clone());
    CGXOleVarUserAttribute* c = dynamic_cast<CGXOleVarUserAttribute*>(clone.get());
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->GetVariant(), pFirst);
    EXPECT_TRUE(*c->GetVariant() == *pFirst);
    EXPECT_FALSE(c->IsSameVariant(*a));
    EXPECT_TRUE(a->IsSameVariant(*a));
    EXPECT_EQ(a->GetValue(), "");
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
    Put16(shortData, VT_ARRAY | VT_UI1), Put32(shortData, 0x7FFFFFFF), shortData.push_back(1);
    COleVariant v((LONG)3);
    EXPECT_EQ(ArchiveCause([&] { Load(shortData, [&](CArchive& ar) { ar >> v; }); }), CArchiveException::endOfFile);
    EXPECT_EQ(v.vt, VT_I4);
    Bytes unknown;
    Put16(unknown, 0x4000);
    EXPECT_EQ(ArchiveCause([&] { Load(unknown, [&](CArchive& ar) { ar >> v; }); }), CArchiveException::generic);
    Bytes r8 = Store([&](CArchive& ar) { ar << COleVariant(1.5); });
    Load(r8, [&](CArchive& ar) { ar >> v; });
    EXPECT_EQ(v.vt, VT_R8);
    EXPECT_EQ(v.dblVal, 1.5);
}

TEST(VariantBitmap, FoundBehindAHeaderAndCheckedAgainstItsData)
{
    const std::vector<unsigned char> dib = PackedDib(4, 3, [](int x, int) { return x < 2 ? 0xFFul : 0xFF00ul; });
    std::vector<unsigned char> file = {'B', 'M'};
    for (int i = 0; i < 12; i++)
        file.push_back(0);
    file.insert(file.end(), dib.begin(), dib.end());
    // A database header with a "BM" of its own before the bitmap.
    std::vector<unsigned char> data = {0x15, 0x1C, 'B', 'M', 'x', 0, 0, 0};
    data.insert(data.end(), file.begin(), file.end());
    HGLOBAL h = GXDibFromVariant(BytesVariant(data));
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(GXGlobalSize(h), dib.size());
    EXPECT_EQ(std::memcmp(GXGlobalLock(h), dib.data(), dib.size()), 0);
    GXGlobalUnlock(h);
    GXGlobalFree(h);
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
    HGLOBAL kept = GXDrawDibFromVariant(NULL, BytesVariant(data), r, 2, 0, NULL, 0, FALSE);
    EXPECT_NE(kept, nullptr);
    GXGlobalFree(kept);
}

} // namespace

}  // namespace variant_test
