#!/usr/bin/env python3
"""Turns src/l10n/data/*.json into the C++ message catalogue (run by the build).

Writes into OUT_DIR:
  app_localizations.h          AppLocalizations with one typed accessor per key, and the
                               nine language classes
  app_localizations_keys.cpp   accessor bodies and the key-name table
  message_table_<lang>.cpp     one text table per language

Texts are stored as UTF-16 literals in which a placeholder is the code point U+E000 plus the
argument's position; a plural message stores six forms and, where its count sits inside a
larger sentence, a frame whose U+E0FF marks the chosen form. A language without its own text
for a key has an empty entry and the catalogue falls back to English.
"""
import json
import os
import re
import sys

FORMS = ["zero", "one", "two", "few", "many", "other"]
CLASS_SUFFIX = {"ar": "Ar", "de": "De", "en": "En", "es": "Es", "fr": "Fr", "it": "It", "pt": "Pt",
                "ru": "Ru", "tr": "Tr"}
PH = re.compile(r"\{\{|\}\}|\{([A-Za-z]+)\}|[{}]")
SLOT_MARK = 0xE0FF


class DataError(Exception):
    pass


def load(data_dir):
    with open(os.path.join(data_dir, "schema.json"), encoding="utf-8") as f:
        schema = json.load(f)
    langs = schema["languages"]
    messages = {}
    for lang in langs:
        with open(os.path.join(data_dir, lang + ".json"), encoding="utf-8") as f:
            messages[lang] = json.load(f)["messages"]
    return langs, schema["messages"], messages


def encode(pattern, names, slot=None):
    """Pattern text -> list of UTF-16 code units with placeholder marks."""
    out = []
    pos = 0
    for m in PH.finditer(pattern):
        out.extend(units(pattern[pos:m.start()]))
        tok = m.group(0)
        if tok == "{{":
            out.extend(units("{"))
        elif tok == "}}":
            out.extend(units("}"))
        elif m.group(1):
            name = m.group(1)
            if slot and name == slot:
                out.append(SLOT_MARK)
            elif name in names:
                out.append(0xE000 + names.index(name))
            else:
                raise DataError("unknown placeholder {%s}" % name)
        else:
            raise DataError("lone brace in %r" % pattern)
        pos = m.end()
    out.extend(units(pattern[pos:]))
    return out


def units(text):
    data = text.encode("utf-16-le")
    return [data[i] | (data[i + 1] << 8) for i in range(0, len(data), 2)]


def resolve(lang, key, messages, seen=()):
    """The value of key in lang with aliases followed; None when the language has none."""
    value = messages[lang].get(key)
    if isinstance(value, dict) and "sameAs" in value:
        target = value["sameAs"]
        if target in seen:
            raise DataError("alias loop at %s" % key)
        return resolve(lang, target, messages, seen + (key,))
    return value


def literal(code_units):
    parts = []
    i = 0
    while i < len(code_units):
        u = code_units[i]
        if 0xD800 <= u < 0xDC00 and i + 1 < len(code_units):
            cp = 0x10000 + ((u - 0xD800) << 10) + (code_units[i + 1] - 0xDC00)
            parts.append("\\U%08x" % cp)
            i += 2
            continue
        if chr(u) in '\\"?':
            parts.append("\\" + chr(u))
        elif 0x20 <= u < 0x7F:
            parts.append(chr(u))
        elif u < 0xA0:
            parts.append("\\%03o" % u)  # control characters cannot be written as \u escapes
        else:
            parts.append("\\u%04x" % u)
        i += 1
    return "".join(parts)


def build_table(lang, langs, schema, messages):
    """Returns (pool, entries): pool is a list of code units, entries (kind, first span)."""
    spans = []
    pool = []
    entries = []

    def add_span(code_units):
        spans.append((len(pool), len(code_units)))
        pool.extend(code_units)
        pool.append(0)  # keeps every text NUL-terminated for fromRawData users

    for key, meta in schema.items():
        names = [p[0] for p in meta["params"]]
        value = resolve(lang, key, messages)
        if value is None:
            entries.append((0, 0))
            continue
        try:
            if isinstance(value, str):
                first = len(spans)
                add_span(encode(value, names))
                entries.append((1, first))
            else:
                slot = meta.get("pluralSlot")
                first = len(spans)
                for form in FORMS:
                    if form in value:
                        add_span(encode(value[form], names))
                    else:
                        spans.append((0, -1))
                frame = value.get("frame")
                if slot and frame is None:
                    english = resolve("en", key, messages)
                    frame = english.get("frame") if isinstance(english, dict) else None
                if frame is not None:
                    add_span(encode(frame, names, slot))
                else:
                    spans.append((0, -1))
                entries.append((2, first))
        except DataError as e:
            raise DataError("%s/%s: %s" % (lang, key, e))
    return pool, spans, entries


