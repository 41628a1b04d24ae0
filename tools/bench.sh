#!/usr/bin/env bash
# Measures sprite12 in a Release build (build-release/): conversions against
# cp of the same files, the viewers' drawing, the memory a huge PNG takes to
# be refused, the time and memory of GIFs whose images lie off their screen
# and of hostile Aseprite files at growing counts, palette against pngquant
# on the montage of the same pictures, convert --dither against convert, and
# the palettes' quality against pngquant's (tools/bench_palettes.sh).
# Each timing is the median of rounds in
# which the two sides alternate, so that the machine's load weighs on both
# alike. Timings live here, never in the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
# GNU time, for the peak memory of a run.
bash tools/install-deps.sh time
jobs=$(nproc); [ "$jobs" -gt 4 ] && jobs=4
# Quiet unless the build fails.
mkdir -p build-release
if ! { cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF &&
       cmake --build build-release -j "$jobs" --target sprite12 bench_pictures bench_writes bench_aseprite make_samples palette_score; } >build-release/build.log 2>&1; then
  cat build-release/build.log >&2
  exit 1
fi
bin=$PWD/build-release/sprite12
make=$PWD/build-release/tools/bench_pictures
writes=$PWD/build-release/tools/bench_writes
aseprite=$PWD/build-release/tools/bench_aseprite
# On the disk of the build, not in /tmp, which may be a RAM disk: the sync of
# the durable writes would cost nothing there.
work=$(mktemp -d -p "$PWD/build-release")
trap 'rm -rf "$work"' EXIT
cd "$work"

"$make" big 100 255 255
"$make" small 1000 16 16
"$make" one 1 16 16
"$make" SPRITES 1 255 255
cp SPRITES/I0000.BMP SPRITES/PAL.BMP

now() { date +%s%N; }
# The median of the numbers on standard input.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# versus ROUNDS A B [PREPARE]: the median of A's time over B's, the two run by
# turns, PREPARE (if any) run before each of them, out of the timing.
versus() {
  local rounds=$1 a=$2 b=$3 prepare=${4:-true} i first second t0 t1 t2 t3
  for ((i = 0; i < rounds; i++)); do
    if ((i % 2 == 0)); then first=$a second=$b; else first=$b second=$a; fi
    "$prepare"; t0=$(now); "$first"; t1=$(now)
    "$prepare"; t2=$(now); "$second"; t3=$(now)
    if ((i % 2 == 0)); then
      echo "$(( (t1 - t0) * 1000 / (t3 - t2) ))"
    else
      echo "$(( (t3 - t2) * 1000 / (t1 - t0) ))"
    fi
  done | median | awk '{ printf "%.2f", $1 / 1000 }'
}

