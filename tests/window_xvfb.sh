#!/usr/bin/env bash
# The real window, on a virtual X display, against the headless run of the same
# keys: the window must show, pixel for pixel, the picture the headless run ends
# on, and the run must end on the same picture.
# $1: the sprite12 binary; $2: the folder that holds SPRITES/.
set -u

fail() { echo "ÉCHEC : $*"; exit 1; }

# same_pixels PNG XWD LEFT TOP: the window's pixels in the framebuffer of Xvfb
# (XWD, 32 bits a pixel) at LEFT,TOP are the colours of the indexed PNG.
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

def shown(path, left, top, width, height):
    data = open(path, 'rb').read()
    field = struct.unpack('>25I', data[:100])
    header_size, byte_order, bits, line_bytes = field[0], field[7], field[11], field[12]
    masks, colours = field[14:17], field[19]
    if bits != 32:
        sys.exit(f'framebuffer de {bits} bits par pixel, 32 attendus')
    base = header_size + colours * 12
    order = '<' if byte_order == 0 else '>'
    shifts = [(m & -m).bit_length() - 1 for m in masks]
    rows = []
    for y in range(top, top + height):
        words = struct.unpack_from(f'{order}{width}I', data, base + y * line_bytes + left * 4)
        rows.append([tuple((v & m) >> s for m, s in zip(masks, shifts)) for v in words])
    return rows

png, xwd, left, top = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
width, height, want = png_rgb(png)
got = shown(xwd, left, top, width, height)
wrong = [(x, y) for y in range(height) for x in range(width) if got[y][x] != want[y][x]]
if wrong:
    x, y = wrong[0]
    sys.exit(f'{len(wrong)} pixels diffèrent, le premier en ({x},{y}) : fenêtre {got[y][x]}, attendu {want[y][x]}')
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

# start_window NAME: the program in a window of scale 1, its screenshot in
# $out/NAME.png and its messages in $out/NAME.err; sets run (its process) and
# wid (its window).
start_window() {
  timeout 30 "$bin" --scale 1 --screenshot "$out/$1.png" >"$out/$1.err" 2>&1 &
  run=$!
  wid=$(timeout 10 xdotool search --sync --onlyvisible --name sprite12 | head -n 1)
  if [ -z "$wid" ]; then
    kill "$run" 2>/dev/null
    fail "la fenêtre sprite12 n'est pas apparue ($(head -c 300 "$out/$1.err"))"
  fi
}

# Inside the virtual display: $2 the binary, $3 the folder of the outputs.
if [ "${1:-}" = --inside ]; then
  bin=$2 out=$3
  start_window window
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  [ "$WIDTH"x"$HEIGHT" = 640x480 ] || { kill "$run" 2>/dev/null; fail "fenêtre de ${WIDTH}x$HEIGHT avec --scale 1"; }
  # The pointer would be drawn over the window's pixels.
  xdotool mousemove 0 0
  xdotool windowfocus --sync "$wid"
  # The menu drops the keys typed during its one-second credit.
  sleep 2
  xdotool type --delay 100 2
  sleep 1
  xdotool type --delay 100 nothing
  xdotool key Return
  if command -v python3 >/dev/null; then
    # The message stays until a key: the window must come to show it.
    for _ in $(seq 20); do
      sleep 0.5
      cp "$out/Xvfb_screen0" "$out/shown.xwd"
      same_pixels "$out/headless.png" "$out/shown.xwd" "$X" "$Y" >"$out/pixels.err" 2>&1 && break
    done
    if [ -s "$out/pixels.err" ]; then
      kill "$run" 2>/dev/null
      fail "la fenêtre ne montre pas l'image du passage sans fenêtre : $(cat "$out/pixels.err")"
    fi
  else
    echo "python3 absent : les pixels de la fenêtre ne sont pas vérifiés"
  fi
  xdotool key Escape
  wait "$run"
  status=$?
  [ "$status" -eq 124 ] && fail "la fenêtre ne s'est pas fermée sur Échap dans les 30 s"
  [ "$status" -eq 0 ] || fail "code $status au lieu de 0 ($(head -c 300 "$out/window.err"))"

  # Closing the window ends the run as Échap does: the end comes out of the
  # window's module and the run still writes its picture.
  if command -v python3 >/dev/null; then
    start_window closed
    close_window "$wid" || { kill "$run" 2>/dev/null; fail "la fenêtre n'a pas pu être fermée"; }
    wait "$run"
    status=$?
    [ "$status" -eq 124 ] && fail "la fenêtre fermée, le programme tourne encore après 30 s"
    [ "$status" -eq 0 ] || fail "fenêtre fermée : code $status au lieu de 0 ($(head -c 300 "$out/closed.err"))"
    [ -s "$out/closed.png" ] || fail "fenêtre fermée : pas de capture"
  else
    echo "python3 absent : la fermeture de la fenêtre n'est pas vérifiée"
  fi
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
xvfb-run -a -s "-screen 0 800x600x24 -fbdir $out" bash "$self" --inside "$bin" "$out" || exit 1
[ -s window.png ] || fail "la fenêtre n'a pas écrit sa capture"
cmp -s headless.png window.png || fail "la capture de la fenêtre diffère de celle du passage sans fenêtre"
echo "la fenêtre montre ce que montre le passage sans fenêtre"
