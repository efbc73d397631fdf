#!/usr/bin/env python3
"""Subsets the Noto Sans faces to the characters the text tables use.

    subset_fonts.py --charset-dir DIR --out DIR [--source-dir DIR ...]

Reads charset-<Country>.txt (every character a language's messages show, written by tablec),
keeps those characters plus printable ASCII in the face that draws them, and writes the
subset faces and fonts.json (each language's fallback chain) into --out. Exits with 1 and a
message naming the problem when a source font is missing or a character has no glyph.
"""

import argparse
import json
import os
import sys
import tempfile

try:
    from fontTools import subset
    from fontTools.ttLib import TTCollection, TTFont
except ImportError:
    sys.exit("subset_fonts: fontTools is missing (Debian: apt-get install python3-fonttools)")


class Face:
    """A source face and the subset made from it."""

    def __init__(self, name, file, family=None, package="fonts-noto-core"):
        self.name = name        # the game's name, also the output file's stem
        self.file = file        # the source file
        self.family = family    # the face's family inside a collection, else None
        self.package = package  # the Debian package that ships the file
        self.path = None
        self.index = None
        self.cmap = None

    @property
    def output(self):
        return self.name + (".otf" if self.file.endswith((".otf", ".ttc")) else ".ttf")


LATIN = Face("NotoSans-Regular", "NotoSans-Regular.ttf")
LATIN_BOLD = Face("NotoSans-Bold", "NotoSans-Bold.ttf")
THAI = Face("NotoSansThai-Regular", "NotoSansThai-Regular.ttf")
CJK_FILE = "NotoSansCJK-Regular.ttc"
JP = Face("NotoSansJP-Regular", CJK_FILE, "Noto Sans CJK JP", "fonts-noto-cjk")
KR = Face("NotoSansKR-Regular", CJK_FILE, "Noto Sans CJK KR", "fonts-noto-cjk")
SC = Face("NotoSansSC-Regular", CJK_FILE, "Noto Sans CJK SC", "fonts-noto-cjk")
TC = Face("NotoSansTC-Regular", CJK_FILE, "Noto Sans CJK TC", "fonts-noto-cjk")

# Faces other languages fall back to, in this order, for texts of another language (the
# language list names every language in itself). Japanese leads, as in the game's library.
SCRIPT_FACES = [JP, KR, SC, TC, THAI]

# Country text -> (the language's English name, the faces it needs beyond the Latin one).
LANGUAGES = {
    "Kr": ("Korean", [KR]),
    "En": ("English", []),
    "Jp": ("Japanese", [JP]),
    "zhCN": ("ChineseSimplified", [SC]),
    "zhTW": ("ChineseTraditional", [TC]),
    "Ru": ("Russian", []),
    "Fr": ("French", []),
    "Es": ("Spanish", []),
    "Pt": ("Portuguese", []),
    "De": ("German", []),
    "Th": ("Thai", [THAI]),
    "Vi": ("Vietnamese", []),
    "Id": ("Indonesian", []),
    "It": ("Italian", []),
    "turk": ("Turkish", []),
}

# Digits, punctuation and Latin letters show up in every language (scores, numbers, names).
ALWAYS = {chr(c) for c in range(0x20, 0x7F)}

# Characters the shaper splits into others it then looks up in the face: Thai SARA AM is drawn
# as NIKHAHIT over the consonant followed by SARA AA, so the marks stack as they should.
SHAPER_SPLITS = {"\u0e33": "\u0e4d\u0e32"}

DEFAULT_SOURCE_DIRS = ["/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto"]


class Failure(Exception):
    pass


def describe(chars):
    return ", ".join("U+%04X %r" % (ord(c), c) for c in sorted(chars))


def find_source(face, dirs):
    for d in dirs:
        path = os.path.join(d, face.file)
        if os.path.isfile(path):
            return path
    raise Failure("source font %s is missing (looked in %s); install the Debian package %s"
                  % (face.file, ", ".join(dirs), face.package))


def open_face(face):
    """The face as a TTFont; a collection's face is picked by its family name."""
    if face.family is None:
        return TTFont(face.path, lazy=True)
    collection = TTCollection(face.path, lazy=True)
    for index, font in enumerate(collection.fonts):
        if font["name"].getDebugName(1) == face.family:
            face.index = index
            return TTFont(face.path, fontNumber=index, lazy=True)
    raise Failure("%s has no face \"%s\"" % (face.path, face.family))


