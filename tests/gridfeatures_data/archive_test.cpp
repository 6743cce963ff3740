// Archive form of the grid's documents: parameter object, cell store, style arrays, styles map,
// properties and print device; byte layouts, round trips and damaged archives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../gridcore/ArchiveBytes.h"
#include "../gridfeatures/FeatureFixture.h"
#include "FailingAllocation.h"
#include "CGXBrowseParam.h"
#include "CGXCoveredCellPoolImp.h"
#include "CGXData.h"
#include "CGXDWordArrayPtrArray.h"
#include "CGXDelayedRangePool.h"
#include "CGXGridGlobals.h"
#include "CGXGridParam.h"
#include "CGXHiddenBits.h"
#include "CGXPrintDevice.h"
#include "CGXProperties.h"
#include "CGXSpanCellPool.h"
#include "CGXStyle.h"
#include "CGXStylesMap.h"
#include "GXSlotBudget.h"

namespace archive_test {

namespace {

using namespace gridtest;
using gridtest::FeatureTest;

// The empty style's archive form.
const Bytes kEmptyStyle = {6, 0, 0, 0, 0, 0, 0, 0, 0, 0};

void Append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

// The record of a parameter object with its defaults, as the given schema lays it out.
Bytes DefaultParamRecord(unsigned schema = 10)
{
    const CGXGridGlobals* g = GXGetAppData();
    Bytes b;
    Put16(b, schema);
    for (unsigned v : {1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1})
        b.push_back((unsigned char)v);
    Put16(b, 0xFF), Put16(b, 0xB2), Put16(b, 0xB2);
    Put32(b, 0), Put32(b, 0), Put32(b, 10000), Put32(b, 1200);
    PutStr(b, "");
    Put16(b, 1), Put16(b, 2), Put16(b, 0), Put16(b, 0), Put16(b, 0);
    Put32(b, 0), Put32(b, 0);
    for (int list = 0; list < 2; list++)
        Put16(b, 1), Put32(b, 0);
    Put16(b, 1), Put32(b, 0), Put32(b, 1400);
    Put16(b, 1), Put32(b, 0), Put32(b, 6000);
    Put16(b, 0), Put16(b, 0);
    if (schema >= 2)
        b.push_back(1);
    if (schema >= 3) {
        b.push_back(0), b.push_back(0);
        Put32(b, 0), Put32(b, 0), Put32(b, 0);
    }
    if (schema >= 4)
        Put16(b, 0);
    if (schema >= 5)
        b.push_back(0), Put16(b, 4), Put32(b, 512);
    if (schema >= 6) {
        for (int i = 0; i < 4; i++)
            b.push_back(0);
        b.push_back((unsigned char)g->m_nCellOffset);
        Put16(b, 0), Put16(b, 0), Put16(b, 0);             // float mode, two null pools
        Put16(b, 0), Put16(b, 0), Put16(b, 0), Put16(b, 0); // merge mode, three null pools
        Put16(b, g->m_wSharedZoom);
    }
    if (schema >= 8)
        b.push_back(0), b.push_back(0), b.push_back(0);
    if (schema >= 9)
        Put16(b, 0);
    if (schema >= 10)
        b.push_back(0);
    return b;
}

TEST_F(FeatureTest, EverySchemaReadsExactlyItsFields)
{
    for (unsigned schema = 0; schema <= 10; schema++) {
        Bytes b = DefaultParamRecord(schema);
        Put32(b, 0xC0FFEE); // what follows the record
        CGXGridParam param;
        param.m_nMaxUndo = 3;
        param.m_anSettings[13] = 1;
        DWORD next = 0;
        Load(b, [&](CArchive& ar) {
            param.Serialize(ar);
            ar >> next;
        });
        EXPECT_EQ(next, 0xC0FFEEu) << "schema " << schema;
        // Fields the schema lacks take their defaults.
        EXPECT_EQ(Store([&](CArchive& ar) { param.Serialize(ar); }), DefaultParamRecord()) << "schema " << schema;
    }
}

TEST_F(FeatureTest, DataRecordBytes)
{
    CGXData data;
    data.SetRowCount(3);
    data.SetColCount(2);
    CGXStyle s;
    data.StoreStyleRowCol(1, 2, &s, gxOverride);
    Bytes expect;
    Put16(expect, 1), Put32(expect, 3), Put32(expect, 2);
    Put16(expect, 1), Put32(expect, 2), Put32(expect, 1); // cell rows: row 1 in place
    Put16(expect, 1), Put32(expect, 3), Put32(expect, 2); // its columns: a style at 2
    PutNewClass(expect, "CGXStyle");
    Append(expect, kEmptyStyle);
    Put32(expect, 0xFFFFFFFF);
    Put32(expect, 0xFFFFFFFF);
    for (int i = 0; i < 2; i++) // no row and no column styles
        Put16(expect, 1), Put32(expect, 0), Put32(expect, 0xFFFFFFFF);
    EXPECT_EQ(Store([&](CArchive& ar) { data.Serialize(ar); }), expect);
    CGXData back;
    Load(expect, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.GetRowCount(), 3u);
    CGXStyle got;
    EXPECT_TRUE(back.GetStyleRowCol(1, 2, got, gxCopy));
}

TEST_F(FeatureTest, PropertiesRecordStartsWithColoursFlagsSectionAndScale)
{
    CGXProperties prop;
    const Bytes b = Store([&](CArchive& ar) { prop.Serialize(ar); });
    Bytes expect;
    Put16(expect, 4);
    Put16(expect, (unsigned)prop.GetColorCount());
    for (int i = 0; i < prop.GetColorCount(); i++)
        Put32(expect, prop.GetColor(i));
    Put16(expect, 0); // the empty place-holder string array
    for (int i = 0; i < 5; i++)
        expect.push_back(1);
    PutStr(expect, "Grid");
    Put32(expect, 100);
    ASSERT_GE(b.size(), expect.size());
    EXPECT_EQ(Bytes(b.begin(), b.begin() + (long)expect.size()), expect);
}

TEST_F(FeatureTest, DefaultParameterRecordBytesAndLoadRestoresSettings)
{
    CGXGridParam param;
    const Bytes expect = DefaultParamRecord();
    EXPECT_EQ(Store([&](CArchive& ar) { param.Serialize(ar); }), expect);

    CGXGridParam other;
    other.UndoEnabled = FALSE;
    other.m_nDefaultWidth = 5;
    other.m_sTitle = "x";
    other.m_nMaxUndo = 3;
    other.m_anSettings[13] = 1;
    Load(expect, [&](CArchive& ar) { other.Serialize(ar); });
    EXPECT_TRUE(other.UndoEnabled);
    EXPECT_EQ(other.m_nDefaultWidth, 10000);
    EXPECT_EQ(other.m_sTitle, "");
    EXPECT_EQ(other.m_nMaxUndo, 512);
    EXPECT_EQ(other.m_anSettings[13], 0);
}

TEST_F(FeatureTest, WideSettingsSaturateInsteadOfWrapping)
{
    CGXGridParam param;
    param.m_nMinTrackRowHeight = 70000;
    param.m_nMinTrackColWidth = -5;
    param.m_nLockReadOnly = 256;
    const Bytes b = Store([&](CArchive& ar) { param.Serialize(ar); });
    CGXGridParam back;
    Load(b, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.m_nMinTrackRowHeight, 65535);
    EXPECT_EQ(back.m_nMinTrackColWidth, 0);
    EXPECT_EQ(back.m_nLockReadOnly, 255); // still locked
}

// A parameter object owning a styles map, a store, properties and a printer.
struct Document {
    Document()
    {
        CGXStylesMap* pMap = new CGXStylesMap;
        pMap->CreateStandardStyles();
        CGXStyle blue;
        blue.SetTextColor(RGB(0, 0, 255));
        idBlue = pMap->RegisterStyle("Blue", blue);
        // A chain of user base styles, each registered after the one it is based on; the first
        // is based on a built-in one registered before it.
        CGXStyle accent;
        accent.SetTextColor(RGB(0, 0, 200)).SetBaseStyle(pMap->m_wStyleColHeader);
        idAccent = pMap->RegisterStyle("Accent", accent);
        CGXStyle bold;
        bold.SetFont(CGXFont().SetWeight(FW_BOLD)).SetBaseStyle(idAccent);
        idAccentBold = pMap->RegisterStyle("Accent bold", bold);
        CGXStyle note;
        note.SetFont(CGXFont().SetItalic(TRUE)).SetBaseStyle(idAccentBold);
        idNote = pMap->RegisterStyle("Note", note);
        param.SetStylesMap(pMap);
        CGXData* pData = new CGXData;
        pData->SetRowCount(20);
        pData->SetColCount(4);
        CGXStyle cell;
        cell.SetValue(CString("v")).SetBaseStyle(idBlue);
        pData->StoreStyleRowCol(3, 2, &cell, gxOverride);
        CGXStyle noted;
        noted.SetValue(CString("n")).SetBaseStyle(idNote);
        pData->StoreStyleRowCol(4, 1, &noted, gxOverride);
        CGXStyle row;
        row.SetValue(CString("r"));
        pData->StoreStyleRowCol(5, 0, &row, gxOverride, GX_ROWCOL_STYLE);
        param.SetData(pData);
        CGXProperties* pProp = new CGXProperties;
        pProp->m_nTopMargin = 123;
        pProp->m_bPrintFrame = FALSE;
        pProp->m_awColBreaks.Add(7);
        param.SetProperties(pProp);
        CGXPrintDevice* pDevice = new CGXPrintDevice;
        pDevice->SetDeviceInfo(kNames, sizeof kNames, NULL, 0);
        param.SetPrintDevice(pDevice);
        CGXCoveredCellPoolImp::StoreCoveredCells(param, 2, 2, 3, 4, TRUE);
        CGXHiddenBits::Store(param.m_abHiddenRows, 9, TRUE);
        param.m_RowHeights.SetAt(4, 2500);
        param.m_sTitle = "Report";
        param.m_wFloatCellsMode = 1;
        param.m_apPools[1] = new CGXDelayedRangePool;
    }
    static const unsigned char kNames[20];
    CGXGridParam param;
    WORD idBlue, idAccent, idAccentBold, idNote;
};
// DEVNAMES: driver at 8, device at 13, output at 17.
const unsigned char Document::kNames[20] = {8, 0, 13, 0, 17, 0, 1, 0, 'w', 'i', 'n', 's', 0, 'P', '1', 0, 0, 'X', 0, 0};

void ExpectDocument(CGXGridParam& p, WORD idBlue)
{
    ASSERT_TRUE(p.m_bOwnStylesMap && p.m_bOwnData && p.m_bOwnProperties && p.m_bOwnPrintDevice);
    EXPECT_EQ(p.GetStylesMap()->GetStyleId("Blue"), idBlue);
    EXPECT_EQ(p.GetStylesMap()->m_wStyleStandard, p.GetStylesMap()->GetStyleIdFromResourceId(52768));
    // Each base style of the chain is based on the one before it, whatever order they are stored in.
    const CGXStylesMap& map = *p.GetStylesMap();
    struct Link {
        const char* name;
        WORD base;
    } chain[] = {{"Accent", map.m_wStyleColHeader}, {"Accent bold", map.GetStyleId("Accent")},
                 {"Note", map.GetStyleId("Accent bold")}};
    for (const Link& link : chain) {
        const CGXStyle* pBase = nullptr;
        ASSERT_TRUE(map.LookupStyle(map.GetStyleId(link.name), pBase)) << link.name;
        ASSERT_TRUE(pBase->GetIncludeBaseStyle()) << link.name;
        EXPECT_EQ(pBase->GetBaseStyle(), link.base) << link.name;
    }
    EXPECT_NE(map.GetStyleId("Accent"), map.GetStyleId("Accent bold"));
    CGXStyle noted;
    ASSERT_TRUE(p.GetData()->GetStyleRowCol(4, 1, noted, gxCopy));
    EXPECT_EQ(noted.GetBaseStyle(), map.GetStyleId("Note"));
    CGXStyle s;
    ASSERT_TRUE(p.GetData()->GetStyleRowCol(3, 2, s, gxCopy));
    EXPECT_EQ(s.GetValue(), "v");
    // The cell's style was written through its plain serialize and keeps its base style.
    ASSERT_TRUE(s.GetIncludeBaseStyle());
    EXPECT_EQ(s.GetBaseStyle(), idBlue);
    CGXStyle r;
    EXPECT_TRUE(p.GetData()->GetStyleRowCol(5, 0, r, gxCopy, GX_ROWCOL_STYLE));
    EXPECT_EQ(p.GetData()->GetRowCount(), 20u);
    EXPECT_EQ(p.GetProperties()->m_nTopMargin, 123);
    EXPECT_FALSE(p.GetProperties()->m_bPrintFrame);
    ASSERT_EQ(p.GetProperties()->m_awColBreaks.GetSize(), 1);
    CGXPrintDevice* pDevice = dynamic_cast<CGXPrintDevice*>(p.GetPrintDevice());
    ASSERT_NE(pDevice, nullptr);
    EXPECT_TRUE(pDevice->CompareDeviceInfo(Document::kNames, sizeof Document::kNames, NULL, 0));
    CGXRange range;
    ASSERT_NE(CGXCoveredCellPoolImp::GetCoveredCells(p, 3, 4, range), nullptr);
    EXPECT_EQ(range, CGXRange(2, 2, 3, 4));
    EXPECT_TRUE(CGXHiddenBits::IsSet(p.m_abHiddenRows, 9));
    LONG h = 0;
    EXPECT_TRUE(p.m_RowHeights.Lookup(4, h));
    EXPECT_EQ(h, 2500);
    EXPECT_EQ(p.m_sTitle, "Report");
    EXPECT_EQ(p.m_wFloatCellsMode, 1);
    EXPECT_NE(dynamic_cast<CGXDelayedRangePool*>(p.m_apPools[1]), nullptr);
}

TEST_F(FeatureTest, DocumentRoundTripKeepsOwnedObjectsAndBaseStyles)
{
    Document doc;
    const Bytes b = Store([&](CArchive& ar) { doc.param.Serialize(ar); });
    CGXGridParam back;
    Load(b, [&](CArchive& ar) { back.Serialize(ar); });
    ExpectDocument(back, doc.idBlue);
    // Stored again it gives the same bytes.
    EXPECT_EQ(Store([&](CArchive& ar) { back.Serialize(ar); }), b);
}

// The Standard style's text follows the system's window text colour, and still does after a save
// and a load: it came back as the RGB the colour had when it was saved.
TEST_F(FeatureTest, DocumentKeepsTheStandardStylesSystemTextColour)
{
    Document doc;
    const CGXStylesMap& map = *doc.param.GetStylesMap();
    const CGXStyle* pStandard = nullptr;
    ASSERT_TRUE(map.LookupStyle(map.m_wStyleStandard, pStandard));
    ASSERT_EQ(pStandard->GetTextColor(), 0xF6000008u);  // system colour 8, the window text
    CGXGridParam back;
    Load(Store([&](CArchive& ar) { doc.param.Serialize(ar); }), [&](CArchive& ar) { back.Serialize(ar); });
    const CGXStylesMap& loaded = *back.GetStylesMap();
    ASSERT_TRUE(loaded.LookupStyle(loaded.m_wStyleStandard, pStandard));
    EXPECT_EQ(pStandard->GetTextColor(), 0xF6000008u);
}

TEST_F(FeatureTest, FailedLoadLeavesTheParameterObjectAsItWas)
{
    Document doc;
    Bytes b = Store([&](CArchive& ar) { doc.param.Serialize(ar); });
    Document target;
    for (size_t cut : {b.size() / 2, b.size() - 1, (size_t)30}) {
        Bytes part(b.begin(), b.begin() + (long)cut);
        EXPECT_NE(ArchiveCause([&] { Load(part, [&](CArchive& ar) { target.param.Serialize(ar); }); }), -1) << cut;
        ExpectDocument(target.param, target.idBlue);
    }
    // A newer schema is refused before anything is read.
    Bytes newer = b;
    newer[0] = 11;
    EXPECT_EQ(ArchiveCause([&] { Load(newer, [&](CArchive& ar) { target.param.Serialize(ar); }); }),
              CArchiveException::badSchema);
    ExpectDocument(target.param, target.idBlue);
}

TEST_F(FeatureTest, NoOwnedObjectsMeansNoneReadAndSharedOnesStay)
{
    Document doc;
    CGXStylesMap shared;
    CGXGridParam plain;
    plain.SetStylesMap(&shared, FALSE);
    const Bytes b = Store([&](CArchive& ar) { plain.Serialize(ar); });
    EXPECT_EQ(b, DefaultParamRecord());
    Load(b, [&](CArchive& ar) { doc.param.Serialize(ar); });
    EXPECT_EQ(doc.param.GetData(), nullptr);
    EXPECT_EQ(doc.param.GetStylesMap(), nullptr);
    Load(b, [&](CArchive& ar) { plain.Serialize(ar); });
    EXPECT_EQ(plain.GetStylesMap(), &shared);
    EXPECT_FALSE(plain.m_bOwnStylesMap);
}

TEST_F(FeatureTest, SchemaSixRecordMarksTheWholeTableForEvaluation)
{
    CGXGridParam param;
    CGXDelayedRangePool* pFloat = new CGXDelayedRangePool;
    pFloat->AddRange(CGXRange(1, 1, 2, 2));
    param.m_apPools[1] = pFloat;
    CGXSpanCellPool* pSpans = new CGXSpanCellPool;
    pSpans->SetSpanRange(1, 1, 1, 3, TRUE);
    param.m_apPools[0] = pSpans;
    Bytes b = Store([&](CArchive& ar) { param.Serialize(ar); });
    Bytes six(b.begin(), b.end() - 6); // without the fields of schemas 8 to 10
    six[0] = 6;
    CGXGridParam back;
    Load(six, [&](CArchive& ar) { back.Serialize(ar); });
    CGXDelayedRangePool* p = dynamic_cast<CGXDelayedRangePool*>(back.m_apPools[1]);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->GetCount(), 1);
    EXPECT_EQ(p->GetEntry(0)->m_range.bottom, 0xFFFFFFFEu);
    CGXRange span;
    EXPECT_FALSE(dynamic_cast<CGXSpanCellPool*>(back.m_apPools[0])->GetSpanRange(1, 2, span));
    // Schema 7 keeps the pools as read.
    six[0] = 7;
    CGXGridParam seven;
    Load(six, [&](CArchive& ar) { seven.Serialize(ar); });
    EXPECT_TRUE(dynamic_cast<CGXSpanCellPool*>(seven.m_apPools[0])->GetSpanRange(1, 2, span));
}

TEST_F(FeatureTest, StylePointerArrayBytesAndBadIndexes)
{
    CGXStylePtrArray a;
    a.SetSize(3);
    a.SetAt(1, new CGXStyle);
    Bytes expect;
    Put16(expect, 1), Put32(expect, 3), Put32(expect, 1);
    PutNewClass(expect, "CGXStyle");
    Append(expect, kEmptyStyle);
    Put32(expect, 0xFFFFFFFF);
    EXPECT_EQ(Store([&](CArchive& ar) { a.Serialize(ar); }), expect);

    // An index at or past the size read before it.
    Bytes bad;
    Put16(bad, 1), Put32(bad, 1), Put32(bad, 1);
    EXPECT_EQ(ArchiveCause([&] { Load(bad, [&](CArchive& ar) { a.Serialize(ar); }); }), CArchiveException::badIndex);
    EXPECT_NE(a.GetStyleAt(1), nullptr); // unchanged
    // A second index naming the style read for the first (a back-reference) would be owned twice.
    Bytes shared;
    Put16(shared, 1), Put32(shared, 3), Put32(shared, 0);
    PutNewClass(shared, "CGXStyle"); // class index 1, object index 2
    Append(shared, kEmptyStyle);
    Put32(shared, 1), Put16(shared, 2);
    EXPECT_EQ(ArchiveCause([&] { Load(shared, [&](CArchive& ar) { a.Serialize(ar); }); }), CArchiveException::badIndex);
    // So would the same index twice.
    Bytes twice;
    Put16(twice, 1), Put32(twice, 3);
    for (int i = 0; i < 2; i++) {
        Put32(twice, 1);
        if (i == 0)
            PutNewClass(twice, "CGXStyle");
        else
            Put16(twice, 0x8001); // the class again by reference
        Append(twice, kEmptyStyle);
    }
    EXPECT_EQ(ArchiveCause([&] { Load(twice, [&](CArchive& ar) { a.Serialize(ar); }); }), CArchiveException::badIndex);
    EXPECT_NE(a.GetStyleAt(1), nullptr);
    Bytes schema;
    Put16(schema, 2);
    EXPECT_EQ(ArchiveCause([&] { Load(schema, [&](CArchive& ar) { a.Serialize(ar); }); }), CArchiveException::badSchema);
    CGXData data;
    EXPECT_EQ(ArchiveCause([&] { Load(schema, [&](CArchive& ar) { data.Serialize(ar); }); }), CArchiveException::badSchema);
}

// A data record whose rows nFirstRow.. each hold one style, at column nCol.
Bytes DataRecord(unsigned nRows, DWORD nFirstRow, DWORD nCol)
{
    Bytes b;
    Put16(b, 1), Put32(b, nFirstRow + nRows), Put32(b, nCol + 1);
    Put16(b, 1), Put32(b, nFirstRow + nRows);
    for (unsigned i = 0; i < nRows; i++) {
        Put32(b, nFirstRow + i);
        Put16(b, 1), Put32(b, nCol + 1), Put32(b, nCol);
        if (i == 0)
            PutNewClass(b, "CGXStyle");
        else
            Put16(b, 0x8001); // the class again by reference
        Append(b, kEmptyStyle);
        Put32(b, 0xFFFFFFFF);
    }
    Put32(b, 0xFFFFFFFF);
    for (int k = 0; k < 2; k++) // no row and no column styles
        Put16(b, 1), Put32(b, 0), Put32(b, 0xFFFFFFFF);
    return b;
}

// The style arrays are dense, so an index read is memory: a load keeps to the slots the store keeps
// to (16M in all, an index up to 16M - 1), sized by the entries read, never by the size declared.
// A small record naming far indexes in row after row is refused before it takes the memory; real
// tables, sparse or wide, load.
TEST_F(FeatureTest, StyleArraysTakeMemoryWithinTheLimitTheStoreKeeps)
{
    struct Case {
        const char* what;
        unsigned nRows;
        DWORD nFirstRow, nCol;
        bool bLoads;
    } cases[] = {
        {"five rows naming column 0xFFFFFE", 5, 1, 0xFFFFFE, false},
        {"one cell at column 0x1000000", 1, 1, 0x1000000, false},
        {"two rows naming column 2,500,000", 2, 1, 2500000, true},
        {"one cell at row 2,500,000", 1, 2500000, 2, true},
        {"one cell at column 2,500,000", 1, 1, 2500000, true},
        {"5,000 rows with a cell at column 1,000", 5000, 1, 1000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes b = DataRecord(c.nRows, c.nFirstRow, c.nCol);
        CGXData data;
        const unsigned long long nBefore = qeltest::FailingAllocation::Allocated();
        const int nCause = ArchiveCause([&] { Load(b, [&](CArchive& ar) { data.Serialize(ar); }); });
        const unsigned long long nTaken = qeltest::FailingAllocation::Allocated() - nBefore;
        EXPECT_LT(nTaken, 200ull << 20) << "bytes allocated by the load";
        if (!c.bLoads) {
            EXPECT_EQ(nCause, CArchiveException::badIndex);
            EXPECT_EQ(data.GetRowCount(), 0u);
            continue;
        }
        ASSERT_EQ(nCause, -1);
        EXPECT_EQ(data.GetRowCount(), c.nFirstRow + c.nRows);
        CGXStyle s;
        EXPECT_TRUE(data.GetStyleRowCol(c.nFirstRow + c.nRows - 1, c.nCol, s, gxCopy));
    }
}

#ifndef _WIN32
// The most memory the process held at once while f ran, above what it held before: the kernel's
// peak is reset first. Negative when the system cannot reset it.
long long PeakBytesDuring(const std::function<void()>& f)
{
    auto status = [](const char* key) {
        std::ifstream in("/proc/self/status");
        std::string line;
        while (std::getline(in, line))
            if (line.rfind(key, 0) == 0)
                return std::atoll(line.c_str() + std::strlen(key)) * 1024;
        return -1LL;
    };
    std::ofstream reset("/proc/self/clear_refs");
    if (!(reset << "5" << std::flush))
        return -1;
    const long long before = status("VmRSS:");
    f();
    return status("VmHWM:") - before;
}

// A style array record: its (index, style) pairs, a nested array of rows when nested.
Bytes StyleArray(const std::vector<DWORD>& indexes, bool bFirstStyle = true)
{
    Bytes b;
    Put16(b, 1), Put32(b, indexes.empty() ? 0 : indexes.back() + 1);
    for (DWORD i : indexes) {
        Put32(b, i);
        if (bFirstStyle)
            PutNewClass(b, "CGXStyle");
        else
            Put16(b, 0x8001);
        bFirstStyle = false;
        Append(b, kEmptyStyle);
    }
    Put32(b, 0xFFFFFFFF);
    return b;
}

// A data record refused for the memory it names costs about what it holds, not what it names: a
// load counts every array of the record before it sizes any. Tiny records naming a row or column
// style, or a cell, at the last index, in arrays that together pass the limit, are refused
// without their 128 MB arrays being made first.
TEST_F(FeatureTest, ARefusedDataRecordCostsAboutWhatItHolds)
{
    const DWORD last = 0xFFFFFF;
    auto record = [](const Bytes& cells, const Bytes& rows, const Bytes& cols) {
        Bytes b;
        Put16(b, 1), Put32(b, 0x1000000), Put32(b, 0x1000000);
        Append(b, cells), Append(b, rows), Append(b, cols);
        return b;
    };
    auto row = [](DWORD nRow, const std::vector<DWORD>& cols, bool bFirst) {
        Bytes b;
        Put32(b, nRow);
        Append(b, StyleArray(cols, bFirst));
        return b;
    };
    auto cellRows = [&](const std::vector<Bytes>& rows, DWORD nSize) {
        Bytes b;
        Put16(b, 1), Put32(b, nSize);
        for (const Bytes& r : rows)
            Append(b, r);
        Put32(b, 0xFFFFFFFF);
        return b;
    };
    const Bytes none = StyleArray({});
    struct Case {
        const char* what;
        Bytes archive;
    } cases[] = {
        {"a row style and a column style at the last index", record(none, StyleArray({last}), StyleArray({last}, false))},
        {"a cell at the last row and column", record(cellRows({row(last, {last}, true)}, last + 1), none, none)},
        {"two rows with a cell at the last column",
         record(cellRows({row(1, {last}, true), row(2, {last}, false)}, 3), none, none)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGXData data;
        int nCause = 0;
        const long long nPeak =
            PeakBytesDuring([&] { nCause = ArchiveCause([&] { Load(c.archive, [&](CArchive& ar) { data.Serialize(ar); }); }); });
        if (nPeak < 0)
            GTEST_SKIP() << "the peak memory cannot be reset here";
        EXPECT_EQ(nCause, CArchiveException::badIndex);
        EXPECT_LT(nPeak, 16ll << 20) << c.archive.size() << " bytes";
        EXPECT_EQ(data.GetRowCount(), 0u);
    }
}
#endif

// What the grid stores it loads: cell values and row and column styles far out, alone or in many
// rows, saved by the cell store and loaded back, in a data record and inside a whole parameter
// record. What the limits cannot hold is refused when saving, with a message, never stored
// silently to be refused on load.
TEST_F(FeatureTest, WhatTheStoreSavesLoads)
{
    struct Put {
        DWORD nRow, nCol;
        int nType;
    };
    struct Case {
        const char* what;
        std::vector<Put> puts;
        unsigned nRepeatRows; // puts[0] again in this many rows below it
        bool bSaves;
    } cases[] = {
        {"a value at row 5,000,000", {{5000000, 1, 0}}, 0, true},
        {"a value in column 5,000 of each of 2,000 rows", {{1, 5000, 0}}, 1999, true},
        {"row styles at rows 1 and 4,500,000", {{1, 0, GX_ROWCOL_STYLE}, {4500000, 0, GX_ROWCOL_STYLE}}, 0, true},
        {"a value at row 17,000,000", {{17000000, 1, 0}}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case also inside a whole parameter record (the arrays are large: once is enough).
        for (bool bWholeParam : {false, true}) {
            if (bWholeParam && &c != &cases[0])
                continue;
            SCOPED_TRACE(bWholeParam ? "in a parameter record" : "in a data record");
            CGXGridParam param;
            param.m_pData = new CGXData;
            param.m_bOwnData = TRUE;
            CGXStyle value;
            value.SetValue("x");
            for (const Put& put : c.puts)
                ASSERT_TRUE(param.m_pData->StoreStyleRowCol(put.nRow, put.nCol, &value, gxOverride, put.nType));
            for (unsigned i = 1; i <= c.nRepeatRows; i++)
                param.m_pData->StoreStyleRowCol(c.puts[0].nRow + i, c.puts[0].nCol, &value, gxOverride);
            const auto serialize = [&](CObject& o) { return [&o](CArchive& ar) { o.Serialize(ar); }; };
            CObject& stored = bWholeParam ? static_cast<CObject&>(param) : *param.m_pData;
            Bytes b;
            CString sMessage;
            try {
                b = Store(serialize(stored));
            } catch (CException* e) {
                char text[512] = "";
                e->GetErrorMessage(text, sizeof text);
                sMessage = text;
                e->Delete();
            }
            if (!c.bSaves) {
                EXPECT_NE(sMessage.Find("cannot be saved"), -1) << (LPCTSTR)sMessage;
                continue;
            }
            ASSERT_EQ(sMessage, "");
            CGXGridParam backParam;
            CGXData backData;
            CObject& back = bWholeParam ? static_cast<CObject&>(backParam) : backData;
            ASSERT_EQ(ArchiveCause([&] { Load(b, serialize(back)); }), -1);
            CGXData& data = bWholeParam ? *backParam.m_pData : backData;
            EXPECT_EQ(data.GetRowCount(), param.m_pData->GetRowCount());
            EXPECT_EQ(data.GetColCount(), param.m_pData->GetColCount());
            for (const Put& put : c.puts) {
                CGXStyle s;
                ASSERT_TRUE(data.GetStyleRowCol(put.nRow, put.nCol, s, gxCopy, put.nType)) << put.nRow << "," << put.nCol;
                EXPECT_EQ(s.GetValue(), "x");
            }
            CGXStyle last;
            EXPECT_TRUE(data.GetStyleRowCol(c.puts[0].nRow + c.nRepeatRows, c.puts[0].nCol, last, gxCopy, c.puts[0].nType));
        }
    }
}

// The span pool's tables are sized by the entries read, within the same limits: a few bytes
// declaring a table of millions of entries make an empty one.
// The slots of one record's arrays count together, each its highest index plus one: two tables
// whose highest indexes are 0x7FFFFF fill the 16M slots exactly and pass; 0x800000 and 0x7FFFFF
// take one more and are refused, by a store with its message, by a load as damaged.
TEST_F(FeatureTest, TheSlotBudgetCountsEachArraysHighestIndexPlusOne)
{
    struct Case {
        DWORD nFirst, nSecond;
        bool bFits;
    } cases[] = {
        {0x7FFFFF, 0x7FFFFF, true}, {0x800000, 0x7FFFFF, false}, {0x7FFFFF, 0x800000, false},
        {0xFFFFFF, 0, false},       {0xFFFFFE, 0, true},         {0x1000000, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.nFirst << " and " << c.nSecond);
        auto take = [&](CArchive& ar) {
            GXSlotBudget budget;
            GXSlotBudget::Take(ar, c.nFirst);
            GXSlotBudget::Take(ar, c.nSecond);
        };
        EXPECT_EQ(ArchiveCause([&] { Store(take); }), c.bFits ? -1 : (int)CArchiveException::generic);
        EXPECT_EQ(ArchiveCause([&] { Load(Bytes{}, take); }), c.bFits ? -1 : (int)CArchiveException::badIndex);
    }
}

TEST_F(FeatureTest, SpanPoolTablesAreSizedByTheEntriesRead)
{
    Bytes b;
    PutNewClass(b, "CGXSpanCellPool", 1);
    for (int k = 0; k < 2; k++)
        Put16(b, 1), Put32(b, CGXDWordArrayPtrArray::nMaxIndex + 1), Put32(b, 0xFFFFFFFF);
    const unsigned long long nBefore = qeltest::FailingAllocation::Allocated();
    std::unique_ptr<CObject> p;
    ASSERT_EQ(ArchiveCause([&] { Load(b, [&](CArchive& ar) { p.reset(ar.ReadObject(RUNTIME_CLASS(CGXSpanCellPool))); }); }), -1);
    EXPECT_LT(qeltest::FailingAllocation::Allocated() - nBefore, 1ull << 20) << "bytes allocated by the load of " << b.size();
    ASSERT_NE(p, nullptr);
    CGXRange r;
    EXPECT_FALSE(static_cast<CGXSpanCellPool*>(p.get())->GetSpanRange(5, 5, r));
}

TEST_F(FeatureTest, StylesMapBytesAndRebuiltIndex)
{
    CGXStylesMap map;
    map.RegisterStyle("A", CGXStyle());
    Bytes expect;
    Put16(expect, 2);
    PutStr(expect, "Styles");
    Put16(expect, 0);
    Put16(expect, 1), Put16(expect, 0), PutStr(expect, "A");
    Put16(expect, 1), Put16(expect, 0), Put32(expect, 0), PutStr(expect, "A"), expect.push_back(0);
    Append(expect, kEmptyStyle);
    Put16(expect, 1);
    Put16(expect, 0);
    EXPECT_EQ(Store([&](CArchive& ar) { map.Serialize(ar); }), expect);

    // A stored index that disagrees is ignored; a missing name resource gives "STYLE<id>".
    Bytes b;
    Put16(b, 2);
    PutStr(b, "S");
    Put16(b, 0);
    Put16(b, 1), Put16(b, 9), PutStr(b, "Wrong");
    Put16(b, 2);
    Put16(b, 0), Put32(b, 0), PutStr(b, "A"), b.push_back(0);
    Append(b, kEmptyStyle);
    Put16(b, 1), Put32(b, 59999), PutStr(b, ""), b.push_back(1);
    Append(b, kEmptyStyle);
    Put16(b, 2);
    Put16(b, 0);
    CGXStylesMap back;
    Load(b, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.GetStyleId("Wrong"), 0);
    EXPECT_EQ(back.GetStyleId("A"), 0);
    EXPECT_EQ(back.GetStyleId("STYLE59999"), 1);
    EXPECT_EQ(back.GetStyleIdFromResourceId(59999), 1);
    EXPECT_EQ(back.m_sSection, "S");
    Bytes newer;
    Put16(newer, 3);
    EXPECT_EQ(ArchiveCause([&] { Load(newer, [&](CArchive& ar) { back.Serialize(ar); }); }), CArchiveException::badSchema);
    EXPECT_EQ(back.GetStyleId("STYLE59999"), 1);
}

// A damaged styles map naming one id twice (among base styles or user attributes), each entry
// based on a style named later, is refused; the entry read first was let go while its base-style
// name still waited to be looked up.
TEST_F(FeatureTest, StylesMapNamingAnIdTwiceIsRefused)
{
    auto basedOn = [](Bytes& b, const char* pszBase) {
        Put16(b, 6), Put32(b, 0x4000), Put16(b, 0);
        Put32(b, 0), PutStr(b, pszBase);
        Put16(b, 0);
    };
    for (bool bUserAttributes : {false, true}) {
        SCOPED_TRACE(bUserAttributes ? "user attributes" : "base styles");
        Bytes b;
        Put16(b, 2);
        PutStr(b, "S");
        Put16(b, 0);
        Put16(b, 0);
        const WORD nBase = bUserAttributes ? 1 : 3;
        Put16(b, nBase);
        for (WORD i = 0; i < nBase; i++) {
            Put16(b, bUserAttributes ? i : 0), Put32(b, 0), PutStr(b, i == nBase - 1 ? "Z" : "A"), b.push_back(0);
            basedOn(b, "Z");
        }
        Put16(b, 4);
        Put16(b, bUserAttributes ? 2 : 0);
        for (int i = 0; bUserAttributes && i < 2; i++) {
            Put32(b, 51022);
            basedOn(b, "Z");
        }
        CGXStylesMap back;
        back.RegisterStyle("First", CGXStyle());
        back.RegisterStyle("Kept", CGXStyle());
        EXPECT_EQ(ArchiveCause([&] { Load(b, [&](CArchive& ar) { back.Serialize(ar); }); }), CArchiveException::badIndex);
        EXPECT_EQ(back.GetStyleId("Kept"), 1);
        EXPECT_EQ(back.GetStyleId("Z"), 0);
    }
}

TEST_F(FeatureTest, PropertiesOlderSchemasReadTheirOwnFields)
{
    CGXProperties prop;
    prop.m_awRowBreaks.Add(3);
    prop.m_bPrintColHeaders = FALSE;
    prop.m_nFirstPage = 4;
    prop.m_awSettings[1] = 9;
    const Bytes four = Store([&](CArchive& ar) { prop.Serialize(ar); });
    CGXProperties back;
    Load(four, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.m_awRowBreaks.GetSize(), 1);
    EXPECT_FALSE(back.m_bPrintColHeaders);
    EXPECT_EQ(back.m_nFirstPage, 4);
    EXPECT_EQ(back.m_awSettings[1], 9);
    EXPECT_EQ(back.GetColorCount(), prop.GetColorCount());
    // Schema 3: the same without the trailing DWORD.
    Bytes three(four.begin(), four.end() - 4);
    three[0] = 3;
    CGXProperties p3;
    Load(three, [&](CArchive& ar) { p3.Serialize(ar); });
    EXPECT_TRUE(p3.m_bPrintColHeaders);
    EXPECT_EQ(p3.m_awRowBreaks.GetSize(), 1);
    Bytes newer = four;
    newer[0] = 5;
    EXPECT_EQ(ArchiveCause([&] { Load(newer, [&](CArchive& ar) { p3.Serialize(ar); }); }), CArchiveException::badSchema);
}

TEST_F(FeatureTest, PrintDeviceBytesCompareAndCheckedBlocks)
{
    CGXPrintDevice dev;
    EXPECT_TRUE(dev.CompareDeviceInfo(NULL, 0, NULL, 0));
    EXPECT_FALSE(dev.CompareDeviceInfo(Document::kNames, sizeof Document::kNames, NULL, 0));
    dev.SetDeviceInfo(Document::kNames, sizeof Document::kNames, NULL, 0);
    Bytes expect;
    Put16(expect, 1), Put32(expect, sizeof Document::kNames);
    expect.insert(expect.end(), Document::kNames, Document::kNames + sizeof Document::kNames);
    Put32(expect, 0);
    EXPECT_EQ(Store([&](CArchive& ar) { dev.Serialize(ar); }), expect);

    CGXPrintDevice copy;
    copy = dev;
    EXPECT_TRUE(copy.IsSameDevice(dev.m_hDevNames, dev.m_hDevMode));
    // Both sizes 0: no blocks.
    Bytes empty;
    Put16(empty, 1), Put32(empty, 0), Put32(empty, 0);
    Load(empty, [&](CArchive& ar) { copy.Serialize(ar); });
    EXPECT_EQ(copy.m_hDevNames, nullptr);
    // Offsets past the block, a name without its end, a mode larger than its block, a size beyond reason.
    Bytes badOffset = expect;
    badOffset[6] = 40;
    Bytes noEnd = expect;
    noEnd[6 + 19] = 'Z';
    noEnd[6 + 18] = 'Z';
    Bytes mode;
    Put16(mode, 1), Put32(mode, 0), Put32(mode, 40);
    for (int i = 0; i < 40; i++)
        mode.push_back(i == 36 ? 200 : 0);
    Bytes huge;
    Put16(huge, 1), Put32(huge, 0x7FFFFFFF);
    for (const Bytes* b : {&badOffset, &noEnd, &mode, &huge}) {
        EXPECT_EQ(ArchiveCause([&] { Load(*b, [&](CArchive& ar) { dev.Serialize(ar); }); }), CArchiveException::badIndex);
        EXPECT_TRUE(dev.CompareDeviceInfo(Document::kNames, sizeof Document::kNames, NULL, 0));
    }
}

TEST_F(FeatureTest, ParameterCopyOwnsItsCopiesAndRebuildsCoveredCells)
{
    Document doc;
    CGXGridParam copy;
    copy.Assign(doc.param);
    ExpectDocument(copy, doc.idBlue);
    EXPECT_NE(copy.GetData(), doc.param.GetData());
    EXPECT_NE(copy.GetStylesMap(), doc.param.GetStylesMap());
    // Assigning again replaces the owned objects without leaking them; self-assignment is a no-op.
    copy.Assign(doc.param);
    CGXData* pData = copy.GetData();
    copy.Assign(copy);
    EXPECT_EQ(copy.GetData(), pData);
    // A shared object stays shared.
    CGXStylesMap shared;
    CGXGridParam src;
    src.SetStylesMap(&shared, FALSE);
    copy.Assign(src);
    EXPECT_EQ(copy.GetStylesMap(), &shared);
    EXPECT_FALSE(copy.m_bOwnStylesMap);
    EXPECT_EQ(copy.GetData(), nullptr);

    // The source shares the very objects the destination owns: they stay alive and the
    // destination's, and both parameter objects can still use them.
    CGXGridParam owner, sharer;
    owner.SetData(new CGXData);
    owner.SetProperties(new CGXProperties);
    sharer.SetData(owner.GetData(), FALSE);
    sharer.SetProperties(owner.GetProperties(), FALSE);
    CGXData* pOwned = owner.GetData();
    owner.Assign(sharer);
    EXPECT_EQ(owner.GetData(), pOwned);
    EXPECT_TRUE(owner.m_bOwnData);
    EXPECT_TRUE(owner.m_bOwnProperties);
    owner.GetData()->SetRowCount(12);
    EXPECT_EQ(sharer.GetData()->GetRowCount(), 12u);
    sharer.GetProperties()->m_bMarkRowHeader = TRUE;
    EXPECT_TRUE(owner.GetProperties()->m_bMarkRowHeader);
}

// The copy carries the switches that say how its grids behave and look: a copy of a read-only
// parameter object is read-only.
TEST_F(FeatureTest, ParameterCopyKeepsTheSwitches)
{
    struct Switch {
        const char* name;
        BOOL CGXGridParam::*member;
    } switches[] = {
        {"read-only", &CGXGridParam::m_bReadOnly},
        {"numbered row headers", &CGXGridParam::m_bNumberedRowHeaders},
        {"numbered column headers", &CGXGridParam::m_bNumberedColHeaders},
        {"old drawing", &CGXGridParam::OldDrawingEnabled},
        {"view focus", &CGXGridParam::m_bViewFocus},
        {"current cell not inverted", &CGXGridParam::m_bCurrentCellNotInverted},
        {"direct deletion", &CGXGridParam::m_bDirectDeletion},
        {"undo", &CGXGridParam::UndoEnabled},
    };
    CGXGridParam src;
    for (const Switch& sw : switches)
        src.*sw.member = !(src.*sw.member);
    CGXGridParam copy;
    copy.Assign(src);
    for (const Switch& sw : switches)
        EXPECT_EQ(copy.*sw.member, src.*sw.member) << sw.name;
}

TEST_F(FeatureTest, BrowseParameterRecordFollowsTheParameterRecord)
{
    CGXBrowseParam browse;
    Bytes expect = DefaultParamRecord();
    expect[expect.size() - 3] = 1; // the browser's base setting
    Put16(expect, 2), Put16(expect, 0), Put16(expect, 0);
    EXPECT_EQ(Store([&](CArchive& ar) { browse.Serialize(ar); }), expect);

    browse.m_wArchivedSetting = 7;
    CGXStyle* pStyle = new CGXStyle;
    pStyle->SetValue(CString("kept"));
    browse.m_pArchived = pStyle;
    browse.m_nRecordLimit = 50;
    const Bytes b = Store([&](CArchive& ar) { browse.Serialize(ar); });
    CGXBrowseParam back;
    Load(b, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.m_wArchivedSetting, 7);
    CGXStyle* pBack = dynamic_cast<CGXStyle*>(back.m_pArchived);
    ASSERT_NE(pBack, nullptr);
    EXPECT_EQ(pBack->GetValue(), "kept");
    EXPECT_EQ(back.m_nRecordLimit, 0x7FFFFFFF); // not archived

    // Schema 1 has no object; schema 3 is refused.
    Bytes one = expect;
    one[one.size() - 6] = 1;
    one.resize(one.size() - 2);
    CGXBrowseParam p1;
    Load(one, [&](CArchive& ar) { p1.Serialize(ar); });
    EXPECT_EQ(p1.m_pArchived, nullptr);
    Bytes three = expect;
    three[three.size() - 6] = 3;
    EXPECT_EQ(ArchiveCause([&] { Load(three, [&](CArchive& ar) { p1.Serialize(ar); }); }), CArchiveException::badSchema);

    CGXBrowseParam copy;
    copy.m_awCopied[2] = 9;
    copy.Assign(browse);
    EXPECT_EQ(copy.m_awCopied[2], 255);
    EXPECT_EQ(copy.m_nRecordLimit, 50);
    EXPECT_EQ(copy.m_wArchivedSetting, 0); // only the copied words and the limit
    std::unique_ptr<CObject> created(RUNTIME_CLASS(CGXBrowseParam)->CreateObject());
    EXPECT_NE(dynamic_cast<CGXBrowseParam*>(created.get()), nullptr);
}

} // namespace

}  // namespace archive_test
