#!/usr/bin/env python3
"""Writes demo/MENU.DAT, the menu the main job shows until the editor can build one.

Kept in the repository; run again after changing the menu below.
"""
import struct
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent

TITLE = "Demo Disc 2026"
STARTUP = ("Welcome to the demo disc.\r\nChoose a group on the left, then an item; "
           "its description appears here.")
GROUPS = [
    ("Programs", "Small programs to try the menu with.", [
        ("Sample One", "An empty window (Windows 3.99 program).", "..\\SAMPLES\\SAMPLE1.EXE"),
        ("Sample Two", "An empty window (Windows 4.0 program).", "..\\SAMPLES\\SAMPLE2.EXE"),
        ("Sample Three", "Shows its own path.", "..\\SAMPLES\\SAMPLE3.EXE"),
    ]),
    ("Documents", "Texts to read.", [
        ("Read me", "What is on this disc.", "..\\README.TXT"),
    ]),
    ("Empty group", "A group without items.", []),
]


def field(text, width):
    data = text.encode("cp1252")
    assert len(data) < width, text
    return data + b"\0" * (width - len(data))


def menu_bytes():
    header = field(TITLE, 48) + field(STARTUP, 256) + struct.pack("<I", len(GROUPS)) + bytes(12)
    groups = b"".join(field(n, 48) + field(i, 256) for n, i, _ in GROUPS)
    counts = bytes(len(items) for _, _, items in GROUPS)
    item_header = struct.pack("<I", len(GROUPS)) + bytes(9) + counts + bytes(99 - len(counts))
    items = b"".join(field(n, 48) + field(i, 256) + field(loc, 256)
                     for _, _, group in GROUPS for n, i, loc in group)
    return header + groups + b"!!!!@@@@####$$$$" + item_header + items


if __name__ == "__main__":
    (ROOT / "demo").mkdir(exist_ok=True)
    (ROOT / "demo" / "MENU.DAT").write_bytes(menu_bytes())
