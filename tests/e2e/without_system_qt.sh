#!/bin/sh
# without_system_qt.sh PROGRAM [ARG...]: run inside a private mount namespace (unshare -m), it
# hides every libQt6*, libicu* and Qt plugin file of the system behind an empty file, then runs
# PROGRAM there, as on a desktop without Qt 6.
set -eu
empty=$(mktemp)
trap 'rm -f "$empty"' EXIT
hidden=0
for dir in /usr/lib /usr/lib64 /usr/local/lib; do
  [ -d "$dir" ] || continue
  for file in $(find "$dir" \( -name 'libQt6*' -o -name 'libicu*' -o -path '*/qt6/plugins/*' \) \
      -type f 2>/dev/null); do
    mount --bind "$empty" "$file"
    hidden=$((hidden + 1))
  done
done
if [ "$hidden" -eq 0 ]; then
  echo "without_system_qt.sh: found no Qt or ICU file to hide" >&2
  exit 125
fi
# The mounts keep the empty file.
rm -f "$empty"
trap - EXIT
exec "$@"
