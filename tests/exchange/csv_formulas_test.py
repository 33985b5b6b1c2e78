#!/usr/bin/python3
"""Our CSV export of values a spreadsheet would run, read by python3's csv module, and its cells written back
by that module and read by our import.

usage: csv_formulas_test.py EXCHANGE_FILE_TOOL
Each cell of the export must be the case's cell; no cell may begin like a formula unless it is a number or a
phone number as written (checked here by a rule of this script's own); and whatever quoting the csv module
writes the cells back with, our import must give back every value exactly.
"""
import csv
import json
import os
import re
import subprocess
import sys
import tempfile

TOOL = sys.argv[1]
FORMULA_START = ("=", "@", "+", "-", "\t", "\r")
NUMBER = re.compile(r"[+-][0-9 ().,/-]*[0-9][0-9 ().,/-]*")
failures = []


def check(what, got, want):
    if got != want:
        failures.append(f"{what}: got {got!r}, want {want!r}")


def tool(*args):
    return json.loads(subprocess.run([TOOL, *args], check=True, capture_output=True, text=True).stdout)


def runs_as_formula(cell):
    return cell.startswith(FORMULA_START) and not NUMBER.fullmatch(cell)


def main():
    with tempfile.TemporaryDirectory(prefix="vntr-csv-") as work:
        ours = os.path.join(work, "export.csv")
        cases = tool("write-formulas", ours)
        with open(ours, encoding="utf-8-sig", newline="") as f:
            rows = list(csv.reader(f))
        header, rows = rows[0], rows[1:]
        last, phone = header.index("LastName"), header.index("Phone")
        check("rows", len(rows), len(cases))
        for case, row in zip(cases, rows):
            for column in (last, phone):
                cell = row[column]
                check(f"cell of {case['value']!r}", cell, case["cell"])
                check(f"{cell!r} runs as a formula", runs_as_formula(cell), False)
                check(f"{cell!r} is the value or the value behind one apostrophe",
                      cell in (case["value"], "'" + case["value"]), True)

        for quoting in (csv.QUOTE_MINIMAL, csv.QUOTE_ALL):
            theirs = os.path.join(work, f"theirs-{quoting}.csv")
            with open(theirs, "w", encoding="utf-8", newline="") as f:
                writer = csv.writer(f, quoting=quoting, lineterminator="\r\n")
                writer.writerow(header)
                writer.writerows(rows)
            read = tool("read", theirs)
            check(f"quoting {quoting}, contacts", len(read["contacts"]), len(cases))
            check(f"quoting {quoting}, left out", read["ignored"], {})
            for case, contact in zip(cases, read["contacts"]):
                for field in ("LastName", "Phone"):
                    check(f"quoting {quoting}, {field} of {case['value']!r}", contact[field], case["value"])
    for f in failures:
        print("FAIL", f)
    print(f"{len(cases)} cases through the csv module both ways; {len(failures)} differences")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
