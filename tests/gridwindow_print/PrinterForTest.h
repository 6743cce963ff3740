// A PostScript printer for a test prefix: Wine's own PostScript driver with the PPD that
// winspool.drv carries, printing to files, made the default printer. Set up once per prefix.
// The driver writes PostScript as a RAW job, which the prefix's own "winprint" processor
// (winprint.dll) hands to the file unchanged. Registering wineps.drv under that name instead
// leaves a processor that takes only EMF jobs: EndDoc then fails (error 122) and no file is
// written.
#pragma once

#include <windows.h>
#include <winspool.h>

#include <cstdio>
#include <string>
#include <vector>

namespace printerfortest {

const char kPrinter[] = "QEL PostScript";

inline bool HasDefaultPrinter()
{
    char name[256];
    DWORD n = sizeof name;
    return ::GetDefaultPrinterA(name, &n) != FALSE;
}

// The PPD resource of winspool.drv written to the temporary folder; its path, or empty.
inline std::string WritePpd()
{
    HMODULE h = ::LoadLibraryExA("winspool.drv", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!h)
        return {};
    std::string path;
    if (HRSRC r = ::FindResourceA(h, MAKEINTRESOURCEA(1), "PPDFILE")) {
        const DWORD size = ::SizeofResource(h, r);
        const void* p = ::LockResource(::LoadResource(h, r));
        char dir[MAX_PATH];
        ::GetTempPathA(MAX_PATH, dir);
        path = std::string(dir) + "qelgeneric.ppd";
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(p, 1, size, f);
            std::fclose(f);
        } else {
            path.clear();
        }
    }
    ::FreeLibrary(h);
    return path;
}

// True when a default printer exists afterwards.
inline bool EnsurePostScriptPrinter()
{
    if (HasDefaultPrinter())
        return true;
    const std::string ppd = WritePpd();
    if (ppd.empty())
        return false;
    DRIVER_INFO_3A di = {};
    di.cVersion = 3;
    di.pName = (LPSTR)kPrinter;
    di.pDriverPath = (LPSTR) "wineps.drv";
    di.pDataFile = (LPSTR)ppd.c_str();
    di.pConfigFile = (LPSTR) "wineps.drv";
    di.pDefaultDataType = (LPSTR) "RAW";
    ::AddPrinterDriverExA(nullptr, 3, (LPBYTE)&di, APD_COPY_NEW_FILES | APD_COPY_FROM_DIRECTORY);
    PRINTER_INFO_2A pi = {};
    pi.pPrinterName = (LPSTR)kPrinter;
    pi.pPortName = (LPSTR) "FILE:";
    pi.pDriverName = (LPSTR)kPrinter;
    pi.pPrintProcessor = (LPSTR) "winprint";
    pi.pDatatype = (LPSTR) "RAW";
    if (HANDLE hPrinter = ::AddPrinterA(nullptr, 2, (LPBYTE)&pi))
        ::ClosePrinter(hPrinter);
    ::SetDefaultPrinterA(kPrinter);
    return HasDefaultPrinter();
}

} // namespace printerfortest
