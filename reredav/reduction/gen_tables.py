#!/usr/bin/env python3
"""Turns the module data (one "KEY MODULE" pair per line, sorted) into the two fixed-width
lookup tables compiled into the program. Refuses unsorted, duplicate, over-long or lower-case
keys and unknown module codes, so a bad edit of the data fails the build."""
import sys

MODULES = {"AC", "BC", "CA", "CO", "CS", "EC", "EHS", "FI", "IM", "LE", "LO", "MM", "OT",
           "PA", "PE", "PM", "PP", "PS", "PT", "PY", "QM", "RE", "SD", "SV", "TR"}
KEY_CHARS = set("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-/!$%&*+.=?@()")


def read_table(path, max_key):
    rows = []
    errors = []
    previous = None
    with open(path, "rb") as f:
        for number, raw in enumerate(f, 1):
            line = raw.decode("ascii", "replace").rstrip("\r\n")
            text = "" if line.lstrip().startswith("#") else line.strip()
            if not text:
                continue
            parts = text.split()
            where = "%s:%d" % (path, number)
            if len(parts) != 2:
                errors.append("%s: expected 'KEY MODULE', got %r" % (where, line))
                continue
            key, module = parts
            if any(c not in KEY_CHARS for c in key):
                errors.append("%s: key %r has lower-case or other characters no key may hold" % (where, key))
            if len(key) > max_key:
                errors.append("%s: key %r is longer than %d characters" % (where, key, max_key))
            if module not in MODULES:
                errors.append("%s: unknown module code %r" % (where, module))
            kb = key.encode("ascii", "replace")
            if previous is not None:
                if kb == previous:
                    errors.append("%s: duplicate key %r" % (where, key))
                elif kb < previous:
                    errors.append("%s: key %r is out of order (after %r)" % (where, key, previous.decode()))
            previous = kb
            rows.append((key, module))
    if not rows:
        errors.append("%s: no rows" % path)
    return rows, errors


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("?", "\\?") + '"'


def emit(out, name, type_name, rows):
    out.append("extern const %s %s[] = {" % (type_name, name))
    for key, module in rows:
        out.append("  {%s, %s}," % (c_string(key), c_string(module)))
    out.append("};")
    out.append("extern const std::size_t %sCount = sizeof(%s) / sizeof(%s[0]);" % (name, name, name))


def main(argv):
    if len(argv) != 4:
        sys.stderr.write("usage: gen_tables.py transactions.txt programs.txt output.cpp\n")
        return 2
    transactions, e1 = read_table(argv[1], 20)
    programs, e2 = read_table(argv[2], 40)
    errors = e1 + e2
    if errors:
        for e in errors:
            sys.stderr.write("error: %s\n" % e)
        return 1
    out = ["// Generated from data/transactions.txt and data/programs.txt by gen_tables.py.",
           "#include \"ModuleTables.h\"", "", "namespace qel::reduction {", ""]
    emit(out, "g_transactionTable", "TransactionRecord", transactions)
    emit(out, "g_programTable", "ProgramRecord", programs)
    out.append("")
    out.append("}  // namespace qel::reduction")
    data = "\n".join(out) + "\n"
    try:
        with open(argv[3], "r") as f:
            if f.read() == data:
                return 0
    except OSError:
        pass
    with open(argv[3], "w") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
