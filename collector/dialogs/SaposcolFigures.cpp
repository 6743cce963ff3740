#include "SaposcolFigures.h"

#include <cstdlib>

#include "CaptureFields.h"

bool SaposcolFiguresValid(const std::vector<CString>& figures)
{
    long long sum = 0;
    for (const CString& figure : figures) {
        if (figure == "-1") continue;
        sum += std::atol(static_cast<LPCTSTR>(figure));
    }
    return sum >= 1;
}

bool SaposcolPagingFigures(const CString& databaseSystem)
{
    // The capture samples such a host with the paging call: the test proves the same call.
    return DatabaseKindOf(databaseSystem) == DbKind::Db2;
}
