/*
 * Maps face names to small indexes and back. Build loads the enumerated fonts into one sorted
 * array, and names asked for later go into a second sorted list; Find uses binary search on both,
 * so both must stay in strcmp order. A record gets its index on the first FindOrAdd, which stores
 * a pointer to it in m_apIndex for GetFace. Records therefore must not move while the table is in
 * use, and Reset drops array, list and indexes together.
 */
#include "CGXFontFaceTable.h"

#include <algorithm>
#include <string>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
bool NameLess(const GXFaceRecord& a, const GXFaceRecord& b) { return std::strcmp(a.szName, b.szName) < 0; }

// Cuts a name to 66 characters. Find cuts its key the same way, so a longer name still finds the
// record it was stored under.
void CopyName(char (&dst)[67], LPCTSTR src)
{
    std::strncpy(dst, src, sizeof(dst) - 1);
    dst[sizeof(dst) - 1] = 0;
}
} // namespace

CGXFontFaceTable::CGXFontFaceTable()
    : m_mapFontData(10), m_nLogPixelsY(96), m_nLogPixelsX(96), m_pFaces(NULL), m_nFaces(0), m_ppAdded(NULL),
      m_nAdded(0), m_apIndex(), m_nIndexes(0), m_aszScripts()
{
}

CGXFontFaceTable::~CGXFontFaceTable() { Reset(); }

// Indexes handed out before this no longer name their faces, so rebuild the table before fonts
// take faces from it.
void CGXFontFaceTable::Reset()
{
    delete[] m_pFaces;
    m_pFaces = NULL;
    m_nFaces = 0;
    for (int i = 0; i < m_nAdded; i++)
        delete m_ppAdded[i];
    delete[] m_ppAdded;
    m_ppAdded = NULL;
    m_nAdded = 0;
    std::fill(std::begin(m_apIndex), std::end(m_apIndex), nullptr);
    m_nIndexes = 0;
}

void CGXFontFaceTable::Build(const GXEnumeratedFont* pFonts, int nCount, int nLogPixelsX, int nLogPixelsY)
{
    Reset();
    std::vector<GXFaceRecord> records;
    LPCSTR pszPrevious = NULL;
    for (int i = 0; i < nCount && (int)records.size() < nMaxEnumerated; i++) {
        const GXEnumeratedFont& f = pFonts[i];
        const char* face = f.pszFace ? f.pszFace : "";
        const char* script = f.pszScript ? f.pszScript : "";
        GXFaceRecord r = {};
        r.nCharSet = f.nCharSet;
        r.nPitchAndFamily = f.nPitchAndFamily;
        const DWORD dwCommon = GX_NOFACE | ((DWORD)(f.nFontType & 7) << 10) | (1u << 13);
        // Only the previous name is compared, so a face that returns later gets a second plain
        // record, which the pass for duplicates removes below.
        if (pszPrevious == NULL || std::strcmp(pszPrevious, face) != 0) {
            CopyName(r.szName, face);
            r.dwFlags = dwCommon | (1u << 14);
            records.push_back(r);
        }
        pszPrevious = face;
        // Copies at most 31 characters; the last byte is still 0 from the constructor.
        std::strncpy(m_aszScripts[f.nCharSet], script, sizeof(m_aszScripts[0]) - 1);
        if ((int)records.size() >= nMaxEnumerated)
            break;
        std::snprintf(r.szName, sizeof(r.szName), "%s (%s)", face, script);
        r.nBaseLength = (BYTE)std::min<size_t>(std::strlen(face), sizeof(r.szName) - 1);
        r.dwFlags = dwCommon;
        records.push_back(r);
    }
    // The stable sort keeps equal names in the order they were reported, so the first reported
    // survives.
    std::stable_sort(records.begin(), records.end(), NameLess);
    // Identical names would make lookups ambiguous: keep the first of each.
    records.erase(std::unique(records.begin(), records.end(),
                      [](const GXFaceRecord& a, const GXFaceRecord& b) { return std::strcmp(a.szName, b.szName) == 0; }),
        records.end());
    if (!records.empty()) {
        m_pFaces = new GXFaceRecord[records.size()];
        std::copy(records.begin(), records.end(), m_pFaces);
        m_nFaces = (int)records.size();
    }
    FindOrAdd("Arial", 0, 0);
    m_nLogPixelsX = nLogPixelsX > 0 ? nLogPixelsX : 96;
    m_nLogPixelsY = nLogPixelsY > 0 ? nLogPixelsY : 96;
}

GXFaceRecord* CGXFontFaceTable::Find(LPCTSTR pszName) const
{
    GXFaceRecord key = {};
    CopyName(key.szName, pszName);
    GXFaceRecord* end = m_pFaces + m_nFaces;
    GXFaceRecord* p = std::lower_bound(m_pFaces, end, key, NameLess);
    if (p != end && std::strcmp(p->szName, key.szName) == 0)
        return p;
    GXFaceRecord** endAdded = m_ppAdded + m_nAdded;
    GXFaceRecord** pp = std::lower_bound(m_ppAdded, endAdded, &key,
        [](const GXFaceRecord* a, const GXFaceRecord* b) { return std::strcmp(a->szName, b->szName) < 0; });
    if (pp != endAdded && std::strcmp((*pp)->szName, key.szName) == 0)
        return *pp;
    return NULL;
}

