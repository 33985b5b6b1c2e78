#!/usr/bin/python3
"""The vCard readers and writers of others beside ours, on the same contacts.

usage: peers_test.py EXCHANGE_FILE_TOOL
Our export is read back by python3-vobject (the library) and by khard (a folder of .vcf files, one card each,
read through its command line): every field of every contact must be found. Then vobject and khard write
cards of their own, and our reader must find every field in them.
"""
import json
import os
import subprocess
import sys
import tempfile

import vobject
from ruamel.yaml import YAML

from vobject_fields import fields_seen_by_vobject, phone_field

TOOL = sys.argv[1]
failures = []


def check(what, got, want):
    if got != want:
        failures.append(f"{what}: got {got!r}, want {want!r}")


def crlf(text):
    """Line breaks as our reader gives them."""
    return text.replace("\r\n", "\n").replace("\n", "\r\n") if text else ""


def tool(*args):
    return json.loads(subprocess.run([TOOL, *args], check=True, capture_output=True, text=True).stdout)


def fields_seen_by_khard(yaml):
    f = {"FirstName": yaml.get("First name") or "", "LastName": yaml.get("Last name") or "",
         "Title": yaml.get("Title") or "", "KeyWords": yaml.get("Categories") or ""}
    org = yaml.get("Organisation")
    f["Company"] = org[0][0] if org else ""
    for types, number in (yaml.get("Phone") or {}).items():
        if number:
            f[phone_field([t.strip() for t in types.split(",")])] = number
    f["Mail"] = (yaml.get("Email") or {}).get("work") or ""
    f["HomePage"] = yaml.get("Webpage") or ""
    if isinstance(f["HomePage"], dict):
        f["HomePage"] = f["HomePage"].get("work") or ""
    adr = (yaml.get("Address") or {}).get("work") or {}
    for ours, theirs in [("Address", "Street"), ("City", "City"), ("State", "Region"), ("Zip", "Code"),
                         ("Country", "Country")]:
        f[ours] = adr.get(theirs) or ""
    private = yaml.get("Private") or {}
    for ours, theirs in [("MeetingDate", "VANTORO-MEETING-DATE"), ("MeetingLocal", "VANTORO-MEETING-PLACE"),
                         ("ExeName", "VANTORO-CARD")]:
        f[ours] = private.get(theirs) or ""
    return f


def compare(peer, index, seen, want):
    for field, value in want.items():
        got = crlf(str(seen.get(field) or ""))
        check(f"{peer}, contact {index}, {field}", got, value)


def khard_config(work, book):
    conf = os.path.join(work, "khard.conf")
    with open(conf, "w") as out:
        out.write(f"[addressbooks]\n[[book]]\npath = {book}/\n[general]\neditor = /bin/false\n"
                  "merge_editor = /bin/false\n[vcard]\npreferred_version = 3.0\n"
                  "private_objects = VANTORO-MEETING-DATE, VANTORO-MEETING-PLACE, VANTORO-CARD\n")
    return conf


def khard(conf, *args, stdin=None):
    return subprocess.run(["khard", "-c", conf, *args], check=True, capture_output=True, text=True,
                          input=stdin).stdout


def export_read_by_peers(work):
    path = os.path.join(work, "export.vcf")
    want = tool("write-samples", path)
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    cards = list(vobject.readComponents(text))
    check("vobject, cards", len(cards), len(want))
    for i, (card, w) in enumerate(zip(cards, want)):
        compare("vobject", i, fields_seen_by_vobject(card), w)

    # khard keeps one card per file in a folder.
    book = os.path.join(work, "book")
    os.mkdir(book)
    for i, card in enumerate(text.split("BEGIN:VCARD\r\n")[1:]):
        with open(os.path.join(book, f"{i}.vcf"), "w", encoding="utf-8", newline="") as f:
            f.write("BEGIN:VCARD\r\n" + card)
    conf = khard_config(work, book)
    uids = [line.split("\t")[0] for line in khard(conf, "list", "--parsable").splitlines()]
    check("khard, cards", len(uids), len(want))
    by_uid = {}
    for uid in uids:
        by_uid[uid] = YAML(typ="safe").load(khard(conf, "show", "--format", "yaml", "--uid", uid))
    # khard lists by name; the cards' order is the files' order.
    for i, card in enumerate(text.split("BEGIN:VCARD\r\n")[1:]):
        uid = card.split("UID:", 1)[1].split("\r\n", 1)[0]
        compare("khard", i, fields_seen_by_khard(by_uid.get(uid, {})), want[i])
    return len(cards)


