#!/usr/bin/env bash
# Runs every job of tests/jobs with the Linux program and with the Windows
# program under Wine, each in its own scratch copy of the job, and requires
# the same results: the same Image.img bytes (or no Image.img from either), the
# same messages on standard error, the same files left in the job directory,
# and exit code 0.
#
#   scripts/compare-windows.sh [LINUX_BUILD_DIR] [WINDOWS_BUILD_DIR]
#
# Defaults: build and build-windows. Wine runs without a display, so the
# Windows program cannot show its message boxes and writes the messages to
# standard error in the form the Linux program uses. Paths in the messages are
# compared with the job directory replaced by <job>.
#
# The Windows program runs twice, on a Japanese Windows (ANSI code page 932)
# and on an English one (1252): Wine plays the one of the Linux locale it is
# started in (ja_JP.UTF-8, en_US.UTF-8). Non-ASCII file names are kept in
# UTF-8 in the source tree, which is how Wine stores every Windows name.
#
# A job is a folder of tests/jobs in one of two forms:
# - NAME/job/ (the job directory) and NAME/expected/ (messages.txt, the Linux
#   program's standard error with the job directory as <job>, and Image.img
#   unless the job leaves none); the Linux program must also give exactly
#   those. A file NAME/rename-cp932 asks for the non-ASCII names of the Linux
#   program's copy to be renamed to their code page 932 bytes, as a Japanese
#   Windows job copied to Linux as it stands has them.
# - NAME/ itself the job directory, with a line in tests/jobs/expected.tsv
#   saying whether it leaves an Image.img and how many messages it gives; its
#   Linux copy always gets code page 932 names.
# Either way two programs failing alike do not pass.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
linux_build="$(cd "${1:-$root/build}" && pwd)"
windows_build="$(cd "${2:-$root/build-windows}" && pwd)"
linux_exe="$linux_build/quendrix"
windows_exe="$windows_build/quendrix.exe"
prefix="$windows_build/wine-prefix"
jobs="$root/tests/jobs"

for program in "$linux_exe" "$windows_exe"; do
  [ -f "$program" ] || { echo "missing: $program (build it first)" >&2; exit 1; }
done

failures=0
fail() {
  echo "FAIL $1: $2"
  failures=$((failures + 1))
}

# The Windows program: a GUI-subsystem PE file that needs no MinGW DLL.
if command -v x86_64-w64-mingw32-objdump >/dev/null; then
  headers="$(x86_64-w64-mingw32-objdump -p "$windows_exe")"
  grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" ||
    fail quendrix.exe "not a GUI-subsystem program"
  dlls="$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z' | sort -u)"
  for dll in $dlls; do
    case "$dll" in
      kernel32.dll | user32.dll | msvcrt.dll | advapi32.dll | api-ms-win-*) ;;
      *) fail quendrix.exe "needs $dll" ;;
    esac
  done
fi

locales="ja_JP.UTF-8 en_US.UTF-8"
for locale in $locales; do
  if ! locale -a 2>/dev/null | grep -qix "${locale%.UTF-8}\.utf-\?8"; then
    echo "the locale $locale is missing (Debian: apt-get install locales;" \
         "localedef -i ${locale%.UTF-8} -f UTF-8 $locale)" >&2
    exit 1
  fi
done

scratch="$(cd "$(mktemp -d "${TMPDIR:-/tmp}/quendrix-compare.XXXXXX")" && pwd -P)"
trap 'rm -rf "$scratch"' EXIT

# What a job directory holds after a run: names (in UTF-8) and kinds, sorted.
# The second argument says whether its names are in code page 932.
listing() {
  local names
  names="$(cd "$1" && find . -mindepth 1 -printf '%P %y\n')"
  if [ "$2" = cp932 ]; then names="$(iconv -f CP932 -t UTF-8 <<<"$names")"; fi
  LC_ALL=C sort <<<"$names"
}

# Renames the non-ASCII names below a directory to their code page 932 bytes,
# deepest first.
names_to_cp932() {
  local path dir name
  while IFS= read -r -d '' path; do
    dir="$(dirname "$path")"
    name="$(basename "$path")"
    mv "$path" "$dir/$(iconv -f UTF-8 -t CP932 <<<"$name")"
  done < <(find "$1" -mindepth 1 -depth -name '*[! -~]*' -print0)
}

# Standard error with the job directory, in its Linux or Wine form, as <job>.
normalize() {
  local dir="$1" windows_dir
  windows_dir="Z:${dir//\//\\}"
  sed -e "s|$(sed 's/[][\\.*^$|]/\\&/g' <<<"$dir")|<job>|g" \
      -e "s|$(sed 's/[][\\.*^$|]/\\&/g' <<<"$windows_dir")|<job>|g" \
      -e 's|<job>\\|<job>/|g'
}

