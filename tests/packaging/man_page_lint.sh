#!/usr/bin/env bash
# Manual pages that groff and mandoc read without a warning, in the UTF-8 that
# man gives them.
# Usage: man_page_lint.sh PAGE...
set -euo pipefail
export LC_ALL=C.UTF-8
failed=0
for page in "$@"; do
  for checker in "groff -k -Tutf8 -ww -z -man" "mandoc -T lint -W style"; do
    # shellcheck disable=SC2086 # the checker's words split as written
    if ! complaints=$($checker "$page" 2>&1) || [ -n "$complaints" ]; then
      echo "FAIL: ${checker%% *} on $(basename "$page"):" >&2
      echo "$complaints" >&2
      failed=1
    fi
  done
done
exit "$failed"
