# Shared by the scripts that run the jobs of tests/jobs (run-job.sh,
# compare-windows.sh, update-job-expectations.sh); sourced, not run.
#
# A job folder tests/jobs/NAME holds
#   job/                   the job directory as the program gets it;
#   expected/messages.txt  the program's lines on standard error, UTF-8, with
#                          the job directory's absolute path as <job>;
#   expected/Image.img     the exact output; absent when none may be left;
#   expected/files.txt     optional: the sorted names left in the job
#                          directory (top level), one a line;
#   rename-cp932           optional marker: the Linux program gets the job's
#                          non-ASCII names as code page 932 bytes.

# The output and the temporary name it is written under.
JOB_OUTPUT=Image.img
JOB_TEMPORARY=Image.img.quendrix-tmp

# Copies the job directory of FOLDER to DEST (which must not exist) for the
# Linux program (SIDE linux) or the Windows one (SIDE windows), and prints
# DEST's physical path, the form the program sees as its current directory.
# The runners name DEST after the job's folder, so that a job can run in a
# directory of any name (Müller-中文, say).
job_copy() {
  local folder="$1" dest="$2" side="$3"
  cp -R "$folder/job" "$dest"
  if [ "$side" = linux ] && [ -e "$folder/rename-cp932" ]; then
    job_names_to_cp932 "$dest"
  fi
  (cd "$dest" && pwd -P)
}

# Renames the non-ASCII names below a directory to their code page 932 bytes,
# deepest first. Non-ASCII names are kept in UTF-8 in the source tree, which
# is also how Wine stores the names of a Japanese Windows.
job_names_to_cp932() {
  local path dir name
  while IFS= read -r -d '' path; do
    dir="$(dirname "$path")"
    name="$(basename "$path")"
    mv "$path" "$dir/$(iconv -f UTF-8 -t CP932 <<<"$name")"
  done < <(find "$1" -mindepth 1 -depth -name '*[! -~]*' -print0)
}

# What a job directory DIR holds, every name below it with its kind (f, d,
# l...), sorted. FOLDER's marker says whether names are code page 932 bytes,
# which are listed in UTF-8.
job_listing() {
  local dir="$1" folder="$2" side="$3" names
  names="$(cd "$dir" && find . -mindepth 1 -printf '%P %y\n')"
  if [ "$side" = linux ] && [ -e "$folder/rename-cp932" ]; then
    names="$(iconv -f CP932 -t UTF-8 <<<"$names")"
  fi
  LC_ALL=C sort <<<"$names"
}

# The top-level names of a job directory, sorted, one a line (the form of
# expected/files.txt).
job_top_names() {
  local dir="$1" folder="$2" side="$3" names
  names="$(cd "$dir" && find . -mindepth 1 -maxdepth 1 -printf '%P\n')"
  if [ "$side" = linux ] && [ -e "$folder/rename-cp932" ]; then
    names="$(iconv -f CP932 -t UTF-8 <<<"$names")"
  fi
  [ -z "$names" ] || LC_ALL=C sort <<<"$names"
}

# A listing without the output and its temporary name, whatever their kind:
# the program deletes an old Image.img and may leave or remove the rest; what
# is left of those two is checked on its own.
job_listing_without_output() {
  local output="${JOB_OUTPUT//./\\.}" temporary="${JOB_TEMPORARY//./\\.}"
  grep -v -e "^$output [a-z]\$" -e "^$output/" \
          -e "^$temporary [a-z]\$" -e "^$temporary/" || true
}

# Standard error on stdin, with the job directory DIR in its Linux or Wine
# form (Z:\...) written <job>, and the separator after it as '/'.
job_normalize() {
  local dir="$1" windows_dir
  windows_dir="Z:${dir//\//\\}"
  sed -e "s|$(sed 's/[][\\.*^$|]/\\&/g' <<<"$dir")|<job>|g" \
      -e "s|$(sed 's/[][\\.*^$|]/\\&/g' <<<"$windows_dir")|<job>|g" \
      -e 's|<job>\\|<job>/|g'
}

# Checks what a run left in DIR against FOLDER's expected/ files. BEFORE is
# the directory's listing before the run, MESSAGES the normalized standard
# error. Prints one line per difference (indented detail after it) and
# returns 1 if there was any.
job_check() {
  local folder="$1" dir="$2" side="$3" before="$4" messages="$5"
  local expected="$folder/expected" status=0 after
  if [ ! -f "$expected/messages.txt" ]; then
    echo "no expected/messages.txt (scripts/update-job-expectations.sh writes it)"
    return 1
  fi
  if ! cmp -s "$expected/messages.txt" "$messages"; then
    echo "the messages differ (expected <, this run >):"
    diff "$expected/messages.txt" "$messages" | sed 's/^/    /' || true
    status=1
  fi

  local image="$dir/$JOB_OUTPUT"
  if [ -f "$expected/$JOB_OUTPUT" ]; then
    if [ ! -f "$image" ] || [ -L "$image" ]; then
      echo "no $JOB_OUTPUT was written"
      status=1
    elif ! cmp -s "$expected/$JOB_OUTPUT" "$image"; then
      echo "$JOB_OUTPUT differs from expected/$JOB_OUTPUT:"
      cmp "$expected/$JOB_OUTPUT" "$image" 2>&1 | sed 's/^/    /' || true
      status=1
    fi
  elif [ -f "$image" ] && [ ! -L "$image" ]; then
    echo "$JOB_OUTPUT was written ($(wc -c <"$image" | tr -d ' ') bytes); none was expected"
    status=1
  fi
  local temporary="$dir/$JOB_TEMPORARY"
  if [ -f "$temporary" ] && [ ! -L "$temporary" ]; then
    echo "the temporary file $JOB_TEMPORARY was left behind"
    status=1
  fi

  if [ -f "$expected/files.txt" ]; then
    if ! diff -q "$expected/files.txt" <(job_top_names "$dir" "$folder" "$side") >/dev/null; then
      echo "the names left in the job directory differ (expected/files.txt <, this run >):"
      diff "$expected/files.txt" <(job_top_names "$dir" "$folder" "$side") | sed 's/^/    /' || true
      status=1
    fi
  else
    after="$(job_listing "$dir" "$folder" "$side" | job_listing_without_output)"
    before="$(job_listing_without_output <<<"$before")"
    if [ "$after" != "$before" ]; then
      echo "the job directory changed beyond $JOB_OUTPUT (before <, after >):"
      diff <(printf '%s\n' "$before") <(printf '%s\n' "$after") | sed 's/^/    /' || true
      status=1
    fi
  fi
  return $status
}
