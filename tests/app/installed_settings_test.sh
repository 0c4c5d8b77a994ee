#!/usr/bin/env bash
# Runs installed_settings_test (the program given) from a folder its user cannot write, as
# a package installs it: as the user nobody when the superuser runs this, otherwise as the
# caller with the folder made read-only. Exits 77, which ctest counts as skipped, when the
# superuser cannot become nobody here.
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/home"
cp "$program" "$work/bin/"
chmod 755 "$work" "$work/home"
chmod 555 "$work/bin"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  if ! command -v setpriv >/dev/null || ! "${as_user[@]}" true 2>/dev/null; then
    echo "skipped: the superuser cannot become the user nobody here (setpriv)"
    exit 77
  fi
  chown 65534:65534 "$work/home"
fi
env -u XDG_RUNTIME_DIR -u XDG_CONFIG_HOME HOME="$work/home" TMPDIR="$work/home" QT_QPA_PLATFORM=offscreen \
  "${as_user[@]}" "$work/bin/$(basename "$program")"
