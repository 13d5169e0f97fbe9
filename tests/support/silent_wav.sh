# shellcheck shell=bash
# Sourced by the test scripts: write_wav FILE MS writes MS milliseconds of 16-bit mono 8 kHz
# silence as a PCM WAV file.
write_wav() {
  local file=$1 ms=$2
  local data=$((ms * 16))
  le32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))\\x$(printf %02x $(($1 >> 16 & 255)))\\x$(printf %02x $(($1 >> 24 & 255)))"; }
  {
    printf 'RIFF'; le32 $((36 + data)); printf 'WAVEfmt '
    le32 16; printf '\x01\x00\x01\x00'; le32 8000; le32 16000; printf '\x02\x00\x10\x00'
    printf 'data'; le32 "$data"
    head -c "$data" /dev/zero
  } >"$file"
}
