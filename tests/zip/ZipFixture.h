// A scratch directory with source files, a stop event and the compression parameters that the
// archive step hands to CZipFile.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "CZipFile.h"

class ZipFixture {
public:
    ZipFixture();
    ~ZipFixture();

    // Writes a file into the scratch directory and returns its full path.
    std::string AddSource(const std::string& name, const std::vector<unsigned char>& data);
    std::string PathOf(const std::string& name) const;
    static bool Exists(const std::string& path);

    std::string dir;
    HANDLE hStop;
    tagCOMPRESS_PARAMS params;
};

// Runs code that must throw a CZipException and returns its message ("" when none was thrown).
template <typename F>
std::string ZipMessageOf(F&& f);

#include "CZipException.h"

template <typename F>
std::string ZipMessageOf(F&& f) {
    try {
        f();
    } catch (CZipException* e) {
        std::string message(static_cast<LPCTSTR>(e->m_strMessage));
        e->Delete();
        return message;
    }
    return "";
}
