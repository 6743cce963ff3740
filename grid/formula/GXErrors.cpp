// Error texts and the two report formats written into a sheet's message buffer.
#include <cstdio>
#include <cstring>

#include "GXEngine.h"

namespace {

struct ErrorTable {
    const char* text[GX_ERROR_COUNT];
    ErrorTable()
    {
        // Numbers the include leaves out keep an empty text, so that they print as nothing instead
        // of passing null to %s.
        for (auto& t : text)
            t = "";
#define GX_ERR(n, s) text[n] = s;
#include "GXErrorTable.inc"
#undef GX_ERR
    }
};

const ErrorTable& Table()
{
    // Built on the first lookup, so static objects elsewhere can ask for a text during start-up.
    static const ErrorTable table;
    return table;
}

}  // namespace

const char* GXGetEngineErrorText(int number)
{
    // A number outside 0 to GX_ERROR_COUNT - 1 would read past the table, so it takes the text of
    // error 0.
    if (number < 0 || number >= static_cast<int>(GX_ERROR_COUNT))
        number = 0;
    return Table().text[number];
}

void GXReportCellError(int h, const GX_ERROR_INFO& info)
{
    // snprintf cuts an over-long detail at each fixed buffer instead of overrunning it.
    char work[512];
    std::snprintf(work, sizeof(work), "ERROR: %s %s ", GXGetEngineErrorText(static_cast<int>(info.number)),
                  info.detail ? info.detail : "");
    const char* col = GXColumnName(static_cast<int>(info.col));
    GX_SHEET* s = GXGetSheet(h);
    // Column name B, row 3, error text T and detail x give "Cell B3: ERROR: T x " with a closing
    // blank.
    if (std::snprintf(s->message, sizeof(s->message), "Cell %s%d: %s", col ? col : "?",
                      static_cast<int>(info.row), work) < 0)
        s->message[0] = 0;
}

void GXReportParseError(int h, uint32_t row, uint32_t col)
{
    char work[512];
    std::snprintf(work, sizeof(work), "ERROR: %s (Pos %d)", GXGetEngineErrorText(GXLastErrorNumber()),
                  GXLastErrorPosition());
    const char* name = GXColumnName(static_cast<int>(col));
    GX_SHEET* s = GXGetSheet(h);
    if (std::snprintf(s->message, sizeof(s->message), "Cell %s%d: %s", name ? name : "?",
                      static_cast<int>(row), work) < 0)
        s->message[0] = 0;
}
