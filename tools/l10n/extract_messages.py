#!/usr/bin/env python3
"""Builds the message data files (src/l10n/data/*.json) from the message tables.

Run once by hand when the message tables change:
    tools/l10n/extract_messages.py <design-document.md> [--out src/l10n/data]

It reads every "Key | English | Notes" table (the English catalogue) and the tables and
rows that fix texts of other languages, and writes one file per language. Rows whose wording
is prose rather than quoted pieces are transcribed in MANUAL_* below; the script fails on
any row it can neither parse nor find there, so a change of the tables cannot slip by.

Message values in the data files:
  "text {name} text"                      plain or with placeholders ({{ and }} for braces)
  {"one": "...", "other": "..."}          plural forms (zero, one, two, few, many, other)
  {"sameAs": "otherKey"}                  the other message's text in the same language
Plural messages whose count sits inside a larger sentence carry "frame": the sentence with
{slot} where the chosen form goes (schema "pluralSlot").
"""
import argparse
import json
import os
import re
import sys
from collections import OrderedDict

LANGS = ["ar", "de", "en", "es", "fr", "it", "pt", "ru", "tr"]
LANG_NAMES = {
    "Arabic": "ar", "German": "de", "English": "en", "Spanish": "es", "French": "fr",
    "Italian": "it", "Portuguese": "pt", "Russian": "ru", "Turkish": "tr",
}
NON_EN = [l for l in LANGS if l != "en"]
FORMS = ["zero", "one", "two", "few", "many", "other"]

# Values the tables leave open: neutral choices.
OPEN_ENGLISH = {
    "authEmailHint": "name@example.com",
    "appUpdateAvailableDetail": "Version {version} is out on tavorotv.example.org.",
    "aiSearchExample3": "The best Jordan Avery movies",
    "platformsBannerFireTvCode": "Downloader code: 1234567",
}

# English cells written partly in prose.
MANUAL_ENGLISH = {
    "iptvSubscriptionExpirationWarning": {
        "frame": "Heads up: your IPTV subscription expires in {duration} ({date}).",
        "one": "1 day", "other": "{days} days"},
    "playbackErrorLiveBody": "This live channel may be unavailable from the provider.\n\n{detail}",
    "playbackErrorTitleBody": "This title may be unavailable from the provider.\n\n{detail}",
    "favoriteFolderDeleteConfirm":
        "Delete \"{folder}\"? Its channels go back to your favorites, none is removed.",
    "aiSearchRawSourcesMessage": "Turn off \"{setting}\" in Settings > {section} to use it.",
    "sportsHelpFeeds":
        "From your playlist's country we know an event's broadcaster, but rarely its exact feed: all of "
        "its feeds are offered, along with any channels that carry the event in their name. "
        "\"Other feeds\" gathers channels that mention the competition, with no guarantee they show it.",
    "supportReportSentMessage":
        "Reference: {reference}\n\nMention it if you write to us by email or on Discord.",
}

# Keys the tables name without a row: their key and texts are ours. (part, English, alias in
# every language)
IMPLEMENTER_KEYS = {
    "liveTvTitle": ("3.103", "Live TV", "liveTvSettings"),
    "seasonEndDismiss": ("3.103", "Close", "closeAction"),
    "navLive": ("3.112", "Live", "playerLiveNow"),
    "failureGeneric": ("3.102", "Something went wrong. Try again.", "tvPairErrorGeneric"),
    "failureNoConnection": ("3.102", "Can't connect. Check your network and try again.", "tvPairErrorNetwork"),
}

# Accessor arguments that the English text does not show.
EXTRA_PARAMS = {"profilesLimitReached": [("limit", "int")]}

# Placeholders whose type the notes give only in words the parser does not read.
TYPE_HINTS = {}


def fail(msg):
    sys.exit("extract_messages: " + msg)


# ---------------------------------------------------------------- cell tokenizer

STR_END = r'(?=\s*(?:\{|$|;|,|/|\s+then\b|\s+where\b|\s+\(|\.\s|\s+[A-Z][a-z]+\s"|\s+and\b))'
TOKEN_RE = re.compile(r'\s*(?:"(?P<s>.*?)"' + STR_END + r'|\{(?P<p>[A-Za-z]+)\}|(?P<sep>[;,/]))')


