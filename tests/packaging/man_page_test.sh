#!/usr/bin/env bash
# The man page passes mandoc's lint with no warning, and names every option
# of the usage text and every command word of the help, and the request a
# small window gets to grow, with the xterm setting it needs.
set -u
fail() { echo "FAIL: $*" >&2; exit 1; }
SOURCE=${2:?source directory}
page="$SOURCE/man/ravnlog.1"
command -v mandoc >/dev/null || fail "mandoc is missing: tools/install-deps.sh --test"
lint=$(mandoc -T lint -W warning "$page" 2>&1) || fail "mandoc -T lint: $lint"
text=$(mandoc -T ascii "$page" | sed "s/.\x08//g") || fail "mandoc cannot format the page"
for word in --export --report --keys --help --version --rig --repair RAVNLOG_RIG TERM LC_CTYPE \
            MEM MULTSP MULTWW LIST HELP TIME PRINTLOG ADIF QSO/H QSO/M QUIT FIXSP DBASE \
            ZOVIDA.DAT ZOVIDA.LICENSE .PAR .LOG .CBR .ADI .HTM "EXIT STATUS" TERMINALS KEYS \
            "CSI 8 ; 25 ; 80 t" "XTerm*allowWindowOps: true"; do
  grep -qF -- "$word" <<<"$text" || fail "the man page does not mention $word"
done
echo ok
