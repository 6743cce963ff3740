// SECRegistry: a small object over the Win32 registry. It connects to a root key (local or remote),
// opens or creates one key below it, reads and writes typed values, enumerates and deletes keys.
// No operation throws: each returns FALSE (EnumerateKeys: the raw code) and keeps the code of its
// last registry call, or 87/6 when it refused an argument itself, for GetLastError().
#pragma once

#include <afx.h>
#include <afxcoll.h>

#include <vector>

class SECRegistry : public CObject {
    DECLARE_DYNCREATE(SECRegistry)

public:
    SECRegistry();
    ~SECRegistry() override;

    // Virtual operations in the order the registry calls are listed.
    virtual void Reset();
    virtual BOOL CreateKey(LPCTSTR lpszSubKey, LPCTSTR lpszClass = NULL,
                           DWORD dwOptions = REG_OPTION_NON_VOLATILE, REGSAM samDesired = KEY_ALL_ACCESS,
                           LPSECURITY_ATTRIBUTES lpSecurityAttributes = NULL,
                           LPDWORD lpdwDisposition = NULL);
    virtual BOOL Close();
    virtual BOOL Connect(HKEY hKeyToOpen = HKEY_CURRENT_USER, LPCTSTR lpszComputerName = NULL,
                         BOOL bCloseRoot = TRUE);
    virtual BOOL DeleteKey(LPCTSTR lpszKeyToDelete, BOOL bRecursive = FALSE);
    virtual BOOL DeleteValue(LPCTSTR lpszValueName);
    virtual LONG EnumerateKeys(DWORD dwIndex, LPTSTR lpszBuffer, DWORD& dwBufferSize,
                               LPTSTR lpszClass, DWORD& dwClassSize);
    virtual BOOL EnumerateKeysInfo(DWORD dwIndex, CString& strKeyName, CString& strClassName);
    virtual BOOL EnumerateKeyNames(DWORD dwIndex, CString& strKeyName);
    virtual BOOL EnumerateValues(DWORD dwIndex, CString& strValueName, DWORD& dwType,
                                 LPBYTE lpbBuffer, DWORD& dwBufferSize);
    virtual BOOL EnumerateValues(DWORD dwIndex, CString& strValueName, DWORD& dwType);
    virtual BOOL EnumerateValues(DWORD dwIndex, CString& strValueName, LPDWORD lpdwType,
                                 LPBYTE lpbBuffer, LPDWORD lpdwBufferSize);
    virtual BOOL Flush();
    virtual BOOL GetBinaryValue(LPCTSTR lpszValueName, CByteArray& return_array);
    virtual BOOL GetDoubleWordValue(LPCTSTR lpszValueName, DWORD& dwReturnValue);
    virtual BOOL GetSecurity(SECURITY_INFORMATION securityInformation,
                             PSECURITY_DESCRIPTOR pSecurityDescriptor, LPDWORD lpdwSize);
    virtual BOOL GetStringValue(LPCTSTR lpszValueName, CString& strReturn);
    virtual BOOL GetStringArrayValue(LPCTSTR lpszValueName, CStringArray& strReturnArray);
    virtual BOOL GetValue(LPCTSTR lpszValueName, CString& strReturn);
    virtual BOOL GetValue(LPCTSTR lpszValueName, CStringArray& strReturnArray);
    virtual BOOL GetValue(LPCTSTR lpszValueName, DWORD& dwReturnValue);
    virtual BOOL GetValue(LPCTSTR lpszValueName, CByteArray& return_array);
    virtual BOOL Load(LPCTSTR lpszSubKey, LPCTSTR lpszFileName);
    virtual BOOL NotifyChange(HANDLE hEvent = NULL,
                              DWORD dwFilter = REG_NOTIFY_CHANGE_LAST_SET,
                              BOOL bWatchSubtree = TRUE, BOOL bAsynchronous = TRUE);
    virtual BOOL Open(LPCTSTR lpszSubKey, REGSAM samDesired = KEY_ALL_ACCESS);
    virtual BOOL QueryInfo();
    virtual BOOL QueryValue(LPCTSTR lpszValueName, DWORD& dwType, LPBYTE lpbBuffer, DWORD& dwBufferSize);
    virtual BOOL Replace(LPCTSTR lpszSubKey, LPCTSTR lpszNewFile, LPCTSTR lpszOldFile);
    virtual BOOL Restore(LPCTSTR lpszFileName, DWORD dwFlags = 0);
    virtual BOOL Save(LPCTSTR lpszFileName, LPSECURITY_ATTRIBUTES lpSecurityAttributes = NULL);
    virtual BOOL SetBinaryValue(LPCTSTR lpszValueName, const CByteArray& bytes_to_write);
    virtual BOOL SetDoubleWordValue(LPCTSTR lpszValueName, DWORD dwValue);
    virtual BOOL SetSecurity(SECURITY_INFORMATION securityInformation,
                             PSECURITY_DESCRIPTOR pSecurityDescriptor);
    virtual BOOL SetStringValue(LPCTSTR lpszValueName, const CString& strWrite);
    virtual BOOL SetStringArrayValue(LPCTSTR lpszValueName, const CStringArray& strArray);
    virtual BOOL SetValue(LPCTSTR lpszValueName, DWORD dwType, const BYTE* lpbData, DWORD dwSize);
    virtual BOOL SetValue(LPCTSTR lpszValueName, const CString& strWrite);
    virtual BOOL SetValue(LPCTSTR lpszValueName, const CStringArray& strArray);
    virtual BOOL SetValue(LPCTSTR lpszValueName, DWORD dwValue);
    virtual BOOL SetValue(LPCTSTR lpszValueName, const CByteArray& bytes_to_write);
    virtual BOOL UnLoad(LPCTSTR lpszSubKey);

