"""The nineteen fields as python3-vobject reads them from our vCards, by the mapping of docs/vcard.md."""


def phone_field(types):
    types = [t.lower() for t in types]
    if "fax" in types:
        return "Fax"
    if "pager" in types:
        return "Paget"
    if "x-direct" in types or "direct" in types:
        return "DirectPhone"
    return "Phone"


def fields_seen_by_vobject(card):
    """The nineteen fields as vobject hands out the properties of the mapping (docs/vcard.md)."""
    f = {}
    c = card.contents
    if "n" in c:
        f["LastName"], f["FirstName"] = c["n"][0].value.family, c["n"][0].value.given
    if "org" in c:
        f["Company"] = c["org"][0].value[0]
    for name, prop in [("Title", "title"), ("Mail", "email"), ("HomePage", "url"),
                       ("MeetingDate", "x-vantoro-meeting-date"), ("MeetingLocal", "x-vantoro-meeting-place"),
                       ("ExeName", "x-vantoro-card")]:
        if prop in c:
            f[name] = c[prop][0].value
    if "categories" in c:
        f["KeyWords"] = ",".join(c["categories"][0].value)
    for tel in c.get("tel", []):
        f[phone_field(tel.params.get("TYPE", []))] = tel.value
    if "adr" in c:
        a = c["adr"][0].value
        f.update(Address=a.street, City=a.city, State=a.region, Zip=a.code, Country=a.country)
    return f
