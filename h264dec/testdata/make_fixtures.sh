#!/usr/bin/env bash
# Writes the small H.264 streams the Velbin tests and benchmark decode.
# Needs the ffmpeg program with libx264; the outputs are kept in the
# repository so the tests do not.
#
# Every stream is baseline profile (no B-frames, as the recorders send),
# starts with an IDR picture and carries an access unit delimiter before
# each picture so a test can split it into frames without a parser.
set -euo pipefail
cd "$(dirname "$0")"

make_stream() {  # name size frames crf
  ffmpeg -hide_banner -loglevel error -y \
    -f lavfi -i "testsrc2=size=$2:rate=25" -frames:v "$3" \
    -c:v libx264 -profile:v baseline -pix_fmt yuv420p -bf 0 -g 30 -crf "$4" \
    -x264-params aud=1:threads=1 -f h264 "$1.h264"
}

make_stream cif_352x240 352x240 4 28
make_stream d1_704x480 704x480 4 30
make_stream odd_360x200 360x200 4 28     # width and height not multiples of 16
make_stream tiny_16x16 16x16 2 20
make_stream hd_1920x1080 1920x1080 8 34  # benchmark only
