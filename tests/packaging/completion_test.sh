#!/usr/bin/env bash
# The bash completion of soundloader-cli and soundloader-sim, driven as bash
# drives it: it offers the commands and, for each, the options that its
# --help lists and the values that the help gives for an option ("--model
# 32|99"); the ports that `soundloader-cli ports` prints, the encodings, and
# the files each command or option takes.
# Usage: completion_test.sh COMPLETIONS_FOLDER SOUNDLOADER_CLI SOUNDLOADER_SIM
set -euo pipefail
export LC_ALL=C.UTF-8
completions=$1
program=$2
simulator=$3
# shellcheck source-path=SCRIPTDIR source=help_words.sh
source "$(dirname "$0")/help_words.sh"
# shellcheck source=/dev/null
source /usr/share/bash-completion/bash_completion
for completion in "$completions"/*; do
  # shellcheck source=/dev/null
  source "$completion"
done
failures=0

# The words offered for LINE with the cursor at its end, sorted, on a line.
# Bash parts "--model=9" into "--model", "=" and "9", and so does this.
offered() {
  local line=$1
  COMP_LINE=$line
  COMP_POINT=${#line}
  read -ra COMP_WORDS <<<"${line//=/ = }"
  if [[ $line == *' ' ]]; then COMP_WORDS+=(''); fi
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  local complete_function
  complete_function=$(complete -p "$(basename "${COMP_WORDS[0]}")" | grep -oP -- '-F \K\S+')
  "$complete_function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  if ((${#COMPREPLY[@]})); then printf '%s\n' "${COMPREPLY[@]}" | sort -u | paste -sd ' '; else echo; fi
}
expect() {
  local line=$1 expected=$2 got
  got=$(offered "$line")
  if [ "$got" != "$expected" ]; then
    echo "FAIL: '$line' offers '$got', not '$expected'" >&2
    failures=$((failures + 1))
  fi
}
words() { printf '%s\n' "$@" | sed '/^$/d' | sort -u | paste -sd ' '; }
# The options a help text names, less the short ones that stand beside a
# long one ("-h, --help"): completion offers the long names.
offered_options() {
  comm -23 <(options_in <<<"$1") <({ grep -oP '(?<![\w-])-[a-zA-Z](?=, --)' <<<"$1" || true; } | sort -u)
}

# After LINE, the options that HELP lists and the values it gives for each.
expect_options() {
  local line=$1 help=$2 option values
  expect "$line -" "$(words "$(offered_options "$help")" --help)"
  for option in $(options_in <<<"$help"); do
    values=$(option_values "$help" "$option")
    if [ -n "$values" ]; then
      expect "$line $option " "$(words "$values")"
      expect "$line $option=${values%%$'\n'*}" "${values%%$'\n'*}"
    fi
  done
}
# Everything the help names, the help itself included: the commands, if the
# program has any, and the options.
expect_help_words() {
  local program=$1 overview commands command help
  overview=$(help_of "$program")
  commands=$(program_commands "$program" "$overview")
  if [ -z "$commands" ]; then
    expect_options "$program" "$overview"
    return
  fi
  expect "$program " "$(words "$commands" "$(offered_options "$overview")" --help)"
  expect "$program ${commands%%$'\n'*}" "${commands%%$'\n'*}"
  for command in $commands; do
    help=$(help_of "$program" "$command")
    expect_options "$program $command" "$help"
  done
}
expect_help_words "$program"
expect_help_words "$simulator"

# Ports by the names that the program lists, here a stand-in for it.
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cat >"$folder/soundloader-cli" <<'LISTER'
#!/bin/sh
if [ "$1" = ports ]; then printf 'ttyS0\nttyUSB0\n'; fi
LISTER
chmod +x "$folder/soundloader-cli"
lister=$folder/soundloader-cli
expect "$lister detect --port " "ttyS0 ttyUSB0"
expect "$lister upload --port ttyU" "ttyUSB0"

# The files each command takes, and folders to find them in; and the
# encodings, which the help names in words rather than as "a|b|c".
mkdir "$folder/files" "$folder/files/sub"
cd "$folder/files"
touch a.krd b.bkr c.bin d.wav e.txt f.pls g.ogg
while IFS='|' read -r line expected; do
  expect "$program $line" "$expected"
done <<'CASES'
build |a.krd b.bkr sub
build --list |e.txt f.pls sub
inspect |b.bkr c.bin sub
info a.krd |a.krd sub
decode |a.krd sub
decode a.krd |d.wav sub
upload --port ttyS0 |b.bkr c.bin sub
upload --port ttyS0 --build a.krd |a.krd sub
upload --list |e.txt f.pls sub
detect --timeout |
encode |a.krd b.bkr c.bin d.wav e.txt f.pls g.ogg sub
encode --type |adpcm pcm16 pcm8
encode -o |a.krd sub
encode --out-dir |sub
encode --trim |a.krd b.bkr c.bin d.wav e.txt f.pls g.ogg sub
encode --trim=|
CASES
expect "$simulator --out " "a.krd b.bkr c.bin d.wav e.txt f.pls g.ogg sub"
expect "$simulator --link s" "sub"
expect "$simulator --baud " ""

if ((failures)); then exit 1; fi
echo "the completion offers what $(basename "$program") and $(basename "$simulator") --help list, the ports and files"
