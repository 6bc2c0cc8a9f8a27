#!/usr/bin/python3
"""Checks the distribution zip that scripts/dist.sh makes, and prints its figures.

It must hold exactly vela50.dll (a stripped 32-bit PE with the one export), Vela.doc
(what scripts/manual_text.py makes of docs/Vela.md: code page 437, CRLF line ends, at
most 79 characters a line), README.txt (docs/zip-README.txt with the version: plain
ASCII, CRLF, at most 79 characters), records.h (the boundary header, unchanged) and
examples/ with every example program of the repository, unchanged, and the sample
table they use; vela-demo.exe (a 32-bit PE console program whose imports are only the
system DLLs a Harbour console program imports here, and which loads vela50.dll at run
time, not through its imports) and harbour/, the Harbour package as sources: vela.ch,
the glue (harbour/src), the Harbour examples, the project's files the glue includes
under shared/ in the repository's layout, each unchanged, and a vela.hbc whose sources
are all there.

    scripts/check_dist.py build/dist/vela50-5.00.zip
"""
import os
import re
import struct
import subprocess
import sys
import tempfile
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WIDTH = 79
problems = []


def problem(text):
    problems.append(text)


def check_dll(data):
    if data[:2] != b"MZ":
        return problem("vela50.dll: not an executable (no MZ)")
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        return problem("vela50.dll: no PE header")
    machine, sections, _, symbols_at, symbols = struct.unpack_from("<HHIII", data, pe + 4)
    if machine != 0x14C:
        problem(f"vela50.dll: machine {machine:#x}, not i386")
    if symbols_at != 0 or symbols != 0:
        problem("vela50.dll: not stripped (it has a symbol table)")
    optional_size = struct.unpack_from("<H", data, pe + 20)[0]
    table = pe + 24 + optional_size
    for i in range(sections):
        name = data[table + 40 * i:table + 40 * i + 8].rstrip(b"\0")
        if name.startswith(b".debug") or name.startswith(b"/"):
            problem(f"vela50.dll: debug section {name!r}")
    if b"@DispatchAPI@4\0" not in data:
        problem("vela50.dll: no export @DispatchAPI@4")


DEMO_IMPORTS = {"ADVAPI32.DLL", "KERNEL32.DLL", "MSVCRT.DLL", "USER32.DLL", "WINMM.DLL"}


def pe_header(name, data):
    """The PE header's offset, the machine checked; None when it is no executable."""
    if data[:2] != b"MZ":
        problem(f"{name}: not an executable (no MZ)")
        return None
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        problem(f"{name}: no PE header")
        return None
    if struct.unpack_from("<H", data, pe + 4)[0] != 0x14C:
        problem(f"{name}: not i386")
    return pe


def imported_dlls(data, pe):
    """The names of the DLLs in the import table, in upper case."""
    optional = pe + 24
    if struct.unpack_from("<H", data, optional)[0] != 0x10B:
        problem("vela-demo.exe: not a PE32 executable")
        return set()
    sections = struct.unpack_from("<H", data, pe + 6)[0]
    table = optional + struct.unpack_from("<H", data, pe + 20)[0]
    spans = [struct.unpack_from("<IIII", data, table + 40 * i + 8) for i in range(sections)]

    def at(rva):   # the file offset of a relative address
        for size, start, raw_size, raw in spans:
            if start <= rva < start + max(size, raw_size):
                return raw + rva - start
        raise ValueError(f"address {rva:#x} in no section")

    imports = struct.unpack_from("<I", data, optional + 104)[0]
    names = set()
    entry = at(imports)
    while True:
        name_rva = struct.unpack_from("<I", data, entry + 12)[0]
        if name_rva == 0:
            return names
        start = at(name_rva)
        names.add(data[start:data.index(b"\0", start)].decode("ascii").upper())
        entry += 20


def check_demo(data):
    pe = pe_header("vela-demo.exe", data)
    if pe is None:
        return
    subsystem = struct.unpack_from("<H", data, pe + 24 + 68)[0]
    if subsystem != 3:
        problem(f"vela-demo.exe: subsystem {subsystem}, not a console program (3)")
    dlls = imported_dlls(data, pe)
    if dlls != DEMO_IMPORTS:
        problem(f"vela-demo.exe: imports {sorted(dlls)}, want {sorted(DEMO_IMPORTS)}")
    if b"vela50" not in data or b".dll" not in data:
        problem("vela-demo.exe: names no vela50.dll to load")


def package_files(archive_names):
    """The Harbour package's files the zip must hold, each with the repository file it
    must equal (None for vela.hbc, which the zip's packaging writes)."""
    wanted = {"harbour/vela.ch": "harbour/vela.ch", "harbour/vela.hbc": None}
    for folder in ("src", "examples"):
        for f in os.listdir(os.path.join(ROOT, "harbour", folder)):
            if folder == "src" or f.endswith(".prg"):
                wanted[f"harbour/{folder}/{f}"] = f"harbour/{folder}/{f}"
    for name in archive_names:
        if name.startswith("harbour/shared/"):
            wanted[name] = name[len("harbour/shared/"):]
    return wanted


