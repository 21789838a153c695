#!/usr/bin/env bash
# Unpacks the release archives, runs the example from each (the Windows exes
# under Wine) and compares every output with the native run's, CR LF line
# ends taken as LF and the banner's README as each names it. Checks the
# documents each archive carries too: the user README in the Linux one, the
# Windows README and batch file, with CR LF
# line ends, in the zips.
#
#   tests/package_check.sh LINUX_TGZ WIN64_ZIP WIN32_ZIP
set -euo pipefail
sources=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
answers='shaker.txt shaker 3 1 1 1 10 10 100 1 2'
outputs=(shaker.1 shaker.2 shaker.3 shaker.par console.txt)
export WINEDEBUG=-all

unpack() {  # archive folder
  local archive
  archive=$(realpath "$1")
  mkdir -p "$2"
  (cd "$2" && cmake -E tar xf "$archive")
}

unpack "$1" "$work/linux"
native=$(echo "$work"/linux/chansep-*/share/doc/chansep/examples)
(cd "$native" && printf '%s\n' "$answers" | setsid -w ../../../../bin/chansep > console.txt)

status=0
# The C++ runtime is in the program: only the C library is needed, from the
# version README names on.
needed=$(objdump -p "$work"/linux/chansep-*/bin/chansep | awk '$1 == "NEEDED" {print $2}')
if grep -qE 'libstdc\+\+|libgcc_s' <<<"$needed"; then
  echo "linux: bin/chansep needs the system's C++ runtime: $needed"
  status=1
fi
newest=$(objdump -T "$work"/linux/chansep-*/bin/chansep | grep -o 'GLIBC_[0-9.]*' | sort -Vu | tail -1)
if ! grep -q "glibc ${newest#GLIBC_}" "$sources/README.md"; then
  echo "linux: bin/chansep needs ${newest}, which README does not name"
  status=1
fi
if ! cmp -s "$native/../README.md" "$sources/README.md"; then
  echo "linux: share/doc/chansep/README.md is not the README"
  status=1
fi

# A text with CR LF line ends only, the same as `source` once they are LF.
same_in_crlf() {  # file source
  [ "$(grep -c $'\r$' "$1")" = "$(wc -l < "$1")" ] && sed 's/\r$//' "$1" | cmp -s - "$2"
}

for pair in "$2 /usr/lib/wine/wine64" "$3 /usr/lib/wine/wine"; do
  set -- $pair
  archive=$1 wine=$2
  name=$(basename "$archive" .zip)
  unpack "$archive" "$work/$name"
  example="$work/$name/$name/examples"
  if [ "$(basename "$wine")" = wine ]; then
    export WINEARCH=win32 WINEPREFIX=${WINEPREFIX32:-$HOME/.wine-win32}
  else
    unset WINEARCH WINEPREFIX
  fi
  for doc in "README.txt docs/windows-readme.txt" "convert_all.bat examples/convert_all.bat"; do
    read -r shipped source <<<"$doc"
    if ! same_in_crlf "$work/$name/$name/$shipped" "$sources/$source"; then
      echo "$name: $shipped is not $source with CR LF line ends"
      status=1
    fi
  done
  (cd "$example" && printf '%s\n' "$answers" | setsid -w "$wine" ../chansep.exe > console.txt)
  same=1
  for f in "${outputs[@]}"; do
    # The Windows banner names the zip's README.txt.
    if ! sed 's/\r$//' "$example/$f" |
      cmp -s - <(sed 's/help: chansep --help and README.md/help: chansep --help and README.txt/' "$native/$f"); then
      echo "$name: $f differs from the native run's"
      same=0
      status=1
    fi
  done
  [ $same = 0 ] || echo "$name: the example's outputs match the native run's"
done
exit $status
