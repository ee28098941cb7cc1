"""Long calls from several threads at once, and Ctrl+C during a long
minimisation in a subprocess of its own."""

import os
import signal
import subprocess
import sys
import textwrap
import threading
from concurrent.futures import ThreadPoolExecutor

import zorvane

# Work that the BDD, SAT, the minimiser and the table walk share between them.
PAIRS = "|".join(f"{a}&{b}" for a, b in zip("abcdefghijklmnop"[::2], "abcdefghijklmnop"[1::2]))
CALLS = [
    lambda: str(zorvane.Formula(PAIRS + "|qrstuvwxyzABCDEFGHIJKLMN").verdict()),      # BDD
    lambda: str(zorvane.Formula("+".join("abcdefghijklmnopqrstuvwxyzABCDEF")).verdict()),  # BDD or SAT
    lambda: str(zorvane.Formula(PAIRS).minimise()),
    lambda: str(zorvane.compare(PAIRS, PAIRS.replace("a&b", "b&a"))),
    lambda: str(zorvane.entails(["a>b", "b>c", "c>d"], "a>d")),
    lambda: zorvane.Formula(PAIRS).table().sum(),
    lambda: str(zorvane.minimise_rows("abcdef", ones=range(0, 64, 3), dont_care=[1, 2])),
]


def test_threads_calling_at_once_get_the_serial_answers():
    serial = [call() for call in CALLS]
    with ThreadPoolExecutor(max_workers=len(CALLS) * 2) as pool:
        futures = [pool.submit(call) for call in CALLS * 3]
        together = [f.result() for f in futures]
    assert together == serial * 3


def test_progress_is_told_on_the_calling_thread():
    told = []
    zorvane.minimise_rows("abcdefghijklm", ones=range(0, 1 << 13, 3), progress=lambda text: told.append(
        (text, threading.current_thread() is threading.main_thread())))
    assert told and all(on_main for _, on_main in told)


INTERRUPTED = textwrap.dedent(r'''
    import random, sys, threading, zorvane
    rng = random.Random(1)
    ones = [r for r in range(1 << 16) if rng.random() < 0.5]
    told = []
    def progress(text):
        if not told:
            print("working", flush=True)
        told.append(text)
    try:
        zorvane.minimise_rows("abcdefghijklmnop", ones=ones, progress=progress)
        print("finished")
    except KeyboardInterrupt:
        print("interrupted", threading.active_count())
    print(zorvane.Formula("a&b|a&c|b&c|a&b&c").minimise().text)
''')


def test_ctrl_c_stops_a_long_minimisation_cleanly():
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path))
    child = subprocess.Popen([sys.executable, "-c", INTERRUPTED], stdout=subprocess.PIPE, text=True, env=env)
    assert child.stdout.readline() == "working\n"
    child.send_signal(signal.SIGINT)
    rest, _ = child.communicate(timeout=120)
    assert child.returncode == 0
    assert rest.splitlines() == ["interrupted 1", "a&b|a&c|b&c"]
