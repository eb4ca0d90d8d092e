#!/bin/sh
# Tests Orvane's Windows installer under Wine, in a private Wine prefix made here and removed after.
#   1. Silent install (/S): the program folder in C:\Program Files\Orvane, the Start-menu shortcut for all
#      users pointing at orvane.exe, the "Add/Remove Programs" entry.
#   2. PROGRAM_CHECK_COMMAND, if given, runs with INSTALLED_EXE (the Linux path of the installed
#      orvane.exe) and WINEPREFIX exported; it fails the test by exiting non-zero.
#   3. A pupil's progress file and a teacher's text are put in the program folder, a learner's record
#      and progress in %APPDATA%\Orvane; the installer is run again over the installation (a reinstall
#      or upgrade), which must keep them and leave the program as installed.
#   4. The uninstaller named in the registry runs silently, as "Add/Remove Programs" would: it must
#      remove exactly the installed files and the folders left empty, the shortcut and the registry
#      entry, and leave every other file as it was, byte for byte.
# With ORVANE_PROGRAM_FOLDER set to the folder the installer was built from, the installed folder must
# equal it byte for byte (plus uninstall.exe). With ORVANE_EARLIER_SETUP set to an earlier version's
# installer, that one is installed first, so step 1 is an upgrade (and with ORVANE_PROGRAM_FOLDER, no
# file of the earlier version may be left).
# usage: installer_test.sh SETUP_EXE [PROGRAM_CHECK_COMMAND]      (exit 77: skipped, with the reason)
set -eu
started=$(date +%s)
say() { echo "installer_test: [$(( $(date +%s) - started ))s] $*"; }
fail() { printf 'installer_test: FAIL: %s\n' "$*" >&2; exit 1; }
skip() { say "skipped: $*"; exit 77; }

