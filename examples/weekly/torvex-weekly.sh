#!/bin/sh
# The weekly run of a region's pointlist, unattended (cron or a systemd timer).
#
#   torvex-weekly.sh [region directory]
#
# The region directory holds TORVEX.CFG (default: $TORVEX_REGION, else the
# current directory). The script runs TORVEX there with a log, stops on a
# non-zero exit status, then packs the new list and difference file with zip
# under the names the magic file entries with the letter Z give them
# (PNTLIST.359 into PNTLIST.Z59), and hands them on at the place marked SEND.
# TORVEX names another program than torvex on the PATH; TORVEX_LOG another
# log than TORVEX.LOG in the region directory.
set -eu
region="${1:-${TORVEX_REGION:-.}}"
cd "$region"
log="${TORVEX_LOG:-TORVEX.LOG}"

# Nothing may wait for an operator: -m drops the pause before an abort, -a
# the question about an old nodelist, and the closed standard input answers
# any question left with "no" at once (the run then ends with status 97).
# l= appends the run to the log, whatever the configuration says.
status=0
"${TORVEX:-torvex}" "l=$log" -m -a </dev/null || status=$?
if [ "$status" -ne 0 ]; then
  echo "torvex-weekly: TORVEX ended with exit status $status in $(pwd); see $log" >&2
  exit "$status"
fi

# The names this run wrote, from its part of the log (the last part, which
# begins with a line of dashes).
this_run() {
  tr -d '\r' <"$log" | awk '/^----------  /{part=""} {part=part $0 "\n"} END{printf "%s", part}'
}
list=$(this_run | sed -n 's/^. [ 0-9]*:[0-9][0-9]:[0-9][0-9]  Writing output to //p' | tail -n 1)
diff=$(this_run | sed -n 's/^. [ 0-9]*:[0-9][0-9]:[0-9][0-9]  Creating difference file //p' | tail -n 1)

# PNTLIST.359 is packed into PNTLIST.Z59: the letter Z replaces the first
# character of the extension.
archive_name() {
  base="${1%.*}"
  ext="${1##*.}"
  echo "$base.Z${ext#?}"
}

archives=""
for file in $list $diff; do
  [ -f "$file" ] || continue
  archive=$(archive_name "$file")
  rm -f "$archive"
  zip -j -q "$archive" "$file"
  archives="$archives $archive"
  echo "torvex-weekly: packed $file into $archive"
done

# SEND: hand the archives to the network here, for example by copying them
# into the mailer's outbound for the hub, or with the hatch command of the
# file echo processor:
#   cp $archives /var/spool/fido/outbound/files/
:
