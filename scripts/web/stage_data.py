#!/usr/bin/env python3
"""Stages the data folder the page downloads: the tables and pictures as they are, and each font of
the game cut down to the characters its texts use (the tables' cells, the strings of the source,
printable ASCII), keeping a collection's face numbers so the game opens the same faces."""
import argparse
import pathlib
import shutil
import sys

from fontTools import subset
from fontTools.ttLib import TTFont
from fontTools.ttLib.ttCollection import TTCollection

# The faces the game opens (src/engine/render/Font.cpp), with the collection faces it uses.
FONTS = [
    ("/usr/share/fonts/truetype/nanum/NanumGothic.ttf", None),
    ("/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf", None),
    ("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", None),
    ("/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf", None),
    ("/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf", None),
    ("/usr/share/fonts/truetype/noto/NotoNaskhArabic-Bold.ttf", None),
    ("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 4),
    ("/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 4),
]


def table_text(path):
    data = path.read_bytes()
    if data.startswith(b"\xef\xbb\xbf"):
        return data[3:].decode("utf-8", "replace")
    return data.decode("cp949", "replace")


def characters(root):
    chars = set(chr(c) for c in range(0x20, 0x7F))
    chars.update("\u2026\u00b7\u00d7\u2190\u2192\u2191\u2193")
    for csv in sorted((root / "assets" / "Table").glob("*.csv")):
        chars.update(table_text(csv))
    for ext in ("*.cpp", "*.h"):
        for src in (root / "src").rglob(ext):
            chars.update(src.read_text("utf-8", "replace"))
    return "".join(sorted(c for c in chars if c.isprintable() or c == " "))


def options():
    o = subset.Options()
    o.layout_features = ["*"]  # Arabic shaping needs its joining forms
    o.name_IDs = ["*"]
    o.notdef_outline = True
    o.hinting = False
    return o


def cut(font, text):
    s = subset.Subsetter(options())
    s.populate(text=text)
    s.subset(font)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    root, out = pathlib.Path(a.root), pathlib.Path(a.out)
    for part in ("Table", "art"):
        dst = out / part
        if dst.exists():
            shutil.rmtree(dst)
        shutil.copytree(root / "assets" / part, dst)
    text = characters(root)
    (out / "fonts").mkdir(parents=True, exist_ok=True)
    for path, faces in FONTS:
        src = pathlib.Path(path)
        dst = out / "fonts" / src.name
        if not src.exists():
            sys.exit(f"{src} is missing: run scripts/install-deps.sh")
        if dst.exists() and dst.stat().st_mtime >= max(src.stat().st_mtime, pathlib.Path(__file__).stat().st_mtime):
            continue
        if faces is None:
            font = TTFont(str(src))
            cut(font, text)
            font.save(str(dst))
        else:
            collection = TTCollection(str(src))
            kept = TTCollection()
            for font in collection.fonts[:faces]:
                cut(font, text)
                kept.fonts.append(font)
            kept.save(str(dst))
        print(f"web-data: {src.name} {src.stat().st_size // 1024} KB -> {dst.stat().st_size // 1024} KB")


if __name__ == "__main__":
    main()
