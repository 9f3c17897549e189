#!/usr/bin/env bash
# make windows-zip: ravnlog-1.0-win64.zip holds the .exe, the prefix list,
# its licence and a README.txt, all in the one folder that README.txt runs
# the program from, the texts in CR LF lines as Notepad reads them; the .exe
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
python3 - "$zip" "$BUILD/ravnlog.exe" "$SOURCE/data/ZOVIDA.DAT" "$SOURCE/data/ZOVIDA.LICENSE" <<'PY' || exit 1
import re, sys, zipfile
zip_path, exe, prefix_list, licence = sys.argv[1:]
z = zipfile.ZipFile(zip_path)
names = sorted(z.namelist())
def fail(text):
    print("FAIL: " + text, file=sys.stderr)
    sys.exit(1)
top = names[0].split("/")[0]
want = sorted(top + "/" + n for n in ("ravnlog.exe", "ZOVIDA.DAT", "ZOVIDA.LICENSE", "README.txt"))
if names != want:
    fail(f"the zip holds {names}, not {want}")
if z.read(top + "/ravnlog.exe") != open(exe, "rb").read():
    fail("the zip's ravnlog.exe is not the one built")
if z.read(top + "/ZOVIDA.DAT") != open(prefix_list, "rb").read():
    fail("the zip's ZOVIDA.DAT is not data/ZOVIDA.DAT")

def crlf_only(name, data):
    rest = data.replace(b"\r\n", b"")
    if b"\n" in rest or b"\r" in rest:
        fail(f"{name} has a line that does not end with CR LF")

readme = z.read(top + "/README.txt")
crlf_only("README.txt", readme)
text = readme.decode("ascii")
# Unpacked into C:\ as it says, the zip's folder is the one it runs from.
runs = set(re.findall(r"C:\\([^\\\s]+)\\ravnlog\.exe", text))
if runs != {top}:
    fail(f"README.txt runs the program from C:\\{runs}\\ravnlog.exe, the zip unpacks to C:\\{top}")
if "into C:\\ " not in text.replace("\r\n", " "):
    fail("README.txt does not say to unpack into C:\\")
for word in ("Alt-H", "Alt-X", "Ctrl+J", "Alt-C", "--rig", "--scp", "--report"):
    if not re.search(r"(^|\s)" + re.escape(word) + r"\b", text):
        fail(f"README.txt does not name {word}")

# Notepad reads the licence as UTF-8 by its byte-order mark, in CR LF lines.
licence_zip = z.read(top + "/ZOVIDA.LICENSE")
if not licence_zip.startswith(b"\xef\xbb\xbf"):
    fail("ZOVIDA.LICENSE has no UTF-8 byte-order mark")
crlf_only("ZOVIDA.LICENSE", licence_zip)
if licence_zip[3:].replace(b"\r\n", b"\n") != open(licence, "rb").read():
    fail("the zip's ZOVIDA.LICENSE is not the text of data/ZOVIDA.LICENSE")
PY
echo "ok"
