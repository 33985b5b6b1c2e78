"""Writes a contact card as python3-vobject serializes it, with properties the directory has no field for."""
import sys

import vobject

card = vobject.vCard()
card.add("n").value = vobject.vcard.Name(family="Hopper", given="Grace", additional="Brewster")
card.add("fn").value = "Grace Brewster Hopper"
card.add("uid").value = "vobject-grace-1"
card.add("org").value = ["Navy", "Computing"]
card.add("email").value = "grace@example.org"
card.email.type_param = "INTERNET"
second = card.add("email")
second.value = "amazing.grace@example.net"
second.type_param = "HOME"
card.add("tel").value = "+1 555 0100"
card.tel.type_param = "WORK"
card.add("adr").value = vobject.vcard.Address(street="1 Harbour Road", city="Arlington", region="VA",
                                              code="22201", country="USA")
card.adr.type_param = "WORK"
card.add("bday").value = "1906-12-09"
card.add("note").value = "Found the first bug; a long note, so that vobject folds its line; commas, too."
card.add("categories").value = ["pioneers", "navy"]
photo = card.add("photo")
photo.value = bytes(range(256)) * 2  # vobject writes it in base64
photo.encoding_param = "b"
photo.type_param = "PNG"
card.add("x-compiler").value = "A-0"

with open(sys.argv[1], "w", newline="") as out:
    out.write(card.serialize())
