#!/usr/bin/env python3
"""Writes resources/Assets/<id>.svg for every sign of the given topic modules (all by default).

Each module topicN.py defines SIGNS, a dict from sign id to the whole SVG text (built with
signlib's frames). Run from anywhere: python3 tools/signs/generate.py [topic1 topic3 ...]
"""

import importlib
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
ASSETS = HERE.parent.parent / "resources" / "Assets"
MODULES = [f"topic{i}" for i in range(1, 9)]


def main(names):
    sys.path.insert(0, str(HERE))
    ASSETS.mkdir(parents=True, exist_ok=True)
    for name in names or MODULES:
        module = importlib.import_module(name)
        for sign_id, svg in module.SIGNS.items():
            (ASSETS / f"{sign_id}.svg").write_text(svg, encoding="utf-8")
        print(f"{name}: {len(module.SIGNS)} pictures")


if __name__ == "__main__":
    main(sys.argv[1:])
