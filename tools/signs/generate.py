#!/usr/bin/env python3
"""Writes resources/Assets/<id>.svg for every sign of the given topic modules (all by default).

Each module topicN.py defines SIGNS, a dict from sign id to the whole SVG text (built with
signlib's frames). Run from anywhere: python3 tools/signs/generate.py [topic1 topic3 ...];
--output DIR writes into DIR instead (the check that the committed pictures are current uses it).
"""

import importlib
import os
import pathlib
import sys

SYSTEM_PYTHON = "/usr/bin/python3"

HERE = pathlib.Path(__file__).resolve().parent
ASSETS = HERE.parent.parent / "resources" / "Assets"
MODULES = [f"topic{i}" for i in range(1, 9)]


def ensure_font_tools():
    """Text becomes outlines through fontTools, which Debian ships for its own interpreter
    (python3-fonttools); when the python3 on PATH is another one, run again under Debian's."""
    try:
        import fontTools  # noqa: F401
    except ImportError:
        if os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_PYTHON) and \
                os.access(SYSTEM_PYTHON, os.X_OK):
            os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON, *sys.argv])
        sys.exit("fontTools is missing: install the Debian package python3-fonttools")


def main(args):
    ensure_font_tools()
    sys.path.insert(0, str(HERE))
    output = ASSETS
    if args[:1] == ["--output"] and len(args) >= 2:
        output = pathlib.Path(args[1])
        args = args[2:]
    output.mkdir(parents=True, exist_ok=True)
    for name in args or MODULES:
        module = importlib.import_module(name)
        for sign_id, svg in module.SIGNS.items():
            (output / f"{sign_id}.svg").write_text(svg, encoding="utf-8")
        print(f"{name}: {len(module.SIGNS)} pictures")


if __name__ == "__main__":
    main(sys.argv[1:])
