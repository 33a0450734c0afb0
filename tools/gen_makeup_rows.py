#!/usr/bin/env python3
"""Writes elemmkup/element_rows.inc and elemmkup/makeup_rows.inc, the constant
rows of the element table and of the elemental make-up table.

Usage: tools/gen_makeup_rows.py compound-properties.tsv [output-directory]

The element rows are the table ELEMENTS below. The make-up rows 1 to 618 take
the formula and name of the same compound number from the compound data file,
with the corrections below (FORMULAS, NAMES), and their atom counts from
reading the formula left to right: a symbol is an upper-case letter and at
most one lower-case letter, always one of the element symbols; the digits
after it are its count (1 without digits). Seven rows whose formula text does
not read as the molecule hold their own texts and counts (OWN_COUNTS).

The running program holds the result as constant data and never parses a
formula: the output is committed and this tool is run by hand.
"""

import os
import re
import sys

# elementNo, symbol, name, atomicNumber, atomicWeight (as written in C++), in
# the byte order of the symbols. The names and weights are kept as the table
# has always held them ("Florine"; zinc as "Xn" "Xinc"; tritium 3.1067; radon
# the whole number 222).
ELEMENTS = [
    (1, "Al", "Aluminum", 13, "26.9815"),
    (2, "Ar", "Argon", 18, "39.948"),
    (3, "As", "Arsenic", 33, "74.9216"),
    (4, "B", "Boron", 5, "10.811"),
    (5, "Br", "Bromine", 35, "79.904"),
    (6, "C", "Carbon", 6, "12.01115"),
    (7, "Cl", "Chlorine", 17, "35.453"),
    (8, "D", "Deuterium", 1, "2.014"),
    (9, "F", "Florine", 9, "18.9984"),
    (10, "H", "Hydrogen", 1, "1.00797"),
    (11, "He", "Helium", 2, "4.0026"),
    (12, "Hg", "Mercury", 80, "200.59"),
    (13, "I", "Iodine", 53, "126.9044"),
    (14, "Kr", "Krypton", 36, "83.8"),
    (15, "N", "Nitrogen", 7, "14.0067"),
    (16, "Ne", "Neon", 10, "20.183"),
    (17, "O", "Oxygen", 8, "15.9994"),
    (18, "P", "Phosphorus", 15, "30.9738"),
    (19, "Rn", "Radon", 86, "222"),
    (20, "S", "Sulfur", 16, "32.064"),
    (21, "Se", "Selenium", 34, "78.96"),
    (22, "Si", "Silicon", 14, "28.086"),
    (23, "T", "Tritium", 1, "3.1067"),
    (24, "Ti", "Titanium", 22, "47.9"),
    (25, "U", "Uranium", 92, "238.03"),
    (26, "Xe", "Xenon", 54, "131.3"),
    (27, "Xn", "Xinc", 30, "65.37"),
]

MAKEUP_COUNT = 618

# Formula texts of the make-up table that differ from the compound list.
FORMULAS = {
    65: "S",  # one sulfur atom, as the molar mass 32.066 says
}

