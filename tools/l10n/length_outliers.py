#!/usr/bin/env python3
"""Lists the texts that run much longer than their English text, for a layout check.

Each key is measured by its longest form (a plural count's sentence included), with every
placeholder counted as four characters, in UTF-16 code units. Usage:
    length_outliers.py [--ratio 1.6] [--min-english 0] [lang ...]
"""
import argparse
import json
import os
import re

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "l10n", "data")
PLACEHOLDER = re.compile(r"\{[A-Za-z]+\}")
FORMS = ("zero", "one", "two", "few", "many", "other")


def units(text):
    text = PLACEHOLDER.sub("XXXX", text.replace("{{", "{").replace("}}", "}"))
    return len(text.encode("utf-16-le")) // 2


def longest(value, messages, english_value, depth=0):
    if isinstance(value, dict) and "sameAs" in value:
        if depth > 8 or value["sameAs"] not in messages:
            return None
        return longest(messages[value["sameAs"]], messages, english_value, depth + 1)
    if isinstance(value, str):
        return units(value)
    forms = [value[f] for f in FORMS if f in value]
    frame = value.get("frame")
    if frame is None and isinstance(english_value, dict):
        frame = english_value.get("frame")
    longest_form = max(units(f) for f in forms)
    return longest_form + (units(frame) - 4 if frame else 0)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--ratio", type=float, default=1.6)
    ap.add_argument("--min-english", type=int, default=0, help="skip English texts shorter than this")
    ap.add_argument("langs", nargs="*", default=["ar", "de", "es", "fr", "it", "pt", "ru", "tr"])
    args = ap.parse_args()
    with open(os.path.join(DATA, "en.json"), encoding="utf-8") as f:
        english = json.load(f)["messages"]
    for lang in args.langs:
        with open(os.path.join(DATA, lang + ".json"), encoding="utf-8") as f:
            messages = json.load(f)["messages"]
        rows = []
        for key, value in messages.items():
            en_len = longest(english[key], english, english[key])
            own = longest(value, messages, english[key])
            if own is None or not en_len or en_len < args.min_english:
                continue
            if own > args.ratio * en_len:
                rows.append((own / en_len, key, en_len, own))
        rows.sort(reverse=True)
        print("%s: %d over %.1fx" % (lang, len(rows), args.ratio))
        for ratio, key, en_len, own in rows:
            print("  %-44s %4d -> %4d  %.2fx" % (key, en_len, own, ratio))


if __name__ == "__main__":
    main()
