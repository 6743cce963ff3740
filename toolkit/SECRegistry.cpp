/*
 * Wraps the ANSI Win32 registry calls around two handles, the root in m_hRegistry and the current
 * key in m_hKey. Connect sets both to the root, and Open or CreateKey then replaces m_hKey with a
 * key below it. Reads, writes and enumeration work on m_hKey, while Load and UnLoad work on the
 * root. The typed getters go through ReadValue, the typed setters through the raw SetValue, and
 * results end up in m_lErrorCode through Record or Refuse. DeleteKey uses a second object on the
 * same root, so the caller's current key stays open.
 */
#include "SECRegistry.h"

#include <vector>

IMPLEMENT_DYNCREATE(SECRegistry, CObject)

namespace {

// Pairs the low 32 bits of a predefined root handle with its name. RootFromName and NameFromRoot
// convert between this short form and a real HKEY.
struct RootName {
    ULONG_PTR handle;
    const char* name;
};

// HKEY_PERFORMANCE_DATA (0x80000004) deliberately has no name.
const RootName kRootNames[] = {
    {0x80000000u, "HKEY_CLASSES_ROOT"},  {0x80000001u, "HKEY_CURRENT_USER"},
    {0x80000002u, "HKEY_LOCAL_MACHINE"}, {0x80000003u, "HKEY_USERS"},
    {0x80000005u, "HKEY_CURRENT_CONFIG"}, {0x80000006u, "HKEY_DYN_DATA"},
};

// A key path of nothing but separators is the root it is opened under.
bool NamesNoKey(const CString& path) {
    for (int i = 0; i < path.GetLength(); ++i)
        if (path[i] != '\\')
            return false;
    // An empty path also ends up here, because the loop finds nothing to reject. DeleteKey relies
    // on that to refuse the root.
    return true;
}

const DWORD kEnumNameChars = 2047;  // enumeration buffers for key and class names
const DWORD kValueNameBytes = 2048;
const DWORD kClassNameBytes = 2048;

}  // namespace

// Reset is virtual, but during construction this class's own version runs, whatever a derived
// class overrides.
SECRegistry::SECRegistry() {
    m_hKey = NULL;
    m_hRegistry = NULL;
    Reset();
}

// The virtual Close and Reset resolve to this class here, so cleanup added in a derived override
// has to be run by the derived destructor.
SECRegistry::~SECRegistry() {
    if (m_hKey != NULL || m_hRegistry != NULL)
        Close();
    Reset();
}

BOOL SECRegistry::Refuse(LONG lCode) {
    m_lErrorCode = lCode;
    return FALSE;
}

// Stores the code on success as well as on failure, so a good call clears an earlier error and
// wrappers can return the result directly.
BOOL SECRegistry::Record(LONG lCode) {
    m_lErrorCode = lCode;
    return lCode == ERROR_SUCCESS;
}

// Forgets the handles without closing them, so handles that are owned must go through Close first.
// The close flag returns to TRUE, the default for the next root.
void SECRegistry::Reset() {
    m_strClassName.Empty();
    m_strComputerName.Empty();
    m_strKeyName.Empty();
    m_strRegistryName.Empty();
    m_bCloseRegistryKey = TRUE;
    m_hKey = NULL;
    m_hRegistry = NULL;
    m_lErrorCode = ERROR_SUCCESS;
    m_dwNumberOfSubkeys = 0;
    m_dwNumberOfValues = 0;
    m_dwLongestSubkeyNameLength = 0;
    m_dwLongestClassNameLength = 0;
    m_dwLongestValueNameLength = 0;
    m_dwLongestValueDataLength = 0;
    m_dwSecurityDescriptorLength = 0;
    m_fileTimeLastWrite.dwLowDateTime = 0;
    m_fileTimeLastWrite.dwHighDateTime = 0;
    m_LastWriteTime = CTime();
    m_bRemote = FALSE;
}

HKEY SECRegistry::RootFromName(LPCTSTR lpszName) {
    if (lpszName == NULL)
        return NULL;
    // The comparison ignores case. The cast through LONG sign-extends the value on 64-bit Windows,
    // so 0x80000001 becomes 0xFFFFFFFF80000001, the same value as HKEY_CURRENT_USER. Without it
    // the comparisons in Connect would not match.
    for (const RootName& r : kRootNames)
        if (lstrcmpiA(lpszName, r.name) == 0)
            return reinterpret_cast<HKEY>(static_cast<LONG_PTR>(static_cast<LONG>(r.handle)));
    return NULL;
}

