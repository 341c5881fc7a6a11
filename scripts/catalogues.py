#!/usr/bin/env python3
"""Builds the grown-up screens' words and fonts from their sources, and refuses a broken catalogue.

  catalogues.py check SOURCE_DIR
      Every PO file in SOURCE_DIR holds exactly the messages of en.po, each translated, with the
      same named placeholders ({count}) as its English, and as many plural forms as its header says.
  catalogues.py build SOURCE_DIR FONT_LIST OUT_DIR --msgfmt MSGFMT --pyftsubset PYFTSUBSET
      The check, then the pseudo-language qps (from en.po), one compiled catalogue a language in
      OUT_DIR/catalogues, and one font a family in OUT_DIR/fonts cut to the characters the languages
      using it need, with the font list and the fonts' licence beside them, and OUT_DIR/page-words.json:
      the web page's own words (context "page") in every language, {language: {English: words}}.

Exits 1, naming the file and the message, on the first problem found.
"""

import argparse
import json
import math
import os
import re
import shutil
import subprocess
import sys

PLACEHOLDER = re.compile(r"\{([A-Za-z_][A-Za-z0-9_]*)\}")
# Characters every language draws whatever its words: the keypad's digits.
ALWAYS = "0123456789"


class Problem(Exception):
    pass


def unquote(text, where):
    if len(text) < 2 or text[0] != '"' or text[-1] != '"':
        raise Problem(f"{where}: not a quoted string: {text}")
    out = []
    i = 1
    while i < len(text) - 1:
        c = text[i]
        if c == "\\":
            i += 1
            n = text[i]
            out.append({"n": "\n", "t": "\t", '"': '"', "\\": "\\"}.get(n, "\\" + n))
        else:
            out.append(c)
        i += 1
    return "".join(out)


def read_po(path):
    """The entries of a PO file: dicts with context, id, plural, forms (list), comments."""
    entries = []
    current = None
    field = None
    comments = []

    def finish():
        nonlocal current
        if current is not None:
            entries.append(current)
        current = None

    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            where = f"{path}:{number}"
            if not line.strip():
                continue
            if line.startswith("#"):
                if current is not None and field is not None and current.get("closed"):
                    pass
                if current is not None and field in ("msgstr", "msgstr[]"):
                    finish()
                    field = None
                comments.append(line)
                continue
            keyword, _, rest = line.partition(" ")
            if line.startswith('"'):
                if current is None or field is None:
                    raise Problem(f"{where}: a string continues nothing")
                value = unquote(line.strip(), where)
                if field == "msgstr[]":
                    current["forms"][-1] += value
                else:
                    current[field] += value
                continue
            if keyword in ("msgctxt", "msgid") and (current is None or field in ("msgstr", "msgstr[]")):
                finish()
                current = {"context": "", "id": "", "plural": None, "forms": [], "comments": comments}
                comments = []
            if current is None:
                raise Problem(f"{where}: {keyword} before msgid")
            if keyword == "msgctxt":
                current["context"] = unquote(rest.strip(), where)
                field = "context"
            elif keyword == "msgid":
                current["id"] = unquote(rest.strip(), where)
                field = "id"
            elif keyword == "msgid_plural":
                current["plural"] = unquote(rest.strip(), where)
                field = "plural"
            elif keyword == "msgstr":
                current["forms"] = [unquote(rest.strip(), where)]
                field = "msgstr[]"
            elif re.fullmatch(r"msgstr\[\d+\]", keyword):
                index = int(keyword[7:-1])
                if index != len(current["forms"]):
                    raise Problem(f"{where}: plural form {index} out of order")
                current["forms"].append(unquote(rest.strip(), where))
                field = "msgstr[]"
            else:
                raise Problem(f"{where}: unknown keyword {keyword}")
    finish()
    return entries


def header_field(entries, name):
    for entry in entries:
        if entry["id"] == "" and entry["context"] == "":
            for line in entry["forms"][0].split("\n"):
                if line.startswith(name + ":"):
                    return line[len(name) + 1:].strip()
    return ""


def key(entry):
    return (entry["context"], entry["id"])


def label(entry):
    return (entry["context"] + "|" if entry["context"] else "") + entry["id"]


def messages(entries):
    return [e for e in entries if e["id"] != ""]


def placeholders(text):
    return sorted(PLACEHOLDER.findall(text))


