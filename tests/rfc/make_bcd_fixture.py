#!/usr/bin/env python3
"""Writes fixtures/bcd_comp3.txt: packed decimals as GnuCOBOL stores them (COMP-3).

Each line: bytes decimals value hex. The value is MOVEd into a signed COMP-3 field with an odd
digit count (2 x bytes - 1), so COBOL's truncation of high-order integer digits and of surplus
fraction digits is part of the reference. Needs cobc (Debian package gnucobol3).
"""
import os, subprocess, sys, tempfile

PICS = [(1, 0), (2, 0), (2, 2), (3, 0), (3, 2), (4, 3), (6, 2), (8, 4), (16, 5)]
VALUES = ["0", "1", "-1", "7", "12.34", "-12.34", "0.5", "-0.5", "0.05", "123.456", "-123.456",
          "99999", "-99999", "12345678", "1.5", "-3.25", "987654321.99", "-0.01", "100", "-7000.125"]

def cobol():
    lines = ["       IDENTIFICATION DIVISION.", "       PROGRAM-ID. BCDFIX.", "       DATA DIVISION.",
             "       WORKING-STORAGE SECTION.",
             "       01 I PIC 99.", "       01 B PIC 999.", "       01 HI PIC 99.", "       01 LO PIC 99.",
             '       01 HEXD PIC X(16) VALUE "0123456789ABCDEF".', "       01 OUTH PIC X(40)."]
    for n, (length, dec) in enumerate(PICS):
        digits = 2 * length - 1 - dec
        pic = f"S9({digits})" + (f"V9({dec})" if dec else "")
        lines += [f"       01 P{n} PIC {pic} COMP-3.", f"       01 X{n} REDEFINES P{n} PIC X({length})."]
    lines += ["       PROCEDURE DIVISION."]
    for n, (length, dec) in enumerate(PICS):
        for v in VALUES:
            lines += [f"           MOVE {v} TO P{n}.", "           MOVE SPACES TO OUTH.",
                      f"           PERFORM VARYING I FROM 1 BY 1 UNTIL I > {length}",
                      f"              COMPUTE B = FUNCTION ORD(X{n}(I:1)) - 1",
                      "              COMPUTE HI = B / 16", "              COMPUTE LO = FUNCTION MOD(B, 16)",
                      "              MOVE HEXD(HI + 1:1) TO OUTH(I * 2 - 1:1)",
                      "              MOVE HEXD(LO + 1:1) TO OUTH(I * 2:1)", "           END-PERFORM.",
                      f'           DISPLAY "{length} {dec} {v} " FUNCTION TRIM(OUTH).']
    lines += ["           STOP RUN."]
    return "\n".join(lines) + "\n"

def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures", "bcd_comp3.txt")
    with tempfile.TemporaryDirectory() as tmp:
        src, exe = os.path.join(tmp, "bcdfix.cob"), os.path.join(tmp, "bcdfix")
        open(src, "w").write(cobol())
        subprocess.run(["cobc", "-x", "-o", exe, src], check=True)
        text = subprocess.run([exe], check=True, capture_output=True, text=True).stdout
    with open(out, "w") as f:
        f.write("# bytes decimals value hex, from GnuCOBOL COMP-3 (make_bcd_fixture.py)\n")
        f.write(text)
    print(out, len(text.splitlines()), "lines")

if __name__ == "__main__":
    sys.exit(main())
