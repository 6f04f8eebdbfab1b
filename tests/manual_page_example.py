#!/usr/bin/env python3
"""The example session of a manual page, as the page renders, against a
transcript of the program.

    manual_page_example.py --mandoc PATH | --groff PATH  TRANSCRIPT  PAGE:SECTION...

TRANSCRIPT is a transcript's path without its extension (NAME.in holds the
answers, NAME.utf8.out the output in UTF-8).  What a terminal shows of that
dialogue is the output with LF line ends and every answer, as typed, after its
prompt; that must stand in the named section of every page, line for line,
so that the pages show the program's texts and table exactly.
"""
import argparse
import re
import subprocess
import sys

# The prompts after which the answer is typed on the same line.
PROMPTS = ("a = ", "b = ", "y0 = y(a) = ", "m = ", "(Y/N) ")


def terminal_view(transcript):
    with open(transcript + ".in", encoding="ascii") as answers_file:
        answers = answers_file.read().splitlines()
    with open(transcript + ".utf8.out", encoding="utf-8", newline="") as output_file:
        output = output_file.read().replace("\r\n", "\n")
    pattern = "|".join(re.escape(prompt) for prompt in PROMPTS)
    pieces = re.split("(" + pattern + ")", output)
    view = ""
    typed = iter(answers)
    for piece in pieces:
        view += piece
        if piece in PROMPTS:
            view += next(typed) + "\n"
    return view.splitlines()


def render(page, mandoc, groff):
    if mandoc:
        command = [mandoc, "-T", "utf8", "-O", "width=100", page]
    else:
        command = [groff, "-man", "-t", "-K", "utf8", "-T", "utf8", "-P", "-cbou", "-r", "LL=100n", page]
    text = subprocess.run(command, check=True, capture_output=True).stdout.decode("utf-8")
    return re.sub(".\b", "", text).splitlines()  # no overstriking for bold and underline


def section_lines(lines, section):
    start = lines.index(section) + 1
    end = next((i for i in range(start, len(lines)) if lines[i] and not lines[i][0].isspace()), len(lines))
    return lines[start:end]


def check(page, section, expected, mandoc, groff):
    lines = section_lines(render(page, mandoc, groff), section)
    starts = [i for i, line in enumerate(lines) if line.strip() == expected[0]]
    if not starts:
        return f"{page}: no line {expected[0]!r} in {section}"
    first = lines[starts[0]]
    indent = first[: len(first) - len(first.lstrip())]
    shown = [line[len(indent):] if line.startswith(indent) else line for line in lines[starts[0]:starts[0] + len(expected)]]
    for number, (want, got) in enumerate(zip(expected, shown + [""] * len(expected)), 1):
        if want != got:
            return f"{page}: line {number} of the example session in {section}:\n  page:       {got!r}\n  transcript: {want!r}"
    return None


def main():
    parser = argparse.ArgumentParser()
    renderer = parser.add_mutually_exclusive_group(required=True)
    renderer.add_argument("--mandoc")
    renderer.add_argument("--groff")
    parser.add_argument("transcript")
    parser.add_argument("pages", nargs="+", metavar="PAGE:SECTION")
    arguments = parser.parse_args()

    expected = terminal_view(arguments.transcript)
    failures = []
    for page_and_section in arguments.pages:
        page, section = page_and_section.rsplit(":", 1)
        failure = check(page, section, expected, arguments.mandoc, arguments.groff)
        if failure:
            failures.append(failure)
        else:
            print(f"{page}: the example session in {section} is the transcript's ({len(expected)} lines)")
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
