#!/usr/bin/env bash
# A manual page names the options that its program's --help names, and no
# others. A page whose program has commands describes each in a subsection of
# COMMANDS, named by the command: the commands are the ones the program's
# help lists, and each subsection's options are those of COMMAND --help
# (less the ones OPTIONS describes for every command). The page's own
# --help may go unmentioned by the help it asks for.
# Usage: man_page_options.sh PAGE PROGRAM
set -euo pipefail
export LC_ALL=C.UTF-8
page=$1
program=$2
# shellcheck source-path=SCRIPTDIR source=help_words.sh
source "$(dirname "$0")/help_words.sh"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The page's source as text: roff's minus signs as hyphens, no font changes.
page_text() {
  sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\&//g' "$page"
}
# The lines of the section .SH NAME, its subsections included.
page_section() {
  page_text | awk -v name="$1" '/^\.SH / { inside = ($2 == name) ; next } inside'
}
# The lines of the subsection .SS NAME of COMMANDS.
page_command() {
  page_section COMMANDS | awk -v name="$1" '/^\.SS / { inside = ($2 == name) ; next } inside'
}
page_commands() {
  page_section COMMANDS | awk '/^\.SS / { print $2 }' | sort -u
}

# Both directions of the comparison: WHAT's help lists every option of the
# page's PART, and the page names no option that the help lacks (the
# options of ALSO excepted, which the page describes elsewhere).
compare() {
  local what=$1 help=$2 part=$3 also=$4 option
  for option in $(comm -23 <(echo "$help") <(printf '%s\n' "$part" "$also" | sort -u)); do
    fail "$what --help lists $option, $(basename "$page") does not"
  done
  for option in $(comm -13 <(printf '%s\n' "$help" --help | sort -u) <(echo "$part")); do
    fail "$(basename "$page") describes $option, $what --help does not list it"
  done
}

name=$(basename "$program")
overview=$(help_of "$program")
global=$(page_section OPTIONS | options_in)
compare "$name" "$(options_in <<<"$overview")" "$global" ""

commands=$(program_commands "$program" "$overview")
if [ "$commands" != "$(page_commands)" ]; then
  fail "the commands of $name --help: ${commands//$'\n'/ }; of $(basename "$page"): $(page_commands | paste -sd ' ')"
fi
for command in $commands; do
  help=$(help_of "$program" "$command")
  compare "$name $command" "$(options_in <<<"$help")" "$(page_command "$command" | options_in)" "$global"
done

if ((failures)); then exit 1; fi
echo "$(basename "$page"): the options of $name${commands:+ and its commands ${commands//$'\n'/ }} match"