def cpp_type(t):
    return {"int": "qint64", "text": "const QString &", "any": "const QVariant &"}[t]


def arg_expr(name, t):
    if t == "int":
        return "QString::number(%s)" % name
    if t == "any":
        return "%s.toString()" % name
    return name


def write_if_changed(path, text):
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def generate(data_dir, out_dir):
    langs, schema, messages = load(data_dir)
    keys = list(schema)
    for lang in langs:
        for key in messages[lang]:
            if key not in schema:
                raise DataError("%s: unknown key %s" % (lang, key))
    for key in keys:
        if key not in messages["en"]:
            raise DataError("en: missing key %s" % key)

    h = ["// Generated from src/l10n/data by tools/l10n/generate_catalogue.py; do not edit.",
         "#pragma once", "", "#include \"l10n/app_localizations_base.h\"", "", "namespace tavoro {", "",
         "class AppLocalizations : public AppLocalizationsBase {",
         "public:",
         "    static constexpr int kMessageCount = %d;" % len(keys), ""]
    cpp = ["// Generated from src/l10n/data by tools/l10n/generate_catalogue.py; do not edit.",
           "#include \"app_localizations.h\"", "", "namespace tavoro {", "",
           "const l10n::KeyInfo kAppLocalizationsKeys[%d] = {" % len(keys)]
    for key in keys:
        meta = schema[key]
        names = [p[0] for p in meta["params"]]
        count_index = names.index(meta["count"]) if "count" in meta else -1
        cpp.append("    {\"%s\", %d, %d}," % (key, len(names), count_index))
    cpp += ["};", ""]
    for i, key in enumerate(keys):
        meta = schema[key]
        params = meta["params"]
        decl_args = ", ".join("%s %s" % (cpp_type(t), n) for n, t in params)
        h.append("    QString %s(%s) const;" % (key, decl_args))
        body_args = ", ".join(arg_expr(n, t) for n, t in params)
        if "count" in meta:
            body = "return pluralMessage(%d, %s, {%s});" % (i, meta["count"], body_args)
        elif params:
            body = "return formatMessage(%d, {%s});" % (i, body_args)
        else:
            body = "return constantMessage(%d);" % i
        cpp.append("QString AppLocalizations::%s(%s) const { %s }" % (key, decl_args, body))
    h += ["", "protected:", "    using AppLocalizationsBase::AppLocalizationsBase;", "};", ""]
    for lang in langs:
        cls = "AppLocalizations" + CLASS_SUFFIX[lang]
        h += ["extern const l10n::MessageTable kMessageTable%s;" % CLASS_SUFFIX[lang],
              "class %s final : public AppLocalizations {" % cls,
              "public:",
              "    %s() : AppLocalizations(QStringLiteral(\"%s\"), kMessageTable%s) {}" % (
                  cls, lang, CLASS_SUFFIX[lang]),
              "};", ""]
    h += ["} // namespace tavoro", ""]
    cpp += ["", "} // namespace tavoro", ""]
    os.makedirs(out_dir, exist_ok=True)
    write_if_changed(os.path.join(out_dir, "app_localizations.h"), "\n".join(h))
    write_if_changed(os.path.join(out_dir, "app_localizations_keys.cpp"), "\n".join(cpp))

    for lang in langs:
        pool, spans, entries = build_table(lang, langs, schema, messages)
        suffix = CLASS_SUFFIX[lang]
        out = ["// Generated from src/l10n/data/%s.json; do not edit." % lang,
               "#include \"app_localizations.h\"", "", "namespace tavoro {", "namespace {", ""]
        # one literal per text keeps lines short; the pool is their concatenation
        out.append("const char16_t messagePool%s[] =" % suffix)
        start = 0
        for off, length in spans:
            if length < 0:
                continue
            chunk = pool[off:off + length + 1]
            out.append("    u\"%s\"" % literal(chunk))
        out.append("    ;")
        out.append("const l10n::TextSpan messageSpans%s[] = {" % suffix)
        out += ["    {%d, %d}," % s for s in spans] or ["    {0, -1},"]
        out.append("};")
        out.append("const l10n::MessageEntry messageEntries%s[] = {" % suffix)
        out += ["    {%d, %d}," % e for e in entries]
        out.append("};")
        out += ["", "} // namespace", "",
                "const l10n::MessageTable kMessageTable%s{u\"%s\", messagePool%s, messageSpans%s, messageEntries%s, %d};"
                % (suffix, lang, suffix, suffix, suffix, len(entries)),
                "", "} // namespace tavoro", ""]
        write_if_changed(os.path.join(out_dir, "message_table_%s.cpp" % lang), "\n".join(out))


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: generate_catalogue.py <data dir> <out dir>")
    try:
        generate(sys.argv[1], sys.argv[2])
    except DataError as e:
        sys.exit("generate_catalogue: %s" % e)


if __name__ == "__main__":
    main()