BOOL SECRegistry::NameFromRoot(HKEY hRoot, CString& strName) {
    // Masking undoes the sign extension so that the table's 32-bit values match. When no entry
    // matches, strName is left as it was.
    ULONG_PTR v = reinterpret_cast<ULONG_PTR>(hRoot) & 0xFFFFFFFFu;
    for (const RootName& r : kRootNames)
        if (v == r.handle) {
            strName = r.name;
            return TRUE;
        }
    return FALSE;
}

// Removes at most one backslash from an end, so two trailing ones leave one behind. NULL is
// treated as an empty path.
CString SECRegistry::NormalizeKeyPath(LPCTSTR lpszPath, BOOL bStripLeading) {
    CString s(lpszPath != NULL ? lpszPath : "");
    if (!s.IsEmpty() && s[s.GetLength() - 1] == '\\')
        s = s.Left(s.GetLength() - 1);
    // The trailing backslash is already gone at this point, so a path of a single backslash is now
    // empty and must be tested again before s[0] is read.
    if (bStripLeading && !s.IsEmpty() && s[0] == '\\')
        s = s.Mid(1);
    return s;
}

// Joins "Software\" and "\App" into "Software\App". If one part is empty the other is returned
// alone, so no separator is added at the start or end. A leading backslash on the first part is
// kept.
CString SECRegistry::JoinKeyPath(LPCTSTR lpszFirst, LPCTSTR lpszSecond) {
    CString first = NormalizeKeyPath(lpszFirst);
    CString second = NormalizeKeyPath(lpszSecond, TRUE);
    if (first.IsEmpty())
        return second;
    if (second.IsEmpty())
        return first;
    return first + "\\" + second;
}

// Drops any earlier connection before trying the new one, so a failed Connect leaves the object
// unconnected. bCloseRoot tells Close whether this object owns the root handle; with FALSE the
// handle outlives the object's use of it.
BOOL SECRegistry::Connect(HKEY hKeyToOpen, LPCTSTR lpszComputerName, BOOL bCloseRoot) {
    if (m_hKey != NULL || m_hRegistry != NULL)
        Close();

    const BOOL bOldCloseRoot = m_bCloseRegistryKey;
    m_bCloseRegistryKey = bCloseRoot;
    // An empty computer name means the local machine, just like NULL.
    m_bRemote = (lpszComputerName != NULL && lpszComputerName[0] != '\0');

    if (hKeyToOpen == HKEY_CLASSES_ROOT || hKeyToOpen == HKEY_CURRENT_USER) {
        if (m_bRemote) {
            // These roots exist only on the local machine.
            m_bCloseRegistryKey = bOldCloseRoot;
            m_bRemote = FALSE;
            return Refuse(ERROR_INVALID_HANDLE);
        }
        m_hRegistry = hKeyToOpen;
        m_hKey = hKeyToOpen;
        m_lErrorCode = ERROR_SUCCESS;
    } else {
        // The other roots go through RegConnectRegistry even locally, where a NULL machine name
        // selects this computer.
        HKEY hRoot = NULL;
        LONG rc = RegConnectRegistryA(m_bRemote ? lpszComputerName : NULL, hKeyToOpen, &hRoot);
        if (!Record(rc)) {
            m_bCloseRegistryKey = bOldCloseRoot;
            m_bRemote = FALSE;
            return FALSE;
        }
        // Both members hold the same handle until a key is opened, so value calls made right after
        // Connect act on the root itself. Close and Open compare the two to avoid closing the root
        // as if it were a key.
        m_hRegistry = hRoot;
        m_hKey = hRoot;
    }

    if (m_bRemote) {
        m_strComputerName = lpszComputerName;
    } else {
        char name[260] = {0};
        DWORD size = sizeof(name);
        if (GetComputerNameA(name, &size))
            m_strComputerName = name;
        else
            m_strComputerName.Empty();
    }
    // DeleteKey later turns this name back into a handle to reach the same root, so it must match
    // the root that was connected.
    NameFromRoot(hKeyToOpen, m_strRegistryName);
    return TRUE;
}

