#!/usr/bin/env bash
# Writes the catalog template po/tarvix.pot from the program's texts (the code's _(), N_(), Tr() and
# wxGetTranslation() texts, and the skin's button labels), then brings each po/LANG.po up to it (msgmerge): new
# texts appear there untranslated, for a translator to fill in. Needs gettext.
#   tools/update-pot.sh              po/tarvix.pot and po/*.po
#   tools/update-pot.sh --template OUT.pot   only the template, written to OUT.pot (the tests compare catalogs with it)
set -euo pipefail
template=""
if [ "${1:-}" = "--template" ]; then template=$(realpath -m "$2"); fi
cd "$(dirname "$0")/.."

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort > "$tmp/sources"
xgettext --language=C++ --from-code=UTF-8 --keyword=_ --keyword=N_ --keyword=Tr --keyword=wxGetTranslation \
  --keyword=wxTRANSLATE --add-comments=TRANSLATORS: --package-name=tarvix \
  --sort-by-file --files-from="$tmp/sources" -o "$tmp/code.pot"
xgettext --its=po/skin_labels.its --from-code=UTF-8 -o "$tmp/skin.pot" skin/skin_labels.xml
if [ -n "$template" ]; then
  msgcat --use-first --sort-by-file "$tmp/code.pot" "$tmp/skin.pot" -o "$template"
  exit 0
fi
msgcat --use-first --sort-by-file "$tmp/code.pot" "$tmp/skin.pot" -o po/tarvix.pot
for po in po/*.po; do
  msgmerge --quiet --update --backup=none --no-fuzzy-matching "$po" po/tarvix.pot
done
