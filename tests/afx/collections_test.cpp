/*
 * Drives the array, list and map classes through sequences of edits and compares the resulting
 * contents, order and counts with values worked out by hand. The tests share no state: each builds
 * its own collections, but within a test the steps build on one another, so changing an early edit
 * alters the later expectations. Some checks pin down details that calling code could come to
 * depend on, namely spare capacity, hash values, iteration order and runtime class names. The
 * typed pointer wrappers are checked for handing back their own pointer type without a cast.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <afxcoll.h>
#include <afxtempl.h>

namespace {

// Copies the elements into a vector, so that one EXPECT_EQ can compare a whole array and print
// both sides when it fails. The cast to int limits it to arrays of numbers; an empty array gives
// an empty vector.
template <class ARRAY>
std::vector<int> Values(const ARRAY& a)
{
    std::vector<int> v;
    for (int i = 0; i < a.GetSize(); ++i)
        v.push_back((int)a.GetAt(i));
    return v;
}

// Capacity after each SetSize call, from the library's growth rule: an eighth of the size,
// at least 4 and at most 1024, unless nGrowBy says otherwise; a jump past that is exact.
TEST(CArray, GrowthFollowsTheLibraryRule)
{
    // The rows run in order on one array, and each expected capacity depends on the capacity and
    // growth setting left by the row before. In row two the array holds 1 element: 1/8 is 0,
    // raised to 4, so the capacity becomes 1 + 4 = 5. In the last row 20000/8 = 2500 is cut to
    // 1024. A growBy of -1 leaves the setting alone, and the 0 in the row for 20000 ends the fixed
    // step of 3.
    struct Step {
        int newSize;
        int growBy;
        int expectedMax;
    } steps[] = {
        {1, -1, 1},       // first allocation is exact
        {2, -1, 5},       // +max(4, 1/8)
        {5, -1, 5},       // fits
        {3, -1, 5},       // shrinking keeps the block
        {5, -1, 5},
        {6, -1, 9},
        {100, -1, 100},   // beyond max + grow: exact
        {101, -1, 112},   // 100/8 = 12
        {0, -1, 0},       // emptying frees
        {10, 3, 10},
        {11, -1, 13},     // the set nGrowBy stays in force
        {20000, 0, 20000},
        {20001, -1, 21024}, // capped at 1024
    };
    // Deriving from the array gives access to m_nMaxSize, since the capacity is not part of the
    // public interface.
    struct ProbeArray : CArray<int, int> {
        int Capacity() const { return m_nMaxSize; }
    } a;
    for (const Step& s : steps) {
        a.SetSize(s.newSize, s.growBy);
        EXPECT_EQ(s.newSize, a.GetSize());
        EXPECT_EQ(s.expectedMax, a.Capacity()) << "after SetSize(" << s.newSize << ")";
    }
}

TEST(CArray, NewElementsAreZeroAndEditsShiftCorrectly)
{
    CArray<int, int> a;
    a.SetSize(3);
    EXPECT_EQ((std::vector<int>{0, 0, 0}), Values(a));
    a.RemoveAll();
    // Add returns the index of the new element, so the first call gives 0 and the fifth gives 4.
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(i - 1, a.Add(i * 10));
    a.InsertAt(1, 15);
    // The third argument is a repeat count: two copies of 5 go in front and the other elements
    // move up by two.
    a.InsertAt(0, 5, 2);
    EXPECT_EQ((std::vector<int>{5, 5, 10, 15, 20, 30, 40, 50}), Values(a));
    // Takes out indices 2 to 4, that is 10, 15 and 20, and closes the gap.
    a.RemoveAt(2, 3);
    EXPECT_EQ((std::vector<int>{5, 5, 30, 40, 50}), Values(a));
    a.InsertAt(8, 99); // past the end: fills with zeros up to it
    EXPECT_EQ((std::vector<int>{5, 5, 30, 40, 50, 0, 0, 0, 99}), Values(a));
    // The size goes from 9 to 11: index 9 is filled in between and index 10 takes the 7.
    a.SetAtGrow(10, 7);
    EXPECT_EQ(11, a.GetSize());
    EXPECT_EQ(10, a.GetUpperBound());
    a[0] = 1;
    a.ElementAt(1) = 2;
    EXPECT_EQ(1, a.GetAt(0));
    EXPECT_EQ(2, a[1]);
    // Only indices 9 and 10 exist from there on, so two elements go and 9 remain.
    a.RemoveAt(9, 100); // count is clamped to the end
    EXPECT_EQ(9, a.GetSize());
}

TEST(CArray, CopyAppendAndInsertArray)
{
    CArray<int, int> a, b;
    for (int i = 0; i < 3; ++i)
        a.Add(i);
    b.Add(9);
    // Append returns the index at which the added elements start, which is the old size of b, 1.
    EXPECT_EQ(1, b.Append(a));
    EXPECT_EQ((std::vector<int>{9, 0, 1, 2}), Values(b));
    b.InsertAt(1, &a);
    EXPECT_EQ((std::vector<int>{9, 0, 1, 2, 0, 1, 2}), Values(b));
    // The source moves and grows while it is being inserted. A size of 14 shows that the 7
    // original elements went in once, and that the insertion did not chase its own growing end.
    b.InsertAt(0, &b); // into itself
    EXPECT_EQ(14, b.GetSize());
    a.Copy(b);
    EXPECT_EQ(Values(b), Values(a));
    // Gives up spare capacity only; the element count has to stay as it was.
    a.FreeExtra();
    EXPECT_EQ(14, a.GetSize());
}

TEST(CArray, ElementsOfClassTypeSurviveGrowth)
{
    CStringArray a;
    a.Add("first");
    for (int i = 0; i < 50; ++i)
        a.Add(a[0]); // the argument lives in the array that grows under it
    // The argument again refers to an element of the array being changed, this time while elements
    // are shifted up to make room. The total is 1 + 50 + 3 = 54.
    a.InsertAt(0, a[1], 3);
    ASSERT_EQ(54, a.GetSize());
    for (int i = 0; i < a.GetSize(); ++i)
        EXPECT_STREQ("first", (LPCTSTR)a[i]) << i;
    // The "x" at index 2 moves to index 0 once the two elements before it are removed, which shows
    // that strings are shifted properly and not only counted.
    a.SetAt(2, "x");
    a.RemoveAt(0, 2);
    EXPECT_STREQ("x", (LPCTSTR)a[0]);
    a.SetSize(1);
    EXPECT_EQ(1, a.GetSize());
}

TEST(CList, HeadTailAndPositions)
{
    CList<int, int> l;
    EXPECT_TRUE(l.IsEmpty());
    EXPECT_EQ(nullptr, l.GetHeadPosition());
    l.AddTail(2);
    l.AddTail(3);
    // The position returned by AddHead stays valid while nodes are added around it, so it can
    // serve as the anchor for InsertAfter. The list goes 2 3, then 1 2 3, 1 15 2 3, 0 1 15 2 3 and
    // finally 0 1 15 2 3 4.
    POSITION p1 = l.AddHead(1);
    l.InsertAfter(p1, 15);
    l.InsertBefore(l.GetHeadPosition(), 0);
    l.InsertAfter(l.GetTailPosition(), 4);
    std::vector<int> forward, backward;
    // GetNext returns the element at p and then moves p on, leaving it NULL after the last one.
    // That is why the loop has no step of its own.
    for (POSITION p = l.GetHeadPosition(); p != NULL;)
        forward.push_back(l.GetNext(p));
    for (POSITION p = l.GetTailPosition(); p != NULL;)
        backward.push_back(l.GetPrev(p));
    EXPECT_EQ((std::vector<int>{0, 1, 15, 2, 3, 4}), forward);
    EXPECT_EQ((std::vector<int>{4, 3, 2, 15, 1, 0}), backward);
    EXPECT_EQ(6, l.GetCount());

    POSITION at = l.Find(15);
    ASSERT_NE(nullptr, at);
    l.RemoveAt(at);
    EXPECT_EQ(nullptr, l.Find(15));
    EXPECT_EQ(0, l.RemoveHead());
    EXPECT_EQ(4, l.RemoveTail());
    EXPECT_EQ(1, l.GetHead());
    EXPECT_EQ(3, l.GetTail());
    EXPECT_EQ(2, l.GetAt(l.FindIndex(1)));
    // With 1, 2 and 3 left, index 3 is one past the end. It gives a null position, as a negative
    // index does.
    EXPECT_EQ(nullptr, l.FindIndex(3));
    EXPECT_EQ(nullptr, l.FindIndex(-1));
    l.SetAt(l.FindIndex(0), 11);
    EXPECT_EQ(11, l.GetHead());

    l.AddTail(11);
    POSITION first = l.Find(11);
    // The second argument is the position to search after, not at; otherwise the same node would
    // be found again. The list is 11, 2, 3, 11 here, so the match is the tail.
    POSITION second = l.Find(11, first);
    EXPECT_NE(first, second);
    EXPECT_EQ(l.GetTailPosition(), second);
    EXPECT_EQ(nullptr, l.Find(11, second));

    l.AddTail(&l); // a list appended to itself doubles once
    EXPECT_EQ(8, l.GetCount());
    l.RemoveAll();
    EXPECT_TRUE(l.IsEmpty());
    EXPECT_EQ(nullptr, l.GetTailPosition());
}

TEST(CStringList, TakesTextAndFindsByValue)
{
    CStringList l;
    l.AddTail("b");
    l.AddHead(CString("a"));
    l.AddTail("c");
    POSITION p = l.Find("b");
    ASSERT_NE(nullptr, p);
    EXPECT_STREQ("b", (LPCTSTR)l.GetAt(p));
    EXPECT_EQ(nullptr, l.Find("z"));
    EXPECT_STREQ("a", (LPCTSTR)l.RemoveHead());
    EXPECT_EQ(2, l.GetCount());
}

// The order GetNextAssoc gives: bucket by bucket, newest entry first within a bucket.
TEST(CMap, IterationOrderIsBucketOrderNewestFirst)
{
    CMap<int, int, int, int> m;
    // Default 17 buckets, hash = key >> 4: 0x10 and 0x120 share bucket 1; 0x20 is bucket 2.
    m[0x20] = 3;
    // Inserted after 0x20 yet visited before it, because bucket 1 comes before bucket 2.
    m[0x10] = 1;
    m[0x120] = 2; // 0x12 % 17 == 1
    std::vector<int> keys;
    POSITION p = m.GetStartPosition();
    while (p != NULL) {
        int k, v;
        m.GetNextAssoc(p, k, v);
        keys.push_back(k);
    }
    EXPECT_EQ((std::vector<int>{0x120, 0x10, 0x20}), keys);
    EXPECT_EQ(17u, m.GetHashTableSize());
    // Integer keys hash by their low 32 bits; pointers by their whole value.
    EXPECT_EQ(0x0FFFFFFFu, HashKey<int>(-1));
    EXPECT_EQ(0x0FFFFFFFu, HashKey<LONG>(-1));
    EXPECT_EQ(0x12u, HashKey<WORD>(0x123));
    // Dropping the high half before the shift would give 0 instead. The check needs 64-bit
    // pointers, as the value does not fit in 32 bits.
    EXPECT_EQ(0x10000000u, HashKey<void*>((void*)(UINT_PTR)0x100000000ull));
}

TEST(CMap, LookupSetRemoveAndRehash)
{
    CMap<DWORD, DWORD, CString, const CString&> m;
    m.InitHashTable(7);
    EXPECT_EQ(7u, m.GetHashTableSize());
    // Multiples of 16 survive the shift by 4 as 0, 1, 2 and so on. With 200 entries in 7 buckets
    // the chains are long, so lookups have to walk them.
    for (DWORD k = 0; k < 200; ++k) {
        CString s;
        s.Format("v%u", k);
        m.SetAt(k * 16, s);
    }
    EXPECT_EQ(200, m.GetCount());
    CString value;
    EXPECT_TRUE(m.Lookup(16 * 42, value));
    EXPECT_STREQ("v42", (LPCTSTR)value);
    // Key 3 shares its hash, 0, with the stored key 0, so the miss proves that the keys themselves
    // are compared.
    EXPECT_FALSE(m.Lookup(3, value));
    EXPECT_TRUE(m.RemoveKey(16 * 42));
    EXPECT_FALSE(m.RemoveKey(16 * 42));
    EXPECT_EQ(199, m.GetCount());
    m.InitHashTable(101); // with entries: they are kept
    EXPECT_EQ(199, m.GetCount());
    EXPECT_TRUE(m.Lookup(16 * 199, value));
    EXPECT_STREQ("v199", (LPCTSTR)value);
    int seen = 0;
    for (POSITION p = m.GetStartPosition(); p != NULL; ++seen) {
        DWORD k;
        m.GetNextAssoc(p, k, value);
    }
    EXPECT_EQ(199, seen);
    m.RemoveAll();
    EXPECT_EQ(nullptr, m.GetStartPosition());
    EXPECT_TRUE(m.IsEmpty());
}

TEST(CMapStringToString, HashesTextNotPointers)
{
    CMapStringToString m;
    char key[8] = "alpha";
    m.SetAt(key, "1");
    m["beta"] = "2";
    CString v;
    EXPECT_TRUE(m.Lookup(CString("alpha"), v)); // a different pointer, same text
    EXPECT_STREQ("1", (LPCTSTR)v);
    EXPECT_TRUE(m.Lookup("beta", v));
    EXPECT_STREQ("2", (LPCTSTR)v);
    // The subscript returns a reference to the stored value, so += changes the entry in place and
    // the count stays at 2.
    m["beta"] += "!";
    EXPECT_TRUE(m.Lookup("beta", v));
    EXPECT_STREQ("2!", (LPCTSTR)v);
    EXPECT_EQ(2, m.GetCount());
    // hash * 33 + char with chars taken as signed: "ab" = 97 * 33 + 98.
    EXPECT_EQ(97u * 33 + 98, HashKey<LPCSTR>("ab"));
    // The byte 0xE4 is 228, or -28 as a signed char, and it wraps when converted to UINT.
    EXPECT_EQ((UINT)(-28), HashKey<LPCSTR>("\xe4"));
}

// A minimal element type whose number tells the instances apart. It derives from CObject so that
// its address can go into the collections of CObject pointers.
class CItem : public CObject {
public:
    explicit CItem(int n = 0) : m_n(n) {}
    int m_n;
};

TEST(TypedPtrCollections, GiveBackTheirElementType)
{
    // The collections below store only the addresses of these locals. Removing an entry or
    // destroying a collection must not delete the items.
    CItem a(1), b(2), c(3);
    CTypedPtrArray<CObArray, CItem*> arr;
    arr.Add(&a);
    arr.Add(&b);
    arr.InsertAt(0, &c);
    EXPECT_EQ(3, arr[0]->m_n);
    EXPECT_EQ(1, arr.GetAt(1)->m_n);
    arr.ElementAt(2) = &c;
    EXPECT_EQ(&c, arr[2]);

    CTypedPtrList<CPtrList, CItem*> list;
    list.AddTail(&a);
    list.AddHead(&b);
    POSITION p = list.GetHeadPosition();
    EXPECT_EQ(2, list.GetNext(p)->m_n);
    EXPECT_EQ(1, list.GetNext(p)->m_n);
    EXPECT_EQ(&a, list.RemoveTail());

    CTypedPtrMap<CMapStringToPtr, CString, CItem*> map;
    map.SetAt("a", &a);
    map["b"] = &b;
    CItem* found = nullptr;
    EXPECT_TRUE(map.Lookup("b", found));
    EXPECT_EQ(&b, found);
    EXPECT_FALSE(map.Lookup("z", found));
    // Gathering the pairs in a sorted map keeps the check independent of the hash order in which
    // they arrive.
    std::map<std::string, int> seen;
    for (POSITION q = map.GetStartPosition(); q != NULL;) {
        CString key;
        CItem* item;
        map.GetNextAssoc(q, key, item);
        seen[(LPCTSTR)key] = item->m_n;
    }
    EXPECT_EQ((std::map<std::string, int>{{"a", 1}, {"b", 2}}), seen);

    CTypedPtrMap<CMapWordToOb, WORD, CItem*> byWord;
    byWord[7] = &c;
    EXPECT_TRUE(byWord.Lookup(7, found));
    EXPECT_EQ(3, found->m_n);
}

TEST(TypedCollections, RunTimeClassesAndSerializability)
{
    struct Case {
        CObject* object;
        const char* name;
        bool serializable;
    };
    CByteArray byteArray;
    CWordArray wordArray;
    CDWordArray dwordArray;
    CUIntArray uintArray;
    CPtrArray ptrArray;
    CObArray obArray;
    CStringArray stringArray;
    CPtrList ptrList;
    CObList obList;
    CStringList stringList;
    CMapWordToPtr wordToPtr;
    CMapPtrToWord ptrToWord;
    CMapPtrToPtr ptrToPtr;
    CMapWordToOb wordToOb;
    CMapStringToPtr stringToPtr;
    CMapStringToOb stringToOb;
    CMapStringToString stringToString;
    const Case cases[] = {
        {&byteArray, "CByteArray", true},          {&wordArray, "CWordArray", true},
        {&dwordArray, "CDWordArray", true},        {&uintArray, "CUIntArray", false},
        {&ptrArray, "CPtrArray", false},           {&obArray, "CObArray", true},
        {&stringArray, "CStringArray", true},      {&ptrList, "CPtrList", false},
        {&obList, "CObList", true},                {&stringList, "CStringList", true},
        {&wordToPtr, "CMapWordToPtr", false},      {&ptrToWord, "CMapPtrToWord", false},
        {&ptrToPtr, "CMapPtrToPtr", false},        {&wordToOb, "CMapWordToOb", true},
        {&stringToPtr, "CMapStringToPtr", false},  {&stringToOb, "CMapStringToOb", true},
        {&stringToString, "CMapStringToString", true},
    };
    // The collections that hold raw pointers, and CUIntArray, report that they cannot be
    // serialized. FromName still has to find them by name, so being registered and being
    // serializable are separate properties.
    for (const Case& c : cases) {
        EXPECT_STREQ(c.name, c.object->GetRuntimeClass()->m_lpszClassName);
        EXPECT_EQ(c.serializable, (bool)c.object->IsSerializable()) << c.name;
        EXPECT_EQ(RUNTIME_CLASS(CObject), c.object->GetRuntimeClass()->m_pBaseClass) << c.name;
        EXPECT_EQ(c.object->GetRuntimeClass(), CRuntimeClass::FromName(c.name));
    }
}

} // namespace
