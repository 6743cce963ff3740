#!/usr/bin/env python3
"""The table generator must refuse every kind of bad row and accept good data.
    gen_tables_check.py GEN_TABLES.py WORK_DIR"""
import os
import subprocess
import sys

GOOD_TX = "# comment\nFB01 FI\nME21 MM\nVA01 SD\nVB(8 SD\n"
GOOD_PG = "RSPARAM BC\nSAPMV45A SD\n"
CASES = [
    # name, transactions, programs, expected text in the error output (None: accepted)
    ("good data", GOOD_TX, GOOD_PG, None),
    ("unsorted", "ME21 MM\nFB01 FI\n", GOOD_PG, "out of order"),
    ("duplicate", "FB01 FI\nFB01 FI\n", GOOD_PG, "duplicate key"),
    ("duplicate with another module", "FB01 FI\nFB01 CO\n", GOOD_PG, "duplicate key"),
    ("transaction code too long", "ABCDEFGHIJKLMNOPQRSTU FI\n", GOOD_PG, "longer than 20"),
    ("transaction code of 20 accepted", "ABCDEFGHIJKLMNOPQRST FI\n", GOOD_PG, None),
    ("program name too long", GOOD_TX, "R" + "X" * 40 + " BC\n", "longer than 40"),
    ("lower-case key", "fb01 FI\n", GOOD_PG, "lower-case"),
    ("lower-case program", GOOD_TX, "rsparam BC\n", "lower-case"),
    ("unknown module", "FB01 XX\n", GOOD_PG, "unknown module code"),
    ("the reduction-only column", "FB01 SY\n", GOOD_PG, "unknown module code"),
    ("lower-case module", "FB01 fi\n", GOOD_PG, "unknown module code"),
    ("missing module", "FB01\n", GOOD_PG, "expected 'KEY MODULE'"),
    ("extra field", "FB01 FI X\n", GOOD_PG, "expected 'KEY MODULE'"),
    ("empty table", "# nothing\n", GOOD_PG, "no rows"),
]


def main():
    gen, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    failed = 0
    for name, tx, pg, expected in CASES:
        txp, pgp, out = (os.path.join(work, n) for n in ("tx.txt", "pg.txt", "out.cpp"))
        with open(txp, "w") as f:
            f.write(tx)
        with open(pgp, "w") as f:
            f.write(pg)
        r = subprocess.run([sys.executable, gen, txp, pgp, out], capture_output=True, text=True)
        ok = (r.returncode == 0) if expected is None else (r.returncode == 1 and expected in r.stderr)
        if not ok:
            failed += 1
            print("FAILED: %s (exit %d) %s" % (name, r.returncode, r.stderr.strip()))
    print("%d passed, %d failed" % (len(CASES) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