def tokenize(cell):
    """Splits a cell into ('s', text), ('p', name), ('sep', ch) and ('word', text) tokens."""
    out = []
    pos = 0
    cell = cell.strip()
    while pos < len(cell):
        m = TOKEN_RE.match(cell, pos)
        if m and m.end() > pos:
            if m.group("s") is not None:
                out.append(("s", m.group("s")))
            elif m.group("p") is not None:
                out.append(("p", m.group("p")))
            else:
                out.append(("sep", m.group("sep")))
            pos = m.end()
            continue
        # parenthetical remark: skip it whole
        rest = cell[pos:].lstrip()
        skipped = len(cell) - pos - len(rest)
        if rest.startswith("("):
            depth = 0
            for i, ch in enumerate(rest):
                depth += ch == "("
                depth -= ch == ")"
                if depth == 0:
                    out.append(("note", rest[1:i]))
                    pos += skipped + i + 1
                    break
            else:
                out.append(("word", rest))
                break
            continue
        m2 = re.match(r"\s*([^\s\"{;,/]+)", cell[pos:])
        if not m2:
            out.append(("word", cell[pos:]))
            break
        out.append(("word", m2.group(1)))
        pos += m2.end()
    return out


def escape_literal(s):
    return s.replace("{", "{{").replace("}", "}}")


def pattern_of(tokens):
    """Joins string and placeholder tokens into one pattern; None if anything else is there."""
    if not tokens:
        return None
    parts = []
    for kind, val in tokens:
        if kind == "s":
            parts.append(escape_literal(val))
        elif kind == "p":
            parts.append("{" + val + "}")
        else:
            return None
    return "".join(parts)


def split_top(tokens, seps):
    groups = [[]]
    for t in tokens:
        if t[0] == "sep" and t[1] in seps:
            groups.append([])
        else:
            groups[-1].append(t)
    return groups


def strip_notes(tokens):
    return [t for t in tokens if t[0] != "note"]


def parse_plural_cell(cell):
    """'one: "x"; few and other: {count} " y"' -> {form: pattern}; None when not that shape."""
    forms = OrderedDict()
    chunks = [c.strip() for c in re.split(r';\s+(?=(?:zero|one|two|few|many|other)\b[^:"]*:)', cell)]
    for chunk in chunks:
        m = re.match(r"((?:zero|one|two|few|many|other)(?:(?:,\s*|\s+and\s+)(?:zero|one|two|few|many|other))*):\s*(.*)$",
                     chunk, re.S)
        if not m:
            return None
        names = re.split(r",\s*|\s+and\s+", m.group(1))
        body = m.group(2).strip()
        body = re.sub(r"\s*\((?:no zero form)\)\s*$", "", body)
        body = re.sub(r"\.\s+(?:Two, few and many fall back to other|The one form also serves).*$", "", body)
        pat = pattern_of(strip_notes(tokenize(body)))
        if pat is None:
            return None
        for n in names:
            forms[n] = pat
    return forms


def parse_slash_forms(langs, cell):
    """'one / other: "1 x" / {count} " xs"; "1 y" / ...' -> {lang: {"one":..,"other":..}}."""
    m = re.match(r"one / other:\s*(.*)$", cell, re.S)
    if not m:
        return None
    segs = split_top(tokenize(m.group(1)), ";")
    if len(segs) != len(langs):
        return None
    out = {}
    for lang, seg in zip(langs, segs):
        pair = split_top(seg, "/")
        pats = [pattern_of(p) for p in pair]
        if len(pats) != 2 or None in pats:
            return None
        out[lang] = {"one": pats[0], "other": pats[1]}
    return out


def parse_english_cell(key, cell):
    if key in OPEN_ENGLISH:
        return OPEN_ENGLISH[key]
    if key in MANUAL_ENGLISH:
        return MANUAL_ENGLISH[key]
    cell = cell.strip()
    if re.match(r"(?:zero|one|two|few|many|other)\b[^\"]*:", cell):
        forms = parse_plural_cell(cell)
        if forms is None:
            fail("plural English cell of %s not understood: %s" % (key, cell))
        return dict(forms)
    m = re.fullmatch(r'"(.*)"', cell, re.S)
    if m and '" ' not in m.group(1) and ' "' not in m.group(1).replace(' "Move', ""):
        return escape_literal(m.group(1))
    if m and key in ("favoriteFolderEmptyHint", "favoriteFolderEmptyHintTouch"):
        return escape_literal(m.group(1))
    pat = pattern_of(tokenize(cell))
    if pat is None:
        fail("English cell of %s not understood: %s" % (key, cell))
    return pat


