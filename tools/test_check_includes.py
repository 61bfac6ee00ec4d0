#!/usr/bin/env python3
"""The include check on small made-up source trees: it is what keeps the stairs between the folders
of src/, so it must fail on a circle, an upward include and the engine including the game."""
import io
import os
import sys
import tempfile
import unittest
from contextlib import redirect_stdout

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_includes as ci  # noqa: E402

# A tree that keeps the stairs: app -> content -> (battle, ui, save) -> engine, ui -> battle, and
# inside the engine render -> core.
CLEAN = {
    "engine/core/Log.h": [],
    "engine/core/Log.cpp": ["Log.h"],
    "engine/render/Texture.h": ["engine/core/Log.h"],
    "save/Store.h": ["engine/core/Log.h"],
    "battle/Field.h": ["save/Store.h", "engine/render/Texture.h", "battle/FieldView.h"],
    "battle/FieldView.h": [],
    "ui/Hud.h": ["battle/FieldView.h", "engine/core/Log.h"],
    "content/Scene.cpp": ["ui/Hud.h", "battle/Field.h"],
    "app/main.cpp": ["content/Scene.cpp", "engine/core/Log.h"],
}


def tree(root, files):
    for path, includes in files.items():
        full = os.path.join(root, "src", path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write("#pragma once\n#include <vector>\n")
            f.writelines(f'#include "{inc}"\n' for inc in includes)
    return os.path.join(root, "src")


def run(files, allowed=""):
    """(exit code, printed text) of the check over a tree with these files and allowed lines."""
    with tempfile.TemporaryDirectory() as root:
        src = tree(root, files)
        listed = os.path.join(root, "allowed.txt")
        with open(listed, "w") as f:
            f.write(allowed)
        out = io.StringIO()
        with redirect_stdout(out):
            code = ci.main(["--src", src, "--allowed", listed])
        return code, out.getvalue()


def with_include(path, include, files=CLEAN):
    changed = {k: list(v) for k, v in files.items()}
    changed.setdefault(path, []).append(include)
    return changed


class IncludeCheck(unittest.TestCase):
    def test_clean_tree_passes(self):
        code, text = run(CLEAN)
        self.assertEqual(code, 0, text)
        self.assertIn("keeps the stairs", text)

    def test_faults_fail_and_name_the_include(self):
        # (what, file that gains an include, the include, words the report must hold, faulty edges):
        # an include across steps is named once, not as a circle through everything below it.
        cases = [
            ("a circle between game folders", "battle/FieldView.h", "ui/Hud.h", "part of the circle battle / ui", 2),
            ("an upward include", "save/Store.h", "content/Scene.cpp", "upward include", 1),
            ("the engine including the game", "engine/render/Texture.h", "save/Store.h",
             "engine includes a game folder", 1),
            ("an engine subsystem including one above it", "engine/core/Log.h", "engine/render/Texture.h",
             "engine/core may include only itself", 1),
            ("an engine folder with no step", "engine/render/Texture.h", "engine/gpu/Shader.h",
             "no step in the layering", 1),
            ("a folder with no step", "battle/Field.h", "tools/Helper.h", "no step in the layering", 1),
        ]
        for what, path, include, words, edges in cases:
            with self.subTest(what):
                files = with_include(path, include)
                files.setdefault(include, [])
                code, text = run(files)
                self.assertEqual(code, 1, text)
                self.assertIn(words, text)
                self.assertIn(f'src/{path}: #include "{include}"', text)
                self.assertIn(f"{edges} folder edge(s) break the stairs", text)

    def test_listed_edges_pass_until_they_grow(self):
        circle = with_include("battle/FieldView.h", "ui/Hud.h")
        listed = "# today's circle\nbattle -> ui  1\nui -> battle  1\n"
        code, text = run(circle, listed)
        self.assertEqual(code, 0, text)
        self.assertIn("2 listed edge(s) still to remove", text)
        # One more include along a listed edge is a new fault.
        code, text = run(with_include("battle/Field.h", "ui/Hud.h", circle), listed)
        self.assertEqual(code, 1, text)
        self.assertIn("2 includes where the allowed list has 1", text)

    def test_a_vanished_or_thinner_edge_asks_for_its_line(self):
        # The circle is gone, the list still names it: the check asks for the lines to go.
        code, text = run(CLEAN, "battle -> ui  1\nui -> battle  3\n")
        self.assertEqual(code, 1, text)
        self.assertIn("battle -> ui has no include any more: delete its line", text)
        self.assertIn("ui -> battle is no longer a fault: delete its line", text)
        # Fewer includes than listed: lower the count.
        circle = with_include("battle/FieldView.h", "ui/Hud.h")
        code, text = run(circle, "battle -> ui  4\nui -> battle  2\n")
        self.assertEqual(code, 1, text)
        self.assertIn("battle -> ui has 1 includes, the allowed list 4: lower the count", text)

    def test_update_only_shrinks_the_list(self):
        circle = with_include("battle/FieldView.h", "ui/Hud.h")
        with tempfile.TemporaryDirectory() as root:
            src = tree(root, circle)
            listed = os.path.join(root, "allowed.txt")
            with open(listed, "w") as f:
                f.write("battle -> ui  4\nsave -> battle  1\n")
            with redirect_stdout(io.StringIO()):
                code = ci.main(["--src", src, "--allowed", listed, "--update"])
            # ui -> battle is a fault not on the list: --update does not add it, the check still fails.
            self.assertEqual(code, 1)
            self.assertEqual(ci.read_allowed(listed), {("battle", "ui"): 1})

    def test_graph_counts_includes_per_edge(self):
        with tempfile.TemporaryDirectory() as root:
            src = tree(root, with_include("battle/FieldView.h", "ui/Hud.h"))
            out = io.StringIO()
            with redirect_stdout(out):
                ci.main(["--src", src, "--graph"])
            lines = [line.split() for line in out.getvalue().splitlines()]
            self.assertIn(["battle", "->", "engine/render", "1"], lines)
            self.assertIn(["ui", "->", "battle", "1"], [line[:4] for line in lines])
            self.assertIn("circle: battle / ui", out.getvalue())

    def test_shipped_allowed_list_reads(self):
        # A malformed line would make the real check stop; the shipped list parses.
        self.assertTrue(all(n > 0 for n in ci.read_allowed(ci.DEFAULT_ALLOWED).values()))


if __name__ == "__main__":
    unittest.main()
