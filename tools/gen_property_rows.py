#!/usr/bin/env python3
"""Writes propdata/property_rows.inc, the constant rows of the compound
property table, from the tab-separated compound data file.

Usage: tools/gen_property_rows.py compound-properties.tsv [output.inc]

The input has a header line naming the 27 fields in the order of PropertyRow
and one line per compound, 622 in compound-number order. Numbers are copied
as written (the C++ compiler reads each literal to the nearest double, as the
program's own reader would). A cell holding the word "computed" is one that
buildPropertyTable() works out at start-up; it is written as the constant
`computed`, and only the cells listed in COMPUTED_CELLS may hold it.

The running program never reads the data file: the output is committed and
this tool is run by hand when the data changes.
"""

import os
import re
import sys

FIELDS = [
    "compoundNo", "MolFormula", "Name", "MolWt", "Tfp", "Tb", "Tc", "Pc", "Vc", "Zc", "Omega", "Dipm",
    "CPVAP_A", "CPVAP_B", "CPVAP_C", "CPVAP_D", "DELHF", "DELGF",
    "VPeqNo", "VP_A", "VP_B", "VP_C", "VP_D", "Tmin", "Tmax", "LDEN", "TDEN",
]
GROUPS = [(0, 12), (12, 18), (18, 27)]  # criticalProps, idealGasProps, vapourLiquidProps
ROW_COUNT = 622
COMPUTED_CELLS = {
    (12, "Pc"), (12, "Zc"), (12, "Omega"),
    (50, "Pc"), (50, "Zc"), (50, "Omega"),
    (619, "Pc"), (620, "Pc"), (621, "Pc"), (622, "Pc"),
}
NUMBER = re.compile(r"^-?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?$")


def fail(message):
    sys.exit("gen_property_rows: " + message)


def read_rows(path):
    with open(path, encoding="ascii", newline="") as f:
        lines = f.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    header = lines[0].split("\t")
    if header != FIELDS:
        fail("unexpected header: %r" % header)
    rows = []
    for number, line in enumerate(lines[1:], start=1):
        cells = line.split("\t")
        if len(cells) != len(FIELDS):
            fail("row %d has %d cells" % (number, len(cells)))
        if cells[0] != str(number):
            fail("row %d is numbered %r" % (number, cells[0]))
        for text in cells[1:3]:
            if text != text.strip() or '"' in text or "\\" in text or not text.isprintable():
                fail("row %d: text %r cannot be written as it stands" % (number, text))
        for field, cell in zip(FIELDS[3:], cells[3:]):
            if cell == "computed":
                if (number, field) not in COMPUTED_CELLS:
                    fail("row %d: %s is marked computed" % (number, field))
            elif not NUMBER.match(cell):
                fail("row %d: %s is not a number: %r" % (number, field, cell))
            elif field == "VPeqNo" and cell not in ("0", "1", "2", "3"):
                fail("row %d: VPeqNo %r" % (number, cell))
        rows.append(cells)
    if len(rows) != ROW_COUNT:
        fail("%d rows instead of %d" % (len(rows), ROW_COUNT))
    marked = {(int(r[0]), f) for r in rows for f, c in zip(FIELDS, r) if c == "computed"}
    if marked != COMPUTED_CELLS:
        fail("computed cells missing: %s" % sorted(COMPUTED_CELLS - marked))
    return rows


def literal(index, cell):
    if index in (1, 2):
        return '"%s"' % cell
    return cell


def tokens(cells):
    """The row as one token per cell, braces and commas attached, so that
    padding every token to its column's width aligns the columns."""
    out = []
    for g, (start, end) in enumerate(GROUPS):
        for i in range(start, end):
            text = literal(i, cells[i])
            if i == start:
                text = ("{{" if g == 0 else "{") + text
            text += ("}" + ("}," if g == len(GROUPS) - 1 else ",")) if i == end - 1 else ","
            out.append(text)
    return out


def write_inc(rows, path):
    lines = [tokens(r) for r in rows]
    labels = ["//No."] + FIELDS[1:]
    widths = [max(len(x) for x in column) for column in zip(labels, *lines)]
    out = [
        "// Compound property table: rows 1 to 622, one compound per line, in the",
        "// order of PropertyRow: {criticalProps}, {idealGasProps}, {vapourLiquidProps}.",
        "//",
        "// Rows 1 to 618 are the compounds of Appendix A of \"Properties of Gases and",
        "// Liquids\", 4th edition, in the book's order, from a machine-readable",
        "// transcription of the appendix; a value the book does not give is 0 (or -1",
        "// in criticalProps). Thirteen cells where the transcription had slipped a",
        "// digit, an exponent or a sign are mended: the heat-capacity coefficients of",
        "// rows 127, 189, 191, 255, 289, 311, 495 and 580, DELHF of rows 132, 418 and",
        "// 430, CPVAP_A of row 419 and DELGF of row 57. Rows 619 to 622 are the solids",
        "// graphite, diamond, zinc oxide and zinc sulfide.",
        "//",
        "// `computed` marks the cells that buildPropertyTable() works out at start-up",
        "// (Pc, Zc and Omega of rows 12 and 50; the molar volume in Pc of 619 to 622).",
        "//",
        "// Written by tools/gen_property_rows.py from compound-properties.tsv; do not",
        "// edit by hand: change the data and run the tool again.",
        "//",
    ]
    for row in [labels] + lines:
        out.append(" ".join(t.ljust(w) for t, w in zip(row, widths)).rstrip())
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(out) + "\n")


def main():
    if len(sys.argv) not in (2, 3):
        fail("usage: gen_property_rows.py compound-properties.tsv [output.inc]")
    here = os.path.dirname(os.path.abspath(__file__))
    output = sys.argv[2] if len(sys.argv) == 3 else os.path.join(here, "..", "propdata", "property_rows.inc")
    write_inc(read_rows(sys.argv[1]), output)


if __name__ == "__main__":
    main()
