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
#include <cstdlib>
#include <string>
#include <vector>

#include "CGXGridCore.h"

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

// The file a checker names in the variable, or, when the test runs alone, that name in the
// temporary folder.
inline std::string OutputFile(const char* pszVariable, const char* pszName)
{
    if (const char* pszOut = std::getenv(pszVariable))
        return pszOut;
    char dir[MAX_PATH];
    ::GetTempPathA(MAX_PATH, dir);
    return std::string(dir) + pszName;
}

// A rectangle of the page in points from the paper's corner, printed as "<name> left top right
// bottom" for the checkers (the DC's origin is the printable area's corner).
inline void ReportRect(CDC* pDC, const char* pszName, CRect r)
{
    const double xPt = 72.0 / ::GetDeviceCaps(pDC->m_hDC, LOGPIXELSX);
    const double yPt = 72.0 / ::GetDeviceCaps(pDC->m_hDC, LOGPIXELSY);
    const int ox = ::GetDeviceCaps(pDC->m_hDC, PHYSICALOFFSETX), oy = ::GetDeviceCaps(pDC->m_hDC, PHYSICALOFFSETY);
    ::LPtoDP(pDC->m_hDC, (LPPOINT)&r, 2);
    std::printf("%s %.2f %.2f %.2f %.2f\n", pszName, (ox + r.left) * xPt, (oy + r.top) * yPt, (ox + r.right) * xPt,
                (oy + r.bottom) * yPt);
}

// Where each cell of rows 1..nRows and columns 1..nCols printed: "cell-pt row col" and its
// rectangle in points.
inline void ReportCells(CGXGridCore* pGrid, CDC* pDC, ROWCOL nRows, ROWCOL nCols)
{
    for (ROWCOL nRow = 1; nRow <= nRows; nRow++)
        for (ROWCOL nCol = 1; nCol <= nCols; nCol++) {
            char name[64];
            std::snprintf(name, sizeof name, "cell-pt %lu %lu", nRow, nCol);
            ReportRect(pDC, name, pGrid->CalcRangeRect(nRow, nCol, nRow, nCol, TRUE));
        }
    std::fflush(stdout);
}

} // namespace printerfortest
