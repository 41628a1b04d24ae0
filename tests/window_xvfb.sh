#!/usr/bin/env bash
# The real window, on a virtual X display with no window manager, against the
# headless run of the same keys: the window must show, pixel for pixel, the
# picture the headless run ends on, in a window, in full screen and resized, and
# the run must end on the same picture.
# $1: the sprite12 binary; $2: the folder that holds SPRITES/.
set -u

fail() { echo "ÉCHEC : $*"; exit 1; }

# same_pixels PNG XWD LEFT TOP [SCALE [AREA_LEFT AREA_TOP AREA_WIDTH AREA_HEIGHT]]:
# the framebuffer of Xvfb (XWD, 32 bits a pixel) shows the colours of the
# indexed PNG at LEFT,TOP, each pixel SCALE x SCALE (1 by default), and black
# over the rest of the area when one is given.
same_pixels() {
  python3 - "$@" <<'EOF'
import struct, sys, zlib

def png_rgb(path):
    data = open(path, 'rb').read()
    pos, idat = 8, b''
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            width, height, depth, colour_type = struct.unpack('>IIBB', body[:10])
        elif kind == b'PLTE':
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b'IDAT':
            idat += body
    if (depth, colour_type) != (8, 3):
        sys.exit(f'{path} : PNG indexé 8 bits attendu')
    raw, rows, previous = zlib.decompress(idat), [], bytearray(width)
    for y in range(height):
        start = y * (width + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + width])
        for x in range(width):
            a = line[x - 1] if x else 0
            b = previous[x]
            c = previous[x - 1] if x else 0
            if kind == 1: line[x] = (line[x] + a) & 255
            elif kind == 2: line[x] = (line[x] + b) & 255
            elif kind == 3: line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([palette[i] for i in line])
        previous = line
    return width, height, rows

class Framebuffer:
    def __init__(self, path):
        self.data = open(path, 'rb').read()
        field = struct.unpack('>25I', self.data[:100])
        header_size, byte_order, bits, self.line_bytes = field[0], field[7], field[11], field[12]
        self.width, self.height, colours = field[20], field[21], field[19]
        self.masks = field[14:17]
        if bits != 32:
            sys.exit(f'framebuffer de {bits} bits par pixel, 32 attendus')
        self.base = header_size + colours * 12
        self.order = '<' if byte_order == 0 else '>'
        self.shifts = [(m & -m).bit_length() - 1 for m in self.masks]
        self.colour_bits = self.masks[0] | self.masks[1] | self.masks[2]

    # The pixels of row y from column x on, as words that hold their colour alone.
    def words(self, x, y, count):
        words = struct.unpack_from(f'{self.order}{count}I', self.data, self.base + y * self.line_bytes + x * 4)
        return [v & self.colour_bits for v in words]

    def word(self, rgb):
        return sum(c << s for c, s in zip(rgb, self.shifts))

    def rgb(self, word):
        return tuple((word & m) >> s for m, s in zip(self.masks, self.shifts))

png, xwd, left, top = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
scale = int(sys.argv[5]) if len(sys.argv) > 5 else 1
width, height, want = png_rgb(png)
screen = Framebuffer(xwd)
if left < 0 or top < 0 or left + width * scale > screen.width or top + height * scale > screen.height:
    sys.exit(f"l'image ne tient pas dans l'écran de {screen.width}x{screen.height} en ({left},{top})")
