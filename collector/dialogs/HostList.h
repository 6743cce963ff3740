// The database host candidates: every host once, names compared without regard to case.
#pragma once

#include <afx.h>

#include <vector>

// Adds host unless the list already holds that same name; a name that is only a prefix of
// another is a different host.
void AddHostOnce(std::vector<CString>& hosts, const CString& host);
