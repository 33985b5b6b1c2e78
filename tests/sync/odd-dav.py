# odd-dav.py <folder> <port>: the odd and hostile answers of a WebDAV server, on 127.0.0.1:<port>, for the
# sync's tests (started by tests/sync/odd-dav). A second port, "elsewhere" (its URL in <folder>/elsewhere),
# stands for another server: it notes each request that reaches it in <folder>/elsewhere.log.
#
#   /d/...            a discovery whose every href is relative: the principal "principal/", its home "../home/",
#                     and in the home the address book "book/"
#   /p/<href>/        PROPFIND: a collection whose current-user-principal is <href> (percent-decoded; "{elsewhere}"
#                     becomes the other server's host and port)
#   /r/<href>/        a redirect to <href>, decoded the same way
#   /l/<href>/        REPORT: a listing of one card, <href>
#   /big/<n>/         an answer of <n> bytes without a length, then the connection held open
#   /declared/<n>/    an answer that declares <n> bytes and sends none, the connection held open
#   /s/<book>/        an address book kept in memory that, as some servers do, stores each card as it renders it
#                     anew (a PRODID of its own after VERSION) and answers a PUT without an ETag; it lists by
#                     PROPFIND only (no sync-collection report) and reads cards by addressbook-multiget
#   /u/<book>/        the same, but a card that holds an X-UNSTEADY line comes garbled at every other read of it
#                     by a multiget: each "é" as the two characters a wrong decoding makes of it ("Ã©")
import hashlib
import re
import sys
import threading
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

folder, port = sys.argv[1], int(sys.argv[2])
elsewhere = ThreadingHTTPServer(("127.0.0.1", 0), BaseHTTPRequestHandler)
elsewhere_host = "127.0.0.1:%d" % elsewhere.server_address[1]


def multistatus(*responses, token=""):
    inner = "".join(responses) + ("<D:sync-token>%s</D:sync-token>" % token if token else "")
    return ('<?xml version="1.0" encoding="utf-8"?><D:multistatus xmlns:D="DAV:" '
            'xmlns:C="urn:ietf:params:xml:ns:carddav">%s</D:multistatus>' % inner)


def response(href, props):
    return ("<D:response><D:href>%s</D:href><D:propstat><D:prop>%s</D:prop>"
            "<D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>" % (href, props))


def collection(extra=""):
    return "<D:resourcetype><D:collection/>%s</D:resourcetype>" % extra


def decoded(part):
    return urllib.parse.unquote(part).replace("{elsewhere}", elsewhere_host)


books = {}  # "/s/<book>/" or "/u/<book>/" -> {href: (etag, text)}
reads = {}  # href -> how often a multiget of a /u/ book read it
books_lock = threading.Lock()


def rendered(vcard):
    lines = vcard.replace("\r\n", "\n").rstrip("\n").split("\n")
    at = next((i + 1 for i, line in enumerate(lines) if line.upper().startswith("VERSION:")), 1)
    return "\r\n".join(lines[:at] + ["PRODID:-//odd-dav//rendered anew//EN"] + lines[at:]) + "\r\n"


