#!/usr/bin/env bash
# Makes the pages of the development server's demo document (lesson-slides.pdf, as converted to
# one picture per page): three plain pages of their own colours, written next to this script.
# The files are kept in the repository; run this again only to change them. Needs ffmpeg.
set -euo pipefail
cd "$(dirname "$0")"

page() {
  local number=$1 colour=$2
  ffmpeg -hide_banner -loglevel error -y -f lavfi -i "color=c=${colour}:s=480x360,format=rgb24" -frames:v 1 \
    -map_metadata -1 -fflags +bitexact -flags +bitexact "lesson-slides_${number}.png"
}

page 1 0x3070C0
page 2 0x30A050
page 3 0xD08030
