#!/usr/bin/python3
"""Compares the string tables that resdump reports with those pefile reads from the same files.

usage: compare_strings.py <folder for pefile> <folder for resdump> <file>... -- <resdump command...>
For each block below the string type, in file order, the first language entry's strings, each
in UTF-8 with U+FFFD for an unpaired surrogate, as '<id>,  "<text>"' lines.
"""
import subprocess
import sys

try:
    import pefile
except ImportError:
    print("python3-pefile is not installed: skipped")
    sys.exit(77)

def pefile_lines(path):
    pe = pefile.PE(path, fast_load=True)
    pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
    lines = []
    if not hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        return lines
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if kind.id != 6:
            continue
        for block in kind.directory.entries:
            first = block.directory.entries[0].data.struct
            data = pe.get_data(first.OffsetToData, first.Size)
            pos = 0
            for i in range(16):
                n = int.from_bytes(data[pos:pos + 2], "little")
                units = data[pos + 2:pos + 2 + 2 * n]
                pos += 2 + 2 * n
                if n:
                    text = units.decode("utf-16-le", "surrogatepass")
                    text = "".join(c if not 0xD800 <= ord(c) <= 0xDFFF else "\ufffd" for c in text)
                    lines.append(b"%d,  \"%s\"" % ((block.id - 1) * 16 + i, text.encode("utf-8")))
    return lines


def main():
    args = sys.argv[1:]
    split = args.index("--")
    pefile_dir, dump_dir, names, command = args[0], args[1], args[2:split], args[split + 1:]
    failed = 0
    for name in names:
        theirs = b"".join(line + b"\n" for line in pefile_lines(f"{pefile_dir}/{name}"))
        run = subprocess.run(command + [f"{dump_dir}/{name}"], capture_output=True, timeout=120)
        lines = theirs.count(b"\n")
        if run.returncode != 0:
            failed += 1
            print(f"{name}: resdump failed: {run.stderr.decode(errors='replace')}")
        elif run.stdout == theirs:
            print(f"{name}: {lines} lines alike")
        else:
            failed += 1
            ours = run.stdout.split(b"\n")
            print(f"{name}: resdump gives {len(ours) - 1} lines, pefile {lines}")
            for a, b in zip(ours, theirs.split(b"\n")):
                if a != b:
                    print(f"  first difference:\n    resdump {a!r}\n    pefile  {b!r}")
                    break
    print(f"alike in {len(names) - failed} of {len(names)} files")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
