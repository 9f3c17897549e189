#!/usr/bin/env python3
"""The cells of a tmux pane as an HTML page: reads `tmux capture-pane -e -p`
(the text with its SGR colour sequences) on standard input and writes a page
of one <span> a run of cells of one colour, in the 16 colours of the PC's
text mode, for a browser to take a picture of."""
import html
import re
import sys

# The PC's text-mode colours in the terminal's order (red before blue).
PALETTE = ["#000000", "#aa0000", "#00aa00", "#aa5500", "#0000aa", "#aa00aa", "#00aaaa", "#aaaaaa",
           "#555555", "#ff5555", "#55ff55", "#ffff55", "#5555ff", "#ff55ff", "#55ffff", "#ffffff"]
DEFAULT_FG, DEFAULT_BG = 7, 0


def colour(index):
    return PALETTE[index] if index < 16 else "#%02x%02x%02x" % index_rgb(index)


def index_rgb(index):
    if index >= 232:
        level = 8 + 10 * (index - 232)
        return level, level, level
    index -= 16
    steps = [0, 95, 135, 175, 215, 255]
    return steps[index // 36], steps[index // 6 % 6], steps[index % 6]


# The codes that set or clear one attribute.
FLAG_CODES = {1: ("bold", True), 22: ("bold", False), 4: ("underline", True), 24: ("underline", False),
              7: ("reverse", True), 27: ("reverse", False)}


def apply(codes, state):
    codes = codes or [0]
    i = 0
    while i < len(codes):
        code = codes[i]
        if code == 0:
            state.update(fg=DEFAULT_FG, bg=DEFAULT_BG, bold=False, reverse=False, underline=False)
        elif code in FLAG_CODES:
            name, on = FLAG_CODES[code]
            state[name] = on
        elif 30 <= code <= 37:
            state["fg"] = code - 30
        elif code == 39:
            state["fg"] = DEFAULT_FG
        elif 40 <= code <= 47:
            state["bg"] = code - 40
        elif code == 49:
            state["bg"] = DEFAULT_BG
        elif 90 <= code <= 97:
            state["fg"] = code - 90 + 8
        elif 100 <= code <= 107:
            state["bg"] = code - 100 + 8
        elif code in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
            state["fg" if code == 38 else "bg"] = codes[i + 2]
            i += 2
        i += 1


def style(state):
    fg, bg = state["fg"], state["bg"]
    if state["reverse"]:
        fg, bg = bg, fg
    text = f"color:{colour(fg)};background:{colour(bg)}"
    if state["bold"]:
        text += ";font-weight:bold"
    if state["underline"]:
        text += ";text-decoration:underline"
    return text


def main():
    state = {}
    apply([0], state)
    rows = []
    for line in sys.stdin.read().split("\n")[:25]:
        parts = []
        for piece in re.split(r"(\x1b\[[0-9;]*m)", line):
            if piece.startswith("\x1b["):
                apply([int(c) for c in piece[2:-1].split(";") if c], state)
            elif piece:
                parts.append(f'<span style="{style(state)}">{html.escape(piece)}</span>')
        rows.append("".join(parts))
    print('<!DOCTYPE html><html><head><meta charset="utf-8"><style>'
          'body{margin:0;background:#000}'
          'pre{margin:0;padding:8px;font:16px/19px "DejaVu Sans Mono",monospace;color:#aaaaaa}'
          '</style></head><body><pre>' + "\n".join(rows) + "</pre></body></html>")


main()