// Closes the key before the root and skips the key when it is the root, which would otherwise be
// closed twice. Reset clears m_lErrorCode at the end, so a failed close shows only in the return
// value.
BOOL SECRegistry::Close() {
    BOOL ok = TRUE;
    if (m_hKey != NULL && m_hKey != m_hRegistry) {
        if (RegCloseKey(m_hKey) != ERROR_SUCCESS)
            ok = FALSE;
    }
    m_hKey = NULL;
    if (m_hRegistry != NULL && m_bCloseRegistryKey) {
        if (RegCloseKey(m_hRegistry) != ERROR_SUCCESS)
            ok = FALSE;
    }
    m_hRegistry = NULL;
    Reset();
    return ok;
}

// Needs a root from an earlier Connect or Open, as it does not choose one itself. The path is
// always taken from the root, not from the current key. The counts and lengths are not refreshed
// here; QueryInfo does that.
BOOL SECRegistry::CreateKey(LPCTSTR lpszSubKey, LPCTSTR lpszClass, DWORD dwOptions, REGSAM samDesired,
                            LPSECURITY_ATTRIBUTES lpSecurityAttributes, LPDWORD lpdwDisposition) {
    if (lpszSubKey == NULL)
        return Refuse(ERROR_INVALID_PARAMETER);
    // The path is copied before m_strKeyName is emptied, so the argument may point into that
    // string.
    CString path = NormalizeKeyPath(lpszSubKey);
    // Until the new key is there no key is current: a write after a failed create fails
    // instead of landing in the root.
    if (m_hKey != NULL && m_hKey != m_hRegistry)
        RegCloseKey(m_hKey);
    m_hKey = NULL;
    m_strKeyName.Empty();
    HKEY hKey = NULL;
    DWORD disposition = 0;
    LONG rc = RegCreateKeyExA(m_hRegistry, path, 0, const_cast<LPSTR>(lpszClass != NULL ? lpszClass : ""),
                              dwOptions, samDesired, lpSecurityAttributes, &hKey, &disposition);
    if (lpdwDisposition != NULL)
        *lpdwDisposition = disposition;
    if (!Record(rc))
        return FALSE;
    m_hKey = hKey;
    m_strKeyName = path;
    return TRUE;
}

// Opens a path counted from the root, so a second Open does not descend from the current key.
// Without an earlier Connect the root becomes HKEY_CLASSES_ROOT.
BOOL SECRegistry::Open(LPCTSTR lpszSubKey, REGSAM samDesired) {
    if (lpszSubKey == NULL)
        return Refuse(ERROR_INVALID_PARAMETER);
    if (m_hRegistry == NULL) {
        m_hRegistry = HKEY_CLASSES_ROOT;
        NameFromRoot(m_hRegistry, m_strRegistryName);
    }
    // Until the key is open no key is current: a write after a failed open fails instead of
    // landing in the root.
    if (m_hKey != NULL && m_hKey != m_hRegistry)
        RegCloseKey(m_hKey);
    m_hKey = NULL;
    m_strKeyName.Empty();

    CString path = NormalizeKeyPath(lpszSubKey);
    HKEY hKey = NULL;
    if (!Record(RegOpenKeyExA(m_hRegistry, path, 0, samDesired, &hKey)))
        return FALSE;
    m_hKey = hKey;
    m_strKeyName = path;
    // Fresh counts and maximum lengths for the reads that follow.
    QueryInfo();
    // The key is open even if the query failed, for example because samDesired grants no query
    // right, so that error must not make a successful Open look failed.
    m_lErrorCode = ERROR_SUCCESS;
    return TRUE;
}

// Fills the counts, maximum lengths, class name and write time from the current key. They are a
// snapshot: later writes or deletions do not update them until the next call.
BOOL SECRegistry::QueryInfo() {
    char className[kClassNameBytes] = {0};
    DWORD classSize = sizeof(className);
    FILETIME ft = {0, 0};
    LONG rc = RegQueryInfoKeyA(m_hKey, className, &classSize, NULL, &m_dwNumberOfSubkeys,
                               &m_dwLongestSubkeyNameLength, &m_dwLongestClassNameLength,
                               &m_dwNumberOfValues, &m_dwLongestValueNameLength,
                               &m_dwLongestValueDataLength, &m_dwSecurityDescriptorLength, &ft);
    if (!Record(rc))
        return FALSE;
    className[sizeof(className) - 1] = '\0';
    m_strClassName = className;
    m_fileTimeLastWrite = ft;
    m_LastWriteTime = CTime(ft);
    return TRUE;
}

