#!/usr/bin/env bash
# The palettes' benchmark: on the pictures of make_samples --palettes,
# palette + convert --palette of each sprite12 given, against pngquant 16
# --posterize 2 --nofs (every colour put on the DAC's nearest levels by the scorer), scored
# by palette_score: mean and 95th percentile of CIEDE2000 over the opaque
# pixels, per picture and for the set of five characters sharing one
# palette (pngquant on their montage); then the time palette takes on the
# level picture of 1,500 colours and on the set.
#   bench_palettes.sh TOOLS SPRITE12 [SPRITE12...]
# TOOLS is the folder of make_samples and palette_score; with several
# sprite12, the columns go in their order (before, after). With PICTURES=DIR,
# the PNGs of DIR (real art from elsewhere, say) are scored instead, one by one.
set -euo pipefail
tools=$(realpath "$1"); shift
bins=(); for bin in "$@"; do bins+=("$(realpath "$bin")"); done
set -- "${bins[@]}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
if [ -n "${PICTURES:-}" ]; then
  mkdir corpus && cp "$PICTURES"/*.PNG corpus/
else
  "$tools/make_samples" --palettes corpus
fi
set=(corpus/PERSO1.PNG corpus/PERSO2.PNG corpus/PERSO3.PNG corpus/PERSO4.PNG corpus/PERSO5.PNG)

# ours N SPRITE12 PICTURE...: one palette for the pictures, each converted
# onto it and drawn back by render; the score of them all.
ours() {
  local n=$1 bin=$2 pairs=() picture name; shift 2
  mkdir -p "out$n"
  "$bin" palette -o "out$n/PAL.BMP" "$@" >/dev/null
  for picture in "$@"; do
    name=$(basename "$picture" .PNG)
    # A picture convert refuses (past 32,767 bytes of image) is said so.
    if ! "$bin" convert --palette "out$n/PAL.BMP" --out "out$n" "$picture" >/dev/null 2>&1; then printf '   refusée '; return; fi
    "$bin" render "out$n/$name.spt" --palette "out$n/PAL.BMP" -o "out$n/$name.png" >/dev/null
    pairs+=("$picture" "out$n/$name.png")
  done
  "$tools/palette_score" "${pairs[@]}" | awk '{ printf "%5.2f %5.2f", $1, $2 }'
}
theirs() {
  pngquant 16 --posterize 2 --nofs --force -o q.png "$1"
  "$tools/palette_score" "$1" q.png | awk '{ printf "%5.2f %5.2f", $1, $2 }'
}

header="image                 couleurs"
for ((n = 1; n <= $#; n++)); do header+="  sprite12 $n (moy. p95)"; done
echo "$header  pngquant (moy. p95)"
for picture in corpus/*.PNG; do
  line=$(printf '%-20s %9s' "$(basename "$picture" .PNG)" "$(convert "$picture" -format %k info:)")
  n=0
  for bin in "$@"; do n=$((n + 1)); line+="   $(ours $n "$bin" "$picture")      "; done
  echo "$line   $(theirs "$picture")"
done
[ -n "${PICTURES:-}" ] && exit 0
convert "${set[@]}" -background none +append montage.png
line=$(printf '%-20s %9s' "PERSO1-5 (ensemble)" "$(convert montage.png -format %k info:)")
n=0
for bin in "$@"; do n=$((n + 1)); line+="   $(ours $n "$bin" "${set[@]}")      "; done
echo "$line   $(theirs montage.png)"

# seconds N COMMAND...: the median of N runs' times, in seconds.
seconds() {
  local n=$1 i t0 t1; shift
  for ((i = 0; i < n; i++)); do
    t0=$(date +%s%N); "$@" >/dev/null; t1=$(date +%s%N)
    echo $(( (t1 - t0) / 1000000 ))
  done | sort -n | awk '{ v[NR] = $1 } END { printf "%.3f s", v[int((NR + 1) / 2)] / 1000 }'
}
for what in level set; do
  if [ "$what" = level ]; then args=(corpus/NIVEAU.PNG); label="palette du niveau de 1509 couleurs"; else args=("${set[@]}"); label="palette des cinq personnages"; fi
  line=$(printf '%-40s' "$label")
  for bin in "$@"; do line+="  $(seconds 5 "$bin" palette -o t.bmp "${args[@]}")"; done
  echo "$line  pngquant : $(seconds 5 pngquant 16 --posterize 2 --nofs --force -o q.png "${args[0]}")"
done
