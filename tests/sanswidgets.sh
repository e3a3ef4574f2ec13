#!/usr/bin/env bash
# Fails when one of the given static libraries uses a symbol that Qt Widgets
# defines: code without a window must not reach it, even through a header.
# sanswidgets.sh <nm> <libQt6Widgets.so> <library.a>...
set -euo pipefail
nm="$1"
widgets="$2"
shift 2
definis="$(mktemp)"
trap 'rm -f "$definis"' EXIT
"$nm" -D --defined-only "$widgets" | awk '$2 ~ /^[TDBR]$/ { sub(/@.*/, "", $3); print $3 }' | sort -u > "$definis"
[ -s "$definis" ] || { echo "aucun symbole lu dans $widgets"; exit 1; }
statut=0
for bibliotheque in "$@"; do
  utilises="$("$nm" -u "$bibliotheque" | awk '$1 == "U" { sub(/@.*/, "", $2); print $2 }' | sort -u | comm -12 - "$definis")"
  if [ -n "$utilises" ]; then
    echo "$(basename "$bibliotheque") utilise Qt Widgets :"
    echo "$utilises" | head -20 | c++filt
    statut=1
  fi
done
[ $statut -eq 0 ] && echo "$# bibliothèques sans Qt Widgets"
exit $statut
