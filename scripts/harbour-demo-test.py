#!/usr/bin/env python3
"""The zip's demo, headless under Wine on the files unpacked from the zip: the demo's
own source (harbour/examples/vela-demo.prg) built with the zip's vela.hbc and the std
terminal driver, put at the zip's root beside its vela50.dll, and driven by keys on
standard input. Checks the record the browse ends on (the first key at or after the
typed text, found by a scan of the table), the typed key in the library's window, the
order file built beside the table and opened again on the next run, a table given on
the command line, and an order that cannot be written beside the table.
    harbour-demo-test.py WORKDIR ZIP"""
import os
import pathlib
import re
import shutil
import struct
import subprocess
import sys
import zipfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
checks = {"passed": 0, "failed": 0}


def check(what, got, want):
    if got == want:
        checks["passed"] += 1
    else:
        checks["failed"] += 1
        print(f"FAIL demo {what}: got {got!r}, want {want!r}")


def first_at_or_after(table, prefix):
    """The record the search should land on: the first upper-cased LAST that starts
    with the prefix, in key order, ties by record number."""
    data = table.read_bytes()
    count, header, length = struct.unpack_from("<IHH", data, 4)
    offset, at = 1, 32
    while data[at] != 0x0D:
        name = data[at:at + 11].split(b"\0")[0].decode()
        if name == "LAST":
            width = data[at + 16]
            break
        offset += data[at + 16]
        at += 32
    keys = []
    for record in range(count):
        start = header + record * length + offset
        key = data[start:start + width].decode("cp850").rstrip().upper()
        if key.startswith(prefix.upper()):
            keys.append((key, record + 1))
    return min(keys)[1] if keys else None


def run(folder, typed, *arguments):
    """The demo's screen (what the std driver writes) and its exit status."""
    done = subprocess.run(["wine", "./vela-demo-std.exe", *arguments], cwd=folder, input=typed.encode(),
                          capture_output=True, timeout=120)
    return done.stdout.decode("utf-8", "replace"), done.returncode


def last_record(screen):
    found = re.findall(r"Record: *(\d+)", screen)
    return int(found[-1]) if found else None


def main():
    work, zip_path = pathlib.Path(sys.argv[1]).resolve(), pathlib.Path(sys.argv[2]).resolve()
    unpacked = work / "unpacked"
    shutil.rmtree(unpacked, ignore_errors=True)
    with zipfile.ZipFile(zip_path) as archive:
        archive.extractall(unpacked)
    built = subprocess.run(["bash", str(ROOT / "scripts/hbmk2.sh"), "--win", "--hbc", str(unpacked / "harbour/vela.hbc"),
                            str(unpacked / "harbour/examples/vela-demo.prg"), "-gtstd"], capture_output=True, text=True)
    if built.returncode != 0:
        print(built.stdout + built.stderr)
        print("demo: the zip's package did not build")
        return 1
    shutil.move(unpacked / "harbour/examples/vela-demo.exe", unpacked / "vela-demo-std.exe")
    table = unpacked / "examples/customers.dbf"
    order = unpacked / "examples/customers_vela.cdx"
    check("the zip has no order file", order.exists(), False)
    for typed in ("smi", "wil"):
        screen, status = run(unpacked, typed + "\x1b")
        check(f"{typed}: exit status", status, 0)
        check(f"{typed}: the key in the window", "Seek:" + typed.upper() in screen, True)
        check(f"{typed}: record", last_record(screen), first_at_or_after(table, typed))
        check(f"{typed}: the order file beside the table", order.is_file(), True)
    # A table named on the command line, in a folder of its own.
    other = unpacked / "other"
    other.mkdir()
    shutil.copy(table, other / "people.dbf")
    screen, status = run(unpacked, "smi\x1b", "other\\people.dbf")
    check("named table: record", last_record(screen), first_at_or_after(table, "smi"))
    check("named table: its order beside it", (other / "people_vela.cdx").is_file(), True)
    # Where the order cannot be written beside the table (here a folder holds its name,
    # as a read-only folder refuses it too), it goes to the temporary folder and is
    # erased at the end.
    blocked = unpacked / "blocked"
    (blocked / "people_vela.cdx").mkdir(parents=True)
    shutil.copy(table, blocked / "people.dbf")
    screen, status = run(unpacked, "wil\x1b", "blocked\\people.dbf")
    check("order elsewhere: record", last_record(screen), first_at_or_after(table, "wil"))
    prefix = pathlib.Path(os.environ.get("WINEPREFIX", str(ROOT / "build/wineprefix")))
    check("order elsewhere: erased", list((prefix / "drive_c").rglob("people_vela.cdx")), [])
    screen, status = run(unpacked, "\x1b", "other\\nosuch.dbf")
    check("missing table: exit status", status, 2)
    print(f"demo: {checks['passed']} passed, {checks['failed']} failed")
    return 0 if checks["failed"] == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
