#!/usr/bin/env bash
# Characters beyond ASCII typed through the real terminal are characters:
# in the contest-name prompt they are part of the name (code page 437 bytes
# in the file name), in the setup form and the call field they are refused
# like any other character those fields do not take, and none of them acts
# as an Alt key (o-acute was Alt-S, o-slash Alt-X, e-grave Alt-H, i-acute
# Alt-M, e-acute Alt-I). Once with UTF-8, once with a Latin-2 terminal.
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_open "$@"

step() { tmux_wait_for "$1" "${2:-10}" || fail "${CONTEXT:-}: no \"$1\" on the screen: $(tmux_capture)"; }

# type_text TEXT: the characters of TEXT as the terminal sends them: UTF-8,
# or with $LATIN2 set, one ISO-8859-2 byte each.
type_text() {
  if [ -n "${LATIN2:-}" ]; then
    tmux_send -H $(printf '%s' "$1" | iconv -f UTF-8 -t ISO-8859-2 | od -An -tx1)
  else
    tmux_send -l "$1"
  fi
}

# run_contest FOLDER ENV: a new contest named by typing z-dot o-acute
# l-stroke w at the prompt, the operator's name typed with $ACCENTS and
# those, one entry whose call has $ACCENTS between its letters, then Alt-X.
run_contest() {
  local folder=$1 env=$2
  mkdir -p "$folder"
  cp "$work/ZOVIDA.DAT" "$folder/"
  tmux_start "bash --norc -c 'cd $folder && env $env $BUILD/ravnlog; echo \$? > $folder/exit.status'"
  step "Enter file name (max. 8 char) :" 20
  type_text "żółw"
  # o-acute stands in the name as typed; the other two have no glyph.
  # (A Latin-2 program writes Latin-2, which the tmux pane cannot show.)
  [ -n "${LATIN2:-}" ] || step "Enter file name (max. 8 char) : ów"
  tmux_send Enter
  step "C  A  L  L      :"
  tmux_send "sp5abc" Enter
  step "3. MIX"
  tmux_send "3" Enter
  tmux_send "jan "
  type_text "${ACCENTS}żółw"
  tmux_send Enter "krakow" Enter Enter
  setup_to_log
  tmux_send "dl1"
  type_text "$ACCENTS"
  tmux_send "abc"
  step "DL1ABC"
  sleep 0.3
  local screen
  screen=$(tmux_capture)
  for opened in " SEARCH " "Are you sure" "C O M M A N D S"; do
    grep -qF "$opened" <<<"$screen" && fail "$CONTEXT: a typed character opened \"$opened\": $screen"
  done
  grep -qF "STATISTICS" <<<"$screen" || fail "$CONTEXT: the main screen has gone: $screen"
  tmux_send Enter Enter "7" Enter
  sleep 0.5
  tmux_send M-x
  step "Are you sure ?"
  tmux_send "y"
  wait_until 10 file_filled "$folder/exit.status" || fail "$CONTEXT: the program did not end"
  [ "$(cat "$folder/exit.status")" = 0 ] || fail "$CONTEXT: exit status $(cat "$folder/exit.status")"
  tmux_stop

  # The name holds A2h, code page 437's o-acute.
  local name
  name=$(printf '\242w')
  [ -f "$folder/$name.PAR" ] || fail "$CONTEXT: no file ów.PAR: $(ls "$folder" | od -c)"
  [ -f "$folder/$name.LOG" ] || fail "$CONTEXT: no file ów.LOG: $(ls "$folder" | od -c)"
  [ "$(tr -d '\r' < "$folder/$name.PAR" | sed -n 3p)" = "JAN W" ] ||
    fail "$CONTEXT: operator in the .PAR: $(od -c "$folder/$name.PAR")"
  [ "$(wc -c < "$folder/$name.LOG")" -eq 66 ] || fail "$CONTEXT: the .LOG is not one entry"
  # Call: length byte 6, then the letters (offset 21 in the record).
  [ "$(od -An -c -j 21 -N 7 "$folder/$name.LOG" | tr -d ' ')" = '006DL1ABC' ] ||
    fail "$CONTEXT: call in the .LOG: $(od -c "$folder/$name.LOG")"
}

printf '%s\r\n' "*# test prefix list" "0 SP   ,SP,SQ,SR,SN,SO,3Z,HF," "1 DL   ,DL,DA,DB,DC,DD,DE,DF,DG,DH,DJ,DK,DM," \
  > "$work/ZOVIDA.DAT"

ACCENTS="óøèíé" CONTEXT="UTF-8" run_contest "$work/utf8" "LANG=C.UTF-8"

# A Latin-2 locale of our own, where the system has the locale sources.
mkdir -p "$work/locale"
if localedef -i pl_PL -f ISO-8859-2 "$work/locale/pl_PL.ISO-8859-2" >/dev/null 2>&1; then
  # The same five bytes as o-acute, o-slash, e-grave, i-acute, e-acute in Latin-1.
  ACCENTS="óřčíé" LATIN2=1 CONTEXT="ISO-8859-2" run_contest "$work/latin2" \
    "LOCPATH=$work/locale LANG=pl_PL.ISO-8859-2 LC_ALL=pl_PL.ISO-8859-2"
  echo "PASS: characters in UTF-8 and ISO-8859-2"
else
  echo "PASS: characters in UTF-8 (SKIPPED ISO-8859-2: localedef found no pl_PL sources; install the locales package)"
fi
