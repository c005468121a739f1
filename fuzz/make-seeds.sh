#!/usr/bin/env bash
# Real song files of every format with real-size covers, as seeds for the reader targets:
# made with ffmpeg, lame and oggenc into OUT/<Name>/ (the target names of fuzz/corpus/), where
# the tag chain's folder gets them all. Formats no installed encoder writes (Monkey's Audio,
# Musepack) get the header the bench corpus uses, in front of random frames, with tags cut
# from the encoded files. Made once per version of this script (a few seconds).
# usage: fuzz/make-seeds.sh OUT
set -euo pipefail
out=$(realpath -m "${1:?usage: fuzz/make-seeds.sh OUT}")
stamp=$(sha1sum "$0" | cut -c1-12)
[ -f "$out/.made-$stamp" ] && exit 0

work=$out.new
rm -rf "$work"
mkdir -p "$work/files"
cd "$work/files"
ff() { ffmpeg -nostdin -v error -y "$@"; }
noise() { # seconds rate
  echo "anoisesrc=d=$1:c=pink:r=$2:a=0.3:seed=7"
}
wav() { # seconds rate: the noise as WAV on standard output, for lame and oggenc
  ff -f lavfi -i "$(noise "$1" "$2")" -bitexact -map_metadata -1 -f wav -
}

# Covers of noise, which hardly compresses: about 20, 40 and 75 KB.
for size in 160 224 320; do
  ff -f lavfi -i "nullsrc=s=${size}x${size},geq=lum='random(1)*255':cb='random(2)*255':cr=128" \
    -frames:v 1 -q:v 4 -f mjpeg "cover$size.jpg"
done

texts=(-metadata title="Seed Title" -metadata artist="Seed Artist" -metadata album="Seed Album"
  -metadata track=3/9 -metadata date=2001 -metadata genre=Rock -metadata comment="A comment")
picture=(-c:v copy -disposition:v attached_pic -metadata:s:v title="Front" -metadata:s:v comment="Cover (front)")

# MPEG audio: ID3v2.3 and 2.4 by ffmpeg (one with two covers), ID3v2.3 by lame, no tag at all.
ff -f lavfi -i "$(noise 1 44100)" -i cover320.jpg -map 0:a -map 1:v -c:a libmp3lame -b:a 128k "${picture[@]}" \
  -id3v2_version 3 -write_id3v1 1 "${texts[@]}" mp3-id3v23-cover75k-id3v1.mp3
ff -f lavfi -i "$(noise 1 22050)" -i cover224.jpg -map 0:a -map 1:v -c:a libmp3lame -b:a 64k "${picture[@]}" \
  -id3v2_version 4 "${texts[@]}" mp3-id3v24-cover40k.mp3
ff -f lavfi -i "$(noise 1 32000)" -i cover224.jpg -i cover160.jpg -map 0:a -map 1:v -map 2:v -c:a libmp3lame \
  -b:a 96k "${picture[@]}" -id3v2_version 3 "${texts[@]}" mp3-id3v23-two-covers.mp3
wav 1 44100 |
  lame --silent -V 4 --tt "Lame Title" --ta "Lame Artist" --tl "Lame Album" --ty 1999 --tn 4 --tg Jazz \
    --ti cover224.jpg --add-id3v2 - mp3-lame-id3v23-cover40k-id3v1.mp3
wav 1 48000 | lame --silent -b 160 - plain.mp3

# Ogg Vorbis with its cover in a comment, WMA with an attached picture, AAC, WavPack with an APE tag.
python3 - <<'EOF'
import base64, struct
jpeg = open("cover224.jpg", "rb").read()
block = struct.pack(">II", 3, 10) + b"image/jpeg" + struct.pack(">I", 5) + b"Front" + \
    struct.pack(">IIIII", 224, 224, 24, 0, len(jpeg)) + jpeg
open("picture.txt", "w").write("METADATA_BLOCK_PICTURE=" + base64.b64encode(block).decode())
EOF
wav 2 44100 |
  oggenc -Q -q 3 -t "Ogg Title" -a "Ogg Artist" -l "Ogg Album" -d 2003 -N 5 -G Ambient \
    -c "$(cat picture.txt)" - -o ogg-cover40k.ogg
ff -f lavfi -i "$(noise 1 44100)" -i cover224.jpg -map 0:a -map 1:v -c:a wmav2 -b:a 128k "${picture[@]}" \
  "${texts[@]}" -f asf wma-cover40k.wma