# The two sides measured against cp: the bitmaps of $folder converted, and
# the files that conversion writes written again by the same writer with
# nothing to convert, what the safe writes cost by themselves.
converting() { "$bin" convert --mask --out out "$folder"/*.BMP; }
writing() { "$writes" out "$folder".files/*; }
# What they are measured against: cp of the bitmaps; and the same bytes
# written durably, as convert --mask writes them, as many files (the bitmaps
# to two folders) and one sync of the file system.
copying() { cp "$folder"/*.BMP copy/; }
copyingTwice() { cp "$folder"/*.BMP copy/ && cp "$folder"/*.BMP copy2/ && sync -f copy; }
# Empty folders for the next side, once everything written before it is on
# the disk, so that neither side pays for the other's writes.
fresh() { rm -rf out copy copy2 && mkdir out copy copy2 && sync; }

# ratio ROUNDS FOLDER SIDE REFERENCE: SIDE of FOLDER's bitmaps against REFERENCE.
ratio() {
  folder=$2
  versus "$1" "$3" "$4" fresh
}

# micro ROUNDS KEYS: microseconds a run with KEYS takes beyond the same run
# without them, over the number of repeated steps COUNT.
micro() {
  local rounds=$1 prefix=$2 repeated=$3 count=$4 i t0 t1 t2 keys
  keys=$prefix
  for ((i = 0; i < count; i++)); do keys+=$repeated; done
  for ((i = 0; i < rounds; i++)); do
    t0=$(now); "$bin" --headless --keys "$prefix" >/dev/null 2>&1 || true; t1=$(now)
    "$bin" --headless --keys "$keys" >/dev/null 2>&1 || true; t2=$(now)
    echo "$(( ((t2 - t1) - (t1 - t0)) / count / 1000 ))"
  done | median
}

"$bin" convert --mask SPRITES/I0000.BMP
for folder in big small one; do
  mkdir "$folder".files && "$bin" convert --mask --out "$folder".files "$folder"/*.BMP
done
echo "convert --mask de 100 BMP de 255x255 / cp des mêmes fichiers : $(ratio 11 big converting copying)"
echo "  leurs .spt et .msk écrits seuls, sans conversion / ce cp    : $(ratio 11 big writing copying)"
echo "convert --mask de 100 BMP de 255x255 / cp deux fois + sync -f : $(ratio 11 big converting copyingTwice)"
echo "  leurs .spt et .msk écrits seuls / cp deux fois + sync -f    : $(ratio 11 big writing copyingTwice)"
echo "convert --mask de 1000 BMP de 16x16 / cp des mêmes fichiers   : $(ratio 11 small converting copying)"
echo "  leurs .spt et .msk écrits seuls, sans conversion / ce cp    : $(ratio 11 small writing copying)"
echo "convert --mask d'un BMP de 16x16 / cp du même fichier         : $(ratio 51 one converting copying)"
echo "  ses .spt et .msk écrits seuls, sans conversion / ce cp      : $(ratio 51 one writing copying)"
echo "µs par dessin de l'afficheur, 255x255 (flèche droite)          : $(micro 11 '2I0000{Enter}' '{Right}' 200)"
echo "µs par affichage d'un sprite 255x255 (choix 1, liste comprise) : $(micro 11 '1' 'I0000{Enter}x' 200)"

# peak ARGS...: the largest resident memory of sprite12 ARGS... in MB, and
# its time in seconds, whatever its status.
peak() { /usr/bin/time -f '%M %e' "$bin" "$@" 2>&1 >/dev/null | tail -n 1 | awk '{ printf "%.1f Mo, %s s", $1 / 1024, $2 }'; }
# 4096x4096 at 16 bits, 100 MB of pixels in a file of a few hundred KB; a
# sheet of 1280x1024, the most pixels a sheet may have, in the same colour
# (the standard blue), whose 5120 frames of 16x16 are converted.
ppmmake rgb:00/00/aa 4096 4096 | pamdepth 65535 | pnmtopng -force > huge16.png
ppmmake rgb:00/00/aa 1280 1024 | pamdepth 65535 | pnmtopng -force > sheet16.png
echo "mémoire de sprite12 help, pour comparer                        : $(peak help)"
echo "refus d'un PNG 16 bits de 4096x4096 par convert                : $(peak convert huge16.png)"
echo "  par convert --grid 16x16                                     : $(peak convert --grid 16x16 huge16.png)"
echo "  par info                                                     : $(peak info huge16.png)"
echo "  par render --over                                            : $(peak render SPRITES/I0000.spt --over huge16.png --mask SPRITES/I0000.msk -o o.png)"
echo "convert --mask --grid 16x16 d'un PNG 16 bits de 1280x1024      : $(peak convert --mask --grid 16x16 sheet16.png)"
# A GIF of a 1x1 screen under images of 32767x40 in one colour, pamtogif's
# one image (2 KB) again and again: all but one pixel of each off the screen.
ppmmake rgb:ff/00/00 32767 40 | pamtogif >wide.gif 2>/dev/null
tail -c +20 wide.gif | head -c -1 >wide.image
# offscreen COUNT: that GIF of COUNT images on standard output.
offscreen() {
  local i
  head -c 6 wide.gif; printf '\x01\x00\x01\x00'; head -c 19 wide.gif | tail -c 9
  for ((i = 0; i < $1; i++)); do echo wide.image; done | xargs cat
  printf ';'
}
offscreen 1000 >offscreen1000.gif
offscreen 4096 >offscreen4096.gif
echo "info --nearest d'un GIF 1x1 de 1000 images de 32767x40 (2 Mo)  : $(peak info --nearest offscreen1000.gif)"
echo "  de 4096 images (8 Mo)                                        : $(peak info --nearest offscreen4096.gif)"

# Hostile Aseprite files of a few bytes a layer or a frame, at growing counts
# (tools/bench_aseprite): N image layers under N - 1 nested groups, flat or
# each group composited on its own; N frames of 1x1 that each change a
# palette claiming 65,536 entries (--nearest, since each frame's own table
# keeps no indices); a sheet of N frames whose N tags have one name, for
# info --basic. Time and memory grow as N does.
for n in 1000 10000 65535; do
  for kind in nested composited; do
    "$aseprite" "$kind" "$n" "$kind$n.aseprite"
    printf '%-64s : %s\n' "info de $n calques sous $((n - 1)) groupes ($kind)" "$(peak info "$kind$n.aseprite")"
  done
done
for n in 512 4096; do
  "$aseprite" palettes "$n" "palettes$n.aseprite"
  printf '%-64s : %s\n' "info de $n images changeant une palette de 65536 couleurs" "$(peak info --nearest "palettes$n.aseprite")"
done
for n in 2000 8000 32000; do
  "$aseprite" tags "$n" "T$n.ASE"
  "$bin" convert "T$n.ASE" 2>/dev/null
  printf '%-64s : %s\n' "info --basic de $n images à $n étiquettes « marche »" "$(peak info --basic "T$n.spt")"
done

# 100 pictures of 64x64 in true colour, pixel art and waves of many colours;
# pngquant gets their montage, side by side (ImageMagick), as one picture.
for kind in art many; do
  "$make" "$kind" 100 64 64 "$kind"
  convert "$kind"/*.BMP +append "PNG24:$kind.png"
  "$bin" palette -o "$kind.pal.bmp" "$kind"/*.BMP >/dev/null
done
mkdir -p dithered
for kind in art many; do
  eval "palette_$kind() { \"\$bin\" palette -o $kind.pal.bmp $kind/*.BMP >/dev/null; }"
  eval "pngquant_$kind() { pngquant 16 --posterize 2 --nofs --force -o $kind.q.png $kind.png; }"
  for dither in none ordered diffusion; do
    eval "convert_${kind}_$dither() { \"\$bin\" convert --mask --out dithered --palette $kind.pal.bmp --dither $dither $kind/*.BMP 2>/dev/null; }"
  done
done
echo "palette de 100 images 64x64 de pixel art / pngquant du montage : $(versus 11 palette_art pngquant_art)"
echo "palette de 100 images 64x64 de milliers de couleurs / pngquant   : $(versus 11 palette_many pngquant_many)"
for kind in art many; do
  for dither in ordered diffusion; do
    printf '%-64s : %s\n' "convert --dither $dither / --dither none, les mêmes 100 ($kind)" \
      "$(versus 11 "convert_${kind}_$dither" "convert_${kind}_none")"
  done
done

# The palettes on pictures of every kind, in CIEDE2000, and palette's time.
bash "$root/tools/bench_palettes.sh" "$(dirname "$make")" "$bin"