def check_language(path, reference):
    entries = read_po(path)
    forms_header = header_field(entries, "Plural-Forms")
    match = re.search(r"nplurals\s*=\s*(\d+)", forms_header)
    if not match:
        raise Problem(f"{path}: no Plural-Forms header")
    count = int(match.group(1))
    mine = {key(e): e for e in messages(entries)}
    theirs = {key(e): e for e in messages(reference)}
    for k in theirs:
        if k not in mine:
            raise Problem(f"{path}: the message {label(theirs[k])!r} is missing")
    for k in mine:
        if k not in theirs:
            raise Problem(f"{path}: the message {label(mine[k])!r} is not one of en.po's")
    for k, entry in mine.items():
        english = theirs[k]
        if (entry["plural"] is None) != (english["plural"] is None) or (
                entry["plural"] is not None and entry["plural"] != english["plural"]):
            raise Problem(f"{path}: {label(entry)!r} has not the plural of en.po")
        wanted = placeholders(english["plural"] if english["plural"] is not None else english["id"])
        expected_forms = count if entry["plural"] is not None else 1
        if len(entry["forms"]) != expected_forms:
            raise Problem(f"{path}: {label(entry)!r} has {len(entry['forms'])} forms, "
                          f"the header says {expected_forms}")
        for index, form in enumerate(entry["forms"]):
            if not form:
                raise Problem(f"{path}: {label(entry)!r} is not translated")
            found = placeholders(form)
            if found != wanted:
                which = f" (form {index})" if entry["plural"] is not None else ""
                raise Problem(f"{path}: {label(entry)!r}{which} has the placeholders {found}, "
                              f"its English has {wanted}")
    return entries


def check(source):
    reference_path = os.path.join(source, "en.po")
    reference = read_po(reference_path)
    for entry in messages(reference):
        if entry["plural"] is not None and placeholders(entry["id"]) != placeholders(entry["plural"]):
            raise Problem(f"{reference_path}: {label(entry)!r}: its two English forms name different placeholders")
    languages = {}
    for name in sorted(os.listdir(source)):
        if name.endswith(".po"):
            languages[name[:-3]] = check_language(os.path.join(source, name), reference)
    return languages


ACCENTED = dict(zip("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ",
                    "áƀçđéƒĝĥíĵķĺɱñóþǫŕšţúṽŵẋýžÁƁÇĎÉƑĜĤÍĴĶĹṀÑÓṖǪŔŠŢÚṼŴẊÝŽ"))
FILLER = "ĺóŕéɱ íþšúɱ đóĺóŕ šíţ áɱéţ çóñšéçţéţúŕ"


