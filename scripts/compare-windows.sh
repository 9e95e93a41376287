#!/usr/bin/env bash
# Runs every job of tests/jobs with the Windows program under Wine, each in its
# own scratch copy of the job directory, and checks it against the same
# expected/ files as the Linux program's run (scripts/run-job.sh): the same
# Image.img bytes (or no Image.img), the same messages on standard error with
# the job directory's path in its Windows form, the same files left in the job
# directory, nothing on standard output and exit code 0.
#
#   scripts/compare-windows.sh [WINDOWS_BUILD_DIR]
#
# Default: build-windows. Wine runs without a display, so the Windows program
# cannot show its message boxes and writes the messages to standard error in
# the form the Linux program uses.
#
# Each job runs twice, on a Japanese Windows (ANSI code page 932) and on an
# English one (1252): Wine plays the one of the Linux locale it is started in
# (ja_JP.UTF-8, en_US.UTF-8). Non-ASCII file names are stored in UTF-8, as
# Wine stores every Windows name. The scratch copy of a job is named after its
# folder, so that a job can run in a folder of any name.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/job-lib.sh"
windows_build="$(cd "${1:-$root/build-windows}" && pwd)"
windows_exe="$windows_build/quendrix.exe"
prefix="$windows_build/wine-prefix"
jobs="$root/tests/jobs"

[ -f "$windows_exe" ] || { echo "missing: $windows_exe (build it first)" >&2; exit 1; }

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

jobs_run=0
jobs_passed=0
for job_dir in "$jobs"/*/job/; do
  folder="$(dirname "$job_dir")"
  job="$(basename "$folder")"
  for locale in $locales; do
    jobs_run=$((jobs_run + 1))
    rm -rf "$scratch/run"
    mkdir "$scratch/run"
    dir="$(job_copy "$folder" "$scratch/run/$job" windows)"
    before="$(job_listing "$dir" "$folder" windows)"
    rc=0
    (cd "$dir" && LC_ALL="$locale" "$root/scripts/wine-run.sh" "$prefix" "$windows_exe") \
      >"$scratch/out" 2>"$scratch/err" || rc=$?
    job_normalize "$dir" <"$scratch/err" >"$scratch/messages"

    run="$job ($locale)"
    before_failures=$failures
    [ "$rc" -eq 0 ] || fail "$run" "exit code $rc"
    [ ! -s "$scratch/out" ] || fail "$run" "the program wrote to standard output"
    if ! report="$(job_check "$folder" "$dir" windows "$before" "$scratch/messages")"; then
      fail "$run" "$report"
    fi
    if [ "$failures" -eq "$before_failures" ]; then
      jobs_passed=$((jobs_passed + 1))
      echo "ok   $run: $(wc -l <"$scratch/messages") messages"
    fi
  done
done

[ "$jobs_run" -gt 0 ] || { echo "no job was run" >&2; exit 1; }
echo "compare-windows: $jobs_passed runs passed, $((jobs_run - jobs_passed)) failed"
[ "$failures" -eq 0 ]