ff -f lavfi -i "$(noise 1 32000)" -c:a wmav2 -b:a 64k "${texts[@]}" -f asf wma-plain.wma
ff -f lavfi -i "$(noise 1 44100)" -c:a aac -b:a 128k -f adts plain.aac
ff -f lavfi -i "$(noise 1 44100)" -c:a wavpack "${texts[@]}" -f wv wavpack-ape.wv

# The rest from the pieces above: tags cut from the encoded files, APE tags with a cover item,
# Monkey's Audio and Musepack headers.
python3 - <<'EOF'
import random, struct
rnd = random.Random(11)
def read(name): return open(name, "rb").read()
def write(name, data): open(name, "wb").write(data)
def id3v2(data):
    size = 0
    for b in data[6:10]: size = size << 7 | (b & 0x7F)
    return data[:10 + size]
def ape(items, cover=None):
    body, count = b"", 0
    for key, value in items:
        body += struct.pack("<II", len(value), 0) + key + b"\0" + value
        count += 1
    if cover:
        body += struct.pack("<II", len(cover) + 10, 2) + b"Cover Art (Front)\0" + b"front.jpg\0" + cover
        count += 1
    frame = lambda flags: b"APETAGEX" + struct.pack("<IIII", 2000, len(body) + 32, count, flags) + bytes(8)
    return frame(0xA0000000) + body + frame(0x80000000)
def id3v1(title):
    field = lambda text, n: text[:n].ljust(n, b"\0")
    return b"TAG" + field(title, 30) + field(b"V1 Artist", 30) + field(b"V1 Album", 30) + b"1998" + \
        field(b"V1 comment", 28) + b"\0\x07\x11"
texts = [(b"Title", b"Ape Title"), (b"Artist", b"Ape Artist"), (b"Album", b"Ape Album"), (b"Year", b"2005"),
         (b"Track", b"6"), (b"Genre", b"Folk")]
tag23 = id3v2(read("mp3-id3v23-cover75k-id3v1.mp3"))
tag24 = id3v2(read("mp3-id3v24-cover40k.mp3"))
cover = read("cover224.jpg")
write("mp3-ape-cover40k-id3v1.mp3", read("plain.mp3") + ape(texts, cover) + id3v1(b"V1 Title"))
write("aac-id3v23-cover75k-ape-id3v1.aac", tag23 + read("plain.aac") + ape(texts) + id3v1(b"V1 Title"))
write("ogg-id3v24-in-front.ogg", tag24 + read("ogg-cover40k.ogg"))
frames = 44100 * 2 // 1152
mpc = b"MP+\x07" + struct.pack("<II", frames, 0x000A0017) + bytes(12) + struct.pack("<I", 0x73000000)
write("mpc-id3v24-cover40k-ape.mpc", tag24 + mpc + rnd.randbytes(40000) + ape(texts, cover) + id3v1(b"V1 Title"))
write("mpc-ape.mpc", mpc + rnd.randbytes(40000) + ape(texts))
data = 60000
mac = b"MAC " + struct.pack("<HHIIIIIII", 3990, 0, 52, 24, 4, 44, data, 0, 0) + b"\x5A" * 16 + \
    struct.pack("<HHIIIHHI", 2000, 0, 73728, 20000, 1, 16, 2, 44100)
write("ape-id3v23-cover75k-ape.ape", tag23 + mac + rnd.randbytes(data) + ape(texts, cover) + id3v1(b"V1 Title"))
write("ape-ape-cover40k.ape", mac + rnd.randbytes(data) + ape(texts, cover))
EOF

# Which reader each file is a seed for; the tag chain takes them all.
seed() { # target files...
  local target=$1; shift
  mkdir -p "$work/$target"
  for file in "$@"; do cp "$file" "$work/$target/"; done
}
seed ID3v2 mp3-id3v2*.mp3 mp3-lame-*.mp3 aac-*.aac ogg-id3v24-in-front.ogg
seed ID3v1 mp3-*id3v1.mp3 aac-*.aac
seed APETag mp3-ape-*.mp3 wavpack-ape.wv aac-*.aac
seed MPEGaudio mp3-*.mp3 plain.mp3
seed OggVorbis ogg-*.ogg
seed WMAfile wma-*.wma
seed AACfile aac-*.aac plain.aac
seed Monkey ape-*.ape
seed MPEGplus mpc-*.mpc
seed TagChain *.mp3 *.ogg *.wma *.aac *.wv *.ape *.mpc
cd "$work"
rm -rf files
touch ".made-$stamp"
rm -rf "$out"
mv "$work" "$out"
