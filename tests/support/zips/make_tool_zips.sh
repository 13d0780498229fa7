#!/usr/bin/env bash
# Writes the archives of this folder that Debian's Info-ZIP `zip` makes (they
# are committed: the tests need no `zip` installed). Run it by hand after
# `apt-get install zip`, from anywhere:
#   zip-fz.zip         ok.lua stored, then zip-fz.lua (17 bytes) with `zip -fz`:
#                      Zip64 headers, sizes in the Zip64 extra field
#   zip-bzip2.zip      bzip2.lua compressed by `zip -Z bzip2`
#   zip-encrypted.zip  ok.lua, then secret.lua encrypted by `zip -P secret`
#                      (traditional PKWARE encryption)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
printf "return 'ok'\n" > ok.lua
printf "return 'zip -fz'\n" > zip-fz.lua
printf "return '%s'\n" "$(printf 'bzip2 %.0s' $(seq 30))" > bzip2.lua
printf "return 'secret'\n" > secret.lua
touch -d '2024-01-01 00:00:00 UTC' ./*.lua
export TZ=UTC
rm -f "$here"/zip-*.zip
zip -q -X -0 -fz "$here/zip-fz.zip" ok.lua zip-fz.lua
zip -q -X -Z bzip2 "$here/zip-bzip2.zip" bzip2.lua
zip -q -X "$here/zip-encrypted.zip" ok.lua
zip -q -X -P secret "$here/zip-encrypted.zip" secret.lua
