#!/usr/bin/python3
"""What a user means by keys typed into a currency cell, by a text pasted onto it and by the
calculator opened on it, modelled in Python's decimal and compared with what the cell stores.

The model knows nothing of the cell's formatted text: an amount is a sign, integer digits and a
fraction of the cell's length, and the caret is either behind the integer digits or after j digits
of the fraction. The first key replaces the whole amount (a cell's text is all selected); a minus
typed first makes the amount typed after it negative; the separator moves the caret behind it;
a digit in the fraction replaces the digit at the caret (none enters behind the last one);
Backspace makes the fraction digit before the caret 0 and steps back onto it, and takes the
integer digit before the separator; a minus or Space flips the sign; '.' or ',' that is not the
cell's separator does nothing; no more than 15 significant digits are taken. A pasted text is the
amount it reads as in the cell's format (thousands separators only where the grouping puts them),
rounded half away from zero, when a double holds it to the cent. A value a program set stays until it is edited, and shows (and is
edited as) its amount when a double holds it to the cent. The calculator follows its own rules
(four functions, one pending operator, display limits) in doubles.

  currency_model.py native DRIVER         the sweep through the cell's rules, natively
  currency_model.py wine EMULATOR EXE     a sample of it typed with real keys under Wine
"""
import os
import random
import subprocess
import sys
import tempfile
from decimal import ROUND_HALF_UP, Decimal

SEPARATORS = 51045
ATTRIBUTES = 51046
POSITIVE = 51047
NEGATIVE = 51048
WIDTH = 51049
FRACTION = 51050
SYMBOL = 51054
MAX_DIGITS = 15


class Format:
    def __init__(self, rnd):
        self.thousands, self.sep = rnd.choice([(",", "."), (".", ","), (None, "."), (None, ","), (" ", ",")])
        self.places = rnd.choice([0, 1, 2, 2, 2, 3, 4])
        self.symbol = rnd.choice(["$", "EUR", "kr", "", "Fr"])
        self.positive = rnd.randrange(4)
        self.negative = rnd.randrange(16)
        self.lead = rnd.choice("10")
        self.fill = rnd.choice(" *0")
        self.width = rnd.choice([None, None, 16])

    def attributes(self):
        a = {SEPARATORS: (self.thousands or "0") + self.sep, FRACTION: str(self.places),
             POSITIVE: str(self.positive), NEGATIVE: str(self.negative),
             SYMBOL: self.symbol if self.symbol else "0", ATTRIBUTES: self.lead + "0" + self.fill + "0"}
        if self.width is not None:
            a[WIDTH] = str(self.width)
        return ";".join("%d=%s" % kv for kv in a.items())

    def stored(self, amount):
        """The stored text of a signed amount: the cell's fraction digits, '.', zero unsigned."""
        q = amount.quantize(Decimal(1).scaleb(-self.places), rounding=ROUND_HALF_UP)
        if q == 0:
            q = abs(q)
        return format(q, "f")

    def grouped(self, whole, valid=True):
        """Integer digits with thousands separators, where the grouping puts them or elsewhere."""
        if self.thousands is None or len(whole) < 2:
            return whole
        if valid:
            out = ""
            for i, ch in enumerate(whole):
                out += ch
                left = len(whole) - 1 - i
                if left and left % 3 == 0:
                    out += self.thousands
            return out
        at = random.Random(whole).randrange(1, len(whole))
        if (len(whole) - at) % 3 == 0:
            at = at - 1 if at > 1 else at + 1
        if at >= len(whole):
            return whole
        return whole[:at] + self.thousands + whole[at:]


def held(text, places):
    """Whether a double holds the amount of a plain decimal text to the cell's fraction digits."""
    d = float(text)
    shown = Decimal(repr(d)) if abs(d) < 2 ** 53 else Decimal(d)
    step = Decimal(1).scaleb(-places)
    return abs(shown).quantize(step, ROUND_HALF_UP) == abs(Decimal(text)).quantize(step, ROUND_HALF_UP)


