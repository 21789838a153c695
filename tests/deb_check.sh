#!/usr/bin/env bash
# Installs the Debian package, runs the installed program and its man page,
# and removes it again: nothing of it may be left.
#
#   tests/deb_check.sh DEB        (as root)
set -euo pipefail
deb=$(realpath "$1")
status=0
dpkg -i "$deb"
if [ "$(/usr/bin/chansep --version)" != "chansep 1.1" ]; then
  echo "the installed chansep does not answer --version"
  status=1
fi
if ! MANPAGER=cat man chansep 2>/dev/null | grep -q "split an accelerometer recording"; then
  echo "man chansep does not show the man page"
  status=1
fi
for doc in /usr/share/doc/chansep/README.md /usr/share/doc/chansep/examples/shaker.txt; do
  [ -f "$doc" ] || { echo "$doc is not installed"; status=1; }
done
dpkg -r chansep
for left in /usr/bin/chansep /usr/share/man/man1/chansep.1.gz /usr/share/doc/chansep/README.md; do
  [ ! -e "$left" ] || { echo "$left is left after the removal"; status=1; }
done
[ $status = 1 ] || echo "the package installs, runs, shows its man page and removes cleanly"
exit $status
