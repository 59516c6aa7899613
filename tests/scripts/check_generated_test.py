#!/usr/bin/env python3
"""The generated-content check on a scratch copy of the generators and their inputs: clean, it
passes; each kind of drift fails it and names the file."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


class CheckGeneratedTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="if-check-test-")
        shutil.copytree(os.path.join(SOURCE, "scripts"), os.path.join(self.root, "scripts"),
                        ignore=shutil.ignore_patterns("__pycache__"))
        shutil.copytree(os.path.join(SOURCE, "content"), os.path.join(self.root, "content"))
        os.makedirs(os.path.join(self.root, "src", "view"))
        for header in ("WorldLayout.h", "CarLayout.h"):
            shutil.copy(os.path.join(SOURCE, "src", "view", header),
                        os.path.join(self.root, "src", "view"))

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def path(self, rel):
        return os.path.join(self.root, rel)

    def edit(self, rel, old, new):
        with open(self.path(rel), encoding="utf-8") as f:
            text = f.read()
        self.assertIn(old, text)
        with open(self.path(rel), "w", encoding="utf-8") as f:
            f.write(text.replace(old, new, 1))

    def check(self):
        run = subprocess.run(["bash", self.path("scripts/check_generated.sh")],
                             capture_output=True, text=True)
        return run.returncode, run.stdout + run.stderr

    def assertFailsNaming(self, *words):
        code, out = self.check()
        self.assertEqual(code, 1, out)
        for w in words:
            self.assertIn(w, out)

    def test_committed_content_passes(self):
        code, out = self.check()
        self.assertEqual(code, 0, out)
        self.assertIn("all", out)

    def test_drift_fails_and_names_the_file(self):
        cases = [
            # a hand edit to a generated file
            ("content/Atlas/UI/star.svg", "#F5B83D", "#FF0000",
             ["stale: content/Atlas/UI/star.svg", "make_window_sprites"]),
            # a table the generators read
            ("content/refdata/world.tsv", "102\t3\tWool Hills\t7\t9",
             "102\t3\tWool Hills\t7\t9\n103\t4\tMore Hills\t7\t9",
             ["missing: content/Prefab/Portal/Portal_103.json"]),
            # a research row whose icon has no art
            ("content/refdata/upgrade.tsv", "research_price\t", "research_prize\t",
             ["upgrade.tsv: row 1 names icon 'research_prize'"]),
            # the world spacing the view and the portal templates share
            ("src/view/WorldLayout.h", "kPortalShift = 25.f", "kPortalShift = 30.f",
             ["stale: content/Prefab/Portal/Portal_100.json"]),
            # the charging bays the cars drive to and the factory templates place
            ("src/view/CarLayout.h", "-5.5f", "-6.f",
             ["stale: content/Prefab/Factory/Factory_1_1.json"]),
            # a car the view draws that has no template colour, and a colour for no car
            ("src/view/CarLayout.h", '"CarSkin9"', '"CarSkin10"',
             ["no colour for CarSkin10", "no car named CarSkin9"]),
            # a second generator for one file
            ("scripts/make_ui_sprites.py", '    "coin_02": COIN,', '    "coin_02": COIN,\n    "tick": COIN,',
             ["content/Atlas/UI/tick.svg is written twice"]),
            # lettering that the game's rasteriser leaves out
            ("scripts/make_ui_sprites.py", '    "coin_02": COIN,',
             '    "coin_02": COIN,\n    "label": \'<text x="0" y="9">1</text>\',',
             ["content/Atlas/UI/label.svg has a <text> element"]),
        ]
        for rel, old, new, words in cases:
            with self.subTest(rel):
                self.tearDown()  # a fresh copy for each case
                self.setUp()
                self.edit(rel, old, new)
                self.assertFailsNaming(*words)

    def test_a_file_without_a_generator_fails(self):
        with open(self.path("content/ui/Win_Stray.json"), "w") as f:
            f.write("{}\n")
        self.assertFailsNaming("no generator: content/ui/Win_Stray.json")

    def test_a_removed_generated_file_fails(self):
        os.remove(self.path("content/Sound/coin.wav"))
        self.assertFailsNaming("missing: content/Sound/coin.wav")

    def test_the_check_leaves_no_files_behind(self):
        before = sorted(os.walk(self.root))
        self.check()
        self.assertEqual(sorted(os.walk(self.root)), before)


if __name__ == "__main__":
    sys.exit(unittest.main())
