#!/usr/bin/env bash
# Makes the ring tones that the sample configuration names (a participant's arrival, a raised
# hand, a call): short synthesised tones, written next to this script. The files are kept in
# the repository; run this again only to change them. Needs ffmpeg (scripts/setup installs it).
set -euo pipefail
cd "$(dirname "$0")"

tone() {
  local name=$1 seconds=$2 expression=$3
  ffmpeg -hide_banner -loglevel error -y -f lavfi -i "aevalsrc='${expression}':d=${seconds}:s=44100" \
    -ac 1 -c:a libmp3lame -b:a 64k -map_metadata -1 -fflags +bitexact -flags:a +bitexact "$name"
}

# Arrival: a rising two-note chime, each note dying away.
tone ring-enter.mp3 0.7 '0.5*sin(2*PI*if(lt(t,0.2),660,880)*t)*exp(-5*(t-if(lt(t,0.2),0,0.2)))*min(1,t*200)'
# A raised hand: three short high pips.
tone ring-mic.mp3 0.45 '0.45*sin(2*PI*1047*t)*lt(mod(t,0.15),0.09)'
# A call: two bursts of a two-tone ring.
tone ring-call.mp3 1.0 '0.25*(sin(2*PI*440*t)+sin(2*PI*480*t))*lt(mod(t,0.6),0.4)'
