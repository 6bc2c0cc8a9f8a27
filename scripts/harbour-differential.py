#!/usr/bin/env python3
"""The differential test: each scenario of harbour/tests/differential/scenarios.txt
becomes a vela-host batch program and a Harbour program on the same table; both print,
per scenario, the record, VELASEARCH() and VELAFOUND(), and the two outputs must agree.
    harbour-differential.py WORKDIR [--win]   (vela-host from build/linux32, the Harbour
    program built with scripts/hbmk2.sh; with --win built for Windows and run under Wine
    on the vela50.dll in WORKDIR)"""
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent


def scenarios():
    for line in (ROOT / "harbour/tests/differential/scenarios.txt").read_text().splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        name, init, settings, keys = (part.strip() for part in line.split("|"))
        yield name, init, settings.split(), keys


def host_program(cases):
    lines = ["SET LIBRARY TO vela50", "USE customers", "INDEX ON UPPER(LAST) TAG LAST"]
    for name, init, settings, keys in cases:
        lines += [f"SET {s} ON" for s in settings]
        lines += ["GO 1", f"=VELAINIT({init})", f'KEYBOARD "{keys}"', "BROWSE",
                  f'? "{name}", RECNO(), VELASEARCH(), VELAFOUND()', "=VELACANC()"]
        lines += [f"SET {s} OFF" for s in settings]
    return "\n".join(lines) + "\n"


def harbour_program(cases):
    harbour_setting = {"NEAR": "SOFTSEEK", "EXACT": "EXACT"}
    lines = ['#include "inkey.ch"', "PROCEDURE Main()", "   OpenSample()", "   SET LIBRARY TO vela50"]
    for name, init, settings, keys in cases:
        lines += [f"   SET {harbour_setting[s]} ON" for s in settings]
        lines += ["   GO 1", f"   VelaInit({init})", f'   Typed( "{keys}" )',
                  f'   OutErr( "{name} " + hb_ntos( RecNo() ) + " " + VelaSearch() + " " + '
                  'iif( VelaFound(), ".T.", ".F." ) + hb_eol() )', "   VelaCanc()"]
        lines += [f"   SET {harbour_setting[s]} OFF" for s in settings]
    lines += ["   RETURN"]
    return "\n".join(lines) + "\n"


def main():
    work = pathlib.Path(sys.argv[1]).resolve()
    windows = sys.argv[2:] == ["--win"]
    platform = ["--win"] if windows else []
    program = ["wine", "./differential.exe"] if windows else ["./differential"]
    cases = list(scenarios())
    (work / "scenarios.prg").write_text(host_program(cases))
    (work / "differential.prg").write_text(harbour_program(cases))
    host = subprocess.run([str(ROOT / "build/linux32/vela-host"), "--batch", "scenarios.prg"], cwd=work,
                          capture_output=True, text=True, encoding="latin-1", timeout=120)
    subprocess.run(["bash", str(ROOT / "scripts/hbmk2.sh"), *platform, str(work / "differential.prg"),
                    str(work / "testlib.prg"), "-gtstd"], check=True, capture_output=True)
    harbour = subprocess.run(program, cwd=work, stdin=subprocess.DEVNULL, capture_output=True,
                             text=True, encoding="latin-1", timeout=120)
    host_lines = [line.rstrip() for line in host.stdout.splitlines() if line.strip()]
    harbour_lines = [line.rstrip() for line in harbour.stderr.splitlines() if line.strip()]
    passed = failed = 0
    for i, case in enumerate(cases):
        got = harbour_lines[i] if i < len(harbour_lines) else "(none)"
        want = host_lines[i] if i < len(host_lines) else "(none)"
        if " ".join(got.split()) == " ".join(want.split()):
            passed += 1
        else:
            failed += 1
            print(f"FAIL {case[0]}: vela-host {want!r}, Harbour {got!r}")
    if host.returncode != 0:
        print(host.stderr)
    print(f"differential: {passed} passed, {failed} failed")
    return 0 if failed == 0 and host.returncode == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
