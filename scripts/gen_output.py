"""What the content generators (scripts/make_*.py) share: where they write, which generator owns
each file, and the inputs they read instead of restating them (the balance tables in
content/refdata/, the few world-placement constants of src/view/WorldLayout.h and the car names
and charging-bay offsets of src/view/CarLayout.h).

Every generated file goes through write_text() or write_bytes(). A generator run on its own
writes into the repository; scripts/make_all.py runs them all, into the repository or, with
--check, into a scratch folder that it compares with the committed files. Inputs are always read
from the repository."""
import os
import re

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

# The folders of content/ that are generated in full: every file in them has one generator.
GENERATED_DIRS = ("Atlas", "Prefab", "Sound", "ui")

_out_content = os.path.join(REPO, "content")
_owner = None
_written = {}  # path under content/ -> the generator that wrote it


class GenerationError(Exception):
    pass


def start(out_root, owner):
    """Directs the following writes to out_root/content and credits them to owner."""
    global _out_content, _owner
    _out_content = os.path.join(out_root, "content")
    _owner = owner


def written():
    return dict(_written)


def _claim(rel):
    rel = rel.replace(os.sep, "/")
    if rel.startswith("/") or ".." in rel.split("/"):
        raise GenerationError(f"{rel}: not a path under content/")
    owner = _owner or "this run"
    if rel in _written:
        other = _written[rel]
        raise GenerationError(f"content/{rel} is written twice (by {other} and by {owner}); "
                              "a file has one generator")
    _written[rel] = owner
    full = os.path.join(_out_content, rel)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    return full


def write_text(rel, text):
    """Writes text (UTF-8, "\\n" line ends) to content/<rel>."""
    if rel.endswith(".svg") and "<text" in text:
        raise GenerationError(f"content/{rel} has a <text> element, which the game's SVG "
                              "rasteriser does not draw: draw letters and numbers as paths")
    with open(_claim(rel), "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def write_bytes(rel, data):
    with open(_claim(rel), "wb") as f:
        f.write(data)


def read_table(name):
    """The rows of content/refdata/<name>.tsv as dicts by column name, read as the game reads
    them: line 1 describes the table, line 2 names the columns, blank lines skipped."""
    path = os.path.join(REPO, "content", "refdata", name + ".tsv")
    with open(path, encoding="utf-8-sig") as f:
        lines = [ln.rstrip("\r\n") for ln in f if ln.strip()]
    if len(lines) < 2:
        raise GenerationError(f"{path}: no column line")
    columns = [c.strip() for c in lines[1].split("\t")]
    rows = []
    for n, line in enumerate(lines[2:], start=3):
        cells = [c.strip() for c in line.split("\t")]
        if len(cells) < len(columns):
            raise GenerationError(f"{path}:{n}: {len(cells)} cells, {len(columns)} columns")
        rows.append(dict(zip(columns, cells)))
    return rows


def table_int(row, column, table):
    try:
        return int(row[column])
    except (KeyError, ValueError):
        raise GenerationError(f"{table}.tsv: {column} is not a whole number in {row}") from None


def cpp_constant(header, name):
    """The value of `inline constexpr float <name> = <number>f;` in src/<header>."""
    path = os.path.join(REPO, "src", header)
    with open(path, encoding="utf-8") as f:
        text = f.read()
    m = re.search(r"inline\s+constexpr\s+float\s+" + re.escape(name) +
                  r"\s*=\s*(-?\d+(?:\.\d*)?)f\s*;", text)
    if not m:
        raise GenerationError(f"{path}: no `inline constexpr float {name} = ...f;`")
    return float(m.group(1))


def _cpp_array(header, ctype, name):
    """The items between the braces of `inline constexpr <ctype> <name>[] = {...};` in
    src/<header>, which may span lines."""
    path = os.path.join(REPO, "src", header)
    with open(path, encoding="utf-8") as f:
        text = f.read()
    m = re.search(r"inline\s+constexpr\s+" + re.escape(ctype).replace(r"\ ", r"\s+") + r"\s+" +
                  re.escape(name) + r"\s*\[\s*\]\s*=\s*\{([^}]*)\}\s*;", text)
    if not m:
        raise GenerationError(f"{path}: no `inline constexpr {ctype} {name}[] = {{...}};`")
    items = [i.strip() for i in m.group(1).split(",")]
    if items and items[-1] == "":
        items.pop()
    if not items:
        raise GenerationError(f"{path}: {name} is empty")
    return path, items


def cpp_float_array(header, name):
    """The values of `inline constexpr float <name>[] = {1.f, -5.5f, ...};` in src/<header>."""
    path, items = _cpp_array(header, "float", name)
    values = []
    for item in items:
        if not re.fullmatch(r"-?\d+(?:\.\d*)?f", item):
            raise GenerationError(f"{path}: {name} holds {item!r}, not a number like -5.5f")
        values.append(float(item[:-1]))
    return values


def cpp_string_array(header, name):
    """The texts of `inline constexpr const char* <name>[] = {"a", "b", ...};` in src/<header>."""
    path, items = _cpp_array(header, "const char*", name)
    texts = []
    for item in items:
        if not re.fullmatch(r'"[^"\\]*"', item):
            raise GenerationError(f"{path}: {name} holds {item!r}, not a plain \"text\"")
        texts.append(item[1:-1])
    return texts
