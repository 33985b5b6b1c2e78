#!/usr/bin/python3
"""The user guide as the user gets it: page_test.py MAKE_PAGE GUIDE.

Makes the page from the guide with the build's own maker, then checks that it stands alone: a table of contents
of links, every link inside the page names a heading's id, every picture is inside the page, and neither the
text nor a link points to a file that does not ship beside the program (the project's other documents).
"""
import pathlib
import re
import subprocess
import sys
import tempfile

make_page, guide = sys.argv[1], pathlib.Path(sys.argv[2])
failures = []
with tempfile.TemporaryDirectory() as work:
    out = pathlib.Path(work) / "guide.html"
    subprocess.run(["/usr/bin/python3", make_page, str(guide), str(out)], check=True)
    page = out.read_text(encoding="utf-8")

ids = set(re.findall(r'\bid="([^"]+)"', page))
links = re.findall(r'href="#([^"]*)"', page)
headings = re.findall(r"<h[23][^>]*>", page)
if len(links) < len(headings):
    failures.append(f"{len(links)} links inside the page for {len(headings)} sections: no table of contents")
failures += [f"link to #{link}, which no heading has" for link in links if link not in ids]
failures += [f"picture {src} outside the page" for src in re.findall(r'<img [^>]*src="(?!data:)([^"]+)"', page)]
text = guide.read_text(encoding="utf-8")
failures += [f"names {name}, which the user does not get" for name in re.findall(r"[\w./-]*\.md\b", text)]
failures += [f"points into {name}, which the user does not get" for name in re.findall(r"\bdocs/[\w./-]*", text)]

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