def peers_written_read_by_us(work):
    # vobject builds cards through its own API and serializes them (vCard 3.0, its folding and escaping).
    made = []
    people = [
        ("Ødegård", "Åse Marie", "Fjord & Søn, AS", "ase@example.no", "+47 22 00 00 00", "Storgata 1\nOppgang B",
         "Oslo", "0155", "Norge"),
        ("O'Brien; Jr", "Seán", "Éire \\ Co.", "sean@example.ie", "+353 1 555", "1 Quay St", "Dublin", "D02",
         "Éire"),
        ("王", "小明", "北京公司", "xm@example.cn", "+86 10 5555", "长安街 1号", "北京", "100000", "中国"),
    ]
    vcf = ""
    for last, first, org, mail, tel, street, city, code, country in people:
        card = vobject.vCard()
        card.add("n").value = vobject.vcard.Name(family=last, given=first)
        card.add("fn").value = f"{first} {last}"
        card.add("org").value = [org]
        card.add("email").value = mail
        card.contents["email"][0].type_param = "WORK"
        t = card.add("tel")
        t.value = tel
        t.type_param = "WORK"
        fax = card.add("tel")
        fax.value = tel + "9"
        fax.type_paramlist = ["WORK", "FAX"]
        card.add("adr").value = vobject.vcard.Address(street=street, city=city, code=code, country=country)
        card.add("title").value = "Head of, sales"
        vcf += card.serialize()
        made.append({"LastName": last, "FirstName": first, "Company": org, "Mail": mail, "Phone": tel,
                     "Fax": tel + "9", "Address": crlf(street), "City": city, "Zip": code, "Country": country,
                     "Title": "Head of, sales"})
    path = os.path.join(work, "vobject.vcf")
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(vcf)
    read = tool("read", path)
    check("ours reading vobject, cards", len(read["contacts"]), len(made))
    for i, (got, want) in enumerate(zip(read["contacts"], made)):
        for field, value in want.items():
            check(f"ours reading vobject, contact {i}, {field}", got[field], value)

    # khard makes contacts from its YAML template and writes them as it keeps them, one file each.
    book = os.path.join(work, "kbook")
    os.mkdir(book)
    conf = khard_config(work, book)
    for version in ("3.0", "4.0"):
        with open(conf) as f:
            text = f.read()
        with open(conf, "w") as f:
            f.write(text.replace("preferred_version = 3.0", f"preferred_version = {version}")
                    .replace("preferred_version = 4.0", f"preferred_version = {version}"))
        yaml = ("First name: Zoë\nLast name: Lefèvre-Dupont\nOrganisation: Société Générale, Paris\n"
                f"Title: Directrice {version}\nPhone:\n    work: +33 1 42 00 00 00\n    fax: +33 1 42 00 00 01\n"
                "    cell: +33 6 00 00 00 00\nEmail:\n    work: zoe@example.fr\n"
                "Address:\n    work:\n        Street: 29 bd Haussmann\n        Code: '75009'\n"
                "        City: Paris\n        Country: France\nCategories: clients, presse\n"
                "Webpage: https://example.fr/zoë\n")
        khard(conf, "new", "-a", "book", stdin=yaml)
    files = sorted(os.listdir(book))
    check("khard, files written", len(files), 2)
    for name in files:
        got = tool("read", os.path.join(book, name))["contacts"]
        check(f"ours reading khard's {name}, cards", len(got), 1)
        if not got:
            continue
        c = got[0]
        want = {"FirstName": "Zoë", "LastName": "Lefèvre-Dupont", "Company": "Société Générale, Paris",
                "Phone": "+33 1 42 00 00 00", "Fax": "+33 1 42 00 00 01", "DirectPhone": "+33 6 00 00 00 00",
                "Mail": "zoe@example.fr", "Address": "29 bd Haussmann", "Zip": "75009", "City": "Paris",
                "Country": "France", "HomePage": "https://example.fr/zoë"}
        for field, value in want.items():
            check(f"ours reading khard's {name}, {field}", c[field], value)
        check(f"ours reading khard's {name}, Title", c["Title"].startswith("Directrice "), True)
        check(f"ours reading khard's {name}, KeyWords", c["KeyWords"].replace(" ", ""), "clients,presse")
    return len(made) + len(files)


def main():
    with tempfile.TemporaryDirectory(prefix="vntr-peers-") as work:
        exported = export_read_by_peers(work)
        imported = peers_written_read_by_us(work)
    for f in failures:
        print("FAIL", f)
    print(f"{exported} exported cards read by vobject and khard; {imported} peer-written cards read by ours; "
          f"{len(failures)} differences")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
