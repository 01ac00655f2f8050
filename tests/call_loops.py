#!/usr/bin/env python3
"""Finds the source files that call, directly or in a loop, back into a file
that calls them, from the symbols of their object files as nm lists them: a
file uses another when it needs (U) a symbol that the other alone defines
(T, D, B or R; inline functions and templates, defined in every file that
uses them, do not count). Calls made through a pointer, a view's table or a
signal handler set at run time, leave no trace here.

Prints each loop, its files in order, and exits with 1 if there is one.

    tests/call_loops.py build/libgame.a build/CMakeFiles/tictactoe.dir/src/main.cpp.o
"""
import os
import re
import subprocess
import sys


def symbols(paths):
    """The symbols each object defines and needs, by the object's name."""
    defines, needs = {}, {}
    out = subprocess.run(["nm", "-A"] + paths, capture_output=True, text=True, check=True).stdout
    for line in out.splitlines():
        # path[:member]: [value] type name
        m = re.match(r"^(.*?):\s*(?:[0-9a-fA-F]+\s+)?([A-Za-z])\s+(\S+)$", line)
        if not m:
            continue
        where, kind, name = m.groups()
        obj = os.path.basename(where.split(":")[-1])
        obj = re.sub(r"(\.cpp)?\.(o|obj)$", "", obj)
        defines.setdefault(obj, set())
        needs.setdefault(obj, set())
        if kind in "TDBR":
            defines[obj].add(name)
        elif kind == "U":
            needs[obj].add(name)
    return defines, needs


def loops(uses):
    """The strongly connected groups of more than one file (Tarjan's)."""
    index, low, stack, on, found = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in sorted(uses[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    for v in sorted(uses):
        if v not in index:
            visit(v)
    return found


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    defines, needs = symbols(sys.argv[1:])
    owner = {}
    for obj, names in defines.items():
        for name in names:
            owner[name] = obj
    uses = {obj: {owner[n] for n in needs[obj] if n in owner and owner[n] != obj} for obj in needs}
    found = loops(uses)
    for group in found:
        print("a loop of calls among: " + ", ".join(group))
        for obj in group:
            print("  " + obj + " calls " + ", ".join(sorted(uses[obj] & set(group))))
    if not found:
        print("no file calls back into one that calls it: " + ", ".join(sorted(uses)))
    sys.exit(1 if found else 0)


main()