// Unlike the value getters and setters, this passes a NULL name on; the registry takes it as the
// key's unnamed default value.
BOOL SECRegistry::DeleteValue(LPCTSTR lpszValueName) {
    return Record(RegDeleteValueA(m_hKey, lpszValueName));
}

// Returns the raw code so that a caller can tell the end of the list, ERROR_NO_MORE_ITEMS, from a
// real failure. The sizes count characters and are overwritten by the call, so they must be set
// again before the next index.
LONG SECRegistry::EnumerateKeys(DWORD dwIndex, LPTSTR lpszBuffer, DWORD& dwBufferSize, LPTSTR lpszClass,
                                DWORD& dwClassSize) {
    m_lErrorCode = RegEnumKeyExA(m_hKey, dwIndex, lpszBuffer, &dwBufferSize, NULL, lpszClass,
                                 &dwClassSize, &m_fileTimeLastWrite);
    return m_lErrorCode;
}

BOOL SECRegistry::EnumerateKeysInfo(DWORD dwIndex, CString& strKeyName, CString& strClassName) {
    char name[kEnumNameChars + 1] = {0};
    char cls[kEnumNameChars + 1] = {0};
    // One character less than the buffer holds, so the last byte stays zero and the name is
    // terminated.
    DWORD nameSize = kEnumNameChars;
    DWORD classSize = kEnumNameChars;
    LONG rc = EnumerateKeys(dwIndex, name, nameSize, cls, classSize);
    if (rc != ERROR_SUCCESS && rc != ERROR_MORE_DATA)
        return FALSE;
    strKeyName = name;
    strClassName = cls;
    return TRUE;
}

BOOL SECRegistry::EnumerateKeyNames(DWORD dwIndex, CString& strKeyName) {
    CString cls;
    return EnumerateKeysInfo(dwIndex, strKeyName, cls);
}

BOOL SECRegistry::EnumerateValues(DWORD dwIndex, CString& strValueName, DWORD& dwType, LPBYTE lpbBuffer,
                                  DWORD& dwBufferSize) {
    return EnumerateValues(dwIndex, strValueName, &dwType, lpbBuffer, &dwBufferSize);
}

BOOL SECRegistry::EnumerateValues(DWORD dwIndex, CString& strValueName, DWORD& dwType) {
    return EnumerateValues(dwIndex, strValueName, &dwType, NULL, NULL);
}

// The other two overloads end here. With NULL for buffer and size, only the name and type are
// fetched.
BOOL SECRegistry::EnumerateValues(DWORD dwIndex, CString& strValueName, LPDWORD lpdwType, LPBYTE lpbBuffer,
                                  LPDWORD lpdwBufferSize) {
    char name[kValueNameBytes + 1] = {0};
    DWORD nameSize = kValueNameBytes;
    LONG rc = RegEnumValueA(m_hKey, dwIndex, name, &nameSize, NULL, lpdwType, lpbBuffer, lpdwBufferSize);
    if (rc == ERROR_MORE_DATA) {
        // Only a short data buffer is a success: a name cut at the buffer names no value. Asked
        // again without data, the name alone tells which of the two was too small.
        DWORD retrySize = kValueNameBytes;
        if (RegEnumValueA(m_hKey, dwIndex, name, &retrySize, NULL, NULL, NULL, NULL) == ERROR_MORE_DATA) {
            m_lErrorCode = rc;
            return FALSE;
        }
    }
    // A short data buffer returns TRUE but leaves ERROR_MORE_DATA here, so callers that pass a
    // buffer must check GetLastError before using the data. The needed size is then in
    // lpdwBufferSize.
    m_lErrorCode = rc;
    if (rc != ERROR_SUCCESS && rc != ERROR_MORE_DATA)
        return FALSE;
    strValueName = name;
    return TRUE;
}

BOOL SECRegistry::Flush() {
    return Record(RegFlushKey(m_hKey));
}

