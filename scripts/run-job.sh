#!/usr/bin/env bash
# Runs one job of tests/jobs with the Linux program and checks what it leaves
# against the folder's expected/ files (scripts/job-lib.sh says what they
# hold): the messages on standard error, the Image.img bytes or the absence of
# an Image.img, the names left in the job directory, nothing on standard output
# and exit code 0. ctest runs it once per job folder.
#
#   scripts/run-job.sh PROGRAM JOB_FOLDER [--sanitized]
#
# The program runs in a scratch copy of the job directory, removed afterwards.
# No job needs much memory, and a bitmap whose header claims more than the file
# holds must be refused before anything of that size is allocated: the program
# gets at most 256 MiB of address space, or, built with the sanitizers
# (--sanitized, which need far more address space), no single allocation above
# 64 MiB. A sanitizer report fails the job.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/job-lib.sh"
program="$1"
folder="$(cd "$2" && pwd)"
sanitized="${3:-}"
[ -x "$program" ] || { echo "missing: $program (build it first)"; exit 1; }
[ -d "$folder/job" ] || { echo "not a job folder: $folder (no job/)"; exit 1; }

scratch="$(mktemp -d "${TMPDIR:-/tmp}/quendrix-job.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/run"
dir="$(job_copy "$folder" "$scratch/run/$(basename "$folder")" linux)"
before="$(job_listing "$dir" "$folder" linux)"

rc=0
if [ "$sanitized" = --sanitized ]; then
  (cd "$dir" &&
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}allocator_may_return_null=1:max_allocation_size_mb=64" \
      exec "$program") >"$scratch/out" 2>"$scratch/err" || rc=$?
else
  (cd "$dir" && ulimit -v 262144 && exec "$program") >"$scratch/out" 2>"$scratch/err" || rc=$?
fi
job_normalize "$dir" <"$scratch/err" >"$scratch/messages"

failed=0
if grep -q -e 'Sanitizer' -e 'runtime error:' "$scratch/err"; then
  echo "a sanitizer report:"
  sed 's/^/    /' "$scratch/err"
  failed=1
fi
[ "$rc" -eq 0 ] || { echo "exit code $rc"; failed=1; }
[ ! -s "$scratch/out" ] || { echo "the program wrote to standard output:"; sed 's/^/    /' "$scratch/out"; failed=1; }
job_check "$folder" "$dir" linux "$before" "$scratch/messages" || failed=1
if [ "$failed" -eq 0 ]; then
  echo "ok $(basename "$folder"): $(wc -l <"$scratch/messages") messages"
fi
exit "$failed"
