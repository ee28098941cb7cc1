#!/usr/bin/env bash
# pip install from a clean clone, as a user would: the committed tree cloned,
# a venv over Debian's Python (numpy from its site-packages), pip install
# --no-build-isolation . (a whole CMake build of the libraries and the
# module), then the module used from outside the clone.
# Usage: venv_install.sh PROJECT_ROOT. Skipped (77) unless ZORVANE_INSTALL_TESTS=1.
set -euo pipefail
[ "${ZORVANE_INSTALL_TESTS:-0}" = 1 ] || { echo "set ZORVANE_INSTALL_TESTS=1 to run"; exit 77; }
ROOT="$1"
T="$(mktemp -d "${TMPDIR:-/tmp}/zorvane-venv.XXXXXX")"
trap 'rm -rf "$T"' EXIT
git clone -q "$ROOT" "$T/clone"
/usr/bin/python3 -m venv --system-site-packages "$T/env"
(cd "$T/clone" && "$T/env/bin/pip" install -q --no-build-isolation .)
cd "$T"
"$T/env/bin/python" - <<'PY'
import zorvane, numpy
f = zorvane.Formula("a&b|!c")
assert zorvane.__file__.startswith(__import__("sys").prefix), zorvane.__file__
assert f.table().tolist() == [True, True, False, True, False, True, False, True]
assert str(f.verdict()) == "contingent: 5 of 8 rows true\na=1 b=0 c=1"
assert f.minimise().text == "a&b|!c"
print("installed:", zorvane.__file__)
PY
