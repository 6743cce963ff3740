// Where a capture's session directory lies: program path, data path and the directory named
// after the start minute and the system id. The profile, the folder dialog and the log are
// reached through hooks so that the rules run without a window.
#pragma once

#include <afx.h>

#include <ctime>
#include <functional>

class CSessionDirectory {
public:
    struct Hooks {
        std::function<CString(const char* section, const char* key)> getProfile;
        std::function<void(const char* section, const char* key, const CString& value)> setProfile;
        // Shows the folder dialog with the data path; false when it does not end with OK.
        std::function<bool(CString& path)> browseFolder;
        std::function<void(const CString& text)> log;
    };

    enum class MakeResult { Created, ExistsAsDirectory, Failed };

    // Builds, creates and registers the directory; returns its path ending in "\". Raises
    // CCollectorException with the user's text when the capture cannot go on.
    static CString Build(const Hooks& hooks, std::time_t start, const CString& sid);

    // "%s%s.%s\" from the data path, the local start time "%m%d%H%M" and the system id.
    static CString SessionPath(const CString& dataPath, std::time_t start, const CString& sid);
    // Failed: *error (when given) receives the system's error code.
    static MakeResult MakeDirectory(const CString& path, DWORD* error = nullptr);
    // Makes a folder given with a closing "\" and every missing folder above it.
    static bool MakeDirectoryPath(const CString& path);
};
