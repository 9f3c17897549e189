#!/usr/bin/env bash
# make windows-zip: ravnlog-1.0-win64.zip holds the .exe, the prefix list,
# its licence and a README.txt with CR LF lines, all in one folder; the .exe
# is linked statically and loads no DLL beyond Windows' own.
set -u
BUILD=$(cd "${1:?build directory}" && pwd)
SOURCE=${2:?source directory}
fail() { echo "FAIL: $*" >&2; exit 1; }

dlls=$(x86_64-w64-mingw32-objdump -p "$BUILD/ravnlog.exe" | sed -n 's/^\s*DLL Name: //p' | tr 'a-z' 'A-Z' | sort | tr '\n' ' ')
for dll in $dlls; do
  case $dll in
  KERNEL32.DLL|MSVCRT.DLL|WS2_32.DLL|USER32.DLL|ADVAPI32.DLL) ;;
  *) fail "ravnlog.exe loads $dll, which Windows does not bring (all: $dlls)" ;;
  esac
done

cmake --build "$BUILD" --target windows-zip >/dev/null || fail "make windows-zip failed"
zip=$BUILD/ravnlog-1.0-win64.zip
[ -f "$zip" ] || fail "no $zip"
python3 - "$zip" "$BUILD/ravnlog.exe" "$SOURCE/data/ZOVIDA.DAT" <<'PY' || exit 1
import sys, zipfile
zip_path, exe, prefix_list = sys.argv[1:]
z = zipfile.ZipFile(zip_path)
names = sorted(z.namelist())
want = sorted("ravnlog-1.0-win64/" + n for n in ("ravnlog.exe", "ZOVIDA.DAT", "ZOVIDA.LICENSE", "README.txt"))
def fail(text):
    print("FAIL: " + text, file=sys.stderr)
    sys.exit(1)
if names != want:
    fail(f"the zip holds {names}, not {want}")
if z.read("ravnlog-1.0-win64/ravnlog.exe") != open(exe, "rb").read():
    fail("the zip's ravnlog.exe is not the one built")
if z.read("ravnlog-1.0-win64/ZOVIDA.DAT") != open(prefix_list, "rb").read():
    fail("the zip's ZOVIDA.DAT is not data/ZOVIDA.DAT")
readme = z.read("ravnlog-1.0-win64/README.txt")
lines = readme.split(b"\r\n")
if b"\n" in readme.replace(b"\r\n", b"") or b"\r" in readme.replace(b"\r\n", b""):
    fail("README.txt has a line that does not end with CR LF")
if len(lines) < 20 or b"ravnlog.exe" not in readme:
    fail("README.txt does not say how to start ravnlog.exe")
PY
echo "ok"
