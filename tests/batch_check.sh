#!/usr/bin/env bash
# Runs the example batch file with Wine's cmd over three small recordings in
# a fresh folder, on a pseudo-terminal as a user's console window would, and
# checks that it ends without a key press and that every file it leaves
# (channel files, parameter files, logs) matches a native run of the same
# answers, CR LF line ends taken as LF.
#
#   tests/batch_check.sh WINDOWS_EXE BATCH_FILE NATIVE_CHANSEP
set -euo pipefail
exe=$(realpath "$1")
batch=$(realpath "$2")
native=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export WINEDEBUG=-all
answers='3 2 1 2'  # as in the batch file

recordings() {  # folder
  mkdir -p "$1"
  printf 'Bench run 1, volts\nindex time x y z\n1 0.000 0.5 -1 2\n2 0.001 0.75 -1.5 2.5\n3 0.002 1 -2 3\n' > "$1/run 1.txt"
  printf 'Bench run 2\r\nindex time x y z\r\n1 0.0 1 2 3\r\n2 0.0005 2 3 4\r\n' > "$1/run2.txt"
  printf 'h\nh\n1 0 1e-3 2D-3 -3.5\n2 0.01 2e-3 3D-3\n3 0.02 4e-3 5D-3 -1\n' > "$1/run3.txt"
}

# Windows: chansep.exe and the batch file side by side, the recordings in a
# folder of their own, the batch file run from there.
mkdir -p "$work/windows/chansep"
cp "$exe" "$work/windows/chansep/chansep.exe"
cp "$batch" "$work/windows/chansep/convert_all.bat"
recordings "$work/windows/data"
if ! (cd "$work/windows/data" &&
  timeout 120 script -qec '/usr/lib/wine/wine64 cmd /c ..\\chansep\\convert_all.bat' /dev/null \
    </dev/null > "$work/cmd.txt"); then
  echo "the batch file did not end by itself within 120 s (a key wait?); its console:"
  cat "$work/cmd.txt"
  exit 1
fi

# Linux: the same answers, one run a file.
recordings "$work/linux"
for f in "run 1" run2 run3; do
  (cd "$work/linux" && printf '"%s" "%s" %s\n' "$f.txt" "$f" "$answers" | "$native" > "$f.log") || true
done

status=0
for f in "run 1" run2 run3; do
  if ! grep -q "$f.txt: converted" "$work/cmd.txt"; then
    echo "the batch file did not report $f.txt converted"
    status=1
  fi
  for suffix in 1 2 3 par log; do
    if ! sed 's/\r$//' "$work/windows/data/$f.$suffix" | cmp -s - "$work/linux/$f.$suffix"; then
      echo "$f.$suffix differs from the native run's"
      status=1
    fi
  done
done
[ $status = 1 ] || echo "the batch file converted three recordings without a key, as the native runs did"
exit $status