// Passing a NULL buffer asks for the size alone. If the buffer is too short the call returns
// FALSE, with the needed size in dwBufferSize and dwType unchanged.
BOOL SECRegistry::QueryValue(LPCTSTR lpszValueName, DWORD& dwType, LPBYTE lpbBuffer, DWORD& dwBufferSize) {
    if (lpszValueName == NULL)
        return Refuse(ERROR_INVALID_PARAMETER);
    DWORD type = 0;
    if (!Record(RegQueryValueExA(m_hKey, lpszValueName, NULL, &type, lpbBuffer, &dwBufferSize)))
        return FALSE;
    dwType = type;
    return TRUE;
}

namespace {

// Reads a whole value of one of the given types into a buffer sized from the value itself, so
// neither a stale maximum length nor a fixed buffer cuts it. A value of another type is refused.
LONG ReadWholeValue(HKEY hKey, LPCTSTR lpszValueName, DWORD type1, DWORD type2, std::vector<BYTE>& data) {
    // Another process may change the value between the size query and the read, so the pair is
    // repeated up to four times before giving up with ERROR_MORE_DATA.
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD type = 0;
        DWORD size = 0;
        LONG rc = RegQueryValueExA(hKey, lpszValueName, NULL, &type, NULL, &size);
        if (rc != ERROR_SUCCESS)
            return rc;
        if (type != type1 && type != type2)
            return ERROR_INVALID_DATA;
        data.assign(size + 2, 0);  // room for the terminators a string value may lack
        // Only the real size is offered to the registry, not the two spare bytes. Those also keep
        // the pointer non-null for an empty value, where NULL would mean a size query.
        DWORD got = size;
        rc = RegQueryValueExA(hKey, lpszValueName, NULL, &type, data.data(), &got);
        if (rc == ERROR_MORE_DATA)
            continue;  // grew between the two calls
        if (rc != ERROR_SUCCESS)
            return rc;
        // The type is checked again because the value may have been replaced since the first call.
        if (type != type1 && type != type2)
            return ERROR_INVALID_DATA;
        // Cuts the spare bytes off again: a 6-byte value is read into 8 bytes and returned as 6.
        // Callers must therefore stay within data.size() when looking for a NUL.
        data.resize(got);
        return ERROR_SUCCESS;
    }
    return ERROR_MORE_DATA;
}

}  // namespace

BOOL SECRegistry::ReadValue(LPCTSTR lpszValueName, DWORD type1, DWORD type2, std::vector<BYTE>& data) {
    if (lpszValueName == NULL)
        return Refuse(ERROR_INVALID_PARAMETER);
    return Record(ReadWholeValue(m_hKey, lpszValueName, type1, type2, data));
}

// The array is changed only after a successful read; an empty value gives an empty array.
BOOL SECRegistry::GetBinaryValue(LPCTSTR lpszValueName, CByteArray& return_array) {
    std::vector<BYTE> data;
    if (!ReadValue(lpszValueName, REG_BINARY, REG_BINARY, data))
        return FALSE;
    return_array.RemoveAll();
    return_array.SetSize(static_cast<INT_PTR>(data.size()));
    for (size_t i = 0; i < data.size(); ++i)
        return_array[static_cast<INT_PTR>(i)] = data[i];
    return TRUE;
}

BOOL SECRegistry::GetDoubleWordValue(LPCTSTR lpszValueName, DWORD& dwReturnValue) {
    std::vector<BYTE> data;
    if (!ReadValue(lpszValueName, REG_DWORD, REG_DWORD, data))
        return FALSE;
    // The registry does not enforce the length that goes with a type, so a REG_DWORD of another
    // size is refused before its bytes are indexed.
    if (data.size() != 4)
        return Refuse(ERROR_INVALID_DATA);
    // The lowest byte comes first: 78 56 34 12 gives 0x12345678.
    dwReturnValue = DWORD(data[0]) | DWORD(data[1]) << 8 | DWORD(data[2]) << 16 | DWORD(data[3]) << 24;
    return TRUE;
}