# Names of the make-up table that differ from the compound list.
NAMES = {
    2: "aluminum trichlorid",
    8: "boron,trichloride",
    9: "boron trifloride",
    15: "titanium tetrabrmide",
    34: "trans-difluordiazine",
    38: "trifluorioamine oxide",
    78: "hydroge sulfide",
    122: "1,2-dibromo-1-chlorortrifluoroethane",
    135: "1-chloror-2,2-difluoroethene",
    187: "acroleine",
    237: "2-butene",
    238: "2-butene, trans",
    252: "tetrahydothiopene",
    254: "2-chlorobutnae",
    265: "methylpropyether",
    270: "diethyl disulfide",
    272: "isobutylamine",
    282: "1,3-pentadiene",
    286: "3-methyl-1,2-butadiene",
    321: "tert-butyl mehtyl ether",
    365: "2,3-dimethyl-l-butene",
    432: "2,2-dimethylpentane",
    433: "2,3-dimethylpentane",
    434: "2,4-dimethylpentane",
    435: "3,3-dimethylpentane",
    437: "2,2,3-trimethylbutane",
    452: "2,3-xylenol",
    453: "2,4-xylenol",
    454: "2,5-xylenol",
    455: "2,6-xylenol",
    456: "3,4-xylenol",
    457: "3,5-xylenol",
    458: "N,N-dimethylaniline",
    461: "1,1-dimethylcyclohexane",
    462: "1,2-dimethylcyclohexane-cis",
    463: "1,2-dimethylcyclohexane-trans",
    464: "1,3-dimethylcyclohexane-cis",
    465: "1,3-dimethylcyclohexane-trans",
    466: "1,4-dimethylcyclohexane-cis",
    467: "1,4-dimethylcyclohexane-trans",
    469: "1,1,2-tri methyl cyclopentane",
    470: "1,1,3-tri methyl cyclopentane",
    471: "1,2,4-tri methyl cyclopentane-c,c,t",
    472: "1,2,4-tri methyl cyclopentane-c,t,c",
    473: "1,methyl 1-1-ethyl cyclopentane",
    495: "2,2,4-tirmethylpentane",
    509: "diisobytyl amine",
    513: "alpha-methyl styreen",
    520: "1,2,3-trimethyl benzene",
    521: "1,2,4-trimethyl benzene",
    522: "1,3,5-trimethyl benzene",
    523: "N,N-dipietyl-o-toluidine",
    537: "2,2,3,4-tetramethylpentane",
    550: "1-methyl-3-isopropylbenzene",
    552: "1,4-diethylbenzene",
    553: "1,2,3,5-tetramethylbenzene",
    554: "1,2,4,5-tetramethylbenzene",
    559: "1,3-decadiene",
    568: "3,3,5-trimethyl heptane",
    569: "2,2,3,3-tetramethylhexane",
    570: "2,2,5,5-tetramethylhexane",
    601: "n-decycyclohexane",
}

# Rows whose formula text mixes up the digit 0 and the letter O ("C4H602" for
# C4H6O2, "C9H1O" for C9H10): formula, name and the atom counts of the molecule.
OWN_COUNTS = {
    230: ("C4H602", "vinyl acetate", [("C", 4), ("H", 6), ("O", 2)]),
    231: ("C4H603", "acetic anhydride", [("C", 4), ("H", 6), ("O", 3)]),
    333: ("C6HF50", "pentafluorophenol", [("C", 6), ("H", 1), ("F", 5), ("O", 1)]),
    344: ("C6H60", "phenol", [("C", 6), ("H", 6), ("O", 1)]),
    512: ("C9H1O", "indane", [("C", 9), ("H", 10)]),
    513: ("C9H1O", "alpha-methyl styreen", [("C", 9), ("H", 10)]),
    617: ("C2OH42", "n-eicosane", [("C", 20), ("H", 42)]),
}

SYMBOL_NUMBER = {symbol: number for number, symbol, _, _, _ in ELEMENTS}
TOKEN = re.compile(r"([A-Z][a-z]?)(\d*)")


def fail(message):
    sys.exit("gen_makeup_rows: " + message)


def read_formula(row, formula):
    """The atom counts of a formula: [(elementNo, count)] in formula order."""
    counts = []
    at = 0
    while at < len(formula):
        m = TOKEN.match(formula, at)
        if not m or m.group(1) not in SYMBOL_NUMBER:
            fail("row %d: %r does not read as a formula at %d" % (row, formula, at))
        counts.append((SYMBOL_NUMBER[m.group(1)], int(m.group(2)) if m.group(2) else 1))
        at = m.end()
    return counts


def read_compounds(path):
    with open(path, encoding="ascii", newline="") as f:
        lines = [line for line in f.read().split("\n") if line]
    rows = []
    for number, line in enumerate(lines[1 : MAKEUP_COUNT + 1], start=1):
        cells = line.split("\t")
        if cells[0] != str(number):
            fail("compound row %d is numbered %r" % (number, cells[0]))
        rows.append((cells[1], cells[2]))
    if len(rows) != MAKEUP_COUNT:
        fail("only %d compound rows" % len(rows))
    return rows


