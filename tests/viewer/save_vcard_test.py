#!/usr/bin/python3
"""A card's "Save as vCard...", chosen by a user, read back by python3-vobject.

usage: save_vcard_test.py WINE_RUN PREFIX (CARD_PROGRAM DESCRIPTION)...
Each card program (a card window with its card compiled in, tests/viewer/SaveVCardByHand.cpp) is started
under Wine; it right-clicks its card, chooses "Save as vCard..." and types a file name without extension
into the save dialog, then Enter. The file must be there with ".vcf" added, be a vCard 4.0 as docs/vcard.md
writes one, and hold every field of the card's description with its value, and nothing else.
"""
import os
import re
import subprocess
import sys
import tempfile

import vobject

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "exchange"))
from vobject_fields import fields_seen_by_vobject  # noqa: E402

CARD_FIELDS = ["Company", "FirstName", "LastName", "Title", "Mail", "Address", "Phone", "Fax", "Paget", "Zip",
               "City", "State", "Country", "HomePage"]
ADDRESS = ["Address", "City", "State", "Zip", "Country"]
failures = []


def check(what, got, want):
    if got != want:
        failures.append(f"{what}: got {got!r}, want {want!r}")


def description_fields(path):
    """The fourteen fields as the card maker reads them from a description: `Name = text`, one a line."""
    fields = dict.fromkeys(CARD_FIELDS, "")
    with open(path, encoding="utf-8-sig") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            name, _, text = line.partition("=")
            if name.strip() in fields:
                fields[name.strip()] = text.strip()
    return fields


def unescaped_semicolons(value):
    return len(re.findall(r"(?<!\\);", value.replace("\\\\", "")))


def saved_by_hand(wine_run, prefix, program, work):
    base = os.path.join(work, "owner")
    typed = "Z:" + base.replace("/", "\\")
    # Into a file, not a pipe: Wine's helper processes inherit the pipe and would keep it open.
    with open(os.path.join(work, "output.txt"), "w+") as output:
        run = subprocess.run([wine_run, prefix, program, typed], stdout=output, stderr=output, timeout=90)
        if run.returncode != 0:
            output.seek(0)
            failures.append(f"{program}: exit {run.returncode}: {output.read().strip()}")
            return None
    if not os.path.exists(base + ".vcf"):
        failures.append(f"{program}: no {base}.vcf (the folder has {sorted(os.listdir(work))})")
        return None
    with open(base + ".vcf", "rb") as f:
        return f.read()


def check_card(name, raw, want):
    text = raw.decode("utf-8")
    check(f"{name}: ends in CR LF", text.endswith("\r\n"), True)
    check(f"{name}: LF only after CR", text.count("\n"), text.count("\r\n"))
    for line in text.split("\r\n"):
        if len(line.encode("utf-8")) > 75:
            failures.append(f"{name}: a line of {len(line.encode('utf-8'))} octets: {line!r}")
    lines = text.replace("\r\n ", "").split("\r\n")
    check(f"{name}: first lines", lines[:2], ["BEGIN:VCARD", "VERSION:4.0"])
    n = [line for line in lines if line.startswith("N:")]
    check(f"{name}: N with five parts", [unescaped_semicolons(line) for line in n], [4])
    adr = [line for line in lines if line.startswith("ADR")]
    check(f"{name}: ADR with seven parts", [unescaped_semicolons(line.partition(":")[2]) for line in adr], [6])

    card = vobject.readOne(text)
    check(f"{name}: UID", card.contents["uid"][0].value.startswith("urn:uuid:"), True)
    check(f"{name}: FN", card.fn.value, " ".join(v for v in (want["FirstName"], want["LastName"]) if v))
    expected = {field: value for field, value in want.items() if value}
    # N is always written with both names, ADR with all its parts when the card has any.
    address = ADDRESS if any(want[field] for field in ADDRESS) else []
    for field in ["FirstName", "LastName", *address]:
        expected.setdefault(field, "")
    seen = fields_seen_by_vobject(card)
    for field in sorted(set(seen) | set(expected)):
        check(f"{name}: {field}", seen.get(field), expected.get(field))


def main():
    wine_run, prefix, cards = sys.argv[1], sys.argv[2], sys.argv[3:]
    for program, description in zip(cards[::2], cards[1::2]):
        with tempfile.TemporaryDirectory(prefix="vntr-vcard-") as work:
            raw = saved_by_hand(wine_run, prefix, program, work)
            if raw is not None:
                check_card(os.path.basename(description), raw, description_fields(description))
    for failure in failures:
        print(failure)
    print(f"{len(cards) // 2} cards saved by hand, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
