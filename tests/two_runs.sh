#!/usr/bin/env bash
# Runs that write pairs into one folder take its lock in turn: a run waits
# while another holds it, says so after a second, and writes its pairs once
# it is free. Then two conversions of the same pictures into one folder at
# once, one of plain files and one behind BSAVE's header, round after round:
# every pair the folder holds at the end of a round is one run's, its sprite
# and its mask of one kind, never one file of each.
# $1: the sprite12 binary; $2: the folder that holds SPRITES/; $3: the
# bench_pictures tool; then the rounds (20), the pictures (600) and their
# side (2) of the stress, which a longer run may raise.
set -u
pictures=$(realpath "$3") rounds=${4:-20}
# shellcheck source=tests/lib.sh
source "$(dirname "$0")/lib.sh"

mkdir out
"$pictures" many "${5:-600}" "${6:-2}" "${6:-2}" >/dev/null && "$bin" convert --mask --out out many/*.BMP 2>/dev/null ||
  { echo "ÉCHEC : préparation"; exit 1; }

# The lock held by another process (util-linux's flock, on the folder): the
# conversion waits, says so, writes nothing until it is let go, then writes.
cp out/I0000.spt held.spt
flock out -c 'touch taken; while [ ! -e free ]; do sleep 0.05; done' &
holder=$!
until [ -e taken ]; do sleep 0.05; done
"$bin" convert --mask --bsave --out out many/I0000.BMP 2>waited.err &
waiting=$!
wait_line="sprite12 convert : le dossier out est pris par une autre écriture : attente de sa fin"
for _ in $(seq 200); do grep -qx "$wait_line" waited.err && break; sleep 0.05; done
grep -qx "$wait_line" waited.err ||
  fail "pas de message d'attente : $(cat waited.err)"
cmp -s out/I0000.spt held.spt || fail "la paire a été écrite sous le verrou d'un autre"
touch free
wait "$holder"
wait "$waiting" || fail "convert après l'attente : $(cat waited.err)"
[ "$(head -c 1 out/I0000.spt | od -An -tx1)" = " fd" ] && [ "$(head -c 1 out/I0000.msk | od -An -tx1)" = " fd" ] ||
  fail "la paire n'a pas été écrite une fois le verrou libre"

# The pairs of out/ whose two files are not of one kind: a BSAVE file begins
# with FDh. The first bytes of the sprites and of the masks, in the same order.
mixed() {
  local names=(out/*.spt)
  paste -d ' ' <(printf '%s\n' "${names[@]}") <(head -qc 1 "${names[@]}" | od -An -v -tx1 -w1) \
    <(head -qc 1 "${names[@]/%.spt/.msk}" | od -An -v -tx1 -w1) | awk '$2 != $3 { print $1 }'
}

# The runs take the pictures in opposite orders: while both put their files
# in place, they meet at one pair at the same moment.
mapfile -t forth < <(printf '%s\n' many/*.BMP)
mapfile -t back < <(printf '%s\n' many/*.BMP | tac)
for ((round = 1; round <= rounds; round++)); do
  "$bin" convert --mask --out out "${forth[@]}" 2>plain.err &
  plain=$!
  "$bin" convert --mask --bsave --out out "${back[@]}" 2>bsave.err &
  bsave=$!
  wait "$plain" || fail "tour $round : convert : $(cat plain.err)"
  wait "$bsave" || fail "tour $round : convert --bsave : $(cat bsave.err)"
  found=$(mixed)
  [ -z "$found" ] || fail "tour $round : $(wc -l <<<"$found") paires mêlées ($(head -n 3 <<<"$found" | tr '\n' ' '))"
  # A run that waited for the other one's lock says so, and says nothing else
  # but what each bitmap's colour 0 lets through.
  grep -vh -e "est pris par une autre écriture : attente de sa fin$" -e "transparents\? (la couleur 0 d'un BMP de 4 bits)$" \
    plain.err bsave.err | grep . &&
    fail "tour $round : un message inattendu"
done

[ "$failures" -eq 0 ] || exit 1
echo "deux conversions à la fois : $rounds tours, aucune paire mêlée"
