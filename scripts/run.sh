#!/usr/bin/env bash
# Builds Tendra and starts the standalone application.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
exec build/TendraCore_artefacts/Release/Standalone/Tendra "$@"
