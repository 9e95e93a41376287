#!/usr/bin/env bash
# Writes the expected/ files of the jobs of tests/jobs from what the Linux
# program does with them now: expected/messages.txt, expected/Image.img (or
# removes it when the run leaves none) and, where a job has one,
# expected/files.txt. Review the result in `git diff` before committing it:
# the expected files are what the job must give, not what it happens to give.
#
#   scripts/update-job-expectations.sh [BUILD_DIR] [JOB...]
#
# BUILD_DIR defaults to build; with no JOB every job folder is written.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/job-lib.sh"
build="${1:-$root/build}"
[ $# -gt 0 ] && shift
program="$(cd "$build" && pwd)/quendrix"
[ -x "$program" ] || { echo "missing: $program (build it first)" >&2; exit 1; }

folders=()
if [ $# -eq 0 ]; then
  for job in "$root"/tests/jobs/*/job/; do folders+=("$(dirname "$job")"); done
else
  for name in "$@"; do folders+=("$root/tests/jobs/$(basename "$name")"); done
fi

scratch="$(mktemp -d "${TMPDIR:-/tmp}/quendrix-update.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
for folder in "${folders[@]}"; do
  [ -d "$folder/job" ] || { echo "not a job folder: $folder" >&2; exit 1; }
  rm -rf "$scratch/run"
  mkdir "$scratch/run"
  dir="$(job_copy "$folder" "$scratch/run/$(basename "$folder")" linux)"
  rc=0
  (cd "$dir" && exec "$program") >/dev/null 2>"$scratch/err" || rc=$?
  [ "$rc" -eq 0 ] || echo "$(basename "$folder"): exit code $rc" >&2
  mkdir -p "$folder/expected"
  job_normalize "$dir" <"$scratch/err" >"$folder/expected/messages.txt"
  if [ -f "$dir/$JOB_OUTPUT" ] && [ ! -L "$dir/$JOB_OUTPUT" ]; then
    cp "$dir/$JOB_OUTPUT" "$folder/expected/$JOB_OUTPUT"
  else
    rm -f "$folder/expected/$JOB_OUTPUT"
  fi
  if [ -f "$folder/expected/files.txt" ]; then
    job_top_names "$dir" "$folder" linux >"$folder/expected/files.txt"
  fi
  echo "$(basename "$folder"): $(wc -l <"$folder/expected/messages.txt") messages$(
    [ -f "$folder/expected/$JOB_OUTPUT" ] && echo ", $JOB_OUTPUT $(wc -c <"$folder/expected/$JOB_OUTPUT" | tr -d ' ') bytes")"
done
