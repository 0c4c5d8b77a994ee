#!/usr/bin/env bash
# Renders each manual page given with man, in the C locale and in a UTF-8 one, and fails
# on any warning of the formatter or a page that does not name its program.
set -uo pipefail
failures=0
for page in "$@"; do
  program=$(basename "$page" | sed 's/\.1\(\.gz\)\?$//')
  for locale in C C.UTF-8; do
    warnings=$(LC_ALL=$locale MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    rendered=$(LC_ALL=$locale MANWIDTH=80 man -l "$page" 2>/dev/null)
    if [ -n "$warnings" ]; then
      echo "$page in $locale: $warnings"
      failures=$((failures + 1))
    fi
    if ! grep -q "^ *$program - " <<<"$rendered"; then
      echo "$page in $locale: no NAME line for $program"
      failures=$((failures + 1))
    fi
  done
done
exit $((failures > 0))