def makeup_rows(compounds):
    rows = []
    for number, (formula, name) in enumerate(compounds, start=1):
        formula = FORMULAS.get(number, formula)
        name = NAMES.get(number, name)
        if number in OWN_COUNTS:
            own_formula, own_name, own = OWN_COUNTS[number]
            if (own_formula, own_name) != (formula, name):
                fail("row %d: listed texts %r %r differ from %r %r" % (number, own_formula, own_name, formula, name))
            counts = [(SYMBOL_NUMBER[s], c) for s, c in own]
        else:
            counts = read_formula(number, formula)
        elements = [e for e, _ in counts]
        if len(set(elements)) != len(elements) or not 1 <= len(counts) <= 4 or min(c for _, c in counts) < 1:
            fail("row %d: atom counts %r break the table's invariants" % (number, counts))
        for text in (formula, name):
            if '"' in text or "\\" in text or not text.isprintable():
                fail("row %d: text %r cannot be written as it stands" % (number, text))
        rows.append((number, formula, name, counts))
    return rows


def aligned(table):
    widths = [max(len(cell) for cell in column) for column in zip(*table)]
    return [" ".join(cell.ljust(w) for cell, w in zip(row, widths)).rstrip() for row in table]


def write_elements(path):
    table = [["//No.", "symbol", "name", "atomicNumber", "atomicWeight"]]
    for number, symbol, name, atomic_number, weight in ELEMENTS:
        table.append(["{%d," % number, '"%s",' % symbol, '"%s",' % name, "%d," % atomic_number, weight + "},"])
    out = [
        "// Element table: rows 1 to 27, in the byte order of the symbols, as",
        "// {elementNo, symbol, name, atomicNumber, atomicWeight}. Deuterium and",
        "// tritium are elements of their own; zinc is stored as \"Xn\" \"Xinc\", the",
        "// name of fluorine as \"Florine\", and radon's weight as the whole number 222.",
        "//",
        "// Written by tools/gen_makeup_rows.py; do not edit by hand.",
        "//",
    ] + aligned(table)
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(out) + "\n")


def write_makeup(rows, path):
    table = [["//No.", "formula", "name", "n", "atomCounts {elementNo, count} in formula order"]]
    for number, formula, name, counts in rows:
        entries = ", ".join("{%d, %d}" % c for c in counts)
        cells = ["{%d," % number, '"%s",' % formula, '"%s",' % name, "%d," % len(counts), "{" + entries + "}},"]
        if number in OWN_COUNTS:
            cells.append("// counts of the molecule, not of the text")
        table.append(cells)
    widths = [max(len(row[i]) for row in table if len(row) > i) for i in range(5)]
    lines = []
    for row in table:
        line = " ".join(cell.ljust(w) for cell, w in zip(row[:5], widths))
        if len(row) > 5:
            line += " " + row[5]
        lines.append(line.rstrip())
    out = [
        "// Elemental make-up table: rows 1 to 618, one compound per line, as",
        "// {compoundNo, formula, name, elementCount, atomCounts}; element numbers are",
        "// rows of the element table (4 B, 6 C, 7 Cl, 9 F, 10 H, 15 N, 17 O, 20 S).",
        "//",
        "// Row k is compound k of the property table, with its formula and name",
        "// except where this table keeps its own texts (the formula \"S\" of row 65 and",
        "// 62 names). The atom counts are those of the formula read left to right;",
        "// rows 230, 231, 333, 344, 512, 513 and 617, whose formula text mixes up the",
        "// digit 0 and the letter O, hold the counts of the molecule.",
        "//",
        "// Written by tools/gen_makeup_rows.py from compound-properties.tsv; do not",
        "// edit by hand.",
        "//",
    ] + lines
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(out) + "\n")


def main():
    if len(sys.argv) not in (2, 3):
        fail("usage: gen_makeup_rows.py compound-properties.tsv [output-directory]")
    here = os.path.dirname(os.path.abspath(__file__))
    directory = sys.argv[2] if len(sys.argv) == 3 else os.path.join(here, "..", "elemmkup")
    rows = makeup_rows(read_compounds(sys.argv[1]))
    write_elements(os.path.join(directory, "element_rows.inc"))
    write_makeup(rows, os.path.join(directory, "makeup_rows.inc"))
    entries = sum(len(c) for _, _, _, c in rows)
    sizes = [sum(1 for r in rows if len(r[3]) == n) for n in range(1, 5)]
    print("%d rows, %d entries, rows with 1 to 4 entries: %s" % (len(rows), entries, sizes))


if __name__ == "__main__":
    main()
