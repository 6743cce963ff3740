/*
 * Stores strings by section and entry, either in a registry tree or in a profile file, as the last
 * call to Set chose. Until Set is given a profile name, reads return the default and writes fail.
 * Windows uses its own registry and profile calls. Elsewhere both stores are lists of sections
 * searched without letter case: the registry one lives only in memory, while the file one is a
 * cache that is edited in place, marked dirty and written back by Flush. Registry sections nest
 * through backslashes in their names; file sections are flat.
 */
#include "GXProfileStore.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {
std::string g_registryKey, g_profileName;
bool g_bSet = false, g_bRegistry = false;

bool IsQuote(char c) { return c == '"' || c == '\''; }

// A profile file drops the blanks around a value and one pair of quotes around it: a value that
// has either is written in a pair of quotes of its own.
std::string FileValue(LPCTSTR pszValue)
{
    // Only a leading quote matters, since the reader strips a pair only when both ends match. The
    // value 'a' is written as "'a'", and reading takes off the outer pair and gives 'a' back.
    const std::string v = pszValue;
    if (v.empty())
        return v;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    if (blank(v.front()) || blank(v.back()) || IsQuote(v.front()))
        return '"' + v + '"';
    return v;
}

#ifdef _WIN32
// The application key, or a key below it (created when bCreate); NULL when it cannot be had.
HKEY OpenKey(LPCTSTR pszSection, BOOL bCreate)
{
    // A section name may hold backslashes and so reach several keys deep. The caller closes the
    // returned key.
    std::string path = "Software\\" + g_registryKey + "\\" + g_profileName;
    if (pszSection != NULL && *pszSection)
        path += std::string("\\") + pszSection;
    HKEY h = NULL;
    LONG r = bCreate ? ::RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, NULL, REG_OPTION_NON_VOLATILE,
                                         KEY_READ | KEY_WRITE, NULL, &h, NULL)
                     : ::RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ | KEY_WRITE, &h);
    return r == ERROR_SUCCESS ? h : NULL;
}

// Subkey names of any length.
void SubkeyNames(HKEY h, CStringArray& names)
{
    DWORD nMax = 0;
    ::RegQueryInfoKeyA(h, NULL, NULL, NULL, NULL, &nMax, NULL, NULL, NULL, NULL, NULL, NULL);
    // The reported maximum leaves out the NUL, so the buffer needs room beyond it.
    std::vector<char> buf(nMax + 2);
    for (DWORD i = 0;; i++) {
        // Reset on each pass, because the call replaces it with the length of the name it
        // returned.
        DWORD n = (DWORD)buf.size();
        if (::RegEnumKeyExA(h, i, buf.data(), &n, NULL, NULL, NULL, NULL) != ERROR_SUCCESS)
            break;
        names.Add(CString(buf.data(), (int)n));
    }
}

// Deletes a key with everything below it.
void DeleteTree(HKEY hParent, const char* pszName)
{
    HKEY h = NULL;
    if (::RegOpenKeyExA(hParent, pszName, 0, KEY_READ | KEY_WRITE, &h) == ERROR_SUCCESS) {
        // The names are collected before anything is deleted, since deleting during the
        // enumeration would shift the indexes. Children go first because RegDeleteKey refuses a
        // key that still has subkeys.
        CStringArray sub;
        SubkeyNames(h, sub);
        for (int i = 0; i < sub.GetSize(); i++)
            DeleteTree(h, sub.GetAt(i));
        ::RegCloseKey(h);
    }
    ::RegDeleteKeyA(hParent, pszName);
}

std::string IniText(LPCTSTR pszSection, LPCTSTR pszEntry, LPCTSTR pszDefault)
{
    // Grows until the text fits: names and values of any length.
    for (DWORD n = 1024;; n *= 2) {
        std::vector<char> buf(n);
        const DWORD got = ::GetPrivateProfileStringA(pszSection, pszEntry, pszDefault, buf.data(), n, g_profileName.c_str());
        // A cut-off result has length n - 1 for a value and n - 2 for a list of names, which ends
        // in two NULs. Only a shorter result is known to be complete: with n = 1024, a value of
        // 1022 characters is accepted, and one of 1023 is read again with 2048. The loop stops
        // growing at 2^24 bytes and returns what it has.
        const DWORD slack = (pszSection == NULL || pszEntry == NULL) ? 2 : 1;
        if (got < n - slack || n >= (1u << 24))
            return std::string(buf.data(), got);
    }
}
#else
// Folds letter case as Windows does in the ANSI code page 1252: its accented letters and the
// four letters it places below 0xA0 have their cases too.
std::string Lower(std::string s)
{
    for (char& ch : s) {
        const unsigned char c = (unsigned char)ch;
        // The capitals from 0xC0 to 0xDE lie 0x20 below their small letters, except 0xD7, the
        // multiplication sign. The three below 0xA0 lie 0x10 below theirs, so 0x8A becomes 0x9A.
        // Each byte maps to one byte, so the length stays the same, and ListNames relies on that.
        if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || c == 0x8A || c == 0x8C || c == 0x8E)
            ch = (char)(c + (c >= 0xC0 ? 0x20 : 0x10));
        else if (c == 0x9F)
            ch = (char)0xFF;
        else
            ch = (char)std::tolower(c);
    }
    return s;
}

