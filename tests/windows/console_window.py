"""Wine's console window under Xvfb, for console_window_test.sh (Debian's
python3-xlib; no window manager):
  window TEXT              ID WIDTH HEIGHT of the shown window whose name holds TEXT
  close ID                 WM_DELETE_WINDOW, as a window manager sends it for
                           the close button
  colours PPM COLUMN ROW   the background and the foreground of a character
                           cell (8 x 16 pixels) of a picture of the window, as
                           RRGGBB, "-" for a cell of one colour
  cursor PPM COLUMN ROW BG pixel rows of the cell inverted over the background
                           BG: the console's cursor (0 while it blinks off)
"""
import sys
from collections import Counter

CELL_WIDTH, CELL_HEIGHT = 8, 16


def find_window(text):
    from Xlib import X, display

    d = display.Display()
    for w in d.screen().root.query_tree().children:
        if w.get_attributes().map_state != X.IsViewable:
            continue
        name = w.get_wm_name()
        if isinstance(name, bytes):
            name = name.decode("latin-1")
        if name and text in name:
            g = w.get_geometry()
            print(w.id, g.width, g.height)
            return 0
    return 1


def close_window(window_id):
    from Xlib import X, display, protocol

    d = display.Display()
    w = d.create_resource_object("window", window_id)
    protocols = d.intern_atom("WM_PROTOCOLS")
    delete = d.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=w, client_type=protocols,
                                         data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    w.send_event(event, event_mask=X.NoEventMask)
    d.flush()
    return 0


def read_ppm(path):
    data = open(path, "rb").read()
    fields, at = [], 0
    while len(fields) < 4:  # P6 WIDTH HEIGHT MAXVAL, then one blank
        while data[at:at + 1].isspace():
            at += 1
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    width, height, depth = int(fields[1]), int(fields[2]), 2 if int(fields[3]) > 255 else 1
    pixels = data[at + 1:]
    return width, height, pixels if depth == 1 else pixels[::2]  # the high byte of each channel


def cell_rows(path, column, row):
    """The cell's pixels as rows of RRGGBB."""
    width, _, pixels = read_ppm(path)
    rows = []
    for y in range(row * CELL_HEIGHT, (row + 1) * CELL_HEIGHT):
        line = []
        for x in range(column * CELL_WIDTH, (column + 1) * CELL_WIDTH):
            at = (y * width + x) * 3
            line.append(pixels[at:at + 3].hex().upper())
        rows.append(line)
    return rows


def colours(path, column, row):
    counts = Counter(p for line in cell_rows(path, column, row) for p in line).most_common(2)
    print(counts[0][0], counts[1][0] if len(counts) > 1 else "-")
    return 0


def cursor(path, column, row, background):
    inverted = "%06X" % (int(background, 16) ^ 0xFFFFFF)
    print(sum(all(p == inverted for p in line) for line in cell_rows(path, column, row)))
    return 0


def main(args):
    if args[0] == "window":
        return find_window(args[1])
    if args[0] == "close":
        return close_window(int(args[1]))
    if args[0] == "colours":
        return colours(args[1], int(args[2]), int(args[3]))
    if args[0] == "cursor":
        return cursor(args[1], int(args[2]), int(args[3]), args[4])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