def check_package(archive, names, wanted):
    for name, source in sorted(wanted.items()):
        if source is None or name not in names:
            continue
        path = os.path.join(ROOT, source)
        if not os.path.isfile(path):
            problem(f"{name}: no such file in the repository ({source})")
            continue
        with open(path, "rb") as f:
            if archive.read(name) != f.read():
                problem(f"{name}: differs from the repository's {source}")
    hbc = archive.read("harbour/vela.hbc").decode("ascii") if "harbour/vela.hbc" in names else ""
    sources = [word for line in hbc.splitlines() if line.startswith("sources=")
               for word in line[len("sources="):].split()]
    if not sources:
        problem("harbour/vela.hbc: lists no sources")
    for source in sources:
        if "harbour/" + source not in names:
            problem(f"harbour/vela.hbc: its source {source} is not in the zip")


def check_text(name, data, ascii_only):
    if not data.endswith(b"\r\n"):
        problem(f"{name}: does not end with CRLF")
    lines = data.split(b"\r\n")
    if lines[-1] == b"":
        lines.pop()
    for number, line in enumerate(lines, 1):
        if b"\n" in line or b"\r" in line:
            problem(f"{name}: line {number} has a line feed or carriage return of its own")
        if len(line) > WIDTH:
            problem(f"{name}: line {number} is {len(line)} characters wide")
        for byte in line:
            if byte < 0x20 or byte == 0x7F or (ascii_only and byte > 0x7E):
                problem(f"{name}: line {number} holds the byte {byte:#04x}")
                break
    return len(lines)


def made_manual():
    with tempfile.TemporaryDirectory() as folder:
        doc = os.path.join(folder, "Vela.doc")
        subprocess.run([sys.executable, os.path.join(ROOT, "scripts/manual_text.py"),
                        os.path.join(ROOT, "docs/Vela.md"), doc], check=True)
        with open(doc, "rb") as f:
            return f.read()


def made_readme():
    with open(os.path.join(ROOT, "docs/zip-README.txt"), "rb") as f:
        return f.read().replace(b"@VERSION@", version().encode())


def version():
    with open(os.path.join(ROOT, "src/functions/status_functions.cpp")) as f:
        found = re.search(r'^const char kVersionText\[\] = "([^"]*)";$', f.read(), re.M)
    return found.group(1) if found else "?"


def check_table(data):
    # dBase header: version, date, record count, header length, record length; the
    # language driver byte at 29 (0x02: code page 850).
    count, header, record = struct.unpack_from("<IHH", data, 4)
    if count == 0 or header + count * record > len(data):
        problem("examples/customers.dbf: not a table of records")
    if data[29] != 0x02:
        problem(f"examples/customers.dbf: language driver {data[29]:#04x}, not code page 850")


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: check_dist.py ZIP")
    path = sys.argv[1]
    examples = sorted(f for f in os.listdir(os.path.join(ROOT, "examples")) if f.endswith(".prg"))
    wanted = {"vela50.dll", "vela-demo.exe", "Vela.doc", "README.txt", "records.h", "examples/customers.dbf"}
    wanted |= {"examples/" + f for f in examples}
    with zipfile.ZipFile(path) as archive:
        if archive.testzip() is not None:
            problem("the zip is damaged")
        names = set(archive.namelist())
        package = package_files(names)
        wanted |= set(package)
        for name in sorted(wanted - names):
            problem(f"missing: {name}")
        for name in sorted(names - wanted):
            problem(f"not wanted: {name}")
        read = lambda name: archive.read(name) if name in names else b""
        check_dll(read("vela50.dll"))
        doc = read("Vela.doc")
        doc_lines = check_text("Vela.doc", doc, ascii_only=False)
        if doc != made_manual():
            problem("Vela.doc: not what scripts/manual_text.py makes of docs/Vela.md")
        readme = read("README.txt")
        check_text("README.txt", readme, ascii_only=True)
        if readme.replace(b"\r\n", b"\n") != made_readme():
            problem("README.txt: not docs/zip-README.txt with the version filled in")
        with open(os.path.join(ROOT, "src/bridge/records.h"), "rb") as source:
            if read("records.h") != source.read():
                problem("records.h: differs from the repository's src/bridge/records.h")
        for f in examples:
            with open(os.path.join(ROOT, "examples", f), "rb") as source:
                if read("examples/" + f) != source.read():
                    problem(f"examples/{f}: differs from the repository's")
        check_table(read("examples/customers.dbf"))
        check_demo(read("vela-demo.exe"))
        check_package(archive, names, package)
        print(f"{path}: {os.path.getsize(path)} bytes")
        for entry in sorted(archive.infolist(), key=lambda e: e.filename):
            print(f"  {entry.file_size:8d}  {entry.filename}")
        print(f"  Vela.doc: {doc_lines} lines; {len(examples)} example programs; "
              f"{len(package)} files of the Harbour package")
    for text in problems:
        print("check_dist: " + text, file=sys.stderr)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
