#!/usr/bin/env python3
"""Runs every content generator (scripts/make_*.py) in one go.

  python3 scripts/make_all.py           writes all generated content into the repository
  python3 scripts/make_all.py --check   generates into a scratch folder and compares: exits 1,
                                        naming each file, when a committed file differs from
                                        what its generator makes, when a generated file is
                                        missing, or when a file in a generated folder has no
                                        generator (scripts/check_generated.sh runs this)

Two generators writing the same file is an error either way. Run it after changing a generator,
a table in content/refdata/ or src/view/WorldLayout.h, and commit what it writes."""
import difflib
import importlib
import io
import os
import shutil
import sys
import tempfile
from contextlib import redirect_stdout

sys.dont_write_bytecode = True  # a check leaves the tree as it found it
import gen_output as out  # noqa: E402

GENERATORS = ["make_ui_sprites", "make_window_sprites", "make_ui_templates",
              "make_window_templates", "make_scene_templates", "make_sounds"]


def generate(root):
    """Runs every generator into root/content; returns {path under content/: generator}."""
    for name in GENERATORS:
        out.start(root, name)
        module = importlib.import_module(name)
        with redirect_stdout(io.StringIO()):  # the generators' own progress lines
            module.main()
    return out.written()


def committed_files():
    """Every file in the generated folders of the repository's content/."""
    content = os.path.join(out.REPO, "content")
    found = set()
    for top in out.GENERATED_DIRS:
        for folder, _, files in os.walk(os.path.join(content, top)):
            for f in files:
                found.add(os.path.relpath(os.path.join(folder, f), content).replace(os.sep, "/"))
    return found


def text_diff(a, b, rel, limit=12):
    try:
        old = a.decode("utf-8").splitlines()
        new = b.decode("utf-8").splitlines()
    except UnicodeDecodeError:
        return [f"    (binary: {len(a)} bytes committed, {len(b)} generated)"]
    lines = list(difflib.unified_diff(old, new, f"committed content/{rel}",
                                      f"generated content/{rel}", n=0, lineterm=""))
    shown = ["    " + ln[:160] for ln in lines[:limit]]
    if len(lines) > limit:
        shown.append(f"    ... {len(lines) - limit} more diff lines")
    return shown


def check():
    scratch = tempfile.mkdtemp(prefix="if-generated-")
    try:
        made = generate(scratch)
        on_disk = committed_files()
        problems = []
        for rel in sorted(made):
            with open(os.path.join(scratch, "content", rel), "rb") as f:
                fresh = f.read()
            mine = os.path.join(out.REPO, "content", rel)
            if not os.path.exists(mine):
                problems.append((f"missing: content/{rel} (made by {made[rel]})", []))
                continue
            with open(mine, "rb") as f:
                old = f.read()
            if old != fresh:
                problems.append((f"stale: content/{rel} differs from what {made[rel]}.py makes",
                                 text_diff(old, fresh, rel)))
        for rel in sorted(on_disk - set(made)):
            problems.append((f"no generator: content/{rel} is in a generated folder but no "
                             "scripts/make_*.py writes it", []))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    if problems:
        for head, detail in problems:
            print(head)
            for ln in detail:
                print(ln)
        print(f"generated content: {len(problems)} of {len(made)} files out of date; run "
              "`python3 scripts/make_all.py` and commit the result")
        return 1
    print(f"generated content: all {len(made)} files match their generators")
    return 0


def main(argv):
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    try:
        if argv[1:] == ["--check"]:
            return check()
        if argv[1:]:
            print(__doc__)
            return 2
        made = generate(out.REPO)
        stale = committed_files() - set(made)
        for rel in sorted(stale):
            print(f"no generator: content/{rel} (remove it, or add it to a generator)")
        print(f"wrote {len(made)} files")
        return 1 if stale else 0
    except out.GenerationError as e:
        print(f"generator error: {e}")
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