BOOL SECRegistry::GetSecurity(SECURITY_INFORMATION securityInformation, PSECURITY_DESCRIPTOR pSecurityDescriptor,
                              LPDWORD lpdwSize) {
    if (pSecurityDescriptor == NULL || lpdwSize == NULL)
        return Refuse(ERROR_INVALID_PARAMETER);
    return Record(RegGetKeySecurity(m_hKey, securityInformation, pSecurityDescriptor, lpdwSize));
}

// Clears the result first, so a failure leaves an empty string and not the old text. REG_EXPAND_SZ
// text is returned with its %NAME% parts unexpanded.
BOOL SECRegistry::GetStringValue(LPCTSTR lpszValueName, CString& strReturn) {
    strReturn.Empty();
    std::vector<BYTE> data;
    if (!ReadValue(lpszValueName, REG_SZ, REG_EXPAND_SZ, data))
        return FALSE;
    // The stored text may or may not carry its terminator; take it up to the first NUL.
    size_t n = 0;
    while (n < data.size() && data[n] != 0)
        ++n;
    strReturn = CString(reinterpret_cast<const char*>(data.data()), static_cast<int>(n));
    return TRUE;
}

BOOL SECRegistry::GetStringArrayValue(LPCTSTR lpszValueName, CStringArray& strReturnArray) {
    std::vector<BYTE> data;
    if (!ReadValue(lpszValueName, REG_MULTI_SZ, REG_MULTI_SZ, data))
        return FALSE;
    strReturnArray.RemoveAll();
    size_t pos = 0;
    // The list ends at an empty string or at the end of the data. For "ab", NUL, "c", NUL, NUL the
    // starts are 0 and 3, and the zero at 5 stops the loop. If the last NUL is missing, pos passes
    // the size and the loop ends too.
    while (pos < data.size() && data[pos] != 0) {
        size_t end = pos;
        while (end < data.size() && data[end] != 0)
            ++end;
        strReturnArray.Add(CString(reinterpret_cast<const char*>(data.data() + pos), static_cast<int>(end - pos)));
        pos = end + 1;
    }
    return TRUE;
}

// The GetValue overloads pick the typed getter from the type of the output argument, so that type
// also decides which registry type is accepted.
BOOL SECRegistry::GetValue(LPCTSTR lpszValueName, CString& strReturn) {
    return GetStringValue(lpszValueName, strReturn);
}
BOOL SECRegistry::GetValue(LPCTSTR lpszValueName, CStringArray& strReturnArray) {
    return GetStringArrayValue(lpszValueName, strReturnArray);
}
BOOL SECRegistry::GetValue(LPCTSTR lpszValueName, DWORD& dwReturnValue) {
    return GetDoubleWordValue(lpszValueName, dwReturnValue);
}
BOOL SECRegistry::GetValue(LPCTSTR lpszValueName, CByteArray& return_array) {
    return GetBinaryValue(lpszValueName, return_array);
}

// Attaches the hive file below the root, not below the current key. UnLoad with the same subkey
// name detaches it.
BOOL SECRegistry::Load(LPCTSTR lpszSubKey, LPCTSTR lpszFileName) {
    if (lpszSubKey == NULL || lpszFileName == NULL)
        return Refuse(ERROR_INVALID_PARAMETER);
    return Record(RegLoadKeyA(m_hRegistry, lpszSubKey, lpszFileName));
}

// With bAsynchronous FALSE the call blocks until something changes; otherwise it returns at once
// and hEvent is signalled later. One call reports one change, so it must be repeated to go on
// watching. The argument order differs from that of RegNotifyChangeKeyValue.
BOOL SECRegistry::NotifyChange(HANDLE hEvent, DWORD dwFilter, BOOL bWatchSubtree, BOOL bAsynchronous) {
    return Record(RegNotifyChangeKeyValue(m_hKey, bWatchSubtree, dwFilter, hEvent, bAsynchronous));
}

BOOL SECRegistry::Replace(LPCTSTR lpszSubKey, LPCTSTR lpszNewFile, LPCTSTR lpszOldFile) {
    if (lpszSubKey == NULL || lpszNewFile == NULL || lpszOldFile == NULL)
        return Refuse(ERROR_INVALID_PARAMETER);
    return Record(RegReplaceKeyA(m_hKey, lpszSubKey, lpszNewFile, lpszOldFile));
}