def escaped(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


class AnyMethod(BaseHTTPRequestHandler):
    """Every method goes to answer(); nothing is logged to the console."""

    def __getattr__(self, name):
        if name.startswith("do_"):
            return self.answer
        raise AttributeError(name)

    def log_message(self, *args):
        pass


class Odd(AnyMethod):
    def send(self, status, body="", headers=()):
        data = body.encode("utf-8", "surrogateescape")  # a card of bytes that are not UTF-8 stays so
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Type", "application/xml; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def hold(self):
        # Until the client gives up on the answer and closes the connection.
        self.wfile.flush()
        self.rfile.read()
        self.close_connection = True

    def store(self, book, body):
        # One request at a time on a book, as a server's own locking would have it.
        cards = books.setdefault(book, {})
        name = self.path[len(book):]
        if self.command == "PUT":
            old = cards.get(self.path)
            if self.headers.get("If-None-Match") == "*" and old or \
                    "If-Match" in self.headers and (not old or old[0] != self.headers["If-Match"]):
                return self.send(412)
            text = rendered(body.decode("utf-8", "surrogateescape"))
            cards[self.path] = ('"%s"' % hashlib.sha1(text.encode("utf-8", "surrogateescape")).hexdigest(), text)
            self.send(204 if old else 201)
        elif self.command == "DELETE":
            old = cards.get(self.path)
            if not old:
                return self.send(404)
            if "If-Match" in self.headers and old[0] != self.headers["If-Match"]:
                return self.send(412)
            del cards[self.path]
            self.send(204)
        elif self.command == "GET" and name:
            if self.path not in cards:
                return self.send(404)
            etag, text = cards[self.path]
            self.send(200, text, [("ETag", etag)])
        elif self.command == "PROPFIND" and not name:
            listed = [response(book, collection("<C:addressbook/>"))]
            if self.headers.get("Depth") == "1":
                listed += [response(href, "<D:getetag>%s</D:getetag>" % escaped(etag))
                           for href, (etag, _) in sorted(cards.items())]
            self.send(207, multistatus(*listed))
        elif self.command == "REPORT" and b"addressbook-multiget" in body:
            hrefs = re.findall(r"<(?:\w+:)?href>([^<]*)</(?:\w+:)?href>", body.decode())
            self.send(207, multistatus(*[
                response(href, "<D:getetag>%s</D:getetag><C:address-data>%s</C:address-data>" %
                         (escaped(cards[href][0]), escaped(self.read(book, href, cards[href][1]))))
                for href in hrefs if href in cards]))
        else:
            self.send(501)

    def read(self, book, href, text):
        if not book.startswith("/u/") or "\nX-UNSTEADY" not in text:
            return text
        reads[href] = reads.get(href, 0) + 1
        return text.replace("\u00e9", "\u00c3\u00a9") if reads[href] % 2 else text

    def answer(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        path = self.path
        parts = path.strip("/").split("/")
        if parts[0] in ("s", "u") and len(parts) >= 2:
            with books_lock:
                return self.store("/%s/%s/" % (parts[0], parts[1]), body)
        if path == "/":
            self.send(200)
        elif path == "/d/":
            self.send(207, multistatus(response(path, collection() +
                                                "<D:current-user-principal><D:href>principal/</D:href>"
                                                "</D:current-user-principal>")))
        elif path == "/d/principal/":
            self.send(207, multistatus(response(path, "<C:addressbook-home-set><D:href>../home/</D:href>"
                                                "</C:addressbook-home-set>")))
        elif path == "/d/home/":
            self.send(207, multistatus(response("./", collection()),
                                       response("book/", collection("<C:addressbook/>"))))
        elif parts[0] == "p" and len(parts) == 2:
            self.send(207, multistatus(response(path, collection() + "<D:current-user-principal><D:href>%s"
                                                "</D:href></D:current-user-principal>" % decoded(parts[1]))))
        elif parts[0] == "r" and len(parts) == 2:
            self.send(301, headers=[("Location", decoded(parts[1]))])
        elif parts[0] == "l" and len(parts) == 2:
            self.send(207, multistatus(response(decoded(parts[1]), "<D:getetag>\"1\"</D:getetag>"), token="t1"))
        elif parts[0] == "big" and len(parts) == 2:
            self.send_response(207)
            self.send_header("Content-Type", "application/xml; charset=utf-8")
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(b" " * int(parts[1]))
            self.hold()
        elif parts[0] == "declared" and len(parts) == 2:
            self.send_response(207)
            self.send_header("Content-Type", "application/xml; charset=utf-8")
            self.send_header("Content-Length", parts[1])
            self.end_headers()
            self.hold()
        else:
            self.send(404)


class Elsewhere(AnyMethod):
    def answer(self):
        with open(folder + "/elsewhere.log", "a") as log:
            log.write("%s %s%s\n" % (self.command, self.path,
                                     " with a password" if "Authorization" in self.headers else ""))
        self.send_response(404)
        self.send_header("Content-Length", "0")
        self.end_headers()


elsewhere.RequestHandlerClass = Elsewhere
elsewhere.daemon_threads = True
with open(folder + "/elsewhere", "w") as out:
    out.write("http://%s\n" % elsewhere_host)
server = ThreadingHTTPServer(("127.0.0.1", port), Odd)
server.daemon_threads = True
threading.Thread(target=elsewhere.serve_forever, daemon=True).start()
server.serve_forever()
