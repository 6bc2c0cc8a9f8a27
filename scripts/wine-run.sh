#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's own prefix, quietly.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-prefix.sh"
exec wine "$@"