for y in range(height * scale):
    row = [screen.word(want[y // scale][x // scale]) for x in range(width * scale)]
    got = screen.words(left, top + y, width * scale)
    if got != row:
        x = next(x for x in range(width * scale) if got[x] != row[x])
        sys.exit(f"le pixel ({x // scale},{y // scale}) de l'image est {screen.rgb(got[x])} en "
                 f"({left + x},{top + y}), {screen.rgb(row[x])} attendu")
if len(sys.argv) > 9:
    area_left, area_top, area_width, area_height = map(int, sys.argv[6:10])
    picture_columns = range(left, left + width * scale)
    for y in range(area_top, area_top + area_height):
        picture_row = top <= y < top + height * scale
        for x, word in enumerate(screen.words(area_left, y, area_width), area_left):
            if word and not (picture_row and x in picture_columns):
                sys.exit(f"({x},{y}) est {screen.rgb(word)} autour de l'image, noir attendu")
EOF
}

# close_window WID: asks the window to close, as a window manager's close
# button does (WM_DELETE_WINDOW); none runs under xvfb-run to ask it.
close_window() {
  python3 - "$1" <<'EOF'
import ctypes, sys

x11 = ctypes.CDLL('libX11.so.6')
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

class ClientMessage(ctypes.Structure):
    _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong), ('send_event', ctypes.c_int),
                ('display', ctypes.c_void_p), ('window', ctypes.c_ulong), ('message_type', ctypes.c_ulong),
                ('format', ctypes.c_int), ('data', ctypes.c_long * 5),
                ('rest', ctypes.c_long * 12)]  # an XEvent is 24 longs

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("pas d'affichage X")
window = int(sys.argv[1])
event = ClientMessage(type=33, display=display, window=window,
                      message_type=x11.XInternAtom(display, b'WM_PROTOCOLS', 0), format=32)
event.data[0] = x11.XInternAtom(display, b'WM_DELETE_WINDOW', 0)
if not x11.XSendEvent(display, window, 0, 0, ctypes.byref(event)):
    sys.exit("l'événement n'est pas parti")
x11.XFlush(display)
x11.XCloseDisplay(display)
EOF
}

# stop MESSAGE: the run under way is stopped and the test fails. SDL takes the
# signal for a close: the run ends as a closed window does, writing its files.
stop() {
  kill "$run" 2>/dev/null
  wait "$run"
  fail "$*"
}

# start_window NAME SCALE [ARGUMENTS...]: the program (with ARGUMENTS) in a
# window of scale SCALE, its screenshot in $out/NAME.png and its messages in
# $out/NAME.err; sets run (its process) and wid (its window).
start_window() {
  timeout 30 "$bin" "${@:3}" --scale "$2" --screenshot "$out/$1.png" >"$out/$1.err" 2>&1 &
  run=$!
  wid=$(timeout 10 xdotool search --sync --onlyvisible --name sprite12 | head -n 1)
  [ -n "$wid" ] || stop "la fenêtre sprite12 n'est pas apparue ($(head -c 300 "$out/$1.err"))"
  # The pointer would be drawn over the window's pixels.
  xdotool mousemove 0 0
}

# at_menu: the window has the keyboard, and the menu takes keys: it drops those
# typed during its one-second credit.
at_menu() {
  xdotool windowfocus --sync "$wid"
  sleep 2
}

# ends_with STATUS NAME: the run of NAME ends with STATUS.
ends_with() {
  wait "$run"
  local status=$?
  [ "$status" -eq 124 ] && fail "$2 : le programme tourne encore après 30 s"
  [ "$status" -eq "$1" ] || fail "$2 : code $status au lieu de $1 ($(head -c 300 "$out/$2.err"))"
}

# geometry: sets X, Y, WIDTH and HEIGHT to the window's.
geometry() { eval "$(xdotool getwindowgeometry --shell "$wid")"; }

# titled TITLE: the window's title comes to be TITLE.
titled() {
  local title=
  for _ in $(seq 20); do
    title=$(xdotool getwindowname "$wid")
    [ "$title" = "$1" ] && return
    sleep 0.5
  done
  stop "titre « $title » au lieu de « $1 »"
}

# shows WHAT LEFT TOP [SCALE [AREA...]]: the window comes to show the picture of
# the headless run there, as same_pixels checks it.
shows() {
  local what=$1
  shift
  if ! command -v python3 >/dev/null; then
    echo "python3 absent : $what n'est pas vérifié"
    return
  fi
  for _ in $(seq 20); do
    sleep 0.5
    cp "$out/Xvfb_screen0" "$out/shown.xwd"
    same_pixels "$out/headless.png" "$out/shown.xwd" "$@" >"$out/pixels.err" 2>&1 && return
  done
  stop "$what : $(cat "$out/pixels.err")"
}

