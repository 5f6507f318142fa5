#!/usr/bin/env bash
# Regenerates resources/thaidictionary.txt, the Thai word list of the line breaker.
# Source: the word-break trie of Debian's libthai-data (/usr/share/libthai/thbrk.tri, LGPL-2.1+),
# listed with trietool from libdatrie1-bin. Needed only to refresh the committed list:
#   apt-get install libthai-data libdatrie1-bin && tools/make-thai-dictionary.sh
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
trie=/usr/share/libthai/thbrk.tri
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cp "$trie" "$work/thbrk.tri"
# One word per line, UTF-8, LF; trietool prints "word<TAB>data".
(cd "$work" && LC_ALL=C.UTF-8 trietool thbrk list) | cut -f1 | LC_ALL=C sort -u > "$work/words.txt"
# Every line must be Thai only, or the loader would reject it.
if LC_ALL=C.UTF-8 grep -q -v -P '^[\x{0E00}-\x{0E7F}]+$' "$work/words.txt"; then
  echo "make-thai-dictionary: non-Thai lines in the list" >&2
  exit 1
fi
mv "$work/words.txt" "$root/resources/thaidictionary.txt"
echo "resources/thaidictionary.txt: $(wc -l < "$root/resources/thaidictionary.txt") words"
