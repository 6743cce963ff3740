#!/usr/bin/env python3
"""Writes the date oracle table: every day of a leap year (2024) and a common year (2023), with its
OLE serial (days since 1899-12-30) and its text in each date shape the tests read, and times of every
hour with their texts in each time shape ('.' apart, where the tests put the locale's separator), all
computed by Python's datetime. Usage: date_oracle.py OUTPUT.inc"""
import datetime
import sys

# (name, how Python writes it); names are the C++ enumerators of DateOracle.h.
SHAPES = [
    ("kDashMonthYY", lambda d: d.strftime("%d-") + MONTHS[d.month - 1] + d.strftime("-%y")),
    ("kDashMonth", lambda d: d.strftime("%d-") + MONTHS[d.month - 1]),
    ("kMonthYY", lambda d: MONTHS[d.month - 1] + d.strftime("-%y")),
    ("kUsSlash", lambda d: f"{d.month}/{d.day}/{d.year}"),
    ("kDotsPadded", lambda d: d.strftime("%d.%m.%Y")),
    ("kIso", lambda d: d.strftime("%Y-%m-%d")),
    ("kDots", lambda d: f"{d.day}.{d.month}.{d.year}"),
    ("kSlashDayFirst", lambda d: d.strftime("%d/%m/%Y")),
    ("kSlashYearFirst", lambda d: f"{d.year}/{d.month}/{d.day}"),
    ("kDotsYY", lambda d: f"{d.day}.{d.month}.{d.strftime('%y')}"),
]
# Times: the shapes a locale with '.' between hours and minutes writes, 24-hour and with AM/PM.
TIME_SHAPES = [
    ("kTimeHmm", lambda t: f"{t.hour}.{t.minute:02d}"),
    ("kTimeHHmm", lambda t: t.strftime("%H.%M")),
    ("kTimeHmmss", lambda t: f"{t.hour}.{t.minute:02d}.{t.second:02d}"),
    ("kTimeHHmmss", lambda t: t.strftime("%H.%M.%S")),
    ("kTimeAmPm", lambda t: t.strftime("%I.%M %p").lstrip("0")),
    ("kTimeAmPmss", lambda t: t.strftime("%I.%M.%S %p")),
]
MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]


def main():
    base = datetime.date(1899, 12, 30)
    lines = ["// Made by date_oracle.py from Python's datetime; do not edit.",
             "enum DateOracleShape { " + ", ".join(n for n, _ in SHAPES) + ", kShapeCount };",
             "struct DateOracleDay { long serial; int year, month, day; const char* text[kShapeCount]; };",
             "const DateOracleDay kDateOracle[] = {"]
    day = datetime.date(2023, 1, 1)
    while day.year <= 2024:
        texts = ", ".join('"%s"' % f(day) for _, f in SHAPES)
        lines.append(f"    {{{(day - base).days}, {day.year}, {day.month}, {day.day}, {{{texts}}}}},")
        day += datetime.timedelta(days=1)
    lines.append("};")
    lines += ["enum TimeOracleShape { " + ", ".join(n for n, _ in TIME_SHAPES) + ", kTimeShapeCount };",
              "// Shapes without seconds read as the time's whole minute.",
              "struct TimeOracle { int hour, minute, second; const char* text[kTimeShapeCount]; };",
              "const TimeOracle kTimeOracle[] = {"]
    for hour in range(24):
        for minute, second in [(0, 0), (1, 9), (5, 30), (10, 11), (12, 12), (30, 59), (59, 1)]:
            t = datetime.time(hour, minute, second)
            texts = ", ".join('"%s"' % f(t) for _, f in TIME_SHAPES)
            lines.append(f"    {{{hour}, {minute}, {second}, {{{texts}}}}},")
    lines.append("};")
    with open(sys.argv[1], "w") as out:
        out.write("\n".join(lines) + "\n")


main()
