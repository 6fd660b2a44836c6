#!/usr/bin/env bash
# Synthesises the game's music and sound effects with sox and encodes them
# with lame. Repeatable mode, no dither and fixed encoder settings: every run
# writes the same bytes.
#   make_sounds.sh OUTPUT_DIR
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: make_sounds.sh OUTPUT_DIR" >&2
  exit 2
fi
out=$1
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

RATE=44100
sx() { sox -R -D -V1 "$@"; }
# tone FILE SECONDS WAVE HZ [effects...]
tone() {
  local file=$1 len=$2 wave=$3 hz=$4
  shift 4
  sx -n -r $RATE -c 1 -b 16 "$file" synth "$len" "$wave" "$hz" "$@"
}
silence() { sx -n -r $RATE -c 1 -b 16 "$1" trim 0 "$2"; }
mp3() { lame --quiet -m m --cbr -b 112 --resample 44.1 "$1" "$out/$2"; }

# Note frequencies (Hz).
declare -A HZ=(
  [G2]=98.00 [A2]=110.00 [B2]=123.47 [C3]=130.81 [D3]=146.83 [E3]=164.81 [F2]=87.31 [G3]=196.00
  [A3]=220.00 [B3]=246.94 [C4]=261.63 [D4]=293.66 [E4]=329.63 [F3]=174.61
  [G4]=392.00 [A4]=440.00 [B4]=493.88 [C5]=523.25 [D5]=587.33 [E5]=659.26 [F5]=698.46
  [G5]=783.99 [A5]=880.00 [B5]=987.77 [C6]=1046.50 [E6]=1318.51 [G6]=1567.98
)

# A line of notes, each LEN seconds; R is a rest.
line() {
  local file=$1 len=$2 voice=$3
  shift 3
  local parts=() i=0
  for n in "$@"; do
    local f="$work/$(basename "$file" .wav)_$i.wav"
    if [ "$n" = R ]; then
      silence "$f" "$len"
    elif [ "$voice" = lead ]; then
      tone "$f" "$len" pluck "${HZ[$n]}" fade q 0.005 "$len" 0.08 vol 0.9
    else
      tone "$f" "$len" triangle "${HZ[$n]}" fade q 0.01 "$len" 0.12 vol 0.8
    fi
    parts+=("$f")
    i=$((i + 1))
  done
  sx "${parts[@]}" "$file"
}

# ambler: four bars at 120 beats a minute, melody over a walking bass; loops.
line "$work/lead.wav" 0.25 lead \
  C5 E5 G5 E5 A5 G5 E5 D5 \
  C5 E5 A5 G5 E5 C5 D5 E5 \
  F5 A5 G5 F5 E5 C5 D5 F5 \
  G5 F5 E5 D5 B4 D5 G4 R
line "$work/bass.wav" 0.5 bass \
  C3 G3 C3 G3 A2 E3 A2 E3 F2 C3 F2 C3 G2 D3 G2 B2
# Soft chords under it, one per bar.
bar=0
for chord in "C4 E4 G4" "A3 C4 E4" "F3 A3 C4" "G3 B3 D4"; do
  notes=()
  for n in $chord; do
    tone "$work/pad${bar}_$n.wav" 2 sine "${HZ[$n]}" fade t 0.3 2 0.5
    notes+=("$work/pad${bar}_$n.wav")
  done
  sx -m "${notes[@]}" "$work/pad$bar.wav"
  bar=$((bar + 1))
done
sx "$work/pad0.wav" "$work/pad1.wav" "$work/pad2.wav" "$work/pad3.wav" "$work/pad.wav"
sx "$work/lead.wav" "$work/lead_soft.wav" lowpass 3200 reverb 35 50 70
sx -m -v 0.55 "$work/lead_soft.wav" -v 0.6 "$work/bass.wav" -v 0.25 "$work/pad.wav" "$work/ambler.wav" gain -n -4
mp3 "$work/ambler.wav" ambler.mp3

# Click: a short soft tick.
tone "$work/click.wav" 0.06 sine 1400 fade q 0.002 0.06 0.05 vol 0.7
mp3 "$work/click.wav" menuclick.mp3

# Correct: a bright rising arpeggio.
line "$work/correct_a.wav" 0.1 lead C5 E5 G5
tone "$work/correct_b.wav" 0.45 pluck "${HZ[C6]}" fade q 0.005 0.45 0.3
sx "$work/correct_a.wav" "$work/correct_b.wav" "$work/correct.wav" gain -n -3
mp3 "$work/correct.wav" correct.mp3

# Incorrect: two low, soft falling tones.
tone "$work/no_a.wav" 0.16 square 330 lowpass 1200 fade q 0.005 0.16 0.04 vol 0.5
tone "$work/no_b.wav" 0.3 square 247 lowpass 1000 fade q 0.005 0.3 0.15 vol 0.5
sx "$work/no_a.wav" "$work/no_b.wav" "$work/incorrect.wav" gain -n -9
mp3 "$work/incorrect.wav" incorrect.mp3

# Engines: two-second loops whose tones fit the loop a whole number of times.
# sound1 truck: deep diesel rumble.
tone "$work/e1a.wav" 2 sawtooth 50 lowpass 400 tremolo 20 60
tone "$work/e1b.wav" 2 brownnoise 0 lowpass 300 tremolo 10 40
sx -m "$work/e1a.wav" "$work/e1b.wav" "$work/sound1.wav" gain -n -6
mp3 "$work/sound1.wav" sound1.mp3
# sound2 car: lighter, faster hum.
tone "$work/e2a.wav" 2 sawtooth 95 lowpass 700 tremolo 32 50
tone "$work/e2b.wav" 2 pinknoise 0 lowpass 900 tremolo 16 30 vol 0.4
sx -m "$work/e2a.wav" "$work/e2b.wav" "$work/sound2.wav" gain -n -7
mp3 "$work/sound2.wav" sound2.mp3
# sound3 train: chuffing steam over a low hum.
tone "$work/e3a.wav" 2 brownnoise 0 highpass 200 lowpass 2500 tremolo 4 90
tone "$work/e3b.wav" 2 sine 40 tremolo 4 30 vol 0.6
sx -m "$work/e3a.wav" "$work/e3b.wav" "$work/sound3.wav" gain -n -6
mp3 "$work/sound3.wav" sound3.mp3

# Star chimes, one step higher for each star.
i=1
for n in C6 E6 G6; do
  hz=${HZ[$n]}
  tone "$work/s${i}a.wav" 0.7 sine "$hz" fade q 0.003 0.7 0.65
  tone "$work/s${i}b.wav" 0.7 sine "$(awk -v f="$hz" 'BEGIN { printf "%.2f", f * 2.01 }')" fade q 0.003 0.7 0.6 vol 0.3
  sx -m "$work/s${i}a.wav" "$work/s${i}b.wav" "$work/star$i.wav" gain -n -4
  mp3 "$work/star$i.wav" "star$i.mp3"
  i=$((i + 1))
done

# Coin: two quick bright notes.
tone "$work/c_a.wav" 0.07 square "${HZ[B5]}" lowpass 5000 vol 0.4
tone "$work/c_b.wav" 0.25 square "${HZ[E6]}" lowpass 5000 fade q 0 0.25 0.2 vol 0.4
sx "$work/c_a.wav" "$work/c_b.wav" "$work/coin.wav" gain -n -9
mp3 "$work/coin.wav" coinadd.mp3