[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: $0 SETUP_EXE [PROGRAM_CHECK_COMMAND]" >&2; exit 2; }
[ -f "$1" ] || fail "no installer at $1"
setup=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
check_command=${2:-}
for tool in wine wineserver winepath sha256sum; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is missing"
done


tmp=$(mktemp -d "${TMPDIR:-/tmp}/nsis-test.XXXXXX")
export WINEPREFIX="$tmp/prefix" WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and asking to install them would stall a headless run.
export WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvane'
instdir="$WINEPREFIX/drive_c/Program Files/Orvane"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Orvane.lnk"

# The value of one registry value of the uninstall entry (empty when there is none).
reg_value() {
  wine reg query "$key" /v "$1" /reg:64 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
}
# "checksum  ./path" for every file under $1, sorted.
sums() { (cd "$1" && find . -type f -exec sha256sum {} + | sort -k 2); }
run_installer() {
  wine "$setup" /S || fail "the installer exited with $? ($1)"
  wineserver -w
}

say "making a Wine prefix"
wineboot -i >/dev/null 2>&1 || fail "wineboot could not make a prefix in $WINEPREFIX"
wineserver -w

# 1. Install.
if [ -n "${ORVANE_EARLIER_SETUP:-}" ]; then
  say "installing the earlier version"
  wine "$ORVANE_EARLIER_SETUP" /S || fail "the earlier installer exited with $?"
  wineserver -w
  [ -f "$instdir/orvane.exe" ] || fail "the earlier installer installed no orvane.exe"
fi
say "installing silently"
run_installer "first install"
[ -f "$instdir/orvane.exe" ] || fail "no orvane.exe in $instdir"
[ -f "$instdir/uninstall.exe" ] || fail "no uninstall.exe in $instdir"
for f in Qt6Core.dll CiKu.db; do
  [ -f "$instdir/$f" ] || fail "$f was not installed"
done
[ -n "$(ls -A "$instdir/拆字图" 2>/dev/null)" ] || fail "拆字图 was not installed, or is empty"
[ -d "$instdir/练习进度" ] || fail "the empty folder 练习进度 was not created"
[ -z "$(ls -A "$instdir/练习进度")" ] || fail "练习进度 is not empty after install"
if [ -n "${ORVANE_PROGRAM_FOLDER:-}" ]; then
  diff -r -x uninstall.exe "$ORVANE_PROGRAM_FOLDER" "$instdir" >"$tmp/diff" 2>&1 ||
    fail "the installed folder differs from $ORVANE_PROGRAM_FOLDER: $(head -n 5 "$tmp/diff")"
fi
sums "$instdir" >"$tmp/installed.sums"
cut -c 67- "$tmp/installed.sums" >"$tmp/installed.files"
(cd "$instdir" && find . -mindepth 1 -type d | sort) >"$tmp/installed.dirs"

[ -f "$shortcut" ] || fail "no Start-menu shortcut at $shortcut"
strings -e l "$shortcut" 2>/dev/null | grep -qxF 'C:\Program Files\Orvane\orvane.exe' ||
  grep -aqF 'C:\Program Files\Orvane\orvane.exe' "$shortcut" ||
  fail "the Start-menu shortcut does not point at C:\\Program Files\\Orvane\\orvane.exe"

# Each row: value name, what it must be (a grep -E pattern on the whole value).
while IFS='|' read -r name pattern; do
  value=$(reg_value "$name")
  printf '%s\n' "$value" | grep -Eqx "$pattern" ||
    fail "registry $key: $name is '$value', not /$pattern/"
done <<'ROWS'
DisplayName|Orvane
DisplayVersion|[0-9]+\.[0-9]+\.[0-9]+
Publisher|Orvane
InstallLocation|C:\\Program Files\\Orvane
UninstallString|"C:\\Program Files\\Orvane\\uninstall\.exe"
DisplayIcon|C:\\Program Files\\Orvane\\orvane\.exe(,0)?
ROWS
# An installer named as make-installer.sh's users name it must register its own version.
case $(basename "$setup") in
  Orvane-*-setup.exe)
    named=$(basename "$setup" -setup.exe); named=${named#Orvane-}
    [ "$(reg_value DisplayVersion)" = "$named" ] ||
      fail "registry DisplayVersion is '$(reg_value DisplayVersion)', the installer is $named" ;;
esac
say "installed $(wc -l <"$tmp/installed.files") files; shortcut and registry entry in place"

# 2. The caller's check of the installed program.
if [ -n "$check_command" ]; then
  say "running the program check"
  INSTALLED_EXE="$instdir/orvane.exe" sh -c "$check_command" || fail "the program check exited with $?"
fi

# 3. What pupils and teachers make, then a reinstall over the installation.
appdata_win=$(wine cmd /c 'echo %APPDATA%' | tr -d '\r')
appdata=$(winepath -u "$appdata_win" 2>/dev/null)
[ -d "$appdata" ] || fail "no %APPDATA% folder ($appdata_win -> $appdata)"
mkdir -p "$appdata/Orvane/练习进度"
printf 'pupil progress\r\n\001\002' >"$instdir/练习进度/张三.SAV"
printf '老师加的练习\r\n' >"$instdir/练习文件/老师加的.txt"
printf 'SQLite format 3\0record' >"$appdata/Orvane/history.db"
printf 'roaming progress\r\n' >"$appdata/Orvane/练习进度/x.SAV"
sums "$appdata/Orvane" >"$tmp/appdata.sums"

say "installing again over the installation"
run_installer "reinstall"
sums "$instdir" >"$tmp/reinstalled.sums"
grep -vF -e './练习进度/张三.SAV' -e './练习文件/老师加的.txt' "$tmp/reinstalled.sums" |
  diff "$tmp/installed.sums" - >"$tmp/diff" || fail "after a reinstall the program differs: $(cat "$tmp/diff")"
for f in 练习进度/张三.SAV 练习文件/老师加的.txt; do
  grep -qF "./$f" "$tmp/reinstalled.sums" || fail "the reinstall removed $f"
done
sums "$appdata/Orvane" | diff "$tmp/appdata.sums" - >"$tmp/diff" ||
  fail "the reinstall changed %APPDATA%\\Orvane: $(cat "$tmp/diff")"

# 4. Uninstall with the registry's command, waiting for the copy the uninstaller starts of itself.
sums "$instdir" >"$tmp/before.sums"
uninstall_win=$(reg_value UninstallString | tr -d '"')
uninstall=$(winepath -u "$uninstall_win" 2>/dev/null)
[ -f "$uninstall" ] || fail "UninstallString '$uninstall_win' names no file"
say "uninstalling silently"
wine "$uninstall" /S || fail "the uninstaller exited with $?"
wineserver -w

# What is left must be exactly what was there less what was installed, unchanged.
awk 'NR == FNR { installed[$0] = 1; next } !(substr($0, 67) in installed)' \
  "$tmp/installed.files" "$tmp/before.sums" >"$tmp/expected.sums"
[ -d "$instdir" ] || fail "the uninstall removed the folder holding a pupil's progress"
sums "$instdir" | diff "$tmp/expected.sums" - >"$tmp/diff" ||
  fail "after uninstall the program folder is not what pupils and teachers left (- expected, + found):
$(cat "$tmp/diff")"
grep -qF './练习进度/张三.SAV' "$tmp/expected.sums" || fail "the pupil's progress was not kept"
sums "$appdata/Orvane" | diff "$tmp/appdata.sums" - >"$tmp/diff" ||
  fail "the uninstall changed %APPDATA%\\Orvane: $(cat "$tmp/diff")"
# Installed folders that are now empty should be gone; those holding pupils' files stay.
while read -r d; do
  [ -d "$instdir/$d" ] || continue
  [ -n "$(ls -A "$instdir/$d")" ] || fail "the uninstall left the empty folder $d"
done <"$tmp/installed.dirs"
[ ! -e "$shortcut" ] || fail "the uninstall left the Start-menu shortcut"
if wine reg query "$key" /reg:64 >/dev/null 2>&1; then
  fail "the uninstall left the registry key $key"
fi

say "passed"
echo "1 passed, 0 failed"
