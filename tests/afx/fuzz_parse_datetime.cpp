// Date texts typed by users: parsing must never crash, and what it accepts must be a valid date
// that formats and parses back to the same value.
#include "qelafx/time.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str(); // the parser sees a C string
    for (DWORD flags : {0u, VAR_DATEVALUEONLY, VAR_TIMEVALUEONLY}) {
        COleDateTime date;
        if (!date.ParseDateTime(text.c_str(), flags)) {
            if (date.GetStatus() != COleDateTime::invalid)
                std::abort();
            continue;
        }
        if (date.GetStatus() != COleDateTime::valid || date.GetYear() < 100 || date.GetYear() > 9999)
            std::abort();
        COleDateTime again;
        if (!again.ParseDateTime(date.Format("%Y-%m-%d %H:%M:%S")) || again != date)
            std::abort();
    }
    return 0;
}
