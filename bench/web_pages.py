#!/usr/bin/env python3
"""Times the web engine in whole headless processes of harrowmere --demo, with no display.

Three scripts, each run RUNS times, the median taken:
  menu    to the Menus tab's list (the run without a page, for comparison)
  first   to the HTML screen "About the harbour" drawn: the whole process to the first page
  second  the same, then back and the served "Lighthouse page" drawn
"second page" is second minus first. The peak memory is that of the process tree (the program,
its private X server and the engine's processes), summed from /proc every 20 ms.

    bench/web_pages.py [BUILD_DIR]       (default build/release)
    RUNS=9 bench/web_pages.py
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "release")
PROGRAM = os.path.join(BUILD, "app", "program", "harrowmere")
RUNS = int(os.environ.get("RUNS", "5"))

MENU = "wait-for Welcome\ntab Menus\nwait-for About the harbour\n"
FIRST = MENU + "tap About the harbour\nwait-for Harrowmere harbour\n"
SECOND = FIRST + "back\nwait-for Lighthouse page\ntap Lighthouse page\nwait-for The lighthouse\n"


def tree_rss_kb(root_pid):
    """Resident kilobytes of the process and all its descendants."""
    parents = {}
    rss = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            parents[int(entry)] = int(fields[1])
            with open(f"/proc/{entry}/status") as status:
                for line in status:
                    if line.startswith("VmRSS:"):
                        rss[int(entry)] = int(line.split()[1])
        except (OSError, IndexError, ValueError):
            continue
    total = 0
    for pid, kb in rss.items():
        ancestor = pid
        while ancestor > 1 and ancestor != root_pid:
            ancestor = parents.get(ancestor, 0)
        if ancestor == root_pid:
            total += kb
    return total


def run(script):
    """Wall seconds and peak tree kilobytes of one run of the script."""
    with tempfile.TemporaryDirectory() as work:
        environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        environment["HARROWMERE_WEB_ENGINE"] = "webkit"
        started = time.monotonic()
        process = subprocess.Popen(
            [PROGRAM, "--demo", "--headless", "--home", os.path.join(work, "home"), "--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=environment)
        process.stdin.write(script.encode())
        process.stdin.close()
        peak = 0
        while process.poll() is None:
            peak = max(peak, tree_rss_kb(process.pid))
            time.sleep(0.02)
        took = time.monotonic() - started
        if process.returncode != 0:
            sys.exit(f"the run failed with status {process.returncode}:\n{script}")
        return took, peak


def main():
    if not os.access(PROGRAM, os.X_OK):
        sys.exit(f"no program at {PROGRAM}: build it first")
    figures = {name: [] for name in ("menu", "first", "second")}
    peaks = []
    # Interleaved, so that the machine's load falls on all alike.
    for _ in range(RUNS):
        for name, script in (("menu", MENU), ("first", FIRST), ("second", SECOND)):
            took, peak = run(script)
            figures[name].append(took)
            if name == "second":
                peaks.append(peak)
    median = {name: statistics.median(values) for name, values in figures.items()}
    print(f"runs: {RUNS} each, medians")
    print(f"to the menu, no page:       {median['menu'] * 1000:7.0f} ms")
    print(f"to the first page drawn:    {median['first'] * 1000:7.0f} ms "
          f"({(median['first'] - median['menu']) * 1000:.0f} ms after the menu)")
    print(f"second page:                {(median['second'] - median['first']) * 1000:7.0f} ms")
    print(f"peak memory, process tree:  {statistics.median(peaks) / 1024:7.0f} MB")


if __name__ == "__main__":
    main()