# Inside the virtual display, of 1600x1200: $2 the binary, $3 the folder of the outputs.
if [ "${1:-}" = --inside ]; then
  bin=$2 out=$3
  start_window window 1
  geometry
  [ "$WIDTH"x"$HEIGHT" = 640x480 ] || stop "fenêtre de ${WIDTH}x$HEIGHT avec --scale 1"
  left=$X top=$Y
  titled "sprite12 - .\\SPRITES\\"
  at_menu
  xdotool type --delay 100 2
  sleep 1
  xdotool type --delay 100 nothing
  xdotool key Return
  # The message stays until a key: the window must come to show it.
  shows "la fenêtre ne montre pas l'image du passage sans fenêtre" "$left" "$top"

  # The full screen shows the whole picture twice as large, centred on black;
  # the window of before comes back as it was.
  xdotool key alt+Return
  shows "en plein écran" 160 120 2 0 0 1600 1200
  xdotool key alt+Return
  shows "revenue du plein écran" "$left" "$top"
  geometry
  [ "${WIDTH}x$HEIGHT+$X+$Y" = "640x480+$left+$top" ] ||
    stop "revenue du plein écran, la fenêtre est en ${WIDTH}x$HEIGHT+$X+$Y au lieu de 640x480+$left+$top"

  # Resized, the window shows the picture at the largest whole scale that fits, centred on black.
  while read -r size_x size_y scale picture_x picture_y; do
    xdotool windowmove "$wid" 0 0 windowsize "$wid" "$size_x" "$size_y"
    shows "fenêtre de ${size_x}x$size_y" "$picture_x" "$picture_y" "$scale" 0 0 "$size_x" "$size_y"
  done <<'SIZES'
1500 1100 2 110 70
1279 959 1 319 239
SIZES
  xdotool key Escape
  ends_with 0 window

  # Closing the window ends the run as Échap does: the end comes out of the
  # window's module and the run still writes its picture.
  if command -v python3 >/dev/null; then
    start_window closed 1
    close_window "$wid" || stop "la fenêtre n'a pas pu être fermée"
    ends_with 0 closed
    [ -s "$out/closed.png" ] || fail "fenêtre fermée : pas de capture"
  else
    echo "python3 absent : la fermeture de la fenêtre n'est pas vérifiée"
  fi

  # The title follows the working folder (choice 5).
  start_window folder 1
  at_menu
  xdotool type --delay 100 5
  sleep 1
  xdotool type --delay 100 sprites
  xdotool key Return
  titled "sprite12 - sprites\\"
  xdotool key Escape
  ends_with 0 folder

  # The preview plays in the window as time passes; Space pauses it, Home goes
  # back to the first frame, Échap ends it on what the headless run of the
  # same keys shows.
  start_window preview 1 preview SPRITES/MARCHE.ASE
  xdotool windowfocus --sync "$wid"
  sleep 1
  xdotool key space Home
  sleep 0.5
  xdotool key Escape
  ends_with 0 preview

  # A scale too large for the screen is lowered to the largest that fits, and said.
  start_window large 9
  geometry
  [ "$WIDTH"x"$HEIGHT" = 1280x960 ] || stop "fenêtre de ${WIDTH}x$HEIGHT avec --scale 9 sur 1600x1200"
  at_menu
  xdotool key Escape
  ends_with 0 large
  [ "$(cat "$out/large.err")" = "sprite12 : --scale 9 ne tient pas sur l'écran (1600x1200) : --scale 2" ] ||
    fail "--scale 9 sur 1600x1200 : $(cat "$out/large.err")"
  exit 0
fi

for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool absent : test sauté"; exit 77; }
done
self=$(realpath "$0")
bin=$(realpath "$1")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cp -r "$2/SPRITES" "$out/"
cd "$out" || fail "pas de dossier temporaire"

"$bin" --headless --keys '2nothing{Enter}{Esc}' --screenshot headless.png >headless.err 2>&1 ||
  fail "le passage sans fenêtre échoue : $(head -c 300 headless.err)"
# xvfb-run starts no window manager: full screen and resizes are the program's alone.
xvfb-run -a -s "-screen 0 1600x1200x24 -fbdir $out" bash "$self" --inside "$bin" "$out" || exit 1
[ -s window.png ] || fail "la fenêtre n'a pas écrit sa capture"
cmp -s headless.png window.png || fail "la capture de la fenêtre diffère de celle du passage sans fenêtre"
"$bin" preview SPRITES/MARCHE.ASE --headless --keys ' {Home}{Esc}' --screenshot preview-headless.png >preview.err 2>&1 ||
  fail "preview sans fenêtre échoue : $(head -c 300 preview.err)"
cmp -s preview-headless.png preview.png || fail "preview dans la fenêtre ne finit pas sur l'image 0 en pause"
echo "la fenêtre montre ce que montre le passage sans fenêtre"
