#!/bin/sh
# Writes the bundle's demo movie with Debian's ffmpeg (not a build dependency; the file is kept
# in the repository): harbourClip.mp4, 4 s of the lavfi test pattern, 160x90 at 15 frames a
# second, H.264 in MP4. Run from any folder: sh make_video_assets.sh
cd "$(dirname "$0")" &&
    ffmpeg -loglevel error -y -f lavfi -i "testsrc=s=160x90:r=15:d=4" -c:v libx264 -pix_fmt yuv420p -crf 30 \
        harbourClip.mp4
