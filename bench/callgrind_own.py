#!/usr/bin/python3
"""The library's own instructions in a callgrind profile of keystroke_bench.

Reads a profile written with --compress-strings=no and prints two numbers: the calls
of DispatchAPI made by the host's event delivery, and the instructions the library
spent in them itself: each call's inclusive cost, less the inclusive cost of the
calls the library made into the host's service entry. Calls of DispatchAPI that the
host makes while it serves a request are inside the latter, so they count as the
host's.

    callgrind_own.py callgrind.out
"""
import sys

ENTRY = "DispatchAPI"
SERVICE_ENTRY = "ServiceEntryOf"
LIBRARY_OBJECT = "vela50"


def arcs(path):
    """(caller object, caller, callee, calls, inclusive Ir) for every call arc."""
    obj = fn = cfn = None
    calls = None
    with open(path) as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("ob="):
                obj = line[3:]
            elif line.startswith("fn="):
                fn, cfn = line[3:], None
            elif line.startswith("cfn="):
                cfn = line[4:]
            elif line.startswith("calls="):
                calls = int(line[6:].split()[0])
            elif calls is not None:
                parts = line.split()
                yield obj, fn, cfn, calls, int(parts[1]) if len(parts) > 1 else 0
                calls = None


def main():
    top_calls = top_cost = service_cost = 0
    for obj, caller, callee, calls, cost in arcs(sys.argv[1]):
        from_library = LIBRARY_OBJECT in (obj or "")
        # callgrind names a call made inside another call of the same routine
        # "DispatchAPI'2": only the outermost calls match the name itself.
        if callee == ENTRY and not from_library:
            top_calls += calls
            top_cost += cost
        elif SERVICE_ENTRY in callee and from_library:
            service_cost += cost
    print(top_calls, top_cost - service_cost)


main()