def pseudo(text):
    """Accented letters and 40% more characters, between brackets; placeholders kept."""
    parts = []
    at = 0
    for m in PLACEHOLDER.finditer(text):
        parts.append("".join(ACCENTED.get(c, c) for c in text[at:m.start()]))
        parts.append(m.group(0))
        at = m.end()
    parts.append("".join(ACCENTED.get(c, c) for c in text[at:]))
    body = "".join(parts)
    target = math.ceil(len(text) * 1.4)
    room = max(1, target - len(body) - 3)
    filler = (FILLER * (room // len(FILLER) + 1))[:room].strip() or "ĺ"
    return f"[{body} {filler}]"


def quote(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'


def write_pseudo(reference, path):
    lines = ['msgid ""', 'msgstr ""', quote("Project-Id-Version: lumirelle\n"),
             quote("PO-Revision-Date: 2026-02-02 12:00+0000\n"), quote("Last-Translator: the build\n"),
             quote("Language-Team: pseudo-language\n"), quote("Language: qps\n"), quote("MIME-Version: 1.0\n"),
             quote("Content-Type: text/plain; charset=UTF-8\n"), quote("Content-Transfer-Encoding: 8bit\n"),
             quote("Plural-Forms: nplurals=2; plural=(n != 1);\n")]
    for entry in messages(reference):
        lines.append("")
        if entry["context"]:
            lines.append("msgctxt " + quote(entry["context"]))
        lines.append("msgid " + quote(entry["id"]))
        if entry["plural"] is not None:
            lines.append("msgid_plural " + quote(entry["plural"]))
            lines.append("msgstr[0] " + quote(pseudo(entry["id"])))
            lines.append("msgstr[1] " + quote(pseudo(entry["plural"])))
        else:
            lines.append("msgstr " + quote(pseudo(entry["id"])))
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    return read_po(path)


def read_font_list(path):
    families = {}
    orders = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            if words[0] == "family":
                families[words[1]] = (words[2], int(words[3]) if len(words) > 3 else 0)
            elif words[0] == "order":
                orders[words[1]] = words[2:]
    if "default" not in orders:
        raise Problem(f"{path}: no default order")
    return families, orders


def order_for(language, orders):
    first = orders.get(language, [])
    return first + [f for f in orders["default"] if f not in first]


def characters_of(entries):
    text = ALWAYS
    for entry in messages(entries):
        for form in entry["forms"]:
            text += PLACEHOLDER.sub("", form)
    return {c for c in text if c not in "\n\t"}


def build(args):
    languages = check(args.source)
    os.makedirs(os.path.join(args.out, "catalogues"), exist_ok=True)
    os.makedirs(os.path.join(args.out, "fonts"), exist_ok=True)
    pseudo_po = os.path.join(args.out, "qps.po")
    languages["qps"] = write_pseudo(languages["en"], pseudo_po)
    for language in languages:
        po = pseudo_po if language == "qps" else os.path.join(args.source, language + ".po")
        subprocess.run([args.msgfmt, "--check", "-o", os.path.join(args.out, "catalogues", language + ".mo"), po],
                       check=True)

    from fontTools.ttLib import TTFont  # Debian's python3-fonttools
    families, orders = read_font_list(args.font_list)
    coverage = {}
    for family, (source, number) in families.items():
        font = TTFont(source, fontNumber=number, lazy=True)
        coverage[family] = set(font.getBestCmap().keys())
        font.close()
    wanted = {family: set() for family in families}
    for language, entries in languages.items():
        order = order_for(language, orders)
        for c in sorted(characters_of(entries)):
            holder = next((f for f in order if ord(c) in coverage[f]), None)
            if holder is None:
                if c.isspace():
                    continue
                raise Problem(f"{language}: no font holds U+{ord(c):04X} ({c})")
            wanted[holder].add(c)
    built = []
    for family, (source, number) in families.items():
        if not wanted[family]:
            continue
        text_file = os.path.join(args.out, f"{family}.characters")
        with open(text_file, "w", encoding="utf-8") as f:
            f.write("".join(sorted(wanted[family])))
        extension = ".otf" if source.endswith((".otf", ".ttc")) else ".ttf"
        for stale in (".otf", ".ttf"):
            if stale != extension and os.path.exists(os.path.join(args.out, "fonts", family + stale)):
                os.remove(os.path.join(args.out, "fonts", family + stale))
        # Every layout feature kept: Arabic joining and Devanagari conjuncts live in them. Hinting
        # goes: FreeType's own light hinting draws these sizes as well, and the files are smaller.
        subprocess.run([args.pyftsubset, source, f"--font-number={number}", f"--text-file={text_file}",
                        "--layout-features=*", "--no-hinting", "--name-IDs=*", "--notdef-outline",
                        f"--output-file={os.path.join(args.out, 'fonts', family + extension)}"], check=True)
        built.append(family)
    with open(os.path.join(args.out, "fonts", "fonts.list"), "w", encoding="utf-8") as f:
        f.write("# The families built, in the order each language tries them.\n")
        for language in ["default"] + sorted(l for l in orders if l != "default"):
            f.write("order " + language + " " + " ".join(x for x in order_for(language, orders)
                                                          if x in built) + "\n")
    shutil.copyfile(os.path.join(os.path.dirname(args.font_list), "OFL.txt"),
                    os.path.join(args.out, "fonts", "OFL.txt"))
    # The page shows its words before the program has started, so it reads them from here; they are
    # the same messages of the same catalogues.
    page = {language: {e["id"]: e["forms"][0] for e in messages(entries) if e["context"] == "page"}
            for language, entries in sorted(languages.items()) if language != "qps"}
    with open(os.path.join(args.out, "page-words.json"), "w", encoding="utf-8") as f:
        json.dump(page, f, ensure_ascii=False, indent=1, sort_keys=True)
        f.write("\n")
    with open(os.path.join(args.out, "languages.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(sorted(languages)) + "\n")


def main():
    parser = argparse.ArgumentParser()
    sub = parser.add_subparsers(dest="command", required=True)
    check_parser = sub.add_parser("check")
    check_parser.add_argument("source")
    build_parser = sub.add_parser("build")
    build_parser.add_argument("source")
    build_parser.add_argument("font_list")
    build_parser.add_argument("out")
    build_parser.add_argument("--msgfmt", default="msgfmt")
    build_parser.add_argument("--pyftsubset", default="pyftsubset")
    args = parser.parse_args()
    try:
        if args.command == "check":
            check(args.source)
        else:
            build(args)
    except Problem as problem:
        print(f"catalogues: {problem}", file=sys.stderr)
        return 1
    except subprocess.CalledProcessError as failed:
        print(f"catalogues: {' '.join(failed.cmd)} failed", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
