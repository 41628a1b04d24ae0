#!/usr/bin/env bash
# A conversion of many files ended by a signal: SIGINT, SIGTERM and SIGHUP
# leave no temporary file and the status of the signal; every picture keeps
# its older pair or has its new one, never one of each; after SIGKILL, the
# next run in the folder removes what the dead run left, but never what a
# live run holds. No step waits for a given time: a run is held at a known
# point by a pipe nobody reads, or the outcome of any moment is accepted.
# $1: the sprite12 binary; $2: the folder that holds SPRITES/.
set -u
# shellcheck source=tests/lib.sh
source "$(dirname "$0")/lib.sh"
held=""
trap '[ -n "$held" ] && kill -9 "$held" 2>/dev/null; rm -rf "$work"' EXIT

# 300 bitmaps, each one of the samples, and the files their conversion gives.
samples=(BALLE COEUR VAISSEAU)
mkdir lot reference
for i in $(seq 100 399); do cp "SPRITES/${samples[i % 3]}.BMP" "lot/P$i.BMP"; done
for s in "${samples[@]}"; do "$bin" convert --mask --out reference "SPRITES/$s.BMP" || fail "préparation : $s"; done

# Refusals that come after the bitmaps, far more than a pipe holds.
long=$(printf 'n%.0s' $(seq 200))
missing=()
for i in $(seq 1 1200); do missing+=("absent/$long-$i.bmp"); done

older() { for i in $(seq 100 399); do echo "ancien sprite" >"lot/P$i.spt"; echo "ancien masque" >"lot/P$i.msk"; done; }
temporaries() { find lot -maxdepth 1 -name '.sprite12-*' | wc -l; }

# What each file holds, by its digest: "new" (the reference of its sample), "old", or nothing.
declare -A kind
for s in "${samples[@]}"; do
  kind[$(md5sum <"reference/$s.spt" | cut -d' ' -f1)]="new $s"
  kind[$(md5sum <"reference/$s.msk" | cut -d' ' -f1)]="new $s"
done
kind[$(echo "ancien sprite" | md5sum | cut -d' ' -f1)]=old
kind[$(echo "ancien masque" | md5sum | cut -d' ' -f1)]=old

# check WHAT [new|old|any]: each pair whole and of one run; no temporary file.
check() {
  local what=$1 want=$2 hash file i new=0 old=0
  declare -A of
  while read -r hash file; do of[$file]=${kind[$hash]:-autre}; done < <(md5sum lot/P*.spt lot/P*.msk)
  for i in $(seq 100 399); do
    local s=${samples[i % 3]} spt=${of[lot/P$i.spt]} msk=${of[lot/P$i.msk]}
    if [ "$spt" = "new $s" ] && [ "$msk" = "new $s" ]; then new=$((new + 1))
    elif [ "$spt" = old ] && [ "$msk" = old ]; then old=$((old + 1))
    else fail "$what : P$i.spt ($spt) et P$i.msk ($msk) ne sont ni l'ancienne paire ni la nouvelle"; return
    fi
  done
  [ "$want" = new ] && [ "$old" -ne 0 ] && fail "$what : $old paires anciennes"
  [ "$want" = old ] && [ "$new" -ne 0 ] && fail "$what : $new paires nouvelles"
  [ "$(temporaries)" -eq 0 ] || fail "$what : fichiers temporaires restés : $(ls -A lot | grep '^\.sprite12-' | head -3)"
}

# ended PID: waits for PID; its status (bash's word on a job that a signal
# ended is left out). A signal waits for the sync under way, which may be long
# on a busy disk: ctest's timeout is the one bound.
ended() { wait "$1"; } 2>/dev/null

