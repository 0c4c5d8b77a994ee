#!/usr/bin/env bash
# Makes the Debian package of a build with cpack, which installs what is built and builds
# nothing, into a throw-away folder, and checks it: the files it holds, the Qt libraries
# it depends on, the packaged programs' --version, and the interface texts the packaged
# window still carries.
#   debian_package_test.sh CPACK BUILD_FOLDER VERSION APP_TESTS ICON...
# ICON: each icon's path below the installation prefix.
set -euo pipefail
cpack=$1 build=$2 version=$3 app_tests=$4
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
  usr/share/bash-completion/completions/duomira-cli usr/share/doc/duomira/README.md \
  usr/share/doc/duomira/LICENSE "${@/#/usr/}"; do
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
  "$app_tests" captionsComeFromTheProgramsOwnPackage >/dev/null 2>&1 || fail "the packaged window lost its interface texts"

exit $((failures > 0))
