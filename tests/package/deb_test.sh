#!/bin/sh
# Builds the Debian package from a built tree (cpack, into a folder of its own) and checks it: the
# control fields, what it holds and who owns it, the desktop entry; then starts the program from the
# extracted package, read-only, as a learner would (`nobody` when run as root), under a private Xvfb;
# then installs it with dpkg into a temporary root and checks that remove and purge leave a pupil's
# files. Nothing of the machine changes: no package is installed into it.
# usage: deb_test.sh BUILD_DIR      (exit 77: skipped, with the reason)
set -eu
build=$(cd "$1" && pwd)
say() { echo "deb_test: $*"; }
fail() { echo "deb_test: FAIL: $*" >&2; exit 1; }
skip() { say "skipped: $*"; exit 77; }

for tool in cpack dpkg dpkg-deb objdump Xvfb xdotool desktop-file-validate; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is missing (scripts/setup.sh installs it)"
done
[ -f "$build/CPackConfig.cmake" ] || fail "$build has no CPackConfig.cmake"

tmp=$(mktemp -d)
xvfb="" app=""
cleanup() {
  for pid in $app $xvfb; do
    kill "$pid" 2>/dev/null || continue
    for _ in 1 2 3 4 5 6 7 8 9 10; do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
  chmod -R u+w "$tmp" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# --- the package ----------------------------------------------------------------------------------
cpack --config "$build/CPackConfig.cmake" -B "$tmp/pkg" >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; fail "cpack failed"; }
set -- "$tmp"/pkg/*.deb
if [ $# != 1 ] || [ ! -f "$1" ]; then fail "cpack made no single .deb: $*"; fi
deb=$1
say "made $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
# The package names of a relation field, one a line, alternatives included, versions left out.
names() { field "$1" | tr ',|' '\n' | sed 's/(.*)//; s/\[.*\]//; s/^ *//; s/ *$//; /^$/d'; }
has() { names "$1" | grep -qx "$2"; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
while read -r name want; do
  [ "$(field "$name")" = "$want" ] || fail "control field $name is '$(field "$name")', not '$want'"
done <<EOF
Package orvane
Version $version
Architecture $(dpkg --print-architecture)
Section education
Maintainer Orvane 开发组
EOF
field Description | grep -q '五笔' || fail "the description has no Chinese part"
field Description | grep -q 'Wubi' || fail "the description has no English part"

# Qt's SQLite driver and xcb plugin, its Chinese translations and the fonts by name, which no link
# shows; libsmbclient for texts on a share, loaded when first needed (the linked libraries as a whole
# are checked below).
for p in libqt6sql6-sqlite qt6-qpa-plugins qt6-translations-l10n fonts-arphic-uming fonts-arphic-ukai fonts-lato libsmbclient; do
  has Depends "$p" || fail "Depends lacks $p: $(field Depends)"
done
for p in fcitx5 fcitx5-table fcitx5-frontend-qt6; do
  has Recommends "$p" || fail "Recommends lacks $p: $(field Recommends)"
done

# --- its contents ---------------------------------------------------------------------------------
dpkg-deb -c "$deb" >"$tmp/contents"
awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' "$tmp/contents" \
  || fail "entries not owned by root (above)"
# Every learner reads every file and enters every folder; only root writes.
awk '$1 !~ /^(-r[-w][-x]r-[-x]r-[-x]|dr[-w]xr-xr-x)$/ { print; bad = 1 } END { exit bad }' "$tmp/contents" \
  || fail "entries not readable by all, or writable by others than root (above)"
# Paths only (the listing's sixth column on; names hold blanks); directories end in '/'.
sed 's/^\([^ ]* *\)\{5\}//' "$tmp/contents" >"$tmp/paths"
grep -v -e '^\./$' -e '^\./opt/$' -e '^\./usr/$' -e '^\./opt/orvane/' -e '^\./usr/share/' "$tmp/paths" \
  && fail "entries outside /opt/orvane and /usr/share (above)"
grep '^\./opt/orvane/练习进度/.' "$tmp/paths" && fail "progress files in the package (above)"
[ "$(grep -c '/orvane\.desktop$' "$tmp/paths")" = 1 ] || fail "not one desktop entry: $(grep desktop "$tmp/paths")"
grep '^\./opt/orvane/share/' "$tmp/paths" && fail "desktop files inside the program folder (above)"
grep -q '^-rwxr-xr-x .* \./opt/orvane/orvane$' "$tmp/contents" || fail "no executable /opt/orvane/orvane"

root="$tmp/root"
dpkg-deb -x "$deb" "$root"
prog="$root/opt/orvane"
for f in orvane CiKu.db 远程内容.ini 局域网中同步练习说明.txt licenses/ARPHICPL.TXT \
         声音/通知.wav 声音/打开文件.wav 声音/打错字.wav; do
  [ -s "$prog/$f" ] || fail "missing /opt/orvane/$f"
done
[ -d "$prog/练习进度" ] || fail "missing /opt/orvane/练习进度"
ls "$prog/练习文件/"*.txt >/dev/null 2>&1 || fail "no practice texts in /opt/orvane/练习文件"
ls "$prog/拆字图/"*.gif >/dev/null 2>&1 || fail "no pictures in /opt/orvane/拆字图"
dpkg-deb --ctrl-tarfile "$deb" | tar -xOf - ./conffiles | grep -qx '/opt/orvane/远程内容.ini' \
  || fail "远程内容.ini is not a conffile"

# Every library the program links comes from a package that Depends names. Debian 12 merges /lib
# into /usr/lib, so a library is looked up under both names.
objdump -p "$prog/orvane" | awk '$1 == "NEEDED" { print $2 }' >"$tmp/needed"
[ -s "$tmp/needed" ] || fail "objdump found no libraries in the program"
while read -r lib; do
  path=$(ldd "$prog/orvane" | awk -v l="$lib" '$1 == l && $2 == "=>" { print $3; exit }')
  [ -n "$path" ] || fail "$lib is not on this machine"
  owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "${path#/usr}" 2>/dev/null || dpkg -S "/usr$path" 2>/dev/null) \
    || fail "no package holds $path"
  pkg=${owner%%:*}
  has Depends "$pkg" || fail "the program links $lib of $pkg, which Depends lacks: $(field Depends)"
