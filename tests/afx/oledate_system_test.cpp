// On Windows (and Wine) the OLE date conversions of the system are at hand: our locale-default
// formatting and parsing of COleDateTime must agree with them for US English.
#include "qelafx/time.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <oleauto.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

struct OleAut {
    HMODULE module = LoadLibraryA("oleaut32.dll");
    HRESULT(WINAPI* toText)(DATE, LCID, ULONG, BSTR*) = nullptr;
    HRESULT(WINAPI* fromText)(LPCOLESTR, LCID, ULONG, DATE*) = nullptr;
    void(WINAPI* freeText)(BSTR) = nullptr;
    OleAut() {
        if (!module)
            return;
        toText = reinterpret_cast<decltype(toText)>(reinterpret_cast<void*>(GetProcAddress(module, "VarBstrFromDate")));
        fromText = reinterpret_cast<decltype(fromText)>(reinterpret_cast<void*>(GetProcAddress(module, "VarDateFromStr")));
        freeText = reinterpret_cast<decltype(freeText)>(reinterpret_cast<void*>(GetProcAddress(module, "SysFreeString")));
    }
    ~OleAut() {
        if (module)
            FreeLibrary(module);
    }
};

const LCID kUsEnglish = 0x0409;

TEST(OleDateSystem, LocaleFormatMatchesTheSystem) {
    OleAut ole;
    ASSERT_TRUE(ole.toText && ole.freeText);
    const double dates[] = {46368 + (4 * 60 + 40) / 1440.0, 46368.0, 0.5, 0.0, 36585 + 86399 / 86400.0,
                            1.0, -1.25, 2958465.0, -657434.0, 40000.75};
    for (double dt : dates) {
        for (ULONG flags : {0ul, ULONG(VAR_DATEVALUEONLY), ULONG(VAR_TIMEVALUEONLY)}) {
            // Asked for only a part that is zero, Wine prints nothing; we print the part.
            double day = dt < 0 ? -std::floor(-dt) : std::floor(dt);
            if ((flags == VAR_TIMEVALUEONLY && dt == day) || (flags == VAR_DATEVALUEONLY && day == 0))
                continue;
            BSTR text = nullptr;
            ASSERT_EQ(ole.toText(dt, kUsEnglish, flags, &text), S_OK);
            std::string expected;
            for (const WCHAR* p = text; p && *p; ++p)
                expected += static_cast<char>(*p);
            ole.freeText(text);
            EXPECT_EQ(std::string(COleDateTime(dt).Format(flags, kUsEnglish)), expected)
                << dt << " flags " << flags;
        }
    }
}

TEST(OleDateSystem, ParsingAgreesWithTheSystem) {
    OleAut ole;
    ASSERT_TRUE(ole.fromText);
    const char* texts[] = {
        "12/12/2026 4:40:00 AM", "12/12/2026 4:40 PM", "12/12/26 04:40:00", "1/2/75",
        // ("12-Dec-26", our "%d-%b-%y", is 2026-12-12 for us and 2012-12-26 for Wine.)
        "Saturday, December 12, 2026 04:40:00", "Dec 12, 2026", "12 December 2026 23:59:59",
        "2026-12-12 16:40", "2026/12/12", "December 2026", "12/2026", "4 PM", "7/4/1776",
        "Sat, Dec 12, 2026 11:59:59 PM", "1/1/29", "16:40:30", "Dec 12", "12 Dec", "3/4",
        "Jan 5 2027 1:02:03 pm", "2026-02-29", "0:00", "23:59:60", "12:30 XM",
        // Not compared: "1/1/30" (1930 by the Windows default window 1930-2029, 2030 for Wine)
        // and "12.31.1999" (dots as date separators, which Wine refuses). "12:00 AM", "2/30/2026", "13/45/2026", "hello", "",
    };
    for (const char* text : texts) {
        std::wstring wide(text, text + std::strlen(text));
        DATE expected = 0;
        HRESULT hr = ole.fromText(reinterpret_cast<LPCOLESTR>(wide.c_str()), kUsEnglish, 0, &expected);
        COleDateTime ours;
        BOOL ok = ours.ParseDateTime(text, 0, kUsEnglish);
        EXPECT_EQ(ok != FALSE, SUCCEEDED(hr)) << text;
        if (ok && SUCCEEDED(hr)) {
            EXPECT_DOUBLE_EQ(ours.m_dt, expected) << text;
        }
    }
}

} // namespace
#endif