    LONG GetLastError() const { return m_lErrorCode; }
    HKEY GetKeyHandle() const { return m_hKey; }
    HKEY GetRootHandle() const { return m_hRegistry; }
    const CString& GetKeyName() const { return m_strKeyName; }
    const CString& GetRootName() const { return m_strRegistryName; }
    const CString& GetMachineName() const { return m_strComputerName; }
    const CString& GetKeyClassName() const { return m_strClassName; }
    DWORD GetNumberOfSubkeys() const { return m_dwNumberOfSubkeys; }
    DWORD GetNumberOfValues() const { return m_dwNumberOfValues; }
    const CTime& GetLastWriteTime() const { return m_LastWriteTime; }
    BOOL IsRemote() const { return m_bRemote; }

    // Root handle <-> name ("HKEY_CURRENT_USER", ...); unknown names give NULL.
    static HKEY RootFromName(LPCTSTR lpszName);
    static BOOL NameFromRoot(HKEY hRoot, CString& strName);
    // Path rules: a trailing backslash goes; joining puts exactly one backslash between the parts.
    static CString NormalizeKeyPath(LPCTSTR lpszPath, BOOL bStripLeading = FALSE);
    static CString JoinKeyPath(LPCTSTR lpszFirst, LPCTSTR lpszSecond);

protected:
    BOOL Refuse(LONG lCode);  // records a refusal of our own and returns FALSE
    BOOL Record(LONG lCode);  // records a registry call's result; TRUE when it succeeded
    // A whole value of one of the two types, with the refusal or the registry's error recorded.
    BOOL ReadValue(LPCTSTR lpszValueName, DWORD type1, DWORD type2, std::vector<BYTE>& data);
    BOOL DeleteKeyAndSubkeys(const CString& strPath, BOOL bRecursive);

    LONG m_lErrorCode;
    HKEY m_hKey;
    HKEY m_hRegistry;
    DWORD m_dwLongestSubkeyNameLength;
    DWORD m_dwLongestClassNameLength;
    DWORD m_dwLongestValueNameLength;
    DWORD m_dwLongestValueDataLength;
    DWORD m_dwSecurityDescriptorLength;
    FILETIME m_fileTimeLastWrite;
    CString m_strClassName;
    CString m_strComputerName;
    CString m_strKeyName;
    CString m_strRegistryName;
    DWORD m_dwNumberOfSubkeys;
    DWORD m_dwNumberOfValues;
    CTime m_LastWriteTime;
    BOOL m_bRemote;
    BOOL m_bCloseRegistryKey;
};
