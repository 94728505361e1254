"""The one writer of the generated scene files: every generator hands its documents to an Output, which
writes them, relative to the repository, in one stable JSON form.

The form: numbers rounded to three decimals (whole numbers written without a fraction), one component
per line, children indented below their parent, keys in the order the helpers put them. The same
generators give the same bytes, so a changed line in a scene is a changed line in its generator.
"""

import json
import os

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCENES = "Assets/Scenes"
FIXTURES = "tests/fixtures/Scenes"


def repo_path(relative):
    """A repository-relative path ("Assets/Scenes/RaceMenu.json") as a path on this machine."""
    return os.path.join(REPO, *relative.split("/"))


def read_json(relative):
    """A hand-edited JSON file the generators read (a character's look, say)."""
    with open(repo_path(relative)) as f:
        return json.load(f)


def rounded(value):
    """The value with its numbers rounded for the file."""
    if isinstance(value, float):
        value = round(value, 3)
        return int(value) if value == int(value) and abs(value) < 1e6 else value
    if isinstance(value, (list, tuple)):
        return [rounded(v) for v in value]
    if isinstance(value, dict):
        return {k: rounded(v) for k, v in value.items()}
    return value


def _is_object(value):
    return isinstance(value, dict) and any(k in value for k in ("components", "children", "objects", "object"))


def dump(value, indent=0):
    """JSON with one component (or a short object) per line and children indented below."""
    pad = "  " * indent
    if not _is_object(value):
        return pad + json.dumps(value)
    lines = []
    for k, v in value.items():
        if k in ("children", "objects", "overrides") and v:
            inner = ",\n".join(pad + "    " + dump(c, indent + 2).lstrip() for c in v)
            lines.append('%s  "%s": [\n%s\n%s  ]' % (pad, k, inner, pad))
        elif k == "components" and v:
            inner = ",\n".join(pad + "    " + json.dumps(c) for c in v)
            lines.append('%s  "components": [\n%s\n%s  ]' % (pad, inner, pad))
        elif k == "object":
            lines.append('%s  "object": %s' % (pad, dump(v, indent + 1).lstrip()))
        else:
            lines.append('%s  "%s": %s' % (pad, k, json.dumps(v)))
    return pad + "{\n" + ",\n".join(lines) + "\n" + pad + "}"


class Output:
    """The files of one run: collected first, then saved together (a generator that fails writes none)."""

    def __init__(self):
        self.files = {}

    def write(self, relative, doc):
        if relative in self.files:
            raise ValueError("%s is written twice" % relative)
        self.files[relative] = dump(rounded(doc)) + "\n"

    def scene(self, name, objects):
        """Assets/Scenes/<name>.json from its root objects."""
        self.write("%s/%s.json" % (SCENES, name), {"objects": objects})

    def template(self, name, root):
        """Assets/Scenes/Templates/<name>.json from its one object."""
        self.write("%s/Templates/%s.json" % (SCENES, name), {"object": root})

    def fixture(self, name, objects):
        """tests/fixtures/Scenes/<name>.json, a scene the tests load."""
        self.write("%s/%s.json" % (FIXTURES, name), {"objects": objects})

    def save(self):
        """Writes the files whose text changed; returns their repository-relative paths."""
        changed = []
        for relative in sorted(self.files):
            path = repo_path(relative)
            text = self.files[relative]
            if os.path.exists(path):
                with open(path) as f:
                    if f.read() == text:
                        continue
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
            changed.append(relative)
        return changed
