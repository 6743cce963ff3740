// The grid's keyed maps and owning arrays: hashing, renumbering and archive forms.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ArchiveBytes.h"
#include "CGXCollMapDWordToString.h"
#include "CGXMapByte8ToPtr.h"
#include "CGXMapCellToOb.h"
#include "CGXMapDWordToLong.h"
#include "CGXMapFontData.h"
#include "CGXPtrArrayPtrArray.h"
#include "CGXRangeList.h"

namespace collections_test {

using namespace gridtest;

namespace {

// Tests the keyed maps and the owning pointer array: lookup, bucket order, renumbering, archive
// bytes and element lifetime. Contents walks a map with its own iteration into a sorted std::map,
// checking on the way that no key comes twice and that the total equals GetCount, so tests can
// compare contents without depending on bucket order. Archive tests store a map, compare the bytes
// with a hand-built array and mostly load them into a second map.
std::map<DWORD, LONG> Contents(const CGXCollMapDWordToLong& m)
{
    std::map<DWORD, LONG> out;
    for (POSITION pos = m.GetStartPosition(); pos != NULL;) {
        DWORD k;
        LONG v;
        m.GetNextAssoc(pos, k, v);
        EXPECT_TRUE(out.emplace(k, v).second) << "key " << k << " twice";
    }
    EXPECT_EQ(out.size(), (size_t)m.GetCount());
    return out;
}

TEST(GridMaps, SetLookupRemoveAcrossManyBlocks)
{
    CGXCollMapDWordToLong m;
    EXPECT_EQ(m.GetStartPosition(), nullptr);
    for (DWORD k = 0; k < 1000; k++)
        m.SetAt(k * 7, (LONG)k);
    EXPECT_EQ(m.GetCount(), 1000);
    LONG v = -1;
    // Key 700 is 100 * 7 and so holds 100, while 701 is no multiple of 7 and must be missing.
    EXPECT_TRUE(m.Lookup(700, v));
    EXPECT_EQ(v, 100);
    EXPECT_FALSE(m.Lookup(701, v));
    // SetAt without a value adds the key, so the first removal below succeeds and the second finds
    // nothing.
    EXPECT_EQ(m.SetAt(9999), 0) << "a new key starts at zero";
    EXPECT_TRUE(m.RemoveKey(9999));
    EXPECT_FALSE(m.RemoveKey(9999));
    for (DWORD k = 0; k < 1000; k += 2)
        EXPECT_TRUE(m.RemoveKey(k * 7));
    EXPECT_EQ(Contents(m).size(), 500u);
    // Freed nodes are used again.
    for (DWORD k = 0; k < 1000; k += 2)
        m.SetAt(k * 7, -(LONG)k);
    EXPECT_EQ(Contents(m).size(), 1000u);
    m.RemoveAll();
    EXPECT_EQ(m.GetCount(), 0);
    // RemoveAll also gives up the hash table, not just the elements.
    EXPECT_FALSE(m.HasHashTable());
}

TEST(GridMaps, IterationFollowsBucketsThenChains)
{
    // Bucket of a key is (key >> 4) % 17: 16 and 288 share bucket 1, 32 is in bucket 2.
    CGXCollMapDWordToLong m;
    m.SetAt(32, 3);
    m.SetAt(16, 1);
    m.SetAt(288, 2);
    std::string order;
    for (POSITION pos = m.GetStartPosition(); pos != NULL;) {
        DWORD k;
        LONG v;
        m.GetNextAssoc(pos, k, v);
        order += std::to_string(k) + " ";
    }
    // 288 >> 4 is 18, and 18 % 17 is 1. It comes before 16, though added later, because a new
    // element goes to the head of its chain.
    EXPECT_EQ(order, "288 16 32 ");
}

TEST(GridMaps, Renumbering)
{
    struct Case { const char* what; std::map<DWORD, LONG> expect; } ;
    auto keys1to = [](DWORD n) {
        CGXMapDWordToLong* m = new CGXMapDWordToLong;
        for (DWORD k = 1; k <= n; k++)
            m->SetAt(k, (LONG)k * 10);
        return m;
    };
    // Kind 0 inserts b keys at a, kind 1 removes a..b, and kind 2 moves a..b so that the first
    // lands on c. Moving 2..3 to 6 puts them at 6 and 7, and the old 4..7 close up to 2..5.
    struct Op { const char* name; int kind; DWORD a, b, c, n; std::map<DWORD, LONG> expect; } ops[] = {
        {"move 5..6 to 2", 2, 5, 6, 2, 8, {{1, 10}, {2, 50}, {3, 60}, {4, 20}, {5, 30}, {6, 40}, {7, 70}, {8, 80}}},
        {"move 2..3 to 6", 2, 2, 3, 6, 8, {{1, 10}, {6, 20}, {7, 30}, {2, 40}, {3, 50}, {4, 60}, {5, 70}, {8, 80}}},
        {"remove 3..4", 1, 3, 4, 0, 6, {{1, 10}, {2, 20}, {3, 50}, {4, 60}}},
        {"insert 2 at 3", 0, 3, 2, 0, 4, {{1, 10}, {2, 20}, {5, 30}, {6, 40}}},
        {"insert at 0", 0, 0, 1, 0, 2, {{2, 10}, {3, 20}}},
        {"remove nothing (to < from)", 1, 3, 2, 0, 3, {{1, 10}, {2, 20}, {3, 30}}},
    };
    for (auto& op : ops) {
        CGXMapDWordToLong* m = keys1to(op.n);
        if (op.kind == 0)
            m->InsertKeys(op.a, op.b);
        else if (op.kind == 1)
            m->RemoveKeys(op.a, op.b);
        else
            m->MoveKeys(op.a, op.b, op.c);
        EXPECT_EQ(Contents(*m), op.expect) << op.name;
        // Renumbering must leave the bucket count alone, since iteration and archive order depend
        // on it.
        EXPECT_EQ(m->GetHashTableSize(), 17u) << op.name;
        delete m;
    }
}

TEST(GridMaps, AssignCopiesEveryPair)
{
    CGXMapDWordToLong a, b;
    a.SetAt(1, 11);
    a.SetAt(200, 22);
    b.SetAt(5, 55);
    b.Assign(a);
    EXPECT_EQ(Contents(b), (std::map<DWORD, LONG>{{1, 11}, {200, 22}}));
    // Self-assignment must keep both pairs; emptying the target before copying would lose them.
    b.Assign(b);
    EXPECT_EQ(b.GetCount(), 2);
}

TEST(GridMaps, DWordToLongArchive)
{
    CGXCollMapDWordToLong m;
    m.SetAt(16, -1);
    m.SetAt(32, 0x01020304);
    Bytes expect;
    // A 16-bit count comes first, then key and value as 32 bits each. Keys 16 and 32 fall in
    // buckets 1 and 2, which fixes their order.
    Put16(expect, 2);
    Put32(expect, 16);
    Put32(expect, 0xFFFFFFFF);
    Put32(expect, 32);
    Put32(expect, 0x01020304);
    Bytes got = Store([&](CArchive& ar) { m.Serialize(ar); });
    EXPECT_EQ(got, expect);
    CGXMapDWordToLong back;
    Load(got, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(Contents(back), Contents(m));
}

TEST(GridMaps, ArchiveRefusesMoreThanAWordOfElements)
{
    CGXCollMapDWordToLong m;
    // 0x10000 elements are one more than the 16-bit count can hold; cut to a word, the count would
    // read 0.
    for (DWORD k = 0; k < 0x10000; k++)
        m.SetAt(k, 1);
    int cause = ArchiveCause([&] { Store([&](CArchive& ar) { m.Serialize(ar); }); });
    EXPECT_EQ(cause, CArchiveException::generic) << "a truncated count would corrupt the archive";
    // Leaves 0xFFFF elements, the largest count that fits.
    m.RemoveKey(0);
    Bytes ok = Store([&](CArchive& ar) { m.Serialize(ar); });
    EXPECT_EQ(ok.size(), 2u + 0xFFFFu * 8u);
    EXPECT_EQ(ok[0], 0xFF);
    EXPECT_EQ(ok[1], 0xFF);
}

TEST(GridMaps, CellMapArchiveWithObjects)
{
    CGXMapCellToOb m;
    CGXRangeList* a = new CGXRangeList;
    a->AddTail(new CGXRange(1, 2));
    m.SetAt(3, 4, a);
    Bytes got = Store([&](CArchive& ar) { m.Serialize(ar); });
    Bytes expect;
    Put16(expect, 1);
    Put32(expect, 3);
    Put32(expect, 4);
    Put16(expect, 0xFFFF); // new class
    Put16(expect, 0);      // its schema
    // The length of the class name that follows.
    Put16(expect, 12);
    for (char c : std::string("CGXRangeList"))
        expect.push_back((unsigned char)c);
    Put16(expect, 1); // the list's own schema
    Put32(expect, 1);
    // The one-cell range is stored with both corners, so 1, 2 appears twice.
    for (unsigned v : {1u, 2u, 1u, 2u})
        Put32(expect, v);
    expect.push_back(0);
    expect.push_back(1);
    EXPECT_EQ(got, expect);

    CGXMapCellToOb back;
    Load(got, [&](CArchive& ar) { back.Serialize(ar); });
    CObject* ob = nullptr;
    ASSERT_TRUE(back.Lookup(3, 4, ob));
    ASSERT_TRUE(ob->IsKindOf(RUNTIME_CLASS(CGXRangeList)));
    EXPECT_EQ(static_cast<CGXRangeList*>(ob)->GetCount(), 1);
    // The map does not own its objects, so the loaded list and the original are both freed here,
    // while the maps still hold their pointers.
    delete ob;
    delete a;
}

TEST(GridMaps, CellKeysCompareBothWords)
{
    CGXMapCellToOb m;
    // Serves as a marker to compare and is not dereferenced, so it need not point to a real
    // CObject.
    CObject* p = reinterpret_cast<CObject*>(&m);
    m.SetAt(1, 2, p);
    CObject* out = nullptr;
    EXPECT_FALSE(m.Lookup(2, 1, out));
    EXPECT_FALSE(m.Lookup(1, 0x10002, out)) << "same bucket, other key";
    EXPECT_TRUE(m.Lookup(1, 2, out));
    EXPECT_EQ(out, p);
}

TEST(GridMaps, Byte8MapFreesItselfWithItsLastElement)
{
    CGXMapByte8ToPtr m;
    // The keys share their first four bytes, so telling them apart takes the last four as well.
    GXByte8 k1 = {{1, 0, 0, 0, 9, 9, 9, 9}}, k2 = {{1, 0, 0, 0, 8, 8, 8, 8}};
    m.SetAt(k1, &m);
    m.SetAt(k2, nullptr);
    EXPECT_EQ(m.GetCount(), 2);
    EXPECT_TRUE(m.RemoveKey(k1));
    EXPECT_TRUE(m.HasHashTable());
    EXPECT_TRUE(m.RemoveKey(k2));
    EXPECT_FALSE(m.HasHashTable());
    void* v;
    // Lookup has to cope with a map whose table is already gone.
    EXPECT_FALSE(m.Lookup(k1, v));
}

TEST(GridMaps, FontDataEntriesStartZeroed)
{
    CGXMapFontData m;
    EXPECT_EQ(m.GetHashTableSize(), 257u);
    GXByte8 k = {{5, 6, 7, 8, 1, 2, 3, 4}};
    GXFontData& d = m.SetAt(k);
    EXPECT_EQ(d.nRefCount, 0);
    EXPECT_EQ(d.bLogFontBuilt, FALSE);
    EXPECT_EQ(d.lf.lfHeight, 0);
    EXPECT_EQ(d.lf.lfFaceName[0], 0);
    // An ANSI LOGFONT takes 60 bytes, which leaves 8 for the other members.
    EXPECT_EQ(sizeof(GXFontData), 68u);
}

TEST(GridMaps, DWordToStringArchive)
{
    CGXCollMapDWordToString m;
    m.SetAt(51000) = "abc";
    Bytes got = Store([&](CArchive& ar) { m.Serialize(ar); });
    Bytes expect;
    Put16(expect, 1);
    Put32(expect, 51000);
    PutStr(expect, "abc");
    EXPECT_EQ(got, expect);
    CGXCollMapDWordToString back;
    Load(got, [&](CArchive& ar) { back.Serialize(ar); });
    CString s;
    ASSERT_TRUE(back.Lookup(51000, s));
    EXPECT_STREQ((LPCTSTR)s, "abc");
}

TEST(GridMaps, TruncatedArchivesFail)
{
    Bytes b;
    // Announces three pairs but supplies one, so reading the second key runs into the end of the
    // data.
    Put16(b, 3);
    Put32(b, 1);
    Put32(b, 2);
    CGXCollMapDWordToLong m;
    EXPECT_EQ(ArchiveCause([&] { Load(b, [&](CArchive& ar) { m.Serialize(ar); }); }), CArchiveException::endOfFile);
    // The pair read before the failure stays in the map; a failed load is not rolled back.
    EXPECT_EQ(m.GetCount(), 1);
}

// Counts live instances in the caller's int, which must outlive them. CObject's virtual destructor
// lets the array delete them through a base pointer.
struct Counted : public CObject {
    explicit Counted(int* n) : m_n(n) { ++*m_n; }
    ~Counted() override { --*m_n; }
    int* m_n;
};

TEST(GridArrays, OwningArrayDeletesItsElements)
{
    int live = 0;
    {
        CGXPtrArrayPtrArray a;
        a.Add(new Counted(&live));
        // A null element must not upset DeleteAll.
        a.Add(nullptr);
        a.Add(new Counted(&live));
        EXPECT_EQ(live, 2);
        a.DeleteAll();
        EXPECT_EQ(live, 0);
        EXPECT_EQ(a.GetSize(), 0);
        // Added after DeleteAll and left in place, so that the end of the scope tests the
        // destructor.
        a.Add(new Counted(&live));
    }
    EXPECT_EQ(live, 0) << "the destructor empties the array";
}

} // namespace

}  // namespace collections_test