# start_held LIMIT: starts convert --mask of the lot then of the missing
# names, under LIMIT open files ("" for none), and returns once the first
# refusal is read: every picture is then in a temporary file, and the run
# cannot reach its commit before the pipe is read further. A job of a script
# starts with SIGINT ignored, a command at a terminal does not: env gives it back.
start_held() {
  rm -f held.fifo && mkfifo held.fifo
  exec 3<>held.fifo
  ( [ -z "$1" ] || ulimit -n "$1"
    exec env --default-signal=INT "$bin" convert --mask lot/*.BMP "${missing[@]}" ) 2>held.fifo >/dev/null </dev/null &
  held=$!
  # Past what the bitmaps' colour 0 lets through, said as each is read.
  while read -r -t 60 first <&3; do
    case $first in *absent/*) return ;; esac
  done
  fail "aucun refus lu"
}
stop_held() { exec 3<&-; held=""; }

# 1. The whole lot, and again with so few open files that temporary files get names.
older
expect 0 "convert du lot" -- convert --mask lot/*.BMP
check "convert du lot" new
older
(ulimit -n 64; "$bin" convert --mask lot/*.BMP >/dev/null 2>err.txt) || fail "64 fichiers ouverts : $(head -c 300 err.txt)"
check "convert du lot avec 64 fichiers ouverts" new

# 2. Each signal while every picture is in a temporary file: none replaced, none left.
for sig in INT TERM HUP; do
  for limit in "" 64; do
    what="SIG$sig${limit:+, $limit fichiers ouverts}"
    older
    start_held "$limit"
    [ -z "$limit" ] || [ "$(temporaries)" -gt 0 ] || fail "$what : aucun fichier temporaire nommé avant le signal"
    kill -"$sig" "$held"
    ended "$held"; status=$?
    stop_held
    [ "$status" -eq $((128 + $(kill -l "$sig"))) ] || fail "$what : code $status"
    check "$what" old
  done
done

# 3. Each signal at moments drawn within a run's length: whatever it stops, no
# pair is split and nothing is left.
older
began=$(date +%s%N)
"$bin" convert --mask lot/*.BMP >/dev/null 2>&1
length=$(( ($(date +%s%N) - began) / 1000 ))  # µs
for round in 1 2 3 4; do
  for sig in INT TERM HUP; do
    limit=$([ $((round % 2)) -eq 0 ] && echo 64)
    older
    ( [ -z "$limit" ] || ulimit -n "$limit"
      exec env --default-signal=INT "$bin" convert --mask lot/*.BMP ) >/dev/null 2>&1 </dev/null &
    pid=$!
    pause=$(( RANDOM * 12 / 10 * length / 32768 ))
    sleep "$((pause / 1000000)).$(printf %06d $((pause % 1000000)))"
    kill -"$sig" "$pid" 2>/dev/null
    ended "$pid"; status=$?
    what="SIG$sig après ${pause} µs${limit:+, $limit fichiers ouverts}"
    case $status in
      0) check "$what (fini avant)" new ;;
      $((128 + $(kill -l "$sig")))) check "$what" any ;;
      *) fail "$what : code $status" ;;
    esac
  done
done

# 4. SIGKILL: temporary files without names leave nothing (where the file
# system has them); named ones stay until the next run in the folder, which
# leaves those of a live run, here one stopped by SIGSTOP.
older
start_held ""
kill -KILL "$held"; ended "$held"; stop_held
left=$(temporaries)
# O_TMPFILE | O_WRONLY, as on x86-64 and arm64.
if perl -e 'sysopen(my $f, $ARGV[0], 0x410001, 0600) or exit 1' lot; then
  [ "$left" -le 4 ] || fail "SIGKILL : $left fichiers temporaires restés"
fi
older
start_held 64
kill -KILL "$held"; ended "$held"; dead=$held; stop_held
[ "$(temporaries)" -gt 0 ] || fail "SIGKILL, 64 fichiers ouverts : aucun fichier temporaire n'est resté à retirer"
start_held 64
live=$held
kill -STOP "$live"
ls -A lot | grep "^\.sprite12-.*-$live-" | sort >live.txt
[ -s live.txt ] || fail "l'essai vivant n'a aucun fichier temporaire nommé"
expect 0 "convert après SIGKILL" -- convert --mask lot/P100.BMP
ls -A lot | grep "^\.sprite12-.*-$dead-" && fail "les fichiers temporaires du mort restent"
ls -A lot | grep "^\.sprite12-.*-$live-" | sort | cmp -s - live.txt || fail "des fichiers temporaires du vivant ont été retirés"
kill -TERM "$live"; kill -CONT "$live"
ended "$live"; status=$?; stop_held
[ "$status" -eq 143 ] || fail "SIGTERM de l'essai arrêté : code $status"
[ "$(temporaries)" -eq 0 ] || fail "SIGTERM de l'essai arrêté : fichiers temporaires restés"

if [ "$failures" -eq 0 ]; then echo "signaux : tout est bon"; else exit 1; fi
