#!/usr/bin/env python3
"""The README's tables of each report's options, from the program's own help.

    tools/readme/readme_options.py PROGRAM           print the tables
    tools/readme/readme_options.py PROGRAM --write   put them into README.md between
                                                      its markers
    tools/readme/readme_options.py PROGRAM --check   exit 1 when README.md's tables are
                                                      not the help's

The help (`starcodexarium REPORT --help`) is where the options are described; the
README shows the same words as tables, so that the two never disagree.
"""
import pathlib
import re
import subprocess
import sys

BEGIN = "<!-- options of each report: made by tools/readme/readme_options.py -->"
END = "<!-- end of the options of each report -->"


def reports(program):
    """The reports' names in the order of the menu and the help."""
    text = run(program, ["--help"])
    names = []
    listing = False
    for line in text.splitlines():
        if line.startswith("Reports from the command line"):
            listing = True
            continue
        if listing:
            m = re.match(r"^  ([a-z][a-z-]+) {2,}\S", line)
            if m and not line.startswith("  starcodexarium"):
                names.append(m.group(1))
            elif line.startswith("Options of"):
                break
    return names


def run(program, arguments):
    return subprocess.run([program] + arguments, check=True, capture_output=True, text=True,
                          env={"LC_ALL": "C.UTF-8", "PATH": "/usr/bin:/bin"}).stdout


def options(help_text):
    """(option, value, meaning) of a report's help, the continuation lines joined."""
    rows = []
    for line in help_text.splitlines():
        m = re.match(r"^  (--[a-z0-9-]+)(?: (\S+))? +(.*)$", line)
        if m:
            rows.append([m.group(1), m.group(2) or "", m.group(3).strip()])
        elif rows and line.startswith(" " * 23) and line.strip():
            rows[-1][2] += " " + line.strip()
        elif rows and not line.startswith(" "):
            break
    return rows


def cell(text):
    return text.replace("|", "\\|")


def shared_options(program):
    """The options every report takes, from the program's help."""
    text = run(program, ["--help"])
    return options(text[text.index("Options of every report"):].split("\n", 1)[1])


def table(rows):
    out = ["| Option | Meaning |", "|---|---|"]
    for option, value, meaning in rows:
        shown = f"`{option} {value}`" if value else f"`{option}`"
        out.append(f"| {cell(shown)} | {cell(meaning)} |")
    return out


def tables(program):
    shared = shared_options(program)
    shared_names = [row[0] for row in shared]
    out = [BEGIN, "", "#### Every report", "Each report reads those of the initial values it needs (named under it).", ""]
    out += table(shared)
    for name in reports(program):
        help_text = run(program, [name, "--help"])
        summary = help_text.splitlines()[1].rstrip(".")
        rows = options(help_text)
        own = [row for row in rows if row[0] not in shared_names]
        reads = [row[0] for row in rows if row[0] in shared_names and row[0] not in ("--catalog", "--format")]
        out += ["", f"#### {name}", f"{summary[0].upper()}{summary[1:]}."]
        if reads:
            out.append("Reads " + ", ".join(f"`{r}`" for r in reads) + ".")
        if own:
            out += [""] + table(own)
    out += ["", END]
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    program = sys.argv[1]
    made = tables(program)
    readme = pathlib.Path(__file__).resolve().parents[2] / "README.md"
    if len(sys.argv) == 2:
        sys.stdout.write(made)
        return
    text = readme.read_text(encoding="utf-8")
    begin, end = text.find(BEGIN), text.find(END)
    if begin < 0 or end < 0:
        sys.exit("README.md lacks the markers of the options' tables")
    current = text[begin:end + len(END) + 1]
    if sys.argv[2] == "--check":
        if current != made:
            sys.exit("README.md's tables of options differ from the help: run tools/readme/readme_options.py "
                     "build/starcodexarium --write")
        return
    readme.write_text(text[:begin] + made + text[end + len(END) + 1:], encoding="utf-8")


if __name__ == "__main__":
    main()
