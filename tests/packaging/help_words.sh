# shellcheck shell=bash
# What a program's --help names, for the tests that keep its manual page and
# its completion in step with it. Sourced; needs LC_ALL=C.UTF-8 for grep -P.

# What PROGRAM prints for ARGS --help. A program that runs on instead of
# printing its help (a window without options) prints nothing.
help_of() {
  local program=$1 status=0
  shift
  QT_QPA_PLATFORM=offscreen timeout 5 "$program" "$@" --help 2>/dev/null || status=$?
  if ((status != 0 && status != 124)); then
    echo "FAIL: $(basename "$program") $* --help ended with status $status" >&2
    return 1
  fi
}

# The --long and -s options named anywhere in a text on stdin, one a line,
# sorted.
options_in() {
  { grep -oP '(?<![\w-])(--[a-z0-9][a-z0-9-]*|-[a-zA-Z])(?![\w-])' || true; } | sort -u
}

# The commands that PROGRAM's help OVERVIEW lists: indented words whose own
# help is not the overview.
program_commands() {
  local program=$1 overview=$2 word
  { grep -oP '^\s+\K[a-z][a-z0-9-]*(?=\s{2,}|$)' <<<"$overview" || true; } | sort -u |
    while read -r word; do
      if [ "$(help_of "$program" "$word")" != "$overview" ]; then echo "$word"; fi
    done
}

# The values a help text offers for OPTION as "OPTION a|b|c", one a line.
option_values() {
  local help=$1 option=$2
  { grep -oP -- "(?<![\\w-])${option}[ =]\\K[\\w.]+(\\|[\\w.]+)+" <<<"$help" || true; } | tr '|' '\n' | sort -u
}
