#!/usr/bin/env bash
# Fails when a file in the generated content folders (content/Atlas, Prefab, Sound, ui) is not
# exactly what scripts/make_*.py write today from their own code, the tables in content/refdata/
# and src/view/WorldLayout.h. To mend: python3 scripts/make_all.py, look, commit.
set -euo pipefail
cd "$(dirname "$0")/.."
export PYTHONDONTWRITEBYTECODE=1
exec python3 scripts/make_all.py --check
