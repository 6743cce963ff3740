// Whether the operating-system collector reached through a destination really answers: the
// figures of its summary line must add up to at least 1. A figure the collector's layout does not
// send is "-1" and adds nothing, so an older collector is not taken for a silent one.
#pragma once

#include <afx.h>

#include <vector>

bool SaposcolFiguresValid(const std::vector<CString>& figures);

// Whether the hosts of this database system (as DB_DBSYS_RELEASE names it, in either of its
// spellings) report paging figures instead of the CPU line.
bool SaposcolPagingFigures(const CString& databaseSystem);
