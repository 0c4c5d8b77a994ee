#!/usr/bin/env bash
# Makes the Debian package of a build with cpack, which installs what is built and builds
# nothing, into a throw-away folder, and checks it: the files it holds, the Qt libraries
# it depends on, the packaged programs' --version, the interface texts the packaged
# window still carries, and the file types it gives the desktop: installed in a scratch
# root, the MIME database made there names our types for firmware files by name and by
# content, and the desktop offers the window for them.
#   debian_package_test.sh CPACK BUILD_FOLDER VERSION WINDOW_TESTS ICON...
# ICON: each icon's path below the installation prefix.
set -euo pipefail
cpack=$1 build=$2 version=$3 window_tests=$4
shift 4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "$*"
  failures=$((failures + 1))
}

if ! made=$("$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work" 2>&1); then
  echo "$made"
  exit 1
fi
deb=$work/duomira_${version}_$(dpkg --print-architecture).deb
if [ ! -f "$deb" ]; then
  echo "no package $deb; cpack made: $(ls "$work")"
  exit 1
fi

listing=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for path in usr/bin/duomira usr/bin/duomira-cli usr/share/applications/duomira.desktop \
  usr/share/man/man1/duomira-cli.1.gz usr/share/man/man1/duomira.1.gz \
  usr/share/bash-completion/completions/duomira-cli usr/share/zsh/vendor-completions/_duomira-cli \
  usr/share/doc/duomira/README.md \
  usr/share/doc/duomira/LICENSE usr/share/mime/packages/duomira.xml "${@/#/usr/}"; do
  grep -qxF "./$path" <<<"$listing" || fail "the package lacks /$path"
done

depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6core6 libqt6gui6 libqt6widgets6; do
  grep -qw "$library" <<<"$depends" || fail "Depends names no $library: $depends"
done
for field in Maintainer Section Description; do
  [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "the package has no $field"
done

dpkg -x "$deb" "$work/root"
for program in duomira duomira-cli; do
  said=$("$work/root/usr/bin/$program" --version) || true
  [ "$said" = "$program $version" ] || fail "$program --version says \"$said\", not \"$program $version\""
done
DUOMIRA_EXECUTABLE_UNDER_TEST=$work/root/usr/bin/duomira QT_QPA_PLATFORM=offscreen \
  "$window_tests" captionsComeFromTheProgramsOwnPackage >/dev/null 2>&1 || fail "the packaged window lost its interface texts"

# The desktop's view of the scratch root beside the system's own types: xdg-mime asks GIO
# there (as on a GNOME desktop), which reads the shared MIME database; GIO offers only
# programs it finds on the PATH.
share=$work/root/usr/share
update-mime-database "$share/mime" >/dev/null 2>&1 || fail "update-mime-database fails on $share/mime"
update-desktop-database "$share/applications" || fail "update-desktop-database fails on $share/applications"
desktop=(env XDG_DATA_DIRS="$share:/usr/share" XDG_DATA_HOME="$work/home" XDG_CURRENT_DESKTOP=GNOME PATH="$work/root/usr/bin:$PATH")
mkdir -p "$work/files" "$work/home"
printf ':020000040800F2\r\n:0400000001020304F2\r\n:00000001FF\r\n' >"$work/files/app.hex"
printf 'S00600004844521B\r\nS107000001020304EE\r\nS9030000FC\r\n' >"$work/files/app.s19"
cp "$work/files/app.hex" "$work/files/hex-without-extension"
cp "$work/files/app.s19" "$work/files/srec-without-extension"
for case in app.hex:text/x-ihex hex-without-extension:text/x-ihex app.s19:text/x-srecord srec-without-extension:text/x-srecord; do
  file=${case%%:*} type=${case#*:}
  said=$("${desktop[@]}" xdg-mime query filetype "$work/files/$file")
  [ "$said" = "$type" ] || fail "xdg-mime names $file \"$said\", not $type"
done
for type in text/x-ihex text/x-srecord; do
  offered=$("${desktop[@]}" gio mime "$type")
  grep -qx $'\tduomira.desktop' <<<"$offered" || fail "the desktop does not offer the window for $type: $offered"
done

exit $((failures > 0))
