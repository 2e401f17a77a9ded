#!/usr/bin/env bash
# The installer under Wine, silently as an administrator's script runs it:
# it installs the packed folder into a folder of its own (a Cyrillic name
# with a blank), with a Start-menu entry and an entry among the installed
# programs, and the command line runs from there on its own libraries; the
# uninstaller removes all that and nothing else: a file the user put in the
# folder and the program's settings stay.
#
#   tests/windows/installer.sh BUILD_WINDOWS
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(realpath "$1")
# shellcheck source=scripts/windows/cache
source "$root/scripts/windows/cache"
export WINEPREFIX=${WINEPREFIX:-$windows_cache/wine}
export WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
setup=$(ls "$build"/soundloader-*-win64-setup.exe)
packed=$(ls -d "$build"/soundloader-*-win64)

uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\soundloader'
settings_key='HKCU\Software\soundloader\soundloader'
work=$(mktemp -d)
target="$work/Мои программы/Заливка"
menu_entry="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Заливка звукоимитатора.lnk"
cleanup() {
  if [ -f "$target/uninstall.exe" ]; then
    wine "$target/uninstall.exe" /S >/dev/null 2>&1 || true
    wineserver -w
  fi
  wine reg delete "$settings_key" /f >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
win() { printf 'Z:%s' "${1//\//\\}"; }
# A string value of the registry, nothing when it is missing. Exported,
# since reg prints text in a code page that has no Cyrillic here.
reg_value() {
  local file=$work/value.reg
  wine reg export "$1" "$(win "$file")" /y >/dev/null 2>&1 || return 0
  iconv -f UTF-16 -t UTF-8 "$file" | tr -d '\r' | sed -n "s/^\"$2\"=\"\(.*\)\"\$/\1/p" | sed 's/\\\\/\\/g'
}

echo "== a silent install into $(win "$target")"
# /D comes last and unquoted, blanks and all: through cmd, since wine
# would quote an argument with a blank.
(cd "$(dirname "$setup")" && wine cmd /c "$(basename "$setup") /S /D=$(win "$target")")
wineserver -w
diff -r --exclude=uninstall.exe "$packed" "$target" >/dev/null \
  || fail "the installed folder differs from the packed one"
[ -f "$target/uninstall.exe" ] || fail "no uninstaller"
[ -f "$menu_entry" ] || fail "no Start-menu entry"
[ "$(reg_value "$uninstall_key" DisplayName)" = "Заливка звукоимитатора" ] \
  || fail "the installed programs do not list it: $(wine reg query "$uninstall_key" 2>&1 | tr -d '\r')"
[ "$(reg_value "$uninstall_key" InstallLocation)" = "$(win "$target")" ] \
  || fail "its place among the installed programs is $(reg_value "$uninstall_key" InstallLocation)"
# On its own libraries: nothing of the build's search path.
env -u WINEPATH wine "$target/soundloader-cli.exe" ports >/dev/null \
  || fail "the installed command line does not run"

echo "== a silent uninstall"
echo "mine" >"$target/my-recordings.txt"
wine reg add "$settings_key" /v geometry /t REG_SZ /d kept /f >/dev/null 2>&1
wine "$target/uninstall.exe" /S
wineserver -w # the uninstaller runs on from a copy of itself
[ "$(ls -A "$target")" = my-recordings.txt ] \
  || fail "the uninstaller left or took: $(ls -A "$target")"
[ ! -e "$menu_entry" ] || fail "the Start-menu entry stays"
if wine reg query "$uninstall_key" >/dev/null 2>&1; then fail "it is still listed as installed"; fi
[ "$(reg_value "$settings_key" geometry)" = kept ] || fail "a silent uninstall removed the settings"
echo "PASS"