class Typing:
    """A cell holding a value (a plain text, "" for none) and the keys typed into it."""

    def __init__(self, fmt, value):
        self.f = fmt
        self.value = value
        self.fresh = True          # the whole amount selected: the first key starts a new one
        self.neg_typed = False
        self.unread = value != "" and not held(value, fmt.places)
        if value == "" or self.unread:
            self.neg, self.int, self.frac = False, "", ["0"] * fmt.places
        else:
            self.neg, self.int, self.frac = self.split(Decimal(value))
        self.caret = None          # None: behind the integer digits; j: after j fraction digits
        self.touched = False

    def split(self, amount):
        q = abs(amount).quantize(Decimal(1).scaleb(-self.f.places), ROUND_HALF_UP)
        whole, _, frac = format(q, "f").partition(".")
        return amount < 0, whole.lstrip("0"), list(frac)

    def shown(self):
        return (self.neg, self.int, tuple(self.frac))

    def start(self):
        self.fresh = False
        self.unread = False
        self.neg, self.int, self.frac = self.neg_typed, "", ["0"] * self.f.places
        self.neg_typed = False

    def key(self, k):
        before = self.shown()
        empty = self.value == "" and not self.touched
        if self.unread and k in "-_":
            self.neg_typed = k == "-"
            return
        if k.isdigit():
            if self.fresh:
                self.start()
            if self.caret is None:
                if not (self.int == "" and k == "0") and len(self.int) + 1 + self.f.places <= MAX_DIGITS:
                    self.int += k
            elif self.caret < self.f.places:
                self.frac[self.caret] = k
                self.caret += 1
            self.touched = self.touched or empty
        elif k in ("P", self.f.sep):
            if self.fresh:
                self.start()
                self.touched = True
            self.caret = 0
        elif k in ".,":
            return                  # the other habit's separator: refused
        elif k == "-":
            if self.fresh:
                self.neg, self.neg_typed = True, True
            else:
                self.neg = not self.neg
        elif k == "_":
            self.neg = not self.neg
            self.neg_typed = False
        elif k == "B" and self.fresh:
            # The whole amount selected goes, the minus typed over it too; an empty value has
            # nothing to take away.
            self.neg_typed = False
            if not empty:
                self.start()
        elif k == "B":
            if self.caret:
                self.caret -= 1
                self.frac[self.caret] = "0"
            else:
                self.caret = None
                self.int = self.int[:-1]
        if self.shown() != before:
            self.touched = True

    def stored(self):
        if not self.touched or self.unread:
            return self.value
        digits = (self.int or "0") + ("." + "".join(self.frac) if self.frac else "")
        amount = Decimal(digits)
        return self.f.stored(-amount if self.neg else amount)


def paste_expected(fmt, value, amount, valid):
    """The value after a text is pasted: its amount, or the value kept when it is refused (no
    amount in the cell's format, or one a double does not hold to the cell's fraction digits)."""
    stored = fmt.stored(amount)
    if not valid or not held(stored, fmt.places):
        return value
    # An integer width that cuts the amount stores what it shows: its leading digits.
    sign, whole, frac = stored[:1] == "-", stored.lstrip("-").partition(".")[0], stored.partition(".")[2]
    if fmt.width is not None and len(whole) > fmt.width:
        return fmt.stored(Decimal(("-" if sign else "") + whole[:fmt.width] + ("." + frac if frac else "")))
    return stored


