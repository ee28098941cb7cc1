#!/usr/bin/env python3
"""Checks the layering of the source folders from their #include lines.

Every folder of lib/, gui/ and cli/ has a rank; a file may include headers of
its own folder and of folders of a lower rank only, so no include climbs from
a lower layer to a higher one and no two folders include each other. Below
the GUI no file includes a Qt header. Prints each offence; exit 1 if any.

    python3 tests/layout/check_includes.py [PROJECT_ROOT]
"""

import os
import re
import sys

# Lowest first. A folder may use those before it, not those after it.
LAYERS = [
    "lib/formula",
    "lib/files",
    "lib/table",
    "lib/writers",
    "lib/solve",
    "lib/minimise",
    "lib/design",
    "lib/notation",
    "lib/shortest",
    "lib/circuit",
    "lib/diagram",
    "python/src",
    "cli",
    "gui/glyphs",
    "gui/dialogs",
    "gui/editor",
    "gui/table_window",
    "gui/picture_view",
    "gui/compare_window",
    "gui/simplify_window",
    "gui/argument_window",
    "gui/design_window",
    "gui/circuit_window",
    "gui/diagram_window",
    "gui/main_window",
]
PURE = [f for f in LAYERS if not f.startswith("gui/")]
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]', re.M)
QT_HEADER = re.compile(r"^(Q[A-Z]\w*|Qt\w*/)")


def folder_of(header, own, root):
    """The folder a quoted include names: its own, or lib/X or gui/X for "X/…"."""
    if os.path.exists(os.path.join(root, own, header)):
        return own
    first = header.split("/")[0]
    for base in ("lib", "gui"):
        if f"{base}/{first}" in LAYERS:
            return f"{base}/{first}"
    return None


def offences(root):
    rank = {folder: i for i, folder in enumerate(LAYERS)}
    found = []
    known = set()
    for base in ("lib", "gui", "cli", "python/src"):
        for dirpath, _, files in os.walk(os.path.join(root, base)):
            own = os.path.relpath(dirpath, root)
            sources = [f for f in files if f.endswith((".h", ".cpp"))]
            if not sources:
                continue
            known.add(own)
            if own not in rank:
                found.append(f"{own}: a folder with sources that has no layer")
                continue
            for name in sources:
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for kind, header in INCLUDE.findall(text):
                    where = f"{own}/{name}"
                    if kind == "<":
                        if own in PURE and QT_HEADER.match(header):
                            found.append(f"{where}: Qt header <{header}> below the GUI")
                        continue
                    target = folder_of(header, own, root)
                    if target is None:
                        found.append(f'{where}: "{header}" is in no known folder')
                    elif rank[target] > rank[own]:
                        found.append(f'{where}: "{header}" climbs from {own} to {target}')
    return found, known


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")
    found, known = offences(root)
    for line in found:
        print(line)
    if not known:
        print(f"no source folders under {root}")
        return 1
    print(f"{len(known)} folders checked, {len(found)} offences")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