// Sections and entries compare without letter case, as the platform's do.
struct Section {
    // Kept as first written; letter case is folded only when names are compared.
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
};
std::vector<Section>& Registry()
{
    // Starts empty in each process and is not saved to disk.
    static std::vector<Section>* p = new std::vector<Section>;
    return *p;
}

std::vector<Section> ReadFileNow()
{
    std::vector<Section> out;
    FILE* f = std::fopen(g_profileName.c_str(), "rb");
    if (f == NULL)
        return out;
    std::string line;
    int c;
    // Handles one finished line: trims it, then opens a section or adds an entry to the latest
    // one. Blank lines, lines starting with ';' and entries ahead of the first section are not
    // stored, so a later write-back does not contain them.
    auto flush = [&]() {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        size_t b = line.find_first_not_of(" \t");
        line = b == std::string::npos ? "" : line.substr(b);
        if (line.size() >= 2 && line[0] == '[') {
            // Without a closing bracket the rest of the line is the name.
            const size_t e = line.find(']');
            out.push_back({line.substr(1, e == std::string::npos ? std::string::npos : e - 1), {}});
        } else if (!out.empty() && !line.empty() && line[0] != ';') {
            // The first '=' divides the line, so "a = b = c" gives entry "a" with value "b = c". A
            // line without one becomes an entry with an empty value. Quotes stay in the value here
            // and are removed by GetString.
            const size_t eq = line.find('=');
            std::string k = line.substr(0, eq), v = eq == std::string::npos ? "" : line.substr(eq + 1);
            while (!k.empty() && (k.back() == ' ' || k.back() == '\t'))
                k.pop_back();
            const size_t vb = v.find_first_not_of(" \t");
            v = vb == std::string::npos ? "" : v.substr(vb);
            out.back().entries.emplace_back(k, v);
        }
        line.clear();
    };
    while ((c = std::fgetc(f)) != EOF) {
        if (c == '\n')
            flush();
        else
            line += (char)c;
    }
    // Takes in a last line that has no newline; after a final newline it does nothing.
    flush();
    std::fclose(f);
    return out;
}

void WriteFileNow(const std::vector<Section>& sections)
{
    // Opening for writing empties the file, so the sections passed in must be the complete
    // contents. The target is the current g_profileName, not the path held in the cache.
    FILE* f = std::fopen(g_profileName.c_str(), "wb");
    if (f == NULL)
        return;
    for (const Section& s : sections) {
        std::fprintf(f, "[%s]\r\n", s.name.c_str());
        for (const auto& e : s.entries)
            std::fprintf(f, "%s=%s\r\n", e.first.c_str(), e.second.c_str());
    }
    std::fclose(f);
}

// The profile file is read once and written back when flushed (by Flush, by a change of profile
// and at exit), as the platform caches its profile files.
struct FileCache {
    std::string path;
    std::vector<Section> sections;
    bool bLoaded = false, bDirty = false;
    ~FileCache() { Flush(); }
    void Flush()
    {
        if (bDirty && !path.empty())
            WriteFileNow(sections);
        bDirty = false;
    }
};
FileCache& Cache()
{
    // Created on first use, normally after the global strings, so it is destroyed before them and
    // its destructor can still write under g_profileName.
    static FileCache cache;
    return cache;
}

std::vector<Section>& ReadFile()
{
    FileCache& c = Cache();
    // The file is read again only after Set or under another name. The returned reference is the
    // cache itself, so edits made through it are what the next flush writes.
    if (!c.bLoaded || c.path != g_profileName) {
        c.Flush();
        c.path = g_profileName;
        c.sections = ReadFileNow();
        c.bLoaded = true;
    }
    return c.sections;
}

// Ignores its argument and only marks the cache dirty, so the edit must already have been made in
// the list that ReadFile returned.
void WriteFile(const std::vector<Section>&) { Cache().bDirty = true; }

// The first match wins when a name occurs twice. The pointer is good only until sections are added
// to or removed from the list.
Section* Find(std::vector<Section>& all, const std::string& name)
{
    for (Section& s : all)
        if (Lower(s.name) == Lower(name))
            return &s;
    return NULL;
}