class Calc:
    """The calculator's rules: an entry, an accumulator, one pending operator, limits, errors."""
    OPS = {"*": 1, "+": 2, "-": 3, "/": 4, "%": 5, "=": 6}

    def __init__(self, sep, value, capacity=16):
        self.sep, self.max_digits, self.max_frac = sep, capacity, min(15, capacity)
        self.acc, self.pending, self.new, self.display, self.error = 0.0, 0, True, "", False
        self.acc = value
        self.show()

    def counts(self, s):
        whole, dot, frac = s.lstrip("-").partition(self.sep)
        return len(whole), len(frac), bool(dot)

    def show(self):
        x = self.acc
        if x != x or x in (float("inf"), float("-inf")) or abs(x) >= 1e13:
            self.error, self.display = True, ""
            return
        limit = min(self.max_digits, 16 if -1 < x < 1 else 15)
        d = self.max_frac
        for _ in range(32):
            s = "%.*f" % (max(0, d), x)
            if "." in s:
                s = s.rstrip("0").rstrip(".")
                s = s.replace(".", self.sep)
            if s == "-0":
                s = "0"
            whole, frac, _ = self.counts(s)
            if whole > limit or whole > 13:
                self.error, self.display = True, ""
                return
            self.display = s
            if whole + frac <= limit or d <= 0:
                return
            d = min(d - 1, limit - whole)

    def key(self, k):
        if k == "C" or (k == "E" and self.error):
            self.acc, self.display, self.error, self.pending, self.new = 0.0, "", False, 0, True
            return
        if self.error:
            return
        if k == "E":
            self.display, self.new = "", True
        elif k.isdigit():
            if self.new:
                self.display, self.new = "", False
            if k == "0" and self.display == "":
                return
            whole, frac, dot = self.counts(self.display)
            limit = min(self.max_digits, 16 if self.display.lstrip("-")[:1] == "0" else 15)
            if frac < self.max_frac and (dot or whole < 13) and whole + frac < limit:
                self.display += k
        elif k == "P":
            if self.new:
                self.display, self.new = "", False
            if self.sep not in self.display:
                self.display = (self.display or "0") + self.sep
        elif k == "<":
            if not self.new:
                self.display = self.display[:-1]
        else:
            c = self.OPS[k]
            x = float(self.display.replace(self.sep, ".")) if self.display else 0.0
            if c == 5:
                x = x * self.acc * 0.01 if self.pending in (1, 4) else 0.0
                self.pending = 0
            elif self.pending == 1:
                x = x * self.acc
            elif self.pending == 2:
                x = x + self.acc
            elif self.pending == 3:
                x = self.acc - x
            elif self.pending == 4:
                if x == 0:
                    self.error = True
                else:
                    x = self.acc / x
            if not self.error:
                self.acc, self.new = x, True
                self.pending = 0 if c in (5, 6) else c
                self.show()


def random_amount(rnd, places, digits=None):
    digits = digits or rnd.choice([1, 1, 2, 3, 4, 6, 9, 13])
    whole = str(rnd.randrange(10 ** (digits - 1), 10 ** digits)) if digits else "0"
    frac = "".join(rnd.choice("0123456789") for _ in range(places))
    return whole + ("." + frac if places else "")


def typing_cases(rnd, count, first_keys, keys):
    cases = []
    for _ in range(count):
        fmt = Format(rnd)
        digits = rnd.randrange(1, MAX_DIGITS + 1 - fmt.places)
        value = rnd.choice(["", "0", random_amount(rnd, fmt.places, digits), "-" + random_amount(rnd, fmt.places)])
        seq = rnd.choice(first_keys)
        for _ in range(rnd.randrange(1, 9)):
            seq += rnd.choice(keys)
        model = Typing(fmt, value)
        for k in seq:
            model.key(k)
        cases.append(("type", fmt, value, seq, model.stored()))
    return cases


