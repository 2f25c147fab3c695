#!/bin/sh
# Runs TORVEX on the demo region.
#
#   run-demo.sh [directory [option item]...]
#
# With a directory (created when missing) the region is copied there and the
# run works there. Without one it works here, beside this script, in a source
# tree; the installed copy works in a new temporary directory instead. The
# lists, the difference file, the phone list and the magic file it rewrites go
# to out/, which is seeded with last week's list and a mailer's magic file the
# first time; the log is TORVEX.LOG. Further arguments are option items for
# the run. TORVEX names another program than the one built or installed with
# this copy.
set -e
caller=$(pwd)
here=$(cd "$(dirname "$0")" && pwd)

# The installed copy holds here the program's path relative to this directory.
installed_program=""

if [ -n "$installed_program" ]; then
  program_dir=$(cd "$here/${installed_program%/*}" 2>/dev/null && pwd) || program_dir=""
  program="$program_dir/${installed_program##*/}"
  if [ -z "$program_dir" ] || [ ! -x "$program" ]; then program=torvex; fi
else
  program="$here/../build/torvex"
fi
program="${TORVEX:-$program}"
case "$program" in
  /*) ;;
  */*) program="$caller/$program" ;;
esac

if [ $# -gt 0 ]; then
  work="$1"
  shift
  mkdir -p "$work"
elif [ -n "$installed_program" ]; then
  work=$(mktemp -d "${TMPDIR:-/tmp}/torvex-demo.XXXXXX")
else
  work="$here"
fi
work=$(cd "$work" && pwd)

# The region: every plain file here but this script and a log.
if [ "$work" != "$here" ]; then
  for file in "$here"/*; do
    case "${file##*/}" in
      run-demo.sh | TORVEX.LOG) continue ;;
    esac
    if [ -f "$file" ]; then cp "$file" "$work/"; fi
  done
fi

cd "$work"
mkdir -p out
for seed in "$here"/seed/*; do
  [ -e "out/${seed##*/}" ] || cp "$seed" out/
done

echo "Running $program in $work"
status=0
"$program" "$@" || status=$?
if [ "$status" -ne 0 ]; then
  echo "TORVEX ended with status $status; the log is $work/TORVEX.LOG" >&2
  exit "$status"
fi

# The newest numbered files are the ones this run wrote.
list=$(ls -t out/PNTLIST.[0-9][0-9][0-9] 2>/dev/null | head -n 1)
diff=$(ls -t out/PNTDIFF.[0-9][0-9][0-9] 2>/dev/null | head -n 1)
echo
echo "Pointlist:        $work/$list"
echo "Difference file:  $work/$diff"
echo "Log:              $work/TORVEX.LOG"