// Does three jobs: a NULL entry removes the section, a NULL value removes the entry, and anything
// else sets it. Removing something that is not there counts as success.
BOOL Write(std::vector<Section>& all, LPCTSTR pszSection, LPCTSTR pszEntry, LPCTSTR pszValue, bool bTree)
{
    const std::string name = pszSection;
    if (pszEntry == NULL) {
        // The trailing backslash limits the match to sections below this one: removing "Tab" takes
        // "Tab\One" along but leaves "Table".
        const std::string prefix = Lower(name) + "\\";
        all.erase(std::remove_if(all.begin(), all.end(),
                                 [&](const Section& s) {
                                     return Lower(s.name) == Lower(name) || (bTree && Lower(s.name).compare(0, prefix.size(), prefix) == 0);
                                 }),
                  all.end());
        return TRUE;
    }
    Section* s = Find(all, name);
    if (s == NULL) {
        // Returns before the section would be added, so that a removal does not create an empty
        // one.
        if (pszValue == NULL)
            return TRUE;
        all.push_back({name, {}});
        s = &all.back();
    }
    auto it = std::find_if(s->entries.begin(), s->entries.end(),
                           [&](const std::pair<std::string, std::string>& e) { return Lower(e.first) == Lower(pszEntry); });
    if (pszValue == NULL) {
        // The section stays in the list even when its last entry goes.
        if (it != s->entries.end())
            s->entries.erase(it);
    } else if (it != s->entries.end()) {
        it->second = pszValue;
    } else {
        s->entries.emplace_back(pszEntry, pszValue);
    }
    return TRUE;
}
#endif
} // namespace

void PASCAL GXProfileStore::Flush()
{
#ifdef _WIN32
    // With all three names NULL, this call makes Windows write out its cached copy of the file.
    if (g_bSet && !g_bRegistry)
        ::WritePrivateProfileStringA(NULL, NULL, NULL, g_profileName.c_str());
#else
    Cache().Flush();
#endif
}

void PASCAL GXProfileStore::Set(LPCTSTR pszRegistryKey, LPCTSTR pszProfileName)
{
    // Must come before the names change: pending edits are written under g_profileName, so a later
    // flush would put them into the new file.
    Flush();
#ifndef _WIN32
    // Forces a fresh read even when the same name is set again, which picks up changes made to the
    // file in the meantime.
    Cache().bLoaded = false;
#endif
    // A registry key, even an empty one, selects the registry; NULL selects the file.
    g_bRegistry = pszRegistryKey != NULL;
    g_registryKey = pszRegistryKey ? pszRegistryKey : "";
    g_profileName = pszProfileName ? pszProfileName : "";
    g_bSet = pszProfileName != NULL;
}

BOOL PASCAL GXProfileStore::IsSet() { return g_bSet; }

BOOL PASCAL GXProfileStore::IsRegistry() { return g_bRegistry; }

BOOL PASCAL GXProfileStore::WriteString(LPCTSTR pszSection, LPCTSTR pszEntry, LPCTSTR pszValue)
{
    if (!g_bSet || pszSection == NULL)
        return FALSE;
#ifdef _WIN32
    if (!g_bRegistry)
        return ::WritePrivateProfileStringA(pszSection, pszEntry, pszValue == NULL ? NULL : FileValue(pszValue).c_str(),
                                            g_profileName.c_str());
    if (pszEntry == NULL) {
        HKEY hApp = OpenKey(NULL, FALSE);
        if (hApp == NULL)
            return FALSE;
        DeleteTree(hApp, pszSection);
        ::RegCloseKey(hApp);
        return TRUE;
    }
    // The key is created only when there is a value to store. For a removal, a key that cannot be
    // opened counts as done.
    HKEY h = OpenKey(pszSection, pszValue != NULL);
    if (h == NULL)
        return pszValue == NULL;
    // The stored size includes the closing NUL, as REG_SZ data should.
    LONG r = pszValue == NULL ? ::RegDeleteValueA(h, pszEntry)
                              : ::RegSetValueExA(h, pszEntry, 0, REG_SZ, (const BYTE*)pszValue, (DWORD)strlen(pszValue) + 1);
    ::RegCloseKey(h);
    return r == ERROR_SUCCESS || pszValue == NULL;
#else
    if (g_bRegistry)
        return Write(Registry(), pszSection, pszEntry, pszValue, true);
    std::vector<Section>& all = ReadFile();
    // The quoted text is a temporary that lives until the end of this statement, long enough for
    // Write to copy it.
    Write(all, pszSection, pszEntry, pszValue == NULL ? NULL : FileValue(pszValue).c_str(), false);
    WriteFile(all);
    return TRUE;
#endif
}