int CGXFontFaceTable::FindOrAdd(LPCTSTR pszName, BYTE nPitchAndFamily, BYTE nCharSet)
{
    if (pszName == NULL || *pszName == 0)
        return GX_NOFACE;
    GXFaceRecord* r = Find(pszName);
    if (r == NULL) {
        if (m_nIndexes >= nMaxFaces)
            return GX_NOFACE;
        r = new GXFaceRecord();
        CopyName(r->szName, pszName);
        r->nPitchAndFamily = nPitchAndFamily;
        r->nCharSet = nCharSet;
        r->dwFlags = GX_NOFACE;
        // Only the array of pointers is replaced; the records stay where they are, so the pointers
        // in m_apIndex remain valid.
        GXFaceRecord** grown = new GXFaceRecord*[m_nAdded + 1];
        std::copy(m_ppAdded, m_ppAdded + m_nAdded, grown);
        grown[m_nAdded] = r;
        delete[] m_ppAdded;
        m_ppAdded = grown;
        m_nAdded++;
        std::sort(m_ppAdded, m_ppAdded + m_nAdded,
            [](const GXFaceRecord* a, const GXFaceRecord* b) { return std::strcmp(a->szName, b->szName) < 0; });
    }
    // Covers new names and enumerated faces asked for the first time. With indexes 0 to 1022 used
    // up, such a face returns GX_NOFACE, while one that has an index keeps it.
    if (r->GetIndex() == GX_NOFACE && m_nIndexes < nMaxFaces) {
        r->dwFlags = (r->dwFlags & ~0x3FFu) | (DWORD)m_nIndexes;
        m_apIndex[m_nIndexes++] = r;
    }
    return r->GetIndex();
}

const GXFaceRecord* CGXFontFaceTable::GetFace(int nIndex) const
{
    // GX_NOFACE (1023) is refused here too, since m_nIndexes can't exceed 1023.
    if (nIndex < 0 || nIndex >= m_nIndexes)
        return NULL;
    return m_apIndex[nIndex];
}

BYTE CGXFontFaceTable::GetCharSet(int nIndex) const
{
    const GXFaceRecord* r = GetFace(nIndex);
    return r ? r->nCharSet : 0;
}

#ifdef _WIN32
namespace {
struct EnumState {
    std::vector<GXEnumeratedFont> fonts;
    std::vector<std::string> names; // storage behind the fonts' pointers
};

int CALLBACK CollectFont(const LOGFONTA* plf, const TEXTMETRICA*, DWORD nFontType, LPARAM lParam)
{
    EnumState* st = reinterpret_cast<EnumState*>(lParam);
    if ((int)st->fonts.size() >= CGXFontFaceTable::nMaxEnumerated)
        return 0;
    const ENUMLOGFONTEXA* pelf = reinterpret_cast<const ENUMLOGFONTEXA*>(plf);
    st->names.emplace_back(plf->lfFaceName, strnlen(plf->lfFaceName, LF_FACESIZE));
    st->names.emplace_back(reinterpret_cast<const char*>(pelf->elfScript),
        strnlen(reinterpret_cast<const char*>(pelf->elfScript), LF_FACESIZE));
    // The pointers stay null for now, because the names vector may still move its strings as it
    // grows. BuildFromDisplay fills them in afterwards: font i owns entries 2 * i and 2 * i + 1.
    st->fonts.push_back(GXEnumeratedFont{NULL, NULL, plf->lfCharSet, plf->lfPitchAndFamily, (int)nFontType});
    return 1;
}
} // namespace

void CGXFontFaceTable::BuildFromDisplay()
{
    HDC hdc = ::CreateICA("DISPLAY", NULL, NULL, NULL);
    if (hdc == NULL) {
        Reset();
        return;
    }
    EnumState st;
    LOGFONTA lf = {};
    // With this character set and no face name, the enumeration covers the faces of all character
    // sets.
    lf.lfCharSet = DEFAULT_CHARSET;
    ::EnumFontFamiliesExA(hdc, &lf, (FONTENUMPROCA)CollectFont, (LPARAM)&st, 0);
    if (st.fonts.empty())
        ::EnumFontFamiliesA(hdc, NULL, (FONTENUMPROCA)CollectFont, (LPARAM)&st);
    for (size_t i = 0; i < st.fonts.size(); i++) {
        st.fonts[i].pszFace = st.names[2 * i].c_str();
        st.fonts[i].pszScript = st.names[2 * i + 1].c_str();
    }
    const int x = ::GetDeviceCaps(hdc, LOGPIXELSX), y = ::GetDeviceCaps(hdc, LOGPIXELSY);
    ::DeleteDC(hdc);
    // Build copies the names into its records, so st may go out of scope afterwards.
    Build(st.fonts.data(), (int)st.fonts.size(), x, y);
}
#else
void CGXFontFaceTable::BuildFromDisplay() { Reset(); }
#endif

CGXFontFaceTable* AFXAPI GXGetFontFaceTable()
{
    // Never destroyed: fonts in static objects release their shared data during program exit.
    static CGXFontFaceTable* table = new CGXFontFaceTable;
    return table;
}