done <"$tmp/needed"
say "Depends: $(field Depends)"

# --- the desktop entry ----------------------------------------------------------------------------
entry="$root/usr/share/applications/orvane.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate (above)"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
exe=$(echo "$exec_line" | sed 's/^"\(.*\)"$/\1/')
[ "$exe" = /opt/orvane/orvane ] || fail "Exec does not start /opt/orvane/orvane: $exec_line"
icon=$(sed -n 's/^Icon=//p' "$entry")
for size in 16 32 48 64 128 256; do
  [ -f "$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png" ] || fail "no ${size}px icon named $icon"
done

# --- starting it as a learner ---------------------------------------------------------------------
# The program folder is read-only for the learner: root's as unpacked, and made so for anyone else.
chmod -R a-w "$prog"
chmod 755 "$tmp"
home="$tmp/home"
mkdir -p "$home/data" "$home/config" "$home/cache" "$home/runtime"
chmod 700 "$home/runtime"
if [ "$(id -u)" = 0 ]; then
  command -v setpriv >/dev/null 2>&1 || skip "setpriv is missing (util-linux), needed to run as nobody"
  chown -R nobody "$home"
  as_learner="setpriv --reuid=nobody --regid=$(id -g nobody) --clear-groups"
  say "starting the program as nobody"
else
  as_learner=""
  say "starting the program as $(id -un) (not root: no other account to run it as)"
fi

: >"$tmp/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 200); do [ -s "$tmp/display" ] && break; sleep 0.025; done
[ -s "$tmp/display" ] || { cat "$tmp/xvfb.log"; fail "Xvfb did not start"; }
DISPLAY=:$(head -1 "$tmp/display")
export DISPLAY

# As the desktop starts it: the Exec line's program, a clean environment, no platform chosen.
# shellcheck disable=SC2086  # as_learner is a command and its arguments
env -i PATH=/usr/bin:/bin LANG=C.UTF-8 DISPLAY="$DISPLAY" HOME="$home" XDG_DATA_HOME="$home/data" \
  XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" \
  $as_learner "$root$exe" >"$tmp/app.log" 2>&1 &
app=$!
window=""
for _ in $(seq 200); do
  window=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -1) || true
  [ -n "$window" ] && break
  kill -0 "$app" 2>/dev/null || break
  sleep 0.05
done
[ -n "$window" ] || { cat "$tmp/app.log"; fail "the packaged program showed no window"; }
sleep 3
kill -0 "$app" 2>/dev/null || { cat "$tmp/app.log"; fail "the packaged program ended by itself"; }
windows=$(for w in $(xdotool search --onlyvisible --pid "$app" 2>/dev/null); do xdotool getwindowname "$w"; done)
[ "$(echo "$windows" | wc -l)" = 1 ] || { cat "$tmp/app.log"; fail "more than its main window at start: $windows"; }
say "window '$windows' shown, still running after 3 s"
kill "$app"
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "the program did not end on SIGTERM"
app=""
chmod -R u+w "$prog"

# --- remove and purge leave a pupil's files -------------------------------------------------------
# dpkg with a root and a database of its own (and its log there): the machine's are not touched.
dr="$tmp/dpkg-root"
mkdir -p "$dr/var/lib/dpkg/info" "$dr/var/lib/dpkg/updates"
: >"$dr/var/lib/dpkg/status"
# dpkg looks for ldconfig and start-stop-daemon, which an ordinary account's PATH may not reach.
mydpkg() { PATH="$PATH:/usr/sbin:/sbin" dpkg --root="$dr" --log="$tmp/dpkg.log" --force-not-root --force-depends "$@" \
             >>"$tmp/dpkg.out" 2>&1 \
             || { cat "$tmp/dpkg.out"; fail "dpkg $*"; }; }
mydpkg -i "$deb"
[ -x "$dr/opt/orvane/orvane" ] || fail "dpkg -i put no program in /opt/orvane"
ini="$dr/opt/orvane/远程内容.ini"
printf '%s\n' 'Path=\\teacher\share\today.txt' >>"$ini"     # the teacher's edit
pupil_files="练习进度/唐诗选.SAV 练习文件/我的文章.txt"  # a progress file, a converted copy
for f in $pupil_files; do echo "a pupil's" >"$dr/opt/orvane/$f"; done
mydpkg -r orvane
[ -e "$dr/opt/orvane/orvane" ] && fail "dpkg -r left the program"
grep -q teacher "$ini" || fail "dpkg -r did not keep the edited 远程内容.ini"
for f in $pupil_files; do [ -f "$dr/opt/orvane/$f" ] || fail "dpkg -r deleted the pupil's $f"; done
mydpkg -P orvane
[ -e "$ini" ] && fail "dpkg -P left 远程内容.ini"
for f in $pupil_files; do [ -f "$dr/opt/orvane/$f" ] || fail "dpkg -P deleted the pupil's $f"; done
say "remove and purge kept: $pupil_files"
say "ok"
