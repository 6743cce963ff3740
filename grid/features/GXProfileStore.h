// Where the grid's profile lives: the application's registry key
// (HKEY_CURRENT_USER\Software\<registry key>\<profile name>\<section>) or its profile file
// (sections and entries). The window layer sets it from the application object. Natively the
// registry is a process-local tree (tests only) and the profile file is read and written here.
#pragma once

#include <afx.h>

class GXProfileStore {
public:
    // A registry key makes it the registry; without one, pszProfileName is the profile file's
    // path. Both null: no profile (writing does nothing, reading finds nothing).
    static void PASCAL Set(LPCTSTR pszRegistryKey, LPCTSTR pszProfileName);
    static BOOL PASCAL IsSet();
    static BOOL PASCAL IsRegistry();

    // A null value deletes the entry; a null entry deletes the section (with its subkeys).
    static BOOL PASCAL WriteString(LPCTSTR pszSection, LPCTSTR pszEntry, LPCTSTR pszValue);
    static CString PASCAL GetString(LPCTSTR pszSection, LPCTSTR pszEntry, LPCTSTR pszDefault = "");
    // Profile file: the entry names of a section; registry: the subkey names of a key. FALSE when
    // the section (key) does not exist. Names of any length.
    static BOOL PASCAL ListNames(LPCTSTR pszSection, CStringArray& names);
    // Writes a cached profile file out, so that others read what was written.
    static void PASCAL Flush();
    // Whether the section has any entry (file) or the key exists (registry).
    static BOOL PASCAL SectionExists(LPCTSTR pszSection);
};
