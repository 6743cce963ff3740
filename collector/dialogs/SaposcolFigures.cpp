#include "SaposcolFigures.h"

#include <cstdlib>

const LPCTSTR kPagingDatabaseSystem = "YEK";

bool SaposcolFiguresValid(const std::vector<CString>& figures)
{
    long long sum = 0;
    for (const CString& figure : figures) {
        if (figure == "-1") continue;
        sum += std::atol(static_cast<LPCTSTR>(figure));
    }
    return sum >= 1;
}
