#!/usr/bin/env bash
# Checks the package that scripts/package.sh left in build/dist: its entries,
# its checksum, text files that Notepad shows as written, a guide that explains
# every text the program shows, and that packing the same sources again, from
# another directory and later, gives the same bytes. Part of scripts/test.sh.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${WEXLOR_BUILD_DIR:-$root/build}
dist="$build/dist"

"$root/scripts/install-packages.sh" unzip

fail() {
  echo "check-package: $*" >&2
  exit 1
}

zips=("$dist"/wexlor-*-win64.zip)
[ ${#zips[@]} -eq 1 ] && [ -f "${zips[0]}" ] || fail "expected one wexlor-*-win64.zip in $dist"
zip_file=${zips[0]}

echo "== Package contents"
entries=$(unzip -Z1 "$zip_file" | tr '\n' ' ')
[ "$entries" = "wexlor.exe LICENSE README.txt " ] || fail "the zip holds: $entries"
(cd "$dist" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the zip"

unpacked=$(mktemp -d)
copy=$(mktemp -d)
trap 'rm -rf "$unpacked" "$copy"' EXIT
unzip -q "$zip_file" -d "$unpacked"

hex() {
  od -An -tx1 | tr -d ' \n'
}

# Every line, the last included, ends in CRLF.
for text in LICENSE README.txt; do
  [ "$(tail -c 2 "$unpacked/$text" | hex)" = 0d0a ] || fail "$text does not end in CRLF"
  if LC_ALL=C grep -q -v $'\r$' "$unpacked/$text"; then fail "$text has lines without CRLF"; fi
done
[ "$(head -c 3 "$unpacked/README.txt" | hex)" = efbbbf ] || fail "README.txt does not start with a UTF-8 byte-order mark"

# Each text of app/messages.cpp, cut at its line breaks, is quoted in the guide.
missing=0
while IFS= read -r literal; do
  while IFS= read -r piece; do
    [ -z "$piece" ] && continue
    if ! grep -qF -- "$piece" "$unpacked/README.txt"; then
      echo "README.txt does not mention: $piece" >&2
      missing=1
    fi
  done < <(printf '%s\n' "${literal//\\r\\n/$'\n'}")
done < <(sed -n 's/^extern const char k[A-Za-z0-9]*\[\] = "\(.*\)";$/\1/p' "$root/app/messages.cpp")
[ "$missing" -eq 0 ] || fail "the guide (docs/user-guide.zh_CN.txt) does not explain every message"
echo "wexlor.exe $(stat -c %s "$unpacked/wexlor.exe") bytes; LICENSE and README.txt in CRLF; README.txt names every message"

echo "== Reproducibility: the same sources packed again in another directory"
# The sources as they stand, committed or not (files deleted but not yet
# committed left out), under another path; the copies get new modification
# times.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -c safe.directory="$root" -C "$root" log -1 --format=%ct)}
export SOURCE_DATE_EPOCH
mkdir -p "$copy/sources-elsewhere"
(
  cd "$root"
  git -c safe.directory="$root" ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do if [ -e "$file" ]; then printf '%s\0' "$file"; fi; done |
    xargs -0 cp --parents -t "$copy/sources-elsewhere"
)
if ! WEXLOR_BUILD_DIR="$copy/build" "$copy/sources-elsewhere/scripts/package.sh" >"$copy/package.log" 2>&1; then
  cat "$copy/package.log"
  fail "the second packing failed"
fi
for file in "$(basename "$zip_file")" SHA256SUMS; do
  cmp "$dist/$file" "$copy/build/dist/$file" || {
    cmp "$build/package/bin/wexlor.exe" "$copy/build/package/bin/wexlor.exe" || echo "wexlor.exe differs" >&2
    fail "$file differs between two builds of the same sources"
  }
done
echo "two builds give the same bytes: $(cut -d' ' -f1 "$dist/SHA256SUMS")"
