#!/usr/bin/env bash
# Checks the packages that `make package` makes:
#
#   scripts/check-packages.sh [LINUX_BUILD_DIR] [WINDOWS_BUILD_DIR]
#
# - each package holds exactly the programs, the README and the demo job;
# - the programs of the .deb are stripped and linked to the shared C library,
#   and the converter of the .deb runs the demo job to the same Image.img as
#   the build's own; its quendrix-view reads that back and draws a BMP sheet;
# - the programs of the .zip are stripped, quendrix.exe a GUI and
#   quendrix-view.exe a console program, each with an icon, version
#   information (product Quendrix, the project's version) and its manifest;
#   under Wine (when installed) they run the demo job to the same Image.img
#   and contact sheet as the Linux programs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
linux_build="$(cd "${1:-$root/build}" && pwd)"
windows_build="$(cd "${2:-$root/build-windows}" && pwd)"

failures=0
fail() {
  echo "FAIL $1: $2"
  failures=$((failures + 1))
}

one_file() {  # the one file a glob matches
  local matches=("$@")
  if [ ${#matches[@]} -ne 1 ] || [ ! -f "${matches[0]}" ]; then
    echo "expected one package, found: ${matches[*]} (run make package)" >&2
    exit 1
  fi
  echo "${matches[0]}"
}
deb="$(one_file "$linux_build"/packages/quendrix_*.deb)"
tgz="$(one_file "$linux_build"/packages/quendrix-*-Linux.tar.gz)"
zip="$(one_file "$windows_build"/packages/quendrix-*-windows-x64.zip)"
version="$(sed -n 's/^project(quendrix VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"

scratch="$(mktemp -d "${TMPDIR:-/tmp}/quendrix-packages.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

demo_files="$(cd "$root/examples/demo" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)"

# The files a package holds (not its folders), below its top folder.
expect_files() {  # NAME LISTING PROGRAMS... (the programs' paths in the package)
  local name="$1" listing="$2" expected
  shift 2
  expected="$(
    printf '%s\n' "$@"
    sed "s|^|$doc/examples/demo/|" <<<"$demo_files"
    echo "$doc/README.md"
  )"
  expected="$(LC_ALL=C sort <<<"$expected" | sed 's|^\./||')"
  if [ "$listing" != "$expected" ]; then
    fail "$name" "holds other files than expected:"
    diff <(echo "$expected") <(echo "$listing") | sed 's/^/    /' || true
  fi
}
listing_of_dir() {
  (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
}

# A run of the demo job with PROGRAM... in a fresh copy; prints its directory.
run_demo() {
  local dir
  dir="$(mktemp -d "$scratch/demo.XXXXXX")"
  cp -R "$root/examples/demo/." "$dir/"
  (cd "$dir" && "$@" >"$dir.out" 2>&1) || true
  echo "$dir"
}

reference="$(run_demo "$linux_build/quendrix")"
[ -f "$reference/Image.img" ] || fail quendrix "the build's own program wrote no Image.img"
"$linux_build/quendrix-view" "$reference/Image.img" -o "$reference/sheet.bmp" >/dev/null ||
  fail quendrix-view "the build's own viewer wrote no sheet"

# --- the .deb -----------------------------------------------------------------
doc=usr/share/doc/quendrix
mkdir "$scratch/deb"
dpkg-deb -x "$deb" "$scratch/deb"
expect_files "$(basename "$deb")" "$(listing_of_dir "$scratch/deb")" \
  usr/bin/quendrix usr/bin/quendrix-view
[ "$(dpkg-deb -f "$deb" Package)" = quendrix ] || fail "$(basename "$deb")" "not package quendrix"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "$(basename "$deb")" "not version $version"
grep -q 'libc6' <<<"$(dpkg-deb -f "$deb" Depends)" ||
  fail "$(basename "$deb")" "its Depends names no libc6: $(dpkg-deb -f "$deb" Depends)"
for program in quendrix quendrix-view; do
  elf="$scratch/deb/usr/bin/$program"
  if readelf -S "$elf" | grep -q '\.debug_\|\.symtab'; then fail "$program" "not stripped"; fi
  readelf -l "$elf" | grep -q 'INTERP' || fail "$program" "not dynamically linked"
done
[ "$("$scratch/deb/usr/bin/quendrix" --version)" = "quendrix (Quendrix) $version" ] ||
  fail quendrix "--version does not say $version"
job="$(run_demo "$scratch/deb/usr/bin/quendrix")"
cmp -s "$job/Image.img" "$reference/Image.img" ||
  fail "quendrix of the .deb" "its demo Image.img differs from the build's"
"$scratch/deb/usr/bin/quendrix-view" "$job/Image.img" -o "$job/sheet.bmp" >/dev/null &&
  cmp -s "$job/sheet.bmp" "$reference/sheet.bmp" ||
  fail "quendrix-view of the .deb" "no contact sheet like the build's"

# --- the .tar.gz --------------------------------------------------------------
doc=share/doc/quendrix
mkdir "$scratch/tgz"
tar -xzf "$tgz" -C "$scratch/tgz"
top="$(basename "$tgz" .tar.gz)"
expect_files "$(basename "$tgz")" "$(listing_of_dir "$scratch/tgz/$top")" \
  bin/quendrix bin/quendrix-view
cmp -s "$scratch/tgz/$top/bin/quendrix" "$scratch/deb/usr/bin/quendrix" ||
  fail "$(basename "$tgz")" "its quendrix is not the .deb's"

# --- the .zip -----------------------------------------------------------------
doc=.
mkdir "$scratch/zip"
(cd "$scratch/zip" && cmake -E tar xf "$zip")
top="$(basename "$zip" .zip)"
expect_files "$(basename "$zip")" "$(listing_of_dir "$scratch/zip/$top")" \
  quendrix.exe quendrix-view.exe
objdump=x86_64-w64-mingw32-objdump
for program in quendrix quendrix-view; do
  exe="$scratch/zip/$top/$program.exe"
  [ -f "$exe" ] || continue
  headers="$("$objdump" -p "$exe")"
  if [ "$program" = quendrix ]; then subsystem='Windows GUI'; else subsystem='Windows CUI'; fi
  grep -q "Subsystem.*($subsystem)" <<<"$headers" || fail "$program.exe" "not a $subsystem program"
  if "$objdump" -h "$exe" | grep -q '\.debug_'; then fail "$program.exe" "not stripped"; fi
  # The resource types at the top of the resource directory: 0x03 icon, 0x0e
  # icon group, 0x10 version information, 0x18 manifest.
  types="$(sed -n 's/^0[0-9a-f]*   Entry: ID: 0x0000\([0-9a-f]*\),.*/\1/p' <<<"$headers" | tr '\n' ' ')"
  [ "$types" = "03 0e 10 18 " ] ||
    fail "$program.exe" "resource types '$types' instead of icon, icon group, version, manifest"
  strings="$(strings -el "$exe")"
  for value in 'ProductName' 'Quendrix' 'ProductVersion' "$version" "$program.exe"; do
    grep -qxF "$value" <<<"$strings" || fail "$program.exe" "no '$value' in its version information"
  done
  for part in 'level="asInvoker"' 'Microsoft.Windows.Common-Controls' 'PerMonitorV2' \
              'true/pm' '8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a'; do
    grep -aqF "$part" "$exe" || fail "$program.exe" "its manifest lacks $part"
  done
done

if command -v wine >/dev/null; then
  wine_run=("$root/scripts/wine-run.sh" "$windows_build/wine-prefix")
  job="$(run_demo "${wine_run[@]}" "$scratch/zip/$top/quendrix.exe")"
  cmp -s "$job/Image.img" "$reference/Image.img" ||
    fail "quendrix.exe of the .zip" "its demo Image.img differs from the Linux program's"
  (cd "$job" && "${wine_run[@]}" "$scratch/zip/$top/quendrix-view.exe" Image.img -o sheet.bmp \
     >/dev/null 2>&1) && cmp -s "$job/sheet.bmp" "$reference/sheet.bmp" ||
    fail "quendrix-view.exe of the .zip" "no BMP sheet like the Linux viewer's"
else
  echo "Wine is not installed: the programs of the .zip were not run"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures package checks failed"
  exit 1
fi
echo "Packages checked: $(basename "$deb"), $(basename "$tgz"), $(basename "$zip")"
