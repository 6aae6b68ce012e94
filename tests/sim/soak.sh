#!/bin/sh
# The soak: tarvex-sim plays GAMES seeded games of the demo to their end. It fails
# when the runner fails (a watchdog, a crash, a sanitizer report) or when the
# resident memory after the last game is more than 16 MB above what it was after the
# second (the first game fills the caches).
#   soak.sh SIM GAME_DIR GAMES OUT_PREFIX
set -e
sim=$1 game=$2 games=$3 out=$4
"$sim" --game "$game" --games "$games" --seed 1 --out "$out.jsonl" > "$out.txt"
cat "$out.txt"
awk -v games="$games" '
  /^game [0-9]+ / { n++; if (match($0, /-> [0-9.]+ MB/)) { v = substr($0, RSTART + 3, RLENGTH - 6) + 0; if (n == 2) second = v; last = v } }
  END {
    if (n != games) { print "soak: " n " of " games " games ended"; exit 1 }
    if (n >= 2 && last - second > 16) { printf "soak: resident memory grew by %.1f MB\n", last - second; exit 1 }
    printf "soak: %d games, resident memory after the second %.1f MB, after the last %.1f MB\n", n, second, last
  }' "$out.txt"
