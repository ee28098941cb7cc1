"""The time a whole process takes, for the benchmarks that run zorvane-cli:
medians over several calls of its CPU time (user and system, which other load
on the machine barely changes) and of its wall time."""
import resource
import statistics
import subprocess
import sys
import time


def cpu_and_wall(command, runs):
    """Medians of the CPU and wall times of RUNS calls of COMMAND, and the
    last call's stderr; a failing call ends the benchmark with its message."""
    cpu, wall, err = [], [], ""
    for _ in range(runs):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        start = time.perf_counter()
        done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        wall.append(time.perf_counter() - start)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu.append(after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime)
        if done.returncode != 0:
            sys.exit(f"{' '.join(command)} failed: {done.stderr}")
        err = done.stderr
    return statistics.median(cpu), statistics.median(wall), err
