// Reads back what a program stored in its profile under HKEY_CURRENT_USER, for the dialog and
// end-to-end tests that check it from inside the Wine session.
#pragma once

#include <windows.h>

#include <string>

namespace qel::ui {

// The text of value `name` of key `key`, or "<none>" when there is no such text value.
inline std::string ProfileValue(const std::string& key, const char* name)
{
    char value[512] = {};
    DWORD size = sizeof value;
    if (RegGetValueA(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return "<none>";
    return value;
}

}  // namespace qel::ui
