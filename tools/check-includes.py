#!/usr/bin/env python3
"""Fails when an include of the project runs against the floors of tools/include-floors.txt.

    check-includes.py [--root DIR]   checks the tree (default: the checkout holding this script)
    check-includes.py --self-test    shows that the check passes a sound tree and fails a wrong one
"""
import argparse
import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
CODE_ROOTS = ("engine", "services", "app", "updater", "tray", "tests", "tools")
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc", ".c", ".inl")


def read_floors(path):
    """Unit -> floor number: each line of the table is one floor, lowest first."""
    floors = {}
    floor = 0
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            for unit in line.split():
                unit = unit.rstrip("/")
                if unit in floors:
                    raise ValueError(f"{path}:{number}: {unit} is listed twice")
                floors[unit] = floor
            floor += 1
    return floors


def unit_of(path, floors):
    """The longest listed folder that holds `path`, or None."""
    best = None
    for unit in floors:
        if path == unit or path.startswith(unit + "/"):
            if best is None or len(unit) > len(best):
                best = unit
    return best


def check(root, floors):
    problems = []
    for top in CODE_ROOTS:
        base = os.path.join(root, top)
        for folder, dirs, files in os.walk(base):
            dirs[:] = [d for d in dirs if not d.startswith(".")]
            for name in sorted(files):
                if not name.endswith(SOURCE_ENDINGS):
                    continue
                full = os.path.join(folder, name)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                unit = unit_of(rel, floors)
                if unit is None:
                    problems.append(f"{rel}: its folder has no floor in the floor table")
                    continue
                with open(full, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = match.group(1)
                        if not target.startswith(tuple(r + "/" for r in CODE_ROOTS)):
                            continue  # a library's header or a generated one
                        other = unit_of(target, floors)
                        if other is None:
                            problems.append(f"{rel}:{number}: includes {target}, whose folder has no floor")
                        elif other != unit and floors[other] >= floors[unit]:
                            problems.append(
                                f"{rel}:{number}: {unit} (floor {floors[unit]}) includes {target} "
                                f"of {other} (floor {floors[other]})")
    return problems


def self_test():
    floors = {"engine/base": 0, "engine/text": 1, "engine/json": 1, "app": 2}
    cases = [
        ("a lower floor", "engine/text/A.cpp", "engine/base/Log.h", True),
        ("its own unit", "engine/text/A.cpp", "engine/text/B.h", True),
        ("a library header", "engine/base/A.cpp", "utf8.h", True),
        ("upward", "engine/base/A.cpp", "engine/text/B.h", False),
        ("sideways on one floor", "engine/text/A.cpp", "engine/json/B.h", False),
        ("the top from below", "engine/json/A.cpp", "app/C.h", False),
        ("a folder without a floor", "engine/media/A.cpp", "engine/base/Log.h", False),
    ]
    failed = 0
    for what, source, target, sound in cases:
        with tempfile.TemporaryDirectory() as root:
            path = os.path.join(root, source)
            os.makedirs(os.path.dirname(path))
            with open(path, "w", encoding="utf-8") as out:
                out.write(f'#include "{target}"\n')
            problems = check(root, floors)
            if (not problems) != sound:
                failed += 1
                print(f"self-test: {what}: expected {'pass' if sound else 'failure'}, got {problems}")
    with tempfile.TemporaryDirectory() as root:
        table = os.path.join(root, "floors.txt")
        with open(table, "w", encoding="utf-8") as out:
            out.write("# a comment\nengine/base\n\nengine/text engine/json/  # two units\napp\n")
        if read_floors(table) != {"engine/base": 0, "engine/text": 1, "engine/json": 1, "app": 2}:
            failed += 1
            print(f"self-test: the table reads as {read_floors(table)}")
        with open(table, "a", encoding="utf-8") as out:
            out.write("engine/base\n")
        try:
            read_floors(table)
            failed += 1
            print("self-test: a unit listed twice was accepted")
        except ValueError:
            pass
    print("self-test: " + ("failed" if failed else f"{len(cases) + 2} cases pass"))
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser()
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--root", default=here)
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    if args.self_test:
        return self_test()
    floors = read_floors(os.path.join(args.root, "tools", "include-floors.txt"))
    problems = check(args.root, floors)
    for problem in problems:
        print(problem)
    if problems:
        print(f"check-includes: {len(problems)} include(s) against the floors (tools/include-floors.txt)")
        return 1
    print("check-includes: every include keeps to its floor")
    return 0


if __name__ == "__main__":
    sys.exit(main())