# ---------------------------------------------------------------- document reading

def read_tables(lines):
    """Yields (line_no, context_lines, header_cells, rows) for every table."""
    i = 0
    n = len(lines)
    while i < n:
        if lines[i].startswith("|") and i + 1 < n and re.match(r"^\|(\s*-+\s*\|)+\s*$", lines[i + 1]):
            header = split_row(lines[i])
            rows = []
            j = i + 2
            while j < n and lines[j].startswith("|"):
                rows.append((j + 1, split_row(lines[j])))
                j += 1
            ctx = [l for l in lines[max(0, i - 4):i] if l.strip()]
            yield i + 1, ctx, header, rows
            i = j
        else:
            i += 1


def split_row(line):
    inner = line.strip()
    assert inner.startswith("|") and inner.endswith("|"), line
    return [c.strip() for c in inner[1:-1].split(" | ")]


def key_of(cell):
    keys = re.findall(r"`([A-Za-z0-9]+)`", cell)
    return keys


def langs_of(cell):
    """'German, Spanish; French' -> [['de','es'],['fr']]; None if other words are present."""
    groups = []
    for g in cell.split(";"):
        names = [x.strip() for x in re.split(r",\s*|\s+and\s+", g.strip()) if x.strip()]
        codes = []
        for name in names:
            if name not in LANG_NAMES:
                return None
            codes.append(LANG_NAMES[name])
        groups.append(codes)
    return groups


def distribute(lang_groups, text_cell):
    """Maps languages to patterns for a 'Language | Text' row; None when not plain."""
    toks = strip_notes(tokenize(text_cell))
    if any(t[0] == "word" for t in toks):
        return None
    segs = split_top(toks, ";")
    flat = [l for g in lang_groups for l in g]
    out = {}
    if len(segs) == len(lang_groups):
        for group, seg in zip(lang_groups, segs):
            items = split_top(seg, ",")
            pats = [pattern_of(it) for it in items]
            if None in pats:
                return None
            if len(pats) == len(group):
                out.update(zip(group, pats))
            elif len(pats) == 1:
                for l in group:
                    out[l] = pats[0]
            else:
                return None
        return out
    items = split_top(toks, ",;")
    pats = [pattern_of(it) for it in items]
    if None not in pats and len(pats) == len(flat):
        return dict(zip(flat, pats))
    return None


# ---------------------------------------------------------------- main extraction

# Numbered section headings of the design document: "# <word> 3.102: Title".
SECTION_HEADING = re.compile(r"^# \S+ (\d+\.\d+):")


def section_number(line):
    m = SECTION_HEADING.match(line)
    return m.group(1) if m else None


