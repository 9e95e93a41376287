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
# Wine plays a Japanese Windows (ANSI code page 932; it needs the Linux locale
# ja_JP.UTF-8), and the job files are what such a Windows holds: Tavik.cmd and
# the definition files are code page 932 text, and non-ASCII file names are
# stored in UTF-8, as Wine stores the names of a Japanese Windows.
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

if ! locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8'; then
  echo "the locale ja_JP.UTF-8 is missing (Debian: apt-get install locales;" \
       "localedef -i ja_JP -f UTF-8 ja_JP.UTF-8)" >&2
  exit 1
fi

scratch="$(cd "$(mktemp -d "${TMPDIR:-/tmp}/quendrix-compare.XXXXXX")" && pwd -P)"
trap 'rm -rf "$scratch"' EXIT

jobs_run=0
jobs_passed=0
for job_dir in "$jobs"/*/job/; do
  folder="$(dirname "$job_dir")"
  job="$(basename "$folder")"
  jobs_run=$((jobs_run + 1))
  rm -rf "$scratch/job"
  dir="$(job_copy "$folder" "$scratch/job" windows)"
  before="$(job_listing "$dir" "$folder" windows)"
  rc=0
  (cd "$dir" && LC_ALL=ja_JP.UTF-8 "$root/scripts/wine-run.sh" "$prefix" "$windows_exe") \
    >"$scratch/out" 2>"$scratch/err" || rc=$?
  job_normalize "$dir" <"$scratch/err" >"$scratch/messages"

  before_failures=$failures
  [ "$rc" -eq 0 ] || fail "$job" "exit code $rc"
  [ ! -s "$scratch/out" ] || fail "$job" "the program wrote to standard output"
  if ! report="$(job_check "$folder" "$dir" windows "$before" "$scratch/messages")"; then
    fail "$job" "$report"
  fi
  if [ "$failures" -eq "$before_failures" ]; then
    jobs_passed=$((jobs_passed + 1))
    echo "ok   $job: $(wc -l <"$scratch/messages") messages"
  fi
done

[ "$jobs_run" -gt 0 ] || { echo "no job was run" >&2; exit 1; }
echo "compare-windows: $jobs_passed passed, $((jobs_run - jobs_passed)) failed"
[ "$failures" -eq 0 ]