// Overwrites the contents of the current key with those of the file, subkeys included.
BOOL SECRegistry::Restore(LPCTSTR lpszFileName, DWORD dwFlags) {
    if (lpszFileName == NULL)
        return Refuse(ERROR_INVALID_PARAMETER);
    return Record(RegRestoreKeyA(m_hKey, lpszFileName, dwFlags));
}

// The registry call fails if the file already exists, so an old copy must be removed first.
BOOL SECRegistry::Save(LPCTSTR lpszFileName, LPSECURITY_ATTRIBUTES lpSecurityAttributes) {
    if (lpszFileName == NULL)
        return Refuse(ERROR_INVALID_PARAMETER);
    return Record(RegSaveKeyA(m_hKey, lpszFileName, lpSecurityAttributes));
}

// The typed setters end here. The bytes are written as given, so for string types dwSize must
// include the terminating NUL. NULL data is refused even when the size is 0.
BOOL SECRegistry::SetValue(LPCTSTR lpszValueName, DWORD dwType, const BYTE* lpbData, DWORD dwSize) {
    if (lpszValueName == NULL || lpbData == NULL)
        return Refuse(ERROR_INVALID_PARAMETER);
    return Record(RegSetValueExA(m_hKey, lpszValueName, 0, dwType, lpbData, dwSize));
}

BOOL SECRegistry::SetBinaryValue(LPCTSTR lpszValueName, const CByteArray& bytes_to_write) {
    if (lpszValueName == NULL)
        return Refuse(ERROR_INVALID_PARAMETER);
    // The extra byte gives an empty array a non-null pointer, which SetValue requires; the size
    // passed on is still the true count, 0 in that case.
    std::vector<BYTE> block(static_cast<size_t>(bytes_to_write.GetSize()) + 1, 0);
    for (INT_PTR i = 0; i < bytes_to_write.GetSize(); ++i)
        block[static_cast<size_t>(i)] = bytes_to_write[i];
    return SetValue(lpszValueName, REG_BINARY, block.data(), static_cast<DWORD>(bytes_to_write.GetSize()));
}

BOOL SECRegistry::SetDoubleWordValue(LPCTSTR lpszValueName, DWORD dwValue) {
    // Writes the lowest byte first, the order GetDoubleWordValue reads back: 0x12345678 becomes 78
    // 56 34 12.
    BYTE data[4] = {BYTE(dwValue), BYTE(dwValue >> 8), BYTE(dwValue >> 16), BYTE(dwValue >> 24)};
    return SetValue(lpszValueName, REG_DWORD, data, 4);
}

BOOL SECRegistry::SetSecurity(SECURITY_INFORMATION securityInformation, PSECURITY_DESCRIPTOR pSecurityDescriptor) {
    if (pSecurityDescriptor == NULL)
        return Refuse(ERROR_INVALID_PARAMETER);
    return Record(RegSetKeySecurity(m_hKey, securityInformation, pSecurityDescriptor));
}

// The added 1 stores the terminating NUL, so "abc" takes 4 bytes. Text with a NUL inside is
// written whole, but GetStringValue returns only the part before it.
BOOL SECRegistry::SetStringValue(LPCTSTR lpszValueName, const CString& strWrite) {
    return SetValue(lpszValueName, REG_SZ, reinterpret_cast<const BYTE*>(static_cast<LPCTSTR>(strWrite)),
                    static_cast<DWORD>(strWrite.GetLength() + 1));
}

// Builds the whole block before writing, so a refused entry leaves the stored value untouched.
// "ab" and "c" become 6 bytes: 61 62 00 63 00 00. An empty array becomes a single NUL, which reads
// back as an empty list.
BOOL SECRegistry::SetStringArrayValue(LPCTSTR lpszValueName, const CStringArray& strArray) {
    if (lpszValueName == NULL)
        return Refuse(ERROR_INVALID_PARAMETER);
    std::vector<BYTE> block;
    for (INT_PTR i = 0; i < strArray.GetSize(); ++i) {
        const CString& s = strArray[i];
        // An empty string would write the list's final NUL early: a reader stops there.
        if (s.IsEmpty())
            return Refuse(ERROR_INVALID_PARAMETER);
        const BYTE* p = reinterpret_cast<const BYTE*>(static_cast<LPCTSTR>(s));
        block.insert(block.end(), p, p + s.GetLength());
        block.push_back(0);
    }
    block.push_back(0);
    return SetValue(lpszValueName, REG_MULTI_SZ, block.data(), static_cast<DWORD>(block.size()));
}

