"""The benchmarks' way to run sympy: in its own process, with a timeout, so a
call that never ends counts as "no answer" and leaves nothing behind."""

import json
import subprocess
import sys


def run_worker(code, payload, timeout):
    """Runs CODE (reading json PAYLOAD from stdin, printing json) in its own process; None on timeout."""
    try:
        done = subprocess.run([sys.executable, "-c", code], input=json.dumps(payload), capture_output=True,
                              text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return None
    if done.returncode != 0:
        sys.exit(f"sympy failed: {done.stderr.strip()[-400:]}")
    return json.loads(done.stdout)
