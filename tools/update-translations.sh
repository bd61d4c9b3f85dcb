#!/usr/bin/env bash
# Brings the translations (translations/*.ts) up to the texts in the code: lupdate finds every
# Words::tr("…") and QT_TRANSLATE_NOOP("Words", "…") under ui/, adds the new texts as unfinished
# and drops those no longer used. A translator then fills them in (Qt Linguist, or any editor);
# the build makes the .qm files. Fails while any text has no translation, naming each.
#   bash tools/update-translations.sh           updates translations/*.ts
#   bash tools/update-translations.sh --check   only checks, on copies (a test runs this)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
lupdate=/usr/lib/qt6/bin/lupdate
[ -x "$lupdate" ] || "$top/tools/install-deps.sh" ui >&2
check=false
[ "${1:-}" = --check ] && check=true
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for ts in "$top"/translations/*.ts; do
  target=$ts
  if $check; then
    target="$work/$(basename "$ts")"
    cp "$ts" "$target"
  fi
  # (lupdate's parser does not follow our namespaces: its "unknown namespace/class" notes are
  # noise, its other words are kept.)
  "$lupdate" -silent -locations none -no-obsolete "$top/ui" -ts "$target" 2>&1 |
    { grep -v 'Qualifying with unknown namespace/class' || true; } >&2
  unfinished=$(grep -c 'type="unfinished"' "$target" || true)
  if [ "$unfinished" -gt 0 ]; then
    echo "update-translations: $(basename "$ts") has $unfinished text(s) without a translation:" >&2
    grep -B1 'type="unfinished"' "$target" | sed -n 's|.*<source>\(.*\)</source>.*|  \1|p' >&2
    status=1
  fi
done
exit "$status"
