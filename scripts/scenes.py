#!/usr/bin/env python3
"""Writes every generated scene, template and test fixture of the game (from any working folder).

    python3 scripts/scenes.py

The generators are the modules of scripts/scenekit; this lists the scene files none of them writes
("hand-edited: ..."), so every file under Assets/Scenes and tests/fixtures/Scenes is accounted for.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scenekit import camera_gallery, missions, open_world, race, runner_levels  # noqa: E402
from scenekit.writer import FIXTURES, SCENES, Output, repo_path  # noqa: E402

GENERATORS = [open_world, runner_levels, race, missions, camera_gallery]


def files_under(relative):
    root = repo_path(relative)
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.relpath(os.path.join(folder, name), repo_path(""))
            yield path.replace(os.sep, "/")


def main():
    out = Output()
    for generator in GENERATORS:
        generator.write(out)
    changed = out.save()
    for path in changed:
        print("updated:", path)
    for path in sorted(p for folder in (SCENES, FIXTURES) for p in files_under(folder)):
        if path not in out.files:
            print("hand-edited:", path)
    print("%d generated files, %d updated" % (len(out.files), len(changed)))


if __name__ == "__main__":
    main()
