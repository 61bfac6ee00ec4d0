#!/usr/bin/env python3
"""Where each engine file lives, and a rewrite of include lines to those places.

The engine is split by subsystem: core (objects and the frame loop), render, widgets, platform,
audio, physics, animation, media and net. `--move` puts the files of a flat src/engine into their
folders with git mv; `--rewrite` turns every `#include "engine/X.h"` under src, tests, bench and
fuzz into `#include "engine/<folder>/X.h"` (a branch made before the split is brought up to date
with it after a merge).
"""
import argparse
import pathlib
import re
import subprocess
import sys

FOLDERS = {
    "core": "App Application Check GameObject Input Json Layers Log Math Object Random RegularFile Resources "
            "Routine SceneManager SharedLibrary TextDecode Time WallClock World",
    "render": "Camera Font Renderer Screen Sprite SpriteRenderer TextRender Texture",
    "widgets": "Canvas EventSystem RectTransform UIButton UIDropdown UIEvent UIGraphic UIImage UIScrollRect "
               "UISelectable UISlider UIText",
    "platform": "Analytics Device Display DisplayOffscreen DisplayWindow PlayerPrefs PrefsStore PrefsStoreSqlite",
    "audio": "Audio AudioClip AudioMixer AudioOutput AudioSilent AudioSource Synth",
    "physics": "Collider2D Physics2D Rigidbody2D",
    "animation": "Animation AnimationClip",
    "media": "VideoDecoder VideoPlayer",
    "net": "Http HttpCurl HttpTransport WebRequest",
}
HOME = {name: folder for folder, names in FOLDERS.items() for name in names.split()}
ROOTS = ("src", "tests", "bench", "fuzz", "tools")
INCLUDE = re.compile(r'#include "engine/([A-Za-z0-9_]+)\.h"')


def repo_root() -> pathlib.Path:
    return pathlib.Path(__file__).resolve().parent.parent


def rewrite(root: pathlib.Path) -> int:
    changed = 0
    for top in ROOTS:
        for path in sorted((root / top).rglob("*")):
            if path.suffix not in (".h", ".cpp", ".hpp", ".cc") or not path.is_file():
                continue
            text = path.read_text(encoding="utf-8")

            def place(m: re.Match) -> str:
                name = m.group(1)
                if name not in HOME:
                    return m.group(0)
                return f'#include "engine/{HOME[name]}/{name}.h"'

            new = INCLUDE.sub(place, text)
            if new != text:
                path.write_text(new, encoding="utf-8")
                changed += 1
    return changed


def move(root: pathlib.Path) -> None:
    engine = root / "src" / "engine"
    for path in sorted(engine.glob("*.*")):
        name = path.stem
        if name not in HOME:
            sys.exit(f"{path.name}: no folder is named for it in tools/engine_paths.py")
        target = engine / HOME[name] / path.name
        target.parent.mkdir(exist_ok=True)
        subprocess.run(["git", "mv", str(path), str(target)], cwd=root, check=True)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--move", action="store_true", help="git mv the flat engine files into their folders")
    parser.add_argument("--rewrite", action="store_true", help="rewrite engine include lines to the folders")
    args = parser.parse_args()
    root = repo_root()
    if args.move:
        move(root)
    if args.rewrite or args.move:
        print(f"{rewrite(root)} files rewritten")
    return 0


if __name__ == "__main__":
    sys.exit(main())
