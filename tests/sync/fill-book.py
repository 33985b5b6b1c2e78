#!/usr/bin/env python3
"""fill-book.py <server> <folder> <count>: the address book "big-<count>" on a test server (tests/sync/<server>,
started in <folder>) with <count> cards of another client, written the quickest way each server takes: radicale's
upload of the whole collection, the card files committed to xandikos's git store, PUTs side by side for Cyrus and
DAViCal. Card i has the UID big-<i>, the name "Société" "Müller <i>", the company "Société <i>", the mail
p<i>@example.org, the phone +33 1 <i, five digits> and an address in Besançon; the sync tests read them back."""
import base64
import concurrent.futures
import http.client
import os
import subprocess
import sys
import tempfile
import urllib.parse

HOMES = {"radicale": "/user/", "xandikos": "/user/contacts/", "cyrus": "/dav/addressbooks/user/user/",
         "davical": "/caldav.php/user/"}
AUTH = {"Authorization": "Basic " + base64.b64encode(b"user:any").decode()}  # the tests' login everywhere
MKCOL = ('<D:mkcol xmlns:D="DAV:" xmlns:C="urn:ietf:params:xml:ns:carddav"><D:set><D:prop><D:resourcetype>'
         '<D:collection/><C:addressbook/></D:resourcetype></D:prop></D:set></D:mkcol>')


def card(i):
    return (f"BEGIN:VCARD\r\nVERSION:3.0\r\nUID:big-{i}\r\nFN:Société Müller {i}\r\nN:Müller {i};Société;;;\r\n"
            f"ORG:Société {i}\r\nEMAIL;TYPE=INTERNET:p{i}@example.org\r\nTEL;TYPE=WORK:+33 1 {i:05d}\r\n"
            f"ADR;TYPE=WORK:;;{i} rue de l'Église;Besançon;;25000;France\r\nEND:VCARD\r\n")


def send(origin, method, path, body="", **headers):
    parts = urllib.parse.urlsplit(origin)
    connection = http.client.HTTPConnection(parts.hostname, parts.port, timeout=600)
    connection.request(method, path, body.encode(), dict(AUTH, **{k.replace("_", "-"): v for k, v in headers.items()}))
    answer = connection.getresponse()
    answer.read()
    connection.close()
    if answer.status not in (200, 201, 204):
        sys.exit(f"{method} {path}: {answer.status} {answer.reason}")


def main():
    server, folder, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
    origin = open(os.path.join(folder, "url")).read().strip()
    book = f"{HOMES[server]}big-{count}/"
    if server == "radicale":
        send(origin, "PUT", book, "".join(card(i) for i in range(count)), Content_Type="text/vcard")
    elif server == "xandikos":
        store = os.path.join(folder, "store", book.strip("/"))
        with tempfile.TemporaryDirectory() as work:
            files = os.path.join(work, "cards")  # the index beside it, not among the cards
            os.mkdir(files)
            for i in range(count):
                with open(os.path.join(files, f"big-{i}.vcf"), "w", newline="") as f:
                    f.write(card(i))
            subprocess.run(["git", "init", "-q", "--bare", store], check=True)
            subprocess.run(["git", "-C", store, "config", "xandikos.type", "addressbook"], check=True)
            git = dict(os.environ, GIT_DIR=store, GIT_WORK_TREE=files, GIT_INDEX_FILE=os.path.join(work, "index"),
                       GIT_AUTHOR_NAME="fill", GIT_AUTHOR_EMAIL="fill@localhost", GIT_COMMITTER_NAME="fill",
                       GIT_COMMITTER_EMAIL="fill@localhost")
            subprocess.run(["git", "add", "-A"], env=git, check=True)
            subprocess.run(["git", "commit", "-q", "-m", f"{count} cards"], env=git, check=True)
    else:
        send(origin, "MKCOL", book, MKCOL, Content_Type="application/xml")
        with concurrent.futures.ThreadPoolExecutor(4) as pool:
            for done in pool.map(lambda i: send(origin, "PUT", f"{book}big-{i}.vcf", card(i),
                                                Content_Type="text/vcard", If_None_Match="*"), range(count)):
                pass


if __name__ == "__main__":
    main()
