#!/usr/bin/env bash
# The launcher's game folder, for each way the folder variables can be set, and that it is found before anything
# is built. Usage: game_folder_test.sh <source folder>
set -uo pipefail
root=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
# The account's home, as the shell finds it without HOME.
account_home=$(env -u HOME bash -c 'echo ~')

# Prints the game folder chosen with the environment given as VARIABLE=value words ("-u NAME" unsets one).
chosen() {
  env "$@" bash -c 'source "$1/scripts/game-folder" && game_folder' chosen "$root"
}

expect() {
  local label=$1 expected=$2 actual=$3
  if [[ $actual != "$expected" ]]; then
    echo "FAIL $label: expected '$expected', got '$actual'"
    failures=$((failures + 1))
  fi
}

# label | environment | game folder
while IFS='|' read -r label environment expected; do
  read -ra words <<<"$environment"
  expect "$label" "$expected" "$(cd "$scratch" && chosen "${words[@]}")"
done <<TABLE
absolute XDG_DATA_HOME|HOME=/home/pilot XDG_DATA_HOME=/data/pilot|/data/pilot/karvossa
relative XDG_DATA_HOME|HOME=/home/pilot XDG_DATA_HOME=rel/data|/home/pilot/.local/share/karvossa
empty XDG_DATA_HOME|HOME=/home/pilot XDG_DATA_HOME=|/home/pilot/.local/share/karvossa
unset XDG_DATA_HOME|-u XDG_DATA_HOME HOME=/home/pilot|/home/pilot/.local/share/karvossa
HOME unset|-u HOME -u XDG_DATA_HOME|$account_home/.local/share/karvossa
HOME unset, absolute XDG_DATA_HOME|-u HOME XDG_DATA_HOME=/data/pilot|/data/pilot/karvossa
TABLE

# No home at all: scripts/play says so and stops before it builds (cmake here only records that it was called).
stubs=$scratch/stubs
mkdir -p "$stubs"
printf '#!/bin/sh\nexit 2\n' >"$stubs/getent"
printf '#!/bin/sh\ntouch "%s/built"\nexit 1\n' "$scratch" >"$stubs/cmake"
chmod +x "$stubs/getent" "$stubs/cmake"
message=$(env -u HOME -u XDG_DATA_HOME PATH="$stubs:$PATH" "$root/scripts/play" 2>&1 >/dev/null)
status=$?
expect "no home: status" 1 "$status"
expect "no home: message" "play: no home folder for the game's files: HOME is not set and the account has none" \
  "$message"
expect "no home: nothing built" "" "$(ls "$scratch/built" 2>/dev/null)"

[[ $failures -eq 0 ]] && echo "all cases pass"
exit $((failures > 0))
