#!/usr/bin/env bash
# Renders duomira-cli's manual page (the file given) and checks that it names every
# command and every option of the command table (as duomira-cli-docs table prints it).
#   man_page_options_test.sh PAGE DOCS_PROGRAM
set -uo pipefail
rendered=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$1" 2>/dev/null) || exit 1
failures=0
while read -r kind command name _; do
  word=$([[ $kind == command ]] && echo "$command" || echo "$name")
  if ! grep -qF -- "$word" <<<"$rendered"; then
    echo "the manual page does not name $kind $word (of $command)"
    failures=$((failures + 1))
  fi
done < <("$2" table)
exit $((failures > 0))