def extract(doc_path):
    with open(doc_path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    # the message tables run from section 3.102 up to the first section of area 4
    start = next(i for i, l in enumerate(lines) if section_number(l) == "3.102")
    end = next(i for i, l in enumerate(lines) if (section_number(l) or "").startswith("4."))
    part_of_line = {}
    part = None
    for i in range(start, end):
        if section_number(lines[i]):
            part = section_number(lines[i])
        part_of_line[i + 1] = part
    body = lines[:end]
    body = [l if i >= start else "" for i, l in enumerate(body)]

    english = OrderedDict()
    notes = {}
    part_of_key = {}
    fixed = {l: OrderedDict() for l in NON_EN}
    unparsed = []

    def put(lang, key, value, line_no):
        if lang == "en":
            if english.get(key) != value and key not in OPEN_ENGLISH:
                fail("line %d: English row of %s differs from its table: %r vs %r"
                     % (line_no, key, value, english.get(key)))
            return
        if key in fixed[lang] and fixed[lang][key] != value:
            fail("line %d: %s/%s fixed twice: %r and %r" % (line_no, lang, key, fixed[lang][key], value))
        fixed[lang][key] = value

    for line_no, ctx, header, rows in read_tables(body):
        h = [c.strip() for c in header]
        if h == ["Key", "English", "Notes"]:
            for ln, cells in rows:
                if len(cells) != 3:
                    fail("line %d: row has %d cells" % (ln, len(cells)))
                key = key_of(cells[0])[0]
                if key in english:
                    fail("line %d: duplicate key %s" % (ln, key))
                english[key] = parse_english_cell(key, cells[1])
                notes[key] = cells[2]
                part_of_key[key] = part_of_line[ln]
            continue
        if h[:2] == ["Key", "English"] or h[:2] == ["TMDB genre id", "Key"]:
            offset = 1 if h[0] == "TMDB genre id" else 0
            cols = h[offset + 1:]
            for ln, cells in rows:
                key = key_of(cells[offset])[0]
                for name, cell in zip(cols, cells[offset + 1:]):
                    lang = LANG_NAMES[name]
                    if cell == "see below":
                        continue
                    pat = pattern_of(tokenize(cell))
                    if pat is None:
                        fail("line %d: cell %r" % (ln, cell))
                    put(lang, key, pat, ln)
            continue
        if h[0] == "Key" and h[1].startswith("Texts in "):
            order = [LANG_NAMES[x] for x in re.split(r",\s*", h[1][len("Texts in "):])]
            for ln, cells in rows:
                key = key_of(cells[0])[0]
                items = split_top(tokenize(cells[1]), ",")
                pats = [pattern_of(it) for it in items]
                if None in pats or len(pats) != len(order):
                    unparsed.append((ln, cells))
                    continue
                for lang, p in zip(order, pats):
                    put(lang, key, p, ln)
            continue
        if h in (["Key", "Language", "Text"], ["Key", "Language classes", "Text"]):
            for ln, cells in rows:
                keys = key_of(cells[0])
                groups = langs_of(cells[1])
                got = distribute(groups, cells[2]) if groups and len(keys) == 1 else None
                if got is None:
                    unparsed.append((ln, cells))
                    continue
                for lang, p in got.items():
                    put(lang, keys[0], p, ln)
            continue
        if h == ["Key", "Language", "Forms"]:
            for ln, cells in rows:
                key = key_of(cells[0])[0]
                groups = langs_of(cells[1])
                forms = parse_plural_cell(cells[2]) if groups and len(groups) == 1 else None
                slash = parse_slash_forms(groups[0], cells[2]) if groups and len(groups) == 1 else None
                if slash is not None:
                    for lang, f in slash.items():
                        put(lang, key, f, ln)
                    continue
                if forms is not None:
                    for lang in groups[0]:
                        put(lang, key, dict(forms), ln)
                    continue
                unparsed.append((ln, cells))
            continue
        if h == ["Message", "Arabic", "Russian"]:
            for ln, cells in rows:
                key = key_of(cells[0])[0]
                for lang, cell in (("ar", cells[1]), ("ru", cells[2])):
                    forms = parse_plural_cell(cell)
                    if forms is None:
                        fail("line %d: plural cell %r" % (ln, cell))
                    put(lang, key, dict(forms), ln)
            continue
        if h[0] in ("Language", "Language class"):
            ctx_keys = key_of(" ".join(ctx))
            if not ctx_keys:
                fail("line %d: no key before the table" % line_no)
            key = ctx_keys[0]
            for ln, cells in rows:
                groups = langs_of(cells[0])
                cell = cells[-1]
                forms = parse_plural_cell(cell) if h[1] != "Text" else None
                if groups and len(groups) == 1 and forms is not None:
                    for lang in groups[0]:
                        put(lang, key, dict(forms), ln)
                    continue
                if groups and len(groups) == 1 and h[1] == "Text":
                    pat = pattern_of(strip_notes(tokenize(cell)))
                    if pat is not None:
                        for lang in groups[0]:
                            put(lang, key, pat, ln)
                        continue
                unparsed.append((ln, [key] + cells))
            continue
        if h[0] == "League":
            continue
        if h[0] == "Key" and h[1] in ("Languages and texts", "Texts"):
            for ln, cells in rows:
                unparsed.append((ln, cells))
            continue
        fail("line %d: table not understood: %r" % (line_no, h))

    for key, (part, text, alias) in IMPLEMENTER_KEYS.items():
        if key in english:
            fail("%s now has a row of its own" % key)
        english[key] = text
        notes[key] = "Every language shows the same text as `%s`." % alias
        part_of_key[key] = part
    from manual_rows import APP_KEYS
    for key, texts in APP_KEYS.items():
        if key in english:
            fail("%s now has a row of its own" % key)
        english[key] = texts["en"]
        notes[key] = ""
        part_of_key[key] = "app"
        for lang in NON_EN:
            fixed[lang][key] = texts[lang]
    return english, notes, part_of_key, fixed, unparsed, lines


# ---------------------------------------------------------------- placeholders

PH_RE = re.compile(r"(?<!\{)\{([A-Za-z]+)\}(?!\})")


def placeholders(value):
    if isinstance(value, str):
        return PH_RE.findall(value)
    if isinstance(value, dict):
        if "sameAs" in value:
            return []
        out = []
        for k in ["frame"] + FORMS:
            if k in value:
                for p in PH_RE.findall(value[k]):
                    if p not in out:
                        out.append(p)
        return out
    return []


def part_placeholder_types(lines):
    """'- {name}: ... whole number' lists under each section's placeholder list."""
    out = {}
    part = None
    for l in lines:
        if section_number(l):
            part = section_number(l)
        m = re.match(r"- \{([A-Za-z]+)\}: (.*)", l)
        if m and part:
            out.setdefault(part, {})[m.group(1)] = kind_in(m.group(2))
    return out


def kind_in(text):
    t = text.lower()
    found = []
    for word, kind in (("whole number", "int"), ("any value", "any"), ("text", "text")):
        i = t.find(word)
        if i >= 0:
            found.append((i, kind))
    return min(found)[1] if found else None


def type_of(key, name, note, part, part_types, plural_count):
    if name == plural_count:
        return "int"
    if (key, name) in TYPE_HINTS:
        return TYPE_HINTS[(key, name)]
    for pat in (r"\{%s\}\s*\(([^)]*)\)" % name, r"\{%s\}:\s*([^.;]*)" % name,
                r"(?:^|[\s(])%s:\s*([^.;]*)" % name, r"\{%s\}, \{[a-z]+\}:\s*([^.;]*)" % name,
                r"\{[a-z]+\}, \{%s\}:\s*([^.;]*)" % name, r"(?:^|\s)%s, [a-z]+:\s*([^.;]*)" % name,
                r"(?:^|\s)[a-z]+, %s:\s*([^.;]*)" % name):
        m = re.search(pat, note)
        if m:
            k = kind_in(m.group(1))
            if k:
                return k
    if part in part_types and name in part_types[part]:
        return part_types[part][name]
    if part == "3.102":
        return "text"
    return None


# ---------------------------------------------------------------- assembly

ALIAS_RE = re.compile(r"Every language (?:shows|returns|uses) the same (?:text|forms) as (?:the [a-z -]+ )?`([A-Za-z0-9]+)`")
SAME_ALL_RE = re.compile(r"The same text in (?:all nine languages|every language)")


def build(doc_path, manual_rows, noted_keys=()):
    english, notes, part_of_key, fixed, unparsed, lines = extract(doc_path)
    part_types = part_placeholder_types(lines)

    schema = OrderedDict()
    for key in sorted(english, key=str.lower):
        value = english[key]
        note = notes[key]
        entry = OrderedDict()
        plural = isinstance(value, dict) and "other" in value
        names = placeholders(value)
        count = None
        if plural:
            count = "count" if "count" in names else None
            if key == "iptvSubscriptionExpirationWarning":
                count = "days"
                entry["pluralSlot"] = "duration"
                names = ["days"] + [n for n in names if n not in ("duration", "days")]
            if count is None:
                fail("plural %s has no count placeholder" % key)
        params = []
        m_as = re.match(r"As `([A-Za-z0-9]+)`", note)
        for n in names:
            t = type_of(key, n, notes[m_as.group(1)] if m_as else note, part_of_key[key], part_types, count)
            if t is None:
                fail("no type for {%s} of %s (note: %s)" % (n, key, note))
            params.append([n, t])
        for n, t in EXTRA_PARAMS.get(key, []):
            params.append([n, t])
        entry["params"] = params
        if plural:
            entry["count"] = count
        m = ALIAS_RE.search(note)
        if m:
            entry["sameAs"] = m.group(1)
        if SAME_ALL_RE.search(note):
            entry["sameInAll"] = True
        schema[key] = entry

    # text for all nine languages where the English notes say so
    for key, entry in schema.items():
        if "sameAs" in entry:
            for lang in NON_EN:
                if key in fixed[lang]:
                    fail("%s/%s has a row of its own and the text of %s" % (lang, key, entry["sameAs"]))
                fixed[lang][key] = {"sameAs": entry["sameAs"]}
        if entry.get("sameInAll"):
            for lang in NON_EN:
                fixed[lang][key] = english[key]

    missing_manual = []
    for ln, cells in unparsed:
        keys = key_of(cells[0]) or [cells[0]]
        if not any(k in manual_rows or k in noted_keys for k in keys):
            missing_manual.append((ln, cells))
    if missing_manual:
        for ln, cells in missing_manual:
            print("UNPARSED line %d: %s" % (ln, " | ".join(cells)), file=sys.stderr)
        fail("%d rows need a transcription in MANUAL_ROWS" % len(missing_manual))

    for key, per_lang in manual_rows.items():
        if key not in english:
            fail("manual row for unknown key %s" % key)
        for lang, value in per_lang.items():
            if lang == "en":
                if english[key] != value:
                    fail("manual English row of %s differs: %r vs %r" % (key, value, english[key]))
                continue
            old = fixed[lang].get(key)
            if old is not None and old != value:
                fail("manual row %s/%s differs from the table: %r vs %r" % (lang, key, value, old))
            fixed[lang][key] = value

    # a message may be plural in some languages only (English "{count} watched")
    for lang in NON_EN:
        for key, value in fixed[lang].items():
            if isinstance(value, dict) and "other" in value and "count" not in schema[key]:
                ints = [n for n, t in schema[key]["params"] if t == "int"]
                if len(ints) != 1:
                    fail("plural row of %s in %s has no single count" % (key, lang))
                schema[key]["count"] = ints[0]

    # a one form written for exactly one must not serve 0 where 0 is "one" (fr, pt)
    for lang in ("fr", "pt"):
        for key, value in fixed[lang].items():
            if isinstance(value, dict) and "one" in value and "other" in value and "zero" not in value:
                if "{" + schema[key]["count"] + "}" not in value["one"]:
                    value["zero"] = value["other"]
                    fixed[lang][key] = OrderedDict((f, value[f]) for f in FORMS if f in value)

    for lang in NON_EN:
        for key in fixed[lang]:
            if key not in english:
                fail("fixed row for unknown key %s (%s)" % (key, lang))
    return english, schema, fixed


def write_json(path, obj):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(obj, f, ensure_ascii=False, indent=1, sort_keys=False)
        f.write("\n")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("document")
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "..", "src", "l10n", "data"))
    args = ap.parse_args()
    from manual_rows import MANUAL_ROWS, LANGUAGE_NOTES, SAME_AS_ENGLISH
    noted = {k for per in LANGUAGE_NOTES.values() for k in per}
    english, schema, fixed = build(args.document, MANUAL_ROWS, noted)
    for key in SAME_AS_ENGLISH:
        if key not in english:
            fail("unknown key %s" % key)
        for lang in NON_EN:
            fixed[lang][key] = english[key]
    os.makedirs(args.out, exist_ok=True)
    write_json(os.path.join(args.out, "schema.json"), {"languages": LANGS, "messages": schema})
    write_json(os.path.join(args.out, "en.json"),
               {"locale": "en", "messages": OrderedDict((k, english[k]) for k in schema)})
    for lang in NON_EN:
        path = os.path.join(args.out, lang + ".json")
        old = {}
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = json.load(f)
        fixed_keys = [k for k in schema if k in fixed[lang]]
        messages = OrderedDict()
        # translations added later by hand survive a re-run; fixed rows always win
        for k in schema:
            if k in fixed[lang]:
                messages[k] = fixed[lang][k]
                # fixed forms of a count inside a sentence: the sentence around them is ours
                old_value = old.get("messages", {}).get(k)
                if ("pluralSlot" in schema[k] and isinstance(messages[k], dict) and "frame" not in messages[k]
                        and isinstance(old_value, dict) and "frame" in old_value):
                    messages[k] = OrderedDict([("frame", old_value["frame"])] + list(messages[k].items()))
            elif k in old.get("messages", {}) and k not in old.get("fixed", []):
                messages[k] = old["messages"][k]
        write_json(path, OrderedDict([
            ("locale", lang),
            ("fixed", fixed_keys),
            ("notes", LANGUAGE_NOTES.get(lang, {})),
            ("messages", messages),
        ]))
    print("extract_messages: %d keys; fixed rows: %s" % (
        len(schema), ", ".join("%s %d" % (l, len(fixed[l])) for l in NON_EN)))


if __name__ == "__main__":
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    main()
