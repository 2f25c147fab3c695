#!/bin/sh
# The weekly run of a region's pointlist, unattended (cron or a systemd timer).
#
#   torvex-weekly.sh [region directory]
#
# The region directory holds TORVEX.CFG (default: $TORVEX_REGION, else the
# current directory). The script runs TORVEX there with a log, stops on a
# non-zero exit status, checks that the run wrote its list and difference
# file, then packs them with zip under the names the magic file entries with
# the letter Z give them (PNTLIST.359 into PNTLIST.Z59), hands them on at the
# place marked SEND, and deletes all but the newest lists and difference
# files.
# TORVEX names another program than torvex on the PATH; TORVEX_LOG another
# log than TORVEX.LOG in the region directory. KEEP (default 8) is the number
# of lists, of difference files and of their archives kept, the newest by
# modification time; KEEP=0 keeps them all.
set -eu
region="${1:-${TORVEX_REGION:-.}}"
cd "$region"
log="${TORVEX_LOG:-TORVEX.LOG}"
keep="${KEEP:-8}"
case "$keep" in
  '' | *[!0-9]*)
    echo "torvex-weekly: KEEP=$keep is no number" >&2
    exit 2
    ;;
esac

# The value of the last item of TORVEX.CFG with the letter (upper case), as
# "<prefixes> <value>": prefixes are the marks before the letter, "=" or ":"
# after it is passed over, and %NAME% is replaced by the variable NAME. With
# "value", only items with a value count.
config_item() {
  [ -f TORVEX.CFG ] || return 0
  tr -d '\r' <TORVEX.CFG | awk -v letter="$1" -v with_value="${2:-}" '
    /^;/ { next }
    {
      item = $0
      prefix = ""
      while (item != "" && index("-+/", substr(item, 1, 1)) > 0) {
        prefix = prefix substr(item, 1, 1)
        item = substr(item, 2)
      }
      if (toupper(substr(item, 1, 1)) != letter) next
      value = substr(item, 2)
      if (value ~ /^[=:]/) value = substr(value, 2)
      if (with_value != "" && value == "") next
      expanded = ""
      while (match(value, /%[^%]*%/)) {
        name = toupper(substr(value, RSTART + 1, RLENGTH - 2))
        expanded = expanded substr(value, 1, RSTART - 1) ENVIRON[name]
        value = substr(value, RSTART + RLENGTH)
      }
      found = (prefix == "" ? "." : prefix) " " expanded value
    }
    END { if (found != "") print found }'
}

# What the configuration asks for: the list's name (without its day number),
# the difference file's, and whether each is written.
list_name=$(config_item P value | cut -d' ' -f2-)
list_name="${list_name:-P28-LIST}"
diff_name=$(config_item D value | cut -d' ' -f2-)
diff_name="${diff_name:-P28-DIFF}"
diff_prefix=$(config_item D | cut -d' ' -f1)
list_due=yes
diff_due=yes
case "$diff_prefix" in
  *+*) list_due=no ;;           # +d: only the difference file
  *-*) diff_due=no ;;           # -d: no difference file
esac
if [ -n "$(config_item '*')" ]; then
  list_due=no                   # *: check only, nothing is written
  diff_due=no
fi

# The numbered files of a name without its extension (the name itself when
# it has one of its own), newest first by modification time.
numbered_files() {
  case "${1##*/}" in
    *.*) [ ! -f "$1" ] || echo "$1" ;;
    *) ls -t -- "$1".[0-9][0-9][0-9] 2>/dev/null || : ;;
  esac
}
lists_before=$(numbered_files "$list_name")

# A mark of the run's start: whatever the run writes is newer. The second of
# sleep keeps a file written at once apart from the mark, whose time the
# file system keeps only to a few milliseconds.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
touch "$work/start"
sleep 1
is_new() { [ -n "$1" ] && [ -f "$1" ] && [ -n "$(find "$1" -prune -newer "$work/start")" ]; }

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
# begins with a line of dashes): one pass over the log, whatever its size.
from_log() {
  [ -f "$log" ] || return 0
  tr -d '\r' <"$log" | awk -v text="$1" '
    /^----------  / { found = "" }
    {
      at = index($0, "  " text)
      if (at > 0 && $0 ~ /^. [ 0-9]*:[0-9][0-9]:[0-9][0-9]  /) found = substr($0, at + 2 + length(text))
    }
    END { printf "%s", found }'
}
list=$(from_log "Writing output to ")
diff=$(from_log "Creating difference file ")

# When the log cannot tell (a full disk kept its last lines back), the
# newest file of the name, if the run wrote it.
is_new "$list" || list=$(numbered_files "$list_name" | head -n 1)
is_new "$diff" || diff=$(numbered_files "$diff_name" | head -n 1)
is_new "$list" || list=""
is_new "$diff" || diff=""

# A difference file is due when there was a list before the run to make it
# from, other than the one the run replaced.
if [ "$diff_due" = yes ] && [ "$list_due" = yes ]; then
  diff_due=no
  for old in $lists_before; do
    [ "$old" = "$list" ] || diff_due=yes
  done
fi
if [ "$list_due" = yes ] && [ -z "$list" ]; then
  echo "torvex-weekly: no new list $list_name.nnn from this run in $(pwd); see $log" >&2
  exit 1
fi
if [ "$diff_due" = yes ] && [ -z "$diff" ]; then
  echo "torvex-weekly: no new difference file $diff_name.nnn from this run in $(pwd); see $log" >&2
  exit 1
fi

# PNTLIST.359 is packed into PNTLIST.Z59: the letter Z replaces the first
# character of the extension.
archive_name() {
  base="${1%.*}"
  ext="${1##*.}"
  echo "$base.Z${ext#?}"
}

archives=""
for file in $list $diff; do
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

# Only the newest KEEP lists, difference files and archives of each stay
# (by modification time); this run's files are the newest. ".BAK" and
# ".BAD" have no day number and are never among them.
remove_old() {
  # $1: a pattern of ls; the files it matches after the first KEEP go.
  ls -t -- $1 2>/dev/null | tail -n +"$((keep + 1))" | while IFS= read -r old; do
    [ "$old" = "$list" ] || [ "$old" = "$diff" ] && continue
    rm -f -- "$old"
    echo "torvex-weekly: removed $old"
  done
}
if [ "$keep" -gt 0 ]; then
  for file in $list $diff; do
    base="${file%.*}"
    remove_old "$base.[0-9][0-9][0-9]"
    remove_old "$base.Z[0-9][0-9]"
  done
fi
