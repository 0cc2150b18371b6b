#!/bin/sh
# Makes the small elementary streams the decode tests feed chunk by chunk.
# Needs the ffmpeg program with libx264. The outputs are kept in the
# repository; run this again only to change them.
#
# FFmpeg has no VC-1 encoder, so there is no VC-1 stream here: the VC-1
# tests build their sequence headers bit by bit instead.
set -eu
cd "$(dirname "$0")"
ff="ffmpeg -hide_banner -loglevel error -y"
# Coloured bars and a moving gradient: a swapped U and V or a wrong row
# pitch shows in every frame.
src="testsrc2=size=%s:rate=%s"

# AVC, 8 frames 96x64 at 25 frames a second, no B-frames (a recorder's
# stream), one key frame then P-frames.
$ff -f lavfi -i "$(printf "$src" 96x64 25)" -frames:v 8 -pix_fmt yuv420p \
  -c:v libx264 -profile:v main -bf 0 -g 50 -x264-params keyint=50:scenecut=0 \
  -f h264 avc_96x64.h264

# The same size class but larger, for a size change between two streams.
$ff -f lavfi -i "$(printf "$src" 160x112 25)" -frames:v 4 -pix_fmt yuv420p \
  -c:v libx264 -profile:v high -bf 0 -g 50 -f h264 avc_160x112.h264

# AVC whose picture lies 16 columns right and 8 rows down inside the coded
# frame (a crop with left and top offsets), 30000/1001 frames a second.
$ff -f lavfi -i "$(printf "$src" 128x96 30000/1001)" -frames:v 3 -pix_fmt yuv420p \
  -c:v libx264 -profile:v baseline -bf 0 \
  -bsf:v h264_metadata=crop_left=16:crop_top=8:crop_right=0:crop_bottom=8 \
  -f h264 avc_crop.h264

# MPEG-2, 720x480 (a pitch of 736 in system memory), no B-frames, pictures
# given out as soon as they are decoded.
$ff -f lavfi -i "$(printf "$src" 720x480 30)" -frames:v 3 -pix_fmt yuv420p \
  -c:v mpeg2video -bf 0 -g 12 -q:v 12 -flags +low_delay -f mpeg2video mpeg2_720x480.m2v

# MPEG-2, interlaced 160x72 (a height aligned to 32 gives 96).
$ff -f lavfi -i "$(printf "$src" 160x72 25)" -frames:v 3 -pix_fmt yuv420p \
  -c:v mpeg2video -bf 0 -g 12 -q:v 8 -flags +ildct+ilme -top 1 -f mpeg2video mpeg2_interlaced_160x72.m2v

# Small pictures whose sides are not multiples of 16 or 32, down to two
# rows: the coded frame is larger and cropped, and every layout must fill
# exactly its picture's bytes.
for size in 18x2 102x30; do
  $ff -f lavfi -i "$(printf "$src" $size 25)" -frames:v 3 -pix_fmt yuv420p \
    -c:v libx264 -profile:v baseline -bf 0 -f h264 avc_$size.h264
done
for size in 50x2 34x18; do
  $ff -f lavfi -i "$(printf "$src" $size 25)" -frames:v 3 -pix_fmt yuv420p \
    -c:v mpeg2video -bf 0 -g 12 -q:v 8 -flags +low_delay -f mpeg2video mpeg2_$size.m2v
done

# AVC of 360x202 in a coded frame of 368x208: the frame allocator's surface
# has a pitch of 384 and 224 rows, wider and taller than the caller's frame.
$ff -f lavfi -i "$(printf "$src" 360x202 25)" -frames:v 3 -pix_fmt yuv420p \
  -c:v libx264 -profile:v baseline -bf 0 -f h264 avc_360x202.h264
