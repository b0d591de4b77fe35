#!/bin/sh
# A short monkey for the test run: its games keep their folders under the temporary folder,
# removed when nothing was found. Usage: monkey.sh PROGRAM MONKEY-OPTIONS...
program=$1
shift
out="${TMPDIR:-/tmp}/frothy-monkey-$$"
"$program" monkey --out "$out" "$@" && rm -rf "$out"
