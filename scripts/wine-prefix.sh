# Sourced by the scripts that run Windows programs: the project's Wine prefix (build/wineprefix
# unless WINEPREFIX names another), Wine kept quiet, and one persistent wineserver for a
# whole run (every Wine start then takes ~2 s instead of 6).
#   start_wineserver   starts it when none of this prefix runs, and sets up the prefix
#   stop_wineserver    ends it if start_wineserver started it
wine_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$wine_root/build/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
started_wineserver=0

start_wineserver() {
  [ "$started_wineserver" = 0 ] || return 0
  mkdir -p "$WINEPREFIX"
  if wineserver -p 2>/dev/null; then started_wineserver=1; fi
  wineboot -i >/dev/null 2>&1 || true
}

stop_wineserver() {
  if [ "$started_wineserver" = 1 ]; then wineserver -k 2>/dev/null || true; fi
  started_wineserver=0
}