def load_sources(faces, dirs):
    for face in faces:
        face.path = find_source(face, dirs)
        face.cmap = set(chr(c) for c in open_face(face).getBestCmap())


def read_charsets(charset_dir):
    charsets = {}
    for country in LANGUAGES:
        path = os.path.join(charset_dir, "charset-%s.txt" % country)
        try:
            with open(path, encoding="utf-8") as f:
                charsets[country] = set(f.read()) - {"\n", "\r"}
        except OSError as e:
            raise Failure("cannot read %s (%s); the text tables are built first" % (path, e.strerror))
    return charsets


def assign(charsets):
    """Each character of each language goes to the first face of its chain that has it."""
    keep = {}
    for country, (language, own) in LANGUAGES.items():
        chain = [LATIN] + own
        missing = set()
        for c in charsets[country] | ALWAYS:
            face = next((f for f in chain if c in f.cmap), None)
            if face is None:
                missing.add(c)
            else:
                keep.setdefault(face.name, set()).add(c)
        if missing:
            raise Failure("%s (%s): no glyph in %s for %s" % (
                country, language, " or ".join(f.file + (" (" + f.family + ")" if f.family else "") for f in chain),
                describe(missing)))
    for face in [LATIN] + SCRIPT_FACES:
        kept = keep.get(face.name, set())
        for c in list(kept):
            kept.update(p for p in SHAPER_SPLITS.get(c, "") if p in face.cmap)
    # Bold Latin texts show the same characters as the regular ones.
    keep[LATIN_BOLD.name] = set(keep[LATIN.name])
    absent = keep[LATIN_BOLD.name] - LATIN_BOLD.cmap
    if absent:
        raise Failure("%s has no glyph for %s" % (LATIN_BOLD.file, describe(absent)))
    return keep


def write_subset(face, chars, out_dir):
    options = subset.Options()
    options.layout_features = ["*"]  # Thai marks and every kerning pair need their lookups
    options.name_IDs = ["*"]         # keeps the copyright and licence records
    options.name_languages = ["*"]
    options.notdef_outline = True    # the missing-glyph box
    options.hinting = False          # glyphs are drawn as distance fields, never hinted
    options.glyph_names = False
    font = TTFont(face.path, fontNumber=face.index if face.index is not None else -1)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars])
    subsetter.subset(font)
    target = os.path.join(out_dir, face.output)
    fd, temp = tempfile.mkstemp(dir=out_dir, suffix=".part")
    os.close(fd)
    try:
        font.save(temp)
        os.chmod(temp, 0o644)
        os.replace(temp, target)
    finally:
        if os.path.exists(temp):
            os.remove(temp)


def chains():
    """Per country: the language's faces first, then every other face, as resource paths."""
    result = {}
    for country, (language, own) in LANGUAGES.items():
        ordered = [LATIN] + own + [f for f in SCRIPT_FACES if f not in own]
        result[country] = {
            "language": language,
            "faces": [f.name for f in own],
            "chain": ["Fonts/" + f.output for f in ordered],
        }
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--charset-dir", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--source-dir", action="append", default=[])
    args = parser.parse_args()
    dirs = args.source_dir or DEFAULT_SOURCE_DIRS
    faces = [LATIN, LATIN_BOLD] + SCRIPT_FACES
    try:
        charsets = read_charsets(args.charset_dir)
        load_sources(faces, dirs)
        keep = assign(charsets)
        os.makedirs(args.out, exist_ok=True)
        for face in faces:
            write_subset(face, keep.get(face.name, set()) | {" "}, args.out)
        manifest = {
            "primary": {"regular": "Fonts/" + LATIN.output, "bold": "Fonts/" + LATIN_BOLD.output},
            "languages": chains(),
        }
        with open(os.path.join(args.out, "fonts.json"), "w", encoding="utf-8") as f:
            json.dump(manifest, f, ensure_ascii=False, indent=2)
            f.write("\n")
    except Failure as e:
        sys.exit("subset_fonts: %s" % e)


if __name__ == "__main__":
    main()
