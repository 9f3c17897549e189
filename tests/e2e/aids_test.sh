#!/usr/bin/env bash
# The operator aids through the real terminal: the help pages (HELP, PgDn,
# Esc), the province table (MULTSP) and the worked-before list (Alt-P on a
# call already in the log), checked from what tmux shows.
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_open "$@"
write_contest
ravnlog_start

entry() {
  tmux_send -l "$1"
  tmux_send Enter Enter
  tmux_send -l "$2"
  tmux_send Enter
  sleep 0.3
}
entry DL1ABC 7
entry SP5AA k

# HELP: the first page, then PgDn to the last lines, then Esc.
tmux_send -l HELP
tmux_send Enter
tmux_wait_for " H E L P " 10 || fail "no help: $(tmux_capture)"
tmux_capture | sed -n 2p | grep -qF "C O M M A N D S                PAGE 1" || fail "help line 1: $(tmux_capture | sed -n 2p)"
tmux_send PgDn
tmux_wait_for "Always newest version at:" 10 || fail "PgDn did not reach line 31: $(tmux_capture)"
tmux_capture | sed -n 2p | grep -qF "PRINTLOG        -  log-print procedure (Cabrillo)" || fail "PgDn top line: $(tmux_capture | sed -n 2p)"
tmux_send Escape
tmux_wait_for "BAND═UTC══CALL" 10 || fail "the log did not come back after Esc: $(tmux_capture)"
tmux_capture | grep -qF "H E L P" && fail "help still shown after Esc"

# MULTSP: one province (K) worked on 20 m.
tmux_send -l MULTSP
tmux_send Enter
tmux_wait_for "MULTIPLIERS WKD/REMAINING" 10 || fail "no MULTSP table: $(tmux_capture)"
screen=$(tmux_capture)
echo "$screen" | sed -n 20p | grep -qF "160  B  C  D  F  G  J  K  L  M  O  P  R  S  U  W  Z  <0/16>" ||
  fail "MULTSP 160 m row: $(echo "$screen" | sed -n 20p)"
echo "$screen" | sed -n 23p | grep -qF "20   B  C  D  F  G  J  K  L  M  O  P  R  S  U  W  Z  <1/15>" ||
  fail "MULTSP 20 m row: $(echo "$screen" | sed -n 23p)"
# K of 20 m is green (the worked colour), the other letters light cyan.
colours=$(tmux_capture -e | sed -n 23p)
echo "$colours" | grep -qE $'\e\\[32m[^\e]*K' || fail "K not green: $colours"

# Alt-P on a call already logged lists the earlier entry.
tmux_send -l dl1abc
tmux_send M-p
tmux_wait_for "DL1ABC         20  S 007    MULT" 10 || fail "no worked-before line: $(tmux_capture)"
tmux_capture | sed -n 19p | grep -qE '^ +1 [0-9]{4} DL1ABC         20  S 007    MULT' ||
  fail "worked-before line: $(tmux_capture | sed -n 19p)"
echo ok
