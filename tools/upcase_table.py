#!/usr/bin/env python3
"""Writes the upper-casing table of the name order and a sample that tests it.

The rule: a unit of the Basic Multilingual Plane upper-cases to the one unit that Python's
str.upper() gives for it; a unit whose upper case is more than one character (ß, ŉ, the Greek
letters with ypogegrammeni, the ligatures) or lies outside the plane keeps itself, as in a
one-to-one table such as NTFS keeps. Surrogates keep themselves.

Usage (from the top of the work tree, with the Unicode version the table is made from):
    python3 tools/upcase_table.py --unicode 14.0.0
    python3 tools/upcase_table.py --unicode 14.0.0 --check   # fails if the files are stale

It refuses to run where Python's unicodedata carries another Unicode version, so that a
table is never silently made from a different one. Standard library only.
"""
import argparse
import sys
import unicodedata
from pathlib import Path

TOP = Path(__file__).resolve().parent.parent
TABLE = Path("src/core/state/UpcaseTable.inc")
SAMPLE = Path("tests/core/state/UpcaseSample.inc")


def upper(unit):
    if 0xD800 <= unit <= 0xDFFF:
        return unit
    result = chr(unit).upper()
    if len(result) != 1 or ord(result) > 0xFFFF:
        return unit
    return ord(result)


def runs(mapping):
    """Every changed unit, as runs of stride 1 or 2 whose units share one offset."""
    left = sorted(u for u in range(0x10000) if mapping[u] != u)
    remaining = set(left)
    found = []
    for first in left:
        if first not in remaining:
            continue
        delta = mapping[first] - first

        def same(unit):
            return unit in remaining and mapping[unit] - unit == delta

        stride = 1 if same(first + 1) else 2 if same(first + 2) else 1
        last = first
        while same(last + stride):
            last += stride
        for unit in range(first, last + 1, stride):
            remaining.discard(unit)
        found.append((first, last, stride, delta))
    return found


def header(version, what):
    return (f"// {what}\n// Made from Unicode {version} by\n"
            f"//     python3 tools/upcase_table.py --unicode {version}\n"
            f"// Do not edit: change the rule in tools/upcase_table.py and run it again.\n")


def table_text(version, found):
    lines = [header(version, "One-to-one upper-casing of the Basic Multilingual Plane: "
                             "{first, last, stride, offset} runs.")]
    for first, last, stride, delta in found:
        lines.append(f"{{0x{first:04X}, 0x{last:04X}, {stride}, {delta}}},\n")
    return "".join(lines)


def sample_text(version, mapping, found):
    units = set()
    for first, last, stride, _ in found:
        # Both ends, the unit after the first (inside a stride-1 run, skipped by a stride-2 one)
        # and the units just outside.
        for unit in (first - 1, first, first + 1, last - 1, last, last + 1):
            if 0 <= unit <= 0xFFFF:
                units.add(unit)
    units.update((0x0000, 0xD800, 0xDFFF, 0xFFFF))
    lines = [header(version, "Units and their upper case: the ends of every run of the table "
                             "and their neighbours.")]
    for unit in sorted(units):
        lines.append(f"{{0x{unit:04X}, 0x{mapping[unit]:04X}}},\n")
    return "".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--unicode", required=True, help="the Unicode version, e.g. 14.0.0")
    parser.add_argument("--check", action="store_true",
                        help="compare with the committed files instead of writing them")
    arguments = parser.parse_args()
    if arguments.unicode != unicodedata.unidata_version:
        sys.exit(f"upcase_table: this Python carries Unicode {unicodedata.unidata_version}, "
                 f"not {arguments.unicode}")

    mapping = [upper(unit) for unit in range(0x10000)]
    found = runs(mapping)
    outputs = {TABLE: table_text(arguments.unicode, found),
               SAMPLE: sample_text(arguments.unicode, mapping, found)}
    stale = []
    for path, text in outputs.items():
        target = TOP / path
        if arguments.check:
            if not target.exists() or target.read_text(encoding="utf-8") != text:
                stale.append(str(path))
        else:
            target.write_text(text, encoding="utf-8")
            print(f"upcase_table: wrote {path}")
    if stale:
        sys.exit("upcase_table: out of date: " + ", ".join(stale))


if __name__ == "__main__":
    main()