CString PASCAL GXProfileStore::GetString(LPCTSTR pszSection, LPCTSTR pszEntry, LPCTSTR pszDefault)
{
    if (pszDefault == NULL)
        pszDefault = "";
    if (!g_bSet || pszSection == NULL || pszEntry == NULL)
        return pszDefault;
#ifdef _WIN32
    if (!g_bRegistry)
        return IniText(pszSection, pszEntry, pszDefault).c_str();
    HKEY h = OpenKey(pszSection, FALSE);
    if (h == NULL)
        return pszDefault;
    // The first query fetches type and size, the second the data. Values that are not strings
    // leave the default in place.
    DWORD type = 0, n = 0;
    CString out = pszDefault;
    if (::RegQueryValueExA(h, pszEntry, NULL, &type, NULL, &n) == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ)) {
        // The extra zero byte ends the text even if the value was stored without its NUL.
        std::vector<char> buf(n + 1, 0);
        if (::RegQueryValueExA(h, pszEntry, NULL, &type, (LPBYTE)buf.data(), &n) == ERROR_SUCCESS)
            out = buf.data();
    }
    ::RegCloseKey(h);
    return out;
#else
    std::vector<Section>& all = g_bRegistry ? Registry() : ReadFile();
    Section* s = Find(all, pszSection);
    if (s != NULL)
        for (const auto& e : s->entries) {
            if (Lower(e.first) != Lower(pszEntry))
                continue;
            const std::string& v = e.second;
            // As the platform reads a profile file: one pair of like quotes around it goes.
            if (!g_bRegistry && v.size() >= 2 && IsQuote(v.front()) && v.back() == v.front())
                return v.substr(1, v.size() - 2).c_str();
            return v.c_str();
        }
    return pszDefault;
#endif
}

// What is listed depends on the store: entry names for a file, direct subsections for the
// registry. The result differs too: a file section without entries gives FALSE, while an existing
// registry section gives TRUE even with nothing below it.
BOOL PASCAL GXProfileStore::ListNames(LPCTSTR pszSection, CStringArray& names)
{
    names.RemoveAll();
    if (!g_bSet || pszSection == NULL)
        return FALSE;
#ifdef _WIN32
    if (!g_bRegistry) {
        const std::string all = IniText(pszSection, NULL, "");
        // The names come back to back with NULs between them; empty pieces are skipped.
        for (size_t i = 0; i < all.size();) {
            const size_t e = all.find('\0', i);
            const size_t end = e == std::string::npos ? all.size() : e;
            if (end > i)
                names.Add(all.substr(i, end - i).c_str());
            i = end + 1;
        }
        return names.GetSize() > 0;
    }
    HKEY h = OpenKey(pszSection, FALSE);
    if (h == NULL)
        return FALSE;
    SubkeyNames(h, names);
    ::RegCloseKey(h);
    return TRUE;
#else
    std::vector<Section>& all = g_bRegistry ? Registry() : ReadFile();
    if (!g_bRegistry) {
        Section* s = Find(all, pszSection);
        if (s != NULL)
            for (const auto& e : s->entries)
                names.Add(e.first.c_str());
        return names.GetSize() > 0;
    }
    const std::string prefix = Lower(pszSection) + "\\";
    bool bExists = Find(all, pszSection) != NULL;
    std::vector<std::string> seen;
    for (const Section& s : all) {
        const std::string l = Lower(s.name);
        if (l.compare(0, prefix.size(), prefix) != 0)
            continue;
        // A section counts as existing when only something below it was written, as a registry key
        // would: "A\B" makes "A" exist.
        bExists = true;
        std::string child = s.name.substr(prefix.size());
        // Keeps only the next level: under "A", the section "A\B\C" gives "B".
        child = child.substr(0, child.find('\\'));
        // Several sections can share a child, such as "A\B" and "A\b\C"; it is listed once, in the
        // spelling met first.
        if (std::find(seen.begin(), seen.end(), Lower(child)) == seen.end()) {
            seen.push_back(Lower(child));
            names.Add(child.c_str());
        }
    }
    return bExists;
#endif
}

BOOL PASCAL GXProfileStore::SectionExists(LPCTSTR pszSection)
{
    if (!g_bSet || pszSection == NULL)
        return FALSE;
    if (!g_bRegistry) {
        // For a file, existing means having at least one entry, because that is when ListNames
        // returns TRUE.
        CStringArray names;
        return ListNames(pszSection, names);
    }
#ifdef _WIN32
    HKEY h = OpenKey(pszSection, FALSE);
    if (h != NULL)
        ::RegCloseKey(h);
    return h != NULL;
#else
    CStringArray names;
    return ListNames(pszSection, names);
#endif
}
