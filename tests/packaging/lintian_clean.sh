#!/usr/bin/env bash
# lintian's verdict on the package that cpack builds: no error and no
# warning, and every informational, pedantic or experimental tag that stays
# is named in the README's section on the package, which says why.
# Usage: lintian_clean.sh BUILD_DIR README
set -euo pipefail
build=$(cd "$1" && pwd)
readme=$2
here=$build/lintian-test
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$here"
mkdir -p "$here"
cpack --config "$build/CPackConfig.cmake" -B "$here" >"$here/cpack.log" 2>&1 || fail "cpack: $(tail -3 "$here/cpack.log")"
deb=$(ls "$here"/soundloader_*.deb)
report=$(lintian --display-info --display-experimental --pedantic "$deb" 2>&1 | grep -v 'running with root privileges' || true)
echo "${report:-lintian: no tags}"
if grep -q '^[EW]:' <<<"$report"; then fail "lintian finds errors or warnings"; fi

explained=$(awk '/^## / { inside = ($0 ~ /^## The Debian package/) ; next } inside' "$readme")
{ grep -oP '^[IPX]: [^ ]+: \K\S+' <<<"$report" || true; } | sort -u | while read -r tag; do
  grep -qF -- "$tag" <<<"$explained" || fail "lintian's $tag is not explained in the README's section on the package"
done
