#!/usr/bin/python3
"""Makes Vela.doc, the manual as plain text, from docs/Vela.md.

The text is in code page 437 with CRLF line ends, and no line is longer than 79
characters, so that it reads in any editor of the host's era. It knows the Markdown
the manual is written in: headings, paragraphs, lists (with code blocks inside),
fenced code blocks, pipe tables, code spans and HTML comments.

Everything it prints must exist in code page 437, so that each example reads in
Vela.doc as it runs; only a screen picture (a block after a "<!-- screen" comment),
which shows what a terminal showed, prints a letter 437 lacks without its accent.

    scripts/manual_text.py docs/Vela.md build/dist/Vela.doc
"""
import re
import sys
import textwrap
import unicodedata

WIDTH = 79
CODE_INDENT = 4

# Letters code page 437 lacks and that have no accent to drop (in screen pictures).
PLAIN_LETTERS = {"ø": "o", "Ø": "O", "ð": "d", "Ð": "D", "þ": "th", "Þ": "TH"}


def inline(text):
    """A line of Markdown as plain text: code spans lose their backticks."""
    return re.sub(r"`([^`]*)`", r"\1", text)


def wrap(text, first, rest):
    return textwrap.wrap(text, WIDTH, initial_indent=first, subsequent_indent=rest,
                         break_long_words=False, break_on_hyphens=False) or [first.rstrip()]


def code_block(lines, indent):
    """A code block as it stands, indented as far as the width allows."""
    widest = max((len(line) for line in lines), default=0)
    room = max(0, min(indent, WIDTH - widest))
    return [(" " * room + line).rstrip() for line in lines]


def cells(row):
    return [inline(cell.strip()) for cell in row.strip().strip("|").split("|")]


def table(rows):
    """A pipe table: aligned columns when they fit (the last one wrapped), else each
    row as its first cell followed by the others, one per line, with their headers."""
    header, body = cells(rows[0]), [cells(row) for row in rows[2:]]
    columns = len(header)
    widths = [max(len(r[i]) for r in [header] + body) for i in range(columns)]
    room = WIDTH - sum(widths[:-1]) - 2 * (columns - 1)
    out = []
    if room >= min(widths[-1], 24):
        def line(row):
            last = textwrap.wrap(row[-1], room, break_long_words=False) or [""]
            lead = "  ".join(cell.ljust(widths[i]) for i, cell in enumerate(row[:-1]))
            pad = " " * (len(lead) + 2 if columns > 1 else 0)
            first = (lead + "  " if columns > 1 else "") + last[0]
            return [first.rstrip()] + [(pad + more).rstrip() for more in last[1:]]
        out += line(header)
        out.append("  ".join("-" * min(w, room) if i == columns - 1 else "-" * w
                             for i, w in enumerate(widths)))
        for row in body:
            out += line(row)
        return out
    for row in body:
        out += wrap(row[0], "", "  ")
        for name, cell in zip(header[1:], row[1:]):
            out += wrap(name + ": " + cell, "    ", "      ")
        out.append("")
    return out[:-1]


def heading(level, text):
    text = inline(text)
    if level == 1:
        return ["=" * len(text), text, "=" * len(text)]
    return [text, ("=" if level == 2 else "-") * len(text)]


def convert(markdown):
    lines = markdown.split("\n")
    out = []
    i = 0

    def blank():
        if out and out[-1] != "":
            out.append("")

    screen = False
    while i < len(lines):
        line = lines[i]
        stripped = line.strip()
        if not stripped or (stripped.startswith("<!--") and stripped.endswith("-->")):
            screen = screen or stripped.startswith("<!-- screen")
            i += 1
            continue
        indent = len(line) - len(line.lstrip())
        if stripped.startswith("```"):
            j = i + 1
            while lines[j].strip() != "```":
                j += 1
            blank()
            body = [l[indent:] if l[:indent].isspace() else l for l in lines[i + 1:j]]
            if screen:
                body = [plain(l) for l in body]
                screen = False
            out += code_block(body, indent + CODE_INDENT)
            out.append("")
            i = j + 1
            continue
        heading_match = re.match(r"(#+) (.*)", line)
        if heading_match:
            blank()
            if len(heading_match.group(1)) <= 2 and out:
                out.append("")
            out += heading(len(heading_match.group(1)), heading_match.group(2))
            out.append("")
            i += 1
            continue
        if stripped.startswith("|"):
            j = i
            while j < len(lines) and lines[j].strip().startswith("|"):
                j += 1
            blank()
            out += table(lines[i:j])
            out.append("")
            i = j
            continue
        item = re.match(r"( *)(- |\d+\. )(.*)", line)
        # A paragraph, or a list item: the lines up to a blank line or the next item.
        j = i + 1
        while j < len(lines) and lines[j].strip() and not re.match(r" *(- |\d+\. |```|\||#)", lines[j]):
            j += 1
        if item:
            text = " ".join([item.group(3)] + [l.strip() for l in lines[i + 1:j]])
            lead = item.group(1)
            out += wrap(inline(text), lead + item.group(2), lead + " " * len(item.group(2)))
        else:
            blank()
            text = " ".join(l.strip() for l in lines[i:j])
            out += wrap(inline(text), " " * indent, " " * indent)
            out.append("")
        i = j
    while out and out[-1] == "":
        out.pop()
    return out


def plain(text):
    """A line of a screen picture with each letter code page 437 lacks made plain."""
    out = ""
    for ch in text:
        try:
            ch.encode("cp437")
            out += ch
        except UnicodeEncodeError:
            out += PLAIN_LETTERS.get(ch) or unicodedata.normalize("NFD", ch)[0]
    return out


def to_cp437(text):
    """The text in code page 437; a character it lacks stops the conversion."""
    try:
        return text.encode("cp437")
    except UnicodeEncodeError as error:
        number = text.count("\n", 0, error.start)
        line = text.split("\n")[number].rstrip("\r")
        raise SystemExit(f"manual_text: {text[error.start]!r}, which code page 437 lacks, in line "
                         f"{number + 1} of the text (only a screen picture may show it): {line}")


def main():
    if len(sys.argv) != 3:
        raise SystemExit("usage: manual_text.py MANUAL.md OUT.doc")
    with open(sys.argv[1], encoding="utf-8") as source:
        lines = convert(source.read())
    for number, line in enumerate(lines, 1):
        if len(line) > WIDTH:
            raise SystemExit(f"manual_text: line {number} is {len(line)} characters wide: {line}")
    with open(sys.argv[2], "wb") as doc:
        doc.write(to_cp437("\r\n".join(lines) + "\r\n"))


if __name__ == "__main__":
    main()
