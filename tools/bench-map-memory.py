#!/usr/bin/env python3
"""The map's web process while the map shows a recording's drive: its peak resident memory and its processor share.

Run inside an X server and a session bus (bench-map-memory.sh does). Starts the program on RECORDING with a private
home, shows the map with the main window's map button, and follows every WebKit web process of the program for
SECONDS from then on. Prints one line: name, peak resident MB, processor % over the last half of the time."""
import os
import subprocess
import sys
import tempfile
import time


def descendants(root):
    children = {}
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(pid))
        except OSError:
            pass
    found, todo = [], [root]
    while todo:
        pid = todo.pop()
        for child in children.get(pid, []):
            found.append(child)
            todo.append(child)
    return found


def web_processes(root):
    result = []
    for pid in descendants(root):
        try:
            with open(f"/proc/{pid}/comm") as f:
                if f.read().startswith("WebKitWebProces"):
                    result.append(pid)
        except OSError:
            pass
    return result


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def main():
    program, recording, name, seconds = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])
    home = tempfile.mkdtemp(prefix="bench-map-")
    config = os.path.join(home, "config", "tarvix")
    os.makedirs(config)
    os.makedirs(os.path.join(home, "Desktop"))
    # No tile server: the page draws the drive on its plain background, never asking the public servers.
    with open(os.path.join(config, "settings"), "w") as f:
        f.write("map.tiles=http://127.0.0.1:9/{z}/{x}/{y}.png\n")
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_DESKTOP_DIR=os.path.join(home, "Desktop"))
    viewer = subprocess.Popen([program, recording], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = ""
        for _ in range(600):
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(viewer.pid)],
                                   capture_output=True, text=True).stdout.split()
            if found:
                window = found[0]
                break
            time.sleep(0.1)
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], capture_output=True,
                                  text=True).stdout
        values = dict(line.split("=") for line in geometry.split())
        # The telemetry of a dense recording takes a while to read; the map button works at once.
        time.sleep(5)
        subprocess.run(["xdotool", "mousemove", str(int(values["X"]) + 644), str(int(values["Y"]) + 22), "click", "1"])
        start = time.time()
        peak, half_cpu, half_time, last_cpu = 0.0, None, None, 0.0
        while time.time() - start < seconds:
            total = 0.0
            cpu = 0.0
            for pid in web_processes(viewer.pid):
                try:
                    total += rss_mb(pid)
                    cpu += cpu_seconds(pid)
                except OSError:
                    pass
            peak = max(peak, total)
            last_cpu = cpu
            if half_cpu is None and time.time() - start >= seconds / 2:
                half_cpu, half_time = cpu, time.time()
            time.sleep(0.2)
        share = 100 * (last_cpu - half_cpu) / (time.time() - half_time) if half_time else 0
        print(f"{name:<28} web process peak {peak:7.0f} MB   processor {share:5.1f} % (second half)")
    finally:
        viewer.terminate()
        viewer.wait()


main()
