#!/bin/sh
# Runs TORVEX on the demo region. The lists, the difference file, the phone
# list and the magic file it rewrites go to out/, which is seeded with last
# week's list and a mailer's magic file the first time. TORVEX names another
# binary than ../build/torvex.
set -e
cd "$(dirname "$0")"
mkdir -p out
for seed in seed/*; do
  [ -e "out/${seed#seed/}" ] || cp "$seed" out/
done
exec "${TORVEX:-../build/torvex}" "$@"