def cases(seed, count):
    rnd = random.Random(seed)
    out = typing_cases(rnd, count, list("123456789P-"), list("0123456789") * 2 + list("PBB-_.,"))
    # Pasted texts: an amount in the cell's way, grouped well or not, with sign and symbol.
    for _ in range(count // 2):
        fmt = Format(rnd)
        digits = rnd.choice([1, 2, 4, 5, 7, 10, 13, 14, 15, 16, 17])
        text_places = rnd.choice([0, fmt.places, fmt.places + 1, 3])
        whole, _, frac = random_amount(rnd, text_places, digits).partition(".")
        valid = rnd.random() < 0.7 or fmt.thousands is None
        grouped = fmt.grouped(whole, valid) if rnd.random() < 0.6 else whole
        text = grouped + (fmt.sep + frac if frac else "")
        amount = Decimal(whole + ("." + frac if frac else ""))
        if rnd.random() < 0.3:
            text, amount = "-" + text, -amount
        if rnd.random() < 0.3 and fmt.symbol:
            text = fmt.symbol + text if rnd.random() < 0.5 else text + " " + fmt.symbol
        ok = grouped == whole or valid
        out.append(("paste", fmt, "7", text, paste_expected(fmt, "7", amount, ok)))
    # Values set by program, of every length, then Space twice: what is stored is the amount a
    # double holds to the cent, or the value as it was.
    for _ in range(count // 4):
        fmt = Format(rnd)
        fmt.width = None
        value = random_amount(rnd, fmt.places, rnd.randrange(1, 20))
        model = Typing(fmt, value)
        for k in "__":
            model.key(k)
        out.append(("type", fmt, value, "__", model.stored()))
    # The calculator opened on the cell: its display and the amount it gives the cell.
    for _ in range(count // 2):
        fmt = Format(rnd)
        fmt.width = None
        value = random_amount(rnd, fmt.places, rnd.choice([1, 2, 3, 5]))
        seq = "".join(rnd.choice("0123456789" * 3 + "P+-*/%=CE<") for _ in range(rnd.randrange(1, 12)))
        calc = Calc(fmt.sep, float(value))
        for k in seq:
            calc.key(k)
        calc.key("=")
        if calc.error:
            expected = "Error\t" + value
        else:
            amount = Decimal((calc.display or "0").replace(fmt.sep, "."))
            expected = calc.display + "\t" + fmt.stored(amount)
        out.append(("calc", fmt, value, seq, expected))
    return out


def compare(kases, results):
    failed = 0
    for (way, fmt, value, keys, expected), got in zip(kases, results):
        if got != expected:
            failed += 1
            if failed <= 20:
                print("FAIL %s [%s] value %r keys %r: expected %r, got %r"
                      % (way, fmt.attributes(), value, keys, expected, got))
    if len(results) != len(kases):
        failed += 1
        print("FAIL the driver answered %d of %d cases" % (len(results), len(kases)))
    print("%d passed, %d failed" % (len(kases) - failed, failed))
    return failed == 0


def line(case):
    way, fmt, value, keys, _ = case
    return "\t".join([way, fmt.attributes(), value, keys])


def main():
    if sys.argv[1] == "native":
        kases = cases(73, 1000)
        run = subprocess.run([sys.argv[2]], input="".join(line(c) + "\n" for c in kases),
                             capture_output=True, text=True, timeout=300)
        if run.returncode != 0:
            print(run.stderr)
            sys.exit("the driver exited with %d" % run.returncode)
        results = run.stdout.split("\n")[:-1]
    else:
        emulator, exe = sys.argv[2], sys.argv[3]
        rnd = random.Random(7373)
        kases = [c for c in typing_cases(rnd, 40, list("123456789P-"), list("0123456789") * 2 + list("PBB-_.,"))]
        kases = kases[:24]
        with tempfile.TemporaryDirectory() as work:
            path = os.path.join(work, "cases.txt")
            with open(path, "w") as out:
                out.write("".join(line(c) + "\n" for c in kases))
            env = dict(os.environ, QEL_CURRENCY_MODEL_CASES=path)
            run = subprocess.run([emulator, exe, "--gtest_filter=*ModelCases*"], env=env,
                                 capture_output=True, text=True, timeout=200)
            print(run.stdout[-2000:])
            try:
                with open(path + ".out") as answers:
                    results = answers.read().split("\n")[:-1]
            except OSError:
                results = []
    sys.exit(0 if compare(kases, results) else 1)


if __name__ == "__main__":
    main()
