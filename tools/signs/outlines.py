"""Text of the sign pictures as glyph outlines of the Inter font, so that a picture looks the
same on every machine whatever fonts it has. Needs fontTools (Debian: python3-fonttools) and
the Inter font (Debian: fonts-inter)."""

import functools
import pathlib

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

FONT_DIRS = [pathlib.Path("/usr/share/fonts/opentype/inter"), pathlib.Path("/usr/share/fonts/truetype/inter")]
FONT_FILES = {"bold": "Inter-Bold", "normal": "Inter-Regular"}


class Face:
    def __init__(self, path):
        self.font = TTFont(str(path))
        self.glyphs = self.font.getGlyphSet()
        self.cmap = self.font.getBestCmap()
        self.units = self.font["head"].unitsPerEm
        self.advance = {name: adv for name, (adv, _) in self.font["hmtx"].metrics.items()}
        self.pairs, self.class_pairs = self._kerning()

    def _kerning(self):
        """Pair adjustments of the font's kern feature: (left, right) -> x advance change."""
        pairs, class_pairs = {}, []
        if "GPOS" not in self.font:
            return pairs, class_pairs
        table = self.font["GPOS"].table
        indices = {i for record in table.FeatureList.FeatureRecord
                   if record.FeatureTag == "kern" for i in record.Feature.LookupListIndex}
        for index in sorted(indices):
            lookup = table.LookupList.Lookup[index]
            for sub in lookup.SubTable:
                if lookup.LookupType == 9:
                    sub = sub.ExtSubTable
                if getattr(sub, "LookupType", 2) != 2:
                    continue
                if sub.Format == 1:
                    for first, pairset in zip(sub.Coverage.glyphs, sub.PairSet):
                        for record in pairset.PairValueRecord:
                            value = getattr(record.Value1, "XAdvance", 0) if record.Value1 else 0
                            pairs.setdefault((first, record.SecondGlyph), value)
                elif sub.Format == 2:
                    class_pairs.append(sub)
        return pairs, class_pairs

    def kern(self, left, right):
        if (left, right) in self.pairs:
            return self.pairs[left, right]
        for sub in self.class_pairs:
            if left not in sub.Coverage.glyphs:
                continue
            c1 = sub.ClassDef1.classDefs.get(left, 0)
            c2 = sub.ClassDef2.classDefs.get(right, 0)
            record = sub.Class1Record[c1].Class2Record[c2]
            if record.Value1 is not None:
                return getattr(record.Value1, "XAdvance", 0) or 0
            return 0
        return 0

    def layout(self, content):
        """Glyph names with their pen positions in font units, and the total advance."""
        names = []
        for ch in content:
            if ord(ch) not in self.cmap:
                raise ValueError(f"Inter has no glyph for {ch!r}")
            names.append(self.cmap[ord(ch)])
        placed, x = [], 0
        for i, name in enumerate(names):
            placed.append((name, x))
            x += self.advance[name]
            if i + 1 < len(names):
                x += self.kern(name, names[i + 1])
        return placed, x


@functools.lru_cache(maxsize=None)
def face(weight):
    stem = FONT_FILES["bold" if weight == "bold" else "normal"]
    for folder in FONT_DIRS:
        for ext in (".otf", ".ttf"):
            if (folder / (stem + ext)).is_file():
                return Face(folder / (stem + ext))
    raise SystemExit(f"{stem} not found: install the Debian package fonts-inter")


def outline(x, y, size, content, weight="bold", anchor="middle"):
    """SVG path data of `content` set at font size `size` with its baseline at y; x is the
    start, middle or end of the line as `anchor` says."""
    f = face(weight)
    placed, width = f.layout(content)
    s = size / f.units
    start = x - {"start": 0, "middle": width / 2, "end": width}[anchor] * s
    pen = SVGPathPen(f.glyphs, ntos=lambda v: f"{v:.2f}".rstrip("0").rstrip("."))
    for name, pos in placed:
        f.glyphs[name].draw(TransformPen(pen, (s, 0, 0, -s, start + pos * s, y)))
    return pen.getCommands()