BOOL SECRegistry::SetValue(LPCTSTR lpszValueName, const CString& strWrite) {
    return SetStringValue(lpszValueName, strWrite);
}
BOOL SECRegistry::SetValue(LPCTSTR lpszValueName, const CStringArray& strArray) {
    return SetStringArrayValue(lpszValueName, strArray);
}
BOOL SECRegistry::SetValue(LPCTSTR lpszValueName, DWORD dwValue) {
    return SetDoubleWordValue(lpszValueName, dwValue);
}
BOOL SECRegistry::SetValue(LPCTSTR lpszValueName, const CByteArray& bytes_to_write) {
    return SetBinaryValue(lpszValueName, bytes_to_write);
}

BOOL SECRegistry::UnLoad(LPCTSTR lpszSubKey) {
    if (lpszSubKey == NULL)
        return Refuse(ERROR_INVALID_PARAMETER);
    return Record(RegUnLoadKeyA(m_hRegistry, lpszSubKey));
}

// Deletes a key named relative to the current key. With "Soft" current, deleting "App" gives the
// path "Soft\App", parent "Soft" and leaf "App". Without bRecursive, a key that still has subkeys
// makes RegDeleteKey fail, and that code is recorded.
BOOL SECRegistry::DeleteKey(LPCTSTR lpszKeyToDelete, BOOL bRecursive) {
    if (lpszKeyToDelete == NULL)
        return Refuse(ERROR_INVALID_PARAMETER);
    if (m_hKey == NULL)
        return Refuse(ERROR_INVALID_HANDLE);  // no key is current (none opened, or the open failed)
    // The name is always below the current key: a key of that name elsewhere (under the root)
    // is not the one the caller meant, and is never deleted in its place. A path that names no key
    // once joined and normalised ("", "\\", a current key of "") is the root itself, local or
    // remote, which is never deleted.
    CString path = JoinKeyPath(m_strKeyName, lpszKeyToDelete);
    if (NamesNoKey(path))
        return Refuse(ERROR_INVALID_PARAMETER);

    // A second object on the same root, which it must not close, walks the subtree.
    SECRegistry other;
    if (!other.Connect(RootFromName(m_strRegistryName), m_bRemote ? (LPCTSTR)m_strComputerName : NULL, FALSE))
        return Refuse(other.GetLastError());

    // Open also stores path as the other object's key name, so the recursive DeleteKey below joins
    // the subkey names onto it.
    if (!other.Open(path, KEY_ALL_ACCESS))
        return Refuse(other.GetLastError());

    LONG rc = ERROR_SUCCESS;
    if (bRecursive) {
        // Deepest first: always take the first remaining subkey until none is left.
        CString sub;
        // Index 0 is right on each pass, because a deletion moves the remaining subkeys down; a
        // rising index would skip some. The break on failure is needed, or the same subkey would
        // be tried forever.
        while (other.EnumerateKeyNames(0, sub)) {
            if (!other.DeleteKey(sub, TRUE)) {
                rc = other.GetLastError();
                break;
            }
        }
    }

    if (rc == ERROR_SUCCESS) {
        // Delete relative to the parent; a key right below the root has the root as parent.
        int slash = path.ReverseFind('\\');
        CString parentPath = slash >= 0 ? path.Left(slash) : CString();
        CString leaf = slash >= 0 ? path.Mid(slash + 1) : path;
        // Close clears the other object's members, so the root is copied first. It stays usable
        // afterwards because Connect was given FALSE. Closing also releases the handle on the key
        // about to be deleted.
        HKEY root = other.GetRootHandle();
        other.Close();
        HKEY parent = root;
        if (!parentPath.IsEmpty())
            rc = RegOpenKeyExA(root, parentPath, 0, KEY_ALL_ACCESS, &parent);
        if (rc == ERROR_SUCCESS) {
            rc = RegDeleteKeyA(parent, leaf);
            // The parent is closed only if it was opened here; for a key directly below the root
            // it is the root handle itself.
            if (parent != root)
                RegCloseKey(parent);
        }
    }
    m_lErrorCode = rc;
    return rc == ERROR_SUCCESS;
}
