#!/usr/bin/env bash
# The terminal is given back as it was found, at the end and for a stop:
# everything the program writes is recorded (tmux pipe-pane) through a run
# with both cursor shapes, a stop from outside (kill -TSTP) and its
# continuation (kill -CONT), a SIGSTOP and SIGCONT, an entry and Alt-X Y. Every private mode it sets
# lies inside a save of that mode and is put back by the matching restore;
# modifyOtherKeys is reset with its own reset and kitty's key modes popped
# as often as pushed; the cursor gets the terminal's own shape back; meta
# sends escape is never forced off. While stopped the terminal is in its
# cooked modes on its normal screen; once continued the keys work again.
# kitty, whose terminfo has no cursor style, still gets two shapes.
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_open "$@"
write_contest
RECORD=$work/written

step() { tmux_wait_for "$1" "${2:-10}" || fail "$TERM_NAME: no \"$1\" on the screen: $(tmux_capture)"; }
process_state() { ps -o stat= -p "$1" 2>/dev/null; }
stopped() { case $(process_state "$1") in T*) return 0 ;; *) return 1 ;; esac; }
running() { case $(process_state "$1") in S* | R*) return 0 ;; *) return 1 ;; esac; }

# check_record FILE: the rules above, on the bytes written.
check_record() {
  perl -e '
    local $/; open my $in, "<", $ARGV[0] or die; my $bytes = <$in>;
    my ($saved, $inside, $moKeys, $kitty, $shape, $alternate, $rounds) = (undef, 0, 0, 0, undef, 0, 0);
    my @faults;
    while ($bytes =~ /\e(?:\[([<>?=]?)([0-9;]*)([ -\/]*)([@-~])|([=>]))/g) {
      my ($marker, $params, $between, $final, $keypad) = ($1 // "", $2, $3 // "", $4 // "", $5);
      my @p = split /;/, ($params // "");
      if (defined $keypad) {
        push @faults, "keypad mode outside a save of 66" unless $inside && $saved =~ /(^|;)66(;|$)/;
      } elsif ($marker eq "?" && $final eq "s") {
        push @faults, "saved again before a restore" if $inside;
        ($saved, $inside) = ($params, 1);
      } elsif ($marker eq "?" && $final eq "r") {
        push @faults, "restore of $params, saved $saved" unless $inside && $params eq $saved;
        push @faults, "modifyOtherKeys still on at the restore" if $moKeys;
        push @faults, "kitty key modes pushed $kitty more than popped" if $kitty;
        push @faults, "cursor shape $shape left at the restore" if defined $shape && $shape ne "0";
        push @faults, "alternate screen still on at the restore" if $alternate;
        ($inside, $shape) = (0, undef);
        $rounds++;
      } elsif ($marker eq "?" && ($final eq "h" || $final eq "l")) {
        for my $mode (@p) {
          if ($mode == 1049) { $alternate = $final eq "h"; next; }
          push @faults, "mode $mode$final outside a save of it" unless $inside && $saved =~ /(^|;)$mode(;|$)/;
          push @faults, "meta sends escape forced off" if $mode == 1036 && $final eq "l";
        }
      } elsif ($marker eq ">" && $final eq "m" && @p && $p[0] == 4) {
        push @faults, "modifyOtherKeys forced to 0" if @p > 1 && $p[1] == 0;
        $moKeys = @p > 1 && $p[1] != 0;
      } elsif ($marker eq ">" && $final eq "u") { $kitty++; }
      elsif ($marker eq "<" && $final eq "u") { $kitty--; }
      elsif ($marker eq "" && $between eq " " && $final eq "q") { $shape = $params eq "" ? "0" : $params; }
    }
    push @faults, "no restore at the end" if $inside;
    push @faults, "$rounds rounds of save and restore, expected 3" if $rounds != 3;
    my %shapes = map { $_ => 1 } ($bytes =~ /\e\[([1-6]) q/g);
    push @faults, "the cursor shapes sent: " . join(",", sort keys %shapes) . " (two expected)" if keys %shapes != 2;
    print map { "$_\n" } @faults; exit(@faults ? 1 : 0);
  ' "$1"
}

for TERM_NAME in xterm-256color xterm-kitty; do
  if ! infocmp "$TERM_NAME" >/dev/null 2>&1; then
    echo "SKIP: no terminfo entry for $TERM_NAME (package kitty-terminfo)"
    continue
  fi
  rm -f "$work/TEST.LOG" "$RECORD" "$work/before"
  write_contest
  # Not the pane's own process: tmux would continue it at once when stopped.
  tmux_start "bash --norc -c 'cd $work && sleep 0.3 && stty -a > before && $BUILD/ravnlog TEST; sleep 30'" "$TERM_NAME"
  tmux -L "$TMUX_SOCKET" pipe-pane -t t -o "cat > $RECORD"
  step "STATISTICS"
  pid=$(pgrep -P "$(tmux_pane_pid)" -x ravnlog) || fail "$TERM_NAME: the program is not running"
  tty=$(tmux_pane_value '#{pane_tty}')
  tmux_send M-i # insert mode: the other cursor shape
  sleep 0.3

  kill -TSTP "$pid"
  wait_until 5 stopped "$pid" || fail "$TERM_NAME: not stopped by SIGTSTP: $(process_state "$pid")"
  [ "$(tmux_pane_value '#{alternate_on}')" = 0 ] || fail "$TERM_NAME: still on the alternate screen while stopped"
  stty -F "$tty" -a > "$work/stopped"
  cmp -s "$work/before" "$work/stopped" ||
    fail "$TERM_NAME: the terminal modes while stopped: $(diff "$work/before" "$work/stopped")"

  kill -CONT "$pid"
  wait_until 5 running "$pid" || fail "$TERM_NAME: not running after SIGCONT"
  step "STATISTICS"
  [ "$(tmux_pane_value '#{alternate_on}')" = 1 ] || fail "$TERM_NAME: not on the alternate screen after SIGCONT"
  # A stop it cannot see coming (SIGSTOP), and a shell that takes the
  # terminal back meanwhile: once continued it takes the terminal again.
  kill -STOP "$pid"
  wait_until 5 stopped "$pid" || fail "$TERM_NAME: not stopped by SIGSTOP"
  stty -F "$tty" sane
  kill -CONT "$pid"
  wait_until 5 running "$pid" || fail "$TERM_NAME: not running after the second SIGCONT"
  sleep 0.3
  # The keypad is taken again too; kitty's own keypad Enter is in kitty's
  # key protocol, which a tmux pane does not speak.
  kp_enter=KPEnter
  [ "$TERM_NAME" = xterm-kitty ] && kp_enter=Enter
  tmux_send M-i "dl1abc" "$kp_enter" Enter "7" "$kp_enter"
  wait_until 5 file_filled "$work/TEST.LOG" || fail "$TERM_NAME: the entry after SIGCONT was not written: $(tmux_capture)"
  tmux_send M-x
  step "Are you sure ?"
  tmux_send y
  wait_until 5 eval '! kill -0 "$pid" 2>/dev/null' || fail "$TERM_NAME: Alt-X Y did not end the program"
  [ "$(wc -c < "$work/TEST.LOG")" -eq 66 ] || fail "$TERM_NAME: TEST.LOG is not one entry"
  [ "$(tr -d '\r' < "$work/TEST.PAR" | sed -n 7p)" -gt 0 ] || fail "$TERM_NAME: the work time was not saved"
  stty -F "$tty" -a > "$work/after"
  cmp -s "$work/before" "$work/after" || fail "$TERM_NAME: the terminal modes after: $(diff "$work/before" "$work/after")"
  tmux_stop
  faults=$(check_record "$RECORD") || fail "$TERM_NAME: $faults"
done
echo "ok"
