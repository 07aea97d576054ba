#!/usr/bin/env bash
# Every text of the user interface that the sources mark has its English translation:
# lupdate, run on the sources against a copy of translations/tavolin_en.ts, finds no text
# that is new (unfinished) or gone (obsolete).
# Usage: check_translations.sh LUPDATE SOURCE_DIR
set -euo pipefail
lupdate=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source/translations/tavolin_en.ts" "$work/tavolin_en.ts"
"$lupdate" -silent -locations none -source-language ja_JP -target-language en "$source/src" -ts "$work/tavolin_en.ts"
if grep -n -B2 'type="unfinished"\|type="vanished"\|type="obsolete"' "$work/tavolin_en.ts" >&2; then
  echo "check_translations: update translations/tavolin_en.ts (cmake --build build --target update_translations) and translate the texts above" >&2
  exit 1
fi
echo "check_translations: ok"