jobs_run=0
jobs_passed=0
for job_dir in "$jobs"/*/; do
  job="$(basename "$job_dir")"
  jobs_run=$((jobs_run + 1))
  if [ -d "$job_dir/job" ]; then
    source_dir="$job_dir/job"
    expected_dir="$job_dir/expected"
    rename=no
    [ -e "$job_dir/rename-cp932" ] && rename=yes
    if [ ! -f "$expected_dir/messages.txt" ]; then
      fail "$job" "no expected/messages.txt"
      continue
    fi
    expected_image=no
    [ -f "$expected_dir/Image.img" ] && expected_image=yes
    expected_messages=$(wc -l <"$expected_dir/messages.txt")
  else
    source_dir="$job_dir"
    expected_dir=""
    rename=yes
    expected="$(awk -F'\t' -v j="$job" '$1 == j { print $2 " " $3 }' "$jobs/expected.tsv")"
    if [ -z "$expected" ]; then
      fail "$job" "no line in tests/jobs/expected.tsv"
      continue
    fi
    read -r expected_image expected_messages <<<"$expected"
  fi
  linux_names=utf8
  [ "$rename" = yes ] && linux_names=cp932

  rm -rf "$scratch/linux"
  mkdir -p "$scratch/linux/$job"
  cp -R "$source_dir/." "$scratch/linux/$job/"
  [ "$rename" = yes ] && names_to_cp932 "$scratch/linux/$job"
  linux_rc=0
  (cd "$scratch/linux/$job" && "$linux_exe") \
    >"$scratch/linux.out" 2>"$scratch/linux.err" || linux_rc=$?
  before=$failures
  [ "$linux_rc" -eq 0 ] || fail "$job" "Linux exit code $linux_rc"
  [ ! -s "$scratch/linux.out" ] || fail "$job" "Linux wrote to standard output"
  normalize "$scratch/linux/$job" <"$scratch/linux.err" >"$scratch/linux.msg"
  messages=$(wc -l <"$scratch/linux.msg")
  [ "$messages" -eq "$expected_messages" ] ||
    fail "$job" "$messages messages, expected $expected_messages"
  linux_image="$scratch/linux/$job/Image.img"
  if [ -n "$expected_dir" ]; then
    if ! cmp -s "$scratch/linux.msg" "$expected_dir/messages.txt"; then
      fail "$job" "the Linux messages differ from expected/messages.txt (expected <, Linux >):"
      diff "$expected_dir/messages.txt" "$scratch/linux.msg" | sed 's/^/    /' || true
    fi
    if [ -f "$expected_dir/Image.img" ] && [ -f "$linux_image" ]; then
      cmp -s "$expected_dir/Image.img" "$linux_image" ||
        fail "$job" "the Linux Image.img differs from expected/Image.img"
    fi
  fi

  for locale in $locales; do
    rm -rf "$scratch/windows"
    mkdir -p "$scratch/windows/$job"
    cp -R "$source_dir/." "$scratch/windows/$job/"
    windows_rc=0
    (cd "$scratch/windows/$job" &&
      LC_ALL="$locale" "$root/scripts/wine-run.sh" "$prefix" "$windows_exe") \
      >"$scratch/windows.out" 2>"$scratch/windows.err" || windows_rc=$?
    on="$job ($locale)"
    [ "$windows_rc" -eq 0 ] || fail "$on" "Windows exit code $windows_rc"
    [ ! -s "$scratch/windows.out" ] || fail "$on" "Windows wrote to standard output"

    normalize "$scratch/windows/$job" <"$scratch/windows.err" >"$scratch/windows.msg"
    if ! cmp -s "$scratch/linux.msg" "$scratch/windows.msg"; then
      fail "$on" "the messages differ (Linux <, Windows >):"
      diff "$scratch/linux.msg" "$scratch/windows.msg" | sed 's/^/    /' || true
    fi

    windows_image="$scratch/windows/$job/Image.img"
    if [ -f "$linux_image" ] && [ -f "$windows_image" ]; then
      cmp -s "$linux_image" "$windows_image" || fail "$on" "Image.img differs"
      image="yes"
    elif [ -f "$linux_image" ] || [ -f "$windows_image" ]; then
      fail "$on" "only one of the programs wrote Image.img"
      image="one"
    else
      image="no"
    fi
    [ "$image" = "$expected_image" ] ||
      fail "$on" "Image.img written: $image, expected $expected_image"

    if [ "$(listing "$scratch/linux/$job" "$linux_names")" != "$(listing "$scratch/windows/$job" utf8)" ]; then
      fail "$on" "the job directories differ afterwards (Linux <, Windows >):"
      diff <(listing "$scratch/linux/$job" "$linux_names") <(listing "$scratch/windows/$job" utf8) |
        sed 's/^/    /' || true
    fi
  done

  if [ "$failures" -eq "$before" ]; then
    jobs_passed=$((jobs_passed + 1))
    size=""
    [ -f "$linux_image" ] && size=", Image.img $(wc -c <"$linux_image" | tr -d ' ') bytes"
    echo "ok   $job: $messages messages$size"
  fi
done

[ "$jobs_run" -gt 0 ] || { echo "no job was run" >&2; exit 1; }
echo "compare-windows: $jobs_passed passed, $((jobs_run - jobs_passed)) failed"
[ "$failures" -eq 0 ]
