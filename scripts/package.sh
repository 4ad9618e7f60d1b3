#!/usr/bin/env bash
# Builds the Release wexlor.exe and packs what a player downloads:
# build/dist/wexlor-<version>-win64.zip, holding wexlor.exe, LICENSE and the
# user's guide README.txt, and build/dist/SHA256SUMS. Installs what it needs
# and this machine lacks.
#
# The same commit gives the same bytes wherever and whenever it is packed:
# the zip's entries come in a fixed order, carry the time of the last commit
# (or $SOURCE_DATE_EPOCH when set) and fixed attributes.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${WEXLOR_BUILD_DIR:-$root/build}

"$root/scripts/install-packages.sh" cmake ninja-build g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev zip git

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  # A checkout owned by another user than the one packing is still ours to read.
  SOURCE_DATE_EPOCH=$(git -c safe.directory="$root" -C "$root" log -1 --format=%ct 2>/dev/null) || {
    echo "package.sh: no git history to date the package; set SOURCE_DATE_EPOCH" >&2
    exit 1
  }
fi
version=$(sed -n 's/^project(wexlor VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "package.sh: no version in CMakeLists.txt" >&2; exit 1; }

echo "== Release build of wexlor.exe (mingw-w64)"
cmake -S "$root" -B "$build/package" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWEXLOR_BUILD_TESTS=OFF \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$build/package" --target wexlor

# Text files for Notepad: CRLF line ends; the guide, being Chinese, starts
# with a UTF-8 byte-order mark so that no code page is guessed.
to_crlf() {
  sed 's/\r$//; s/$/\r/' "$1"
}

stage="$build/package/stage"
dist="$build/dist"
zip_name="wexlor-$version-win64.zip"
rm -rf "$stage" "$dist"
mkdir -p "$stage" "$dist"
cp "$build/package/bin/wexlor.exe" "$stage/wexlor.exe"
to_crlf "$root/LICENSE" >"$stage/LICENSE"
{ printf '\xEF\xBB\xBF'; to_crlf "$root/docs/user-guide.zh_CN.txt"; } >"$stage/README.txt"

entries=(wexlor.exe LICENSE README.txt)
(
  cd "$stage"
  chmod 0644 "${entries[@]}"
  touch -d "@$SOURCE_DATE_EPOCH" "${entries[@]}"
  # The zip format keeps local times: pack in UTC. -X leaves out the owner and
  # the extra time fields, -D directory entries; ZIPOPT could add options.
  env -u ZIPOPT TZ=UTC zip -X -D -9 -q "$dist/$zip_name" "${entries[@]}"
)
(cd "$dist" && sha256sum "$zip_name" >SHA256SUMS)

echo "wexlor.exe: $(stat -c %s "$stage/wexlor.exe") bytes"
echo "Package:    $dist/$zip_name"
cat "$dist/SHA256SUMS"
