#!/usr/bin/env bash
# Runs the example batch file with Wine's cmd, on a pseudo-terminal as a
# user's console window would, and checks what it reports and leaves:
#  - over a folder of recordings (a clean one, one with CR LF line ends, a
#    warned one, one with accents, one whose first channel file cannot be
#    written, one whose parameter file cannot be created, a README.txt in
#    which no layout is found): each reported as it went by chansep.exe,
#    which expands the FILES line's *.txt itself, every file it leaves (the
#    logs too) the same as a native run of the same options over the same
#    files (CR LF line ends taken as LF), a count at the end, and no key
#    press needed;
#  - with files dropped on it (given as arguments): converted beside them;
#  - with names in quotes on its FILES line;
#  - copied away from chansep.exe: a clear message, nothing converted.
#
#   tests/batch_check.sh WINDOWS_EXE BATCH_FILE NATIVE_CHANSEP
set -euo pipefail
exe=$(realpath "$1")
batch=$(realpath "$2")
native=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export WINEDEBUG=-all
options=(--channels=3 --remove-means --header-lines=2)  # as in the batch file
status=0
fail() {
  echo "$1"
  status=1
}

recordings() {  # folder
  mkdir -p "$1"
  printf 'Bench run 1, volts\nindex time x y z\n1 0.000 0.5 -1 2\n2 0.001 0.75 -1.5 2.5\n3 0.002 1 -2 3\n' > "$1/run 1.txt"
  printf 'Bench run 2\r\nindex time x y z\r\n1 0.0 1 2 3\r\n2 0.0005 2 3 4\r\n' > "$1/run2.txt"
  printf 'h\nh\n1 0 1e-3 2D-3 -3.5\n2 0.01 2e-3 3D-3\n3 0.02 4e-3 5D-3 -1\n' > "$1/run3.txt"
  printf 'h\nh\n1 0 1 2 3\n2 0.5 2 3 4\n' > "$1/Prüfung_é.txt"
}

# Runs `command` (for cmd /c) in folder `dir` on a pseudo-terminal; its
# console text goes to `log`. False when it does not end within 120 s.
run_cmd() {  # dir log command
  (cd "$1" && timeout 120 script -qec "/usr/lib/wine/wine64 cmd /c $3" /dev/null </dev/null > "$2")
}

# The console of the Windows program names its README.txt.
as_windows() {  # file
  sed 's/help: chansep --help and README.md/help: chansep --help and README.txt/' "$1"
}

# A folder of recordings, the batch file beside chansep.exe, run from there.
mkdir -p "$work/windows/chansep"
cp "$exe" "$work/windows/chansep/chansep.exe"
cp "$batch" "$work/windows/chansep/convert_all.bat"
recordings "$work/windows/data"
printf 'Read me\n' > "$work/windows/data/README.txt"
printf '1 0 1 2 3\n' > "$work/windows/data/run4.txt"
mkdir "$work/windows/data/run4.1"  # a folder where its first channel file goes
printf '1 0 1 2 3\n' > "$work/windows/data/run5.txt"
mkdir "$work/windows/data/run5.par"  # a folder where its parameter file goes: it stops
if ! run_cmd "$work/windows/data" "$work/cmd.txt" '..\\chansep\\convert_all.bat'; then
  echo "the batch file did not end by itself within 120 s (a key wait?); its console:"
  cat "$work/cmd.txt"
  exit 1
fi
recordings "$work/linux"
(cd "$work/linux" && "$native" --no-wait --batch "${options[@]}" -- "run 1.txt" run2.txt run3.txt \
  "Prüfung_é.txt" > batch.txt) || true
for report in "  run 1.txt: converted" "  run2.txt: converted" \
  "  run3.txt: converted with warnings: " "  Prüfung_é.txt: converted" \
  "  run4.txt: converted with errors: cannot create file run4.1: " \
  "  run5.txt: failed: cannot create file run5.par: " \
  "  README.txt: failed: no layout was found in README.txt" \
  " 7 files: 3 converted, 1 with warnings, 1 with errors, 2 failed"; do
  grep -q "$report" "$work/cmd.txt" || fail "the batch file did not report \"$report\""
done
[ ! -f "$work/windows/data/README.1" ] || fail "the batch file converted README.txt"
for f in "run 1" run2 run3 "Prüfung_é"; do
  for suffix in 1 2 3 par log; do
    if ! sed 's/\r$//' "$work/windows/data/$f.$suffix" | cmp -s - <(as_windows "$work/linux/$f.$suffix"); then
      fail "$f.$suffix differs from the native run's"
    fi
  done
done

# Files dropped on the batch file: converted beside them, wherever it is.
recordings "$work/dropped/lab data"
drop_dir="Z:${work//\//\\}\\dropped\\lab data"  # Wine's drive Z: is /
run_cmd "$work/windows/chansep" "$work/drop.txt" \
  "convert_all.bat \"$drop_dir\\\\run 1.txt\" \"$drop_dir\\\\run2.txt\"" ||
  fail "the batch file did not end by itself with dropped files"
for f in "run 1" run2; do
  [ -f "$work/dropped/lab data/$f.1" ] || fail "the dropped $f.txt was not converted beside it"
done
[ ! -f "$work/dropped/lab data/run3.1" ] || fail "a file that was not dropped was converted"

# Names in quotes on the FILES line.
recordings "$work/quoted"
sed 's/^set FILES=.*/set FILES="run 1.txt" run2.txt/' "$batch" > "$work/windows/chansep/quoted.bat"
run_cmd "$work/quoted" "$work/quoted.txt" '..\\windows\\chansep\\quoted.bat' ||
  fail "the batch file with quoted names did not end by itself"
grep -q "run 1.txt: converted" "$work/quoted.txt" || fail "a quoted name on FILES was not converted"
grep -q "2 converted," "$work/quoted.txt" || fail "the quoted FILES line did not convert two files"

# An accented name on the FILES line, the batch file saved as UTF-8.
recordings "$work/accented"
sed 's/^set FILES=.*/set FILES=Prüfung_é.txt/' "$batch" > "$work/windows/chansep/accented.bat"
run_cmd "$work/accented" "$work/accented.txt" '..\\windows\\chansep\\accented.bat' ||
  fail "the batch file with an accented name did not end by itself"
[ -f "$work/accented/Prüfung_é.1" ] || fail "an accented name on FILES was not converted"

# Copied away from chansep.exe.
mkdir -p "$work/alone"
cp "$batch" "$work/alone/convert_all.bat"
recordings "$work/alone"
run_cmd "$work/alone" "$work/alone.txt" 'convert_all.bat' ||
  fail "the batch file without chansep.exe did not end by itself"
grep -q "chansep.exe is neither beside this batch file nor on the PATH" "$work/alone.txt" ||
  fail "the batch file without chansep.exe did not say so"
[ ! -f "$work/alone/run2.log" ] || fail "the batch file without chansep.exe left logs"

[ $status = 1 ] || echo "the batch file reported each recording as it went, dropped, quoted or alone"
exit $status
