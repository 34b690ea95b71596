#!/usr/bin/env bash
# Writes the seed corpora of every fuzz target into a folder, one subfolder per target: the
# project's own writers (zvfuzzseeds), then pictures of several kinds made by the ffmpeg program.
#   fuzz/makeseeds.sh <folder holding zvfuzzseeds> <seed folder>
set -euo pipefail
bin=${1:?folder holding zvfuzzseeds}
seeds=${2:?seed folder}
rm -rf "$seeds"
"$bin/zvfuzzseeds" "$seeds"
picture() { # <target> <name> <ffmpeg output options...>
    local target=$1 name=$2
    shift 2
    mkdir -p "$seeds/$target"
    ffmpeg -nostdin -loglevel error -f lavfi -i testsrc=size=16x12:rate=1 -frames:v 1 "$@" "$seeds/$target/$name"
}
picture fuzz_picture_png rgb.png -pix_fmt rgb24
picture fuzz_picture_png rgba.png -pix_fmt rgba
picture fuzz_picture_png gray.png -pix_fmt gray
picture fuzz_picture_png deep.png -pix_fmt rgb48be
picture fuzz_picture_png graya.png -pix_fmt ya8
picture fuzz_picture_jpeg yuv420.jpg -pix_fmt yuvj420p
picture fuzz_picture_jpeg yuv444.jpg -pix_fmt yuvj444p
picture fuzz_picture_jpeg gray.jpg -pix_fmt gray
picture fuzz_picture_tiff rgb.tif -pix_fmt rgb24
picture fuzz_picture_tiff rgba.tif -pix_fmt rgba
picture fuzz_picture_tiff lzw.tif -pix_fmt rgb24 -compression_algo lzw
picture fuzz_picture_tiff deflate.tif -pix_fmt gray -compression_algo deflate
picture fuzz_picture_tiff packbits.tif -pix_fmt rgb24 -compression_algo packbits
