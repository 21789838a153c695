#!/usr/bin/env bash
# The picture renders: chansep --plot on a recording of 3 channels, then
# xmllint finds the SVG well-formed and rsvg-convert renders it to a PNG of
# the size the SVG gives, which is not blank: far larger than the PNG of a
# white picture of that size.
#
#   tests/plot_render.sh CHANSEP   (status 77, skipped, without the tools;
#                                  CHANSEP_RENDER_REQUIRED=1 fails instead)
set -euo pipefail
bin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
for tool in rsvg-convert xmllint; do
  if ! command -v "$tool" > /dev/null; then
    echo "$tool is not installed (librsvg2-bin, libxml2-utils)"
    [ "${CHANSEP_RENDER_REQUIRED:-0}" = 1 ] && exit 1
    exit 77
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

awk 'BEGIN {
  print "n t sine step noise"
  srand(5)
  for (p = 0; p < 30000; p++) {
    t = p / 2000
    printf "%d %.6f %.6f %.6f %.6f\n", p + 1, t, sin(6.2832 * 2 * t) + (p == 7000 ? 6 : 0), (t > 7 ? 1.5 : 0), rand() - 0.5
  }
}' > rec.txt
"$bin" --batch --plot --no-wait rec.txt > console.txt
xmllint --noout rec.svg

# The PNG's width and height: bytes 17 to 24, big-endian.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'; }
width=$(sed -n 's/.*<svg [^>]*width="\([0-9]*\)".*/\1/p' rec.svg | head -1)
height=$(sed -n 's/.*<svg [^>]*height="\([0-9]*\)".*/\1/p' rec.svg | head -1)
rsvg-convert -o rec.png rec.svg
read -r png_width png_height < <(png_size rec.png)
if [ "$png_width $png_height" != "$width $height" ]; then
  echo "rendered $png_width x $png_height, the SVG says $width x $height"
  exit 1
fi
printf '<?xml version="1.0"?>\n<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s"><rect width="%s" height="%s" fill="#ffffff"/></svg>\n' \
  "$width" "$height" "$width" "$height" > blank.svg
rsvg-convert -o blank.png blank.svg
drawn=$(stat -c %s rec.png)
blank=$(stat -c %s blank.png)
if [ "$drawn" -lt $((blank * 10)) ]; then
  echo "the picture renders nearly blank: $drawn bytes of PNG, a white one $blank"
  exit 1
fi
echo "rendered $width x $height: $drawn bytes of PNG (a white one: $blank)"
