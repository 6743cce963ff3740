// A date-time value as the tests compare it: "yyyy-mm-dd hh:mm:ss", or "invalid".
#pragma once

#include <afx.h>

#include <cstdio>
#include <string>

inline std::string Text(const COleDateTime& v) {
    if (v.GetStatus() != COleDateTime::valid)
        return "invalid";
    char buf[32];
    snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", v.GetYear(), v.GetMonth(), v.GetDay(), v.GetHour(),
             v.GetMinute(), v.GetSecond());
    return buf;
}
