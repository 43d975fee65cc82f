#!/usr/bin/env python3
"""A long session of the real program, for memory leaks, crashes and warnings that only time shows.

The program plays a card of 40 recordings (Rec, Event and Parking, named as the camera names them) at 2x, from
start to end, while Next is pressed at random moments and the list modes (All, Normal, Event, Parking) are switched
now and then, all through real clicks on the buttons of its window. Every minute the resident memory, thread count,
open files and processor time of the program are sampled. At the end the window is closed with its close box.

    tools/long-session.py [--build build] [--minutes 30] [--seed 1] [--out BUILD/long-session]

It runs itself under its own Xvfb and session bus (xvfb-run, dbus-run-session). The card is made once with
make-recording below OUT/card; the program's standard error is kept in OUT/stderr.log and the samples in
OUT/samples.csv. "Recordings opened" counts the program's "Open File" lines (one per recording whose telemetry read
began); the recordings that advanced by themselves at their end are that count less the opens the session caused.
"""
import argparse
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import time
from pathlib import Path

SOURCE_DIR = Path(__file__).resolve().parent.parent
MAIN_TITLE = "RAVAR EZA DARIRA"
MAIN_SIZE = (964, 768)
# Button centres in the main window (skin/skin_main.xml: pos plus half the size).
BUTTONS = {
    "next": (608 + 16, 411 + 16),
    "rate2": (210 + 24, 565 + 13),  # btn_4x: twice the normal rate
    "All": (651 + 37, 322 + 13),
    "Normal": (729 + 37, 322 + 13),
    "Event": (807 + 37, 322 + 13),
    "Parking": (885 + 37, 322 + 13),
    "close": (918 + 17, 7 + 15),  # the frame's close box (measure 918,7; image 34x30)
}
LIST_MODES = ["All", "Normal", "Event", "Parking"]


def run(args, **kwargs):
    return subprocess.run(args, check=True, **kwargs)


# --- The card ---

def make_card(build: Path, out: Path) -> Path:
    """40 recordings of 20, 30 or 40 s at 640x360 (28 Rec in three date folders, 8 Event, 4 Parking)."""
    card = out / "card"
    if (card / ".complete").exists():
        return card
    shutil.rmtree(card, ignore_errors=True)
    maker = str(build / "make-recording")
    sources = out / "sources"
    sources.mkdir(parents=True, exist_ok=True)
    for seconds in (20, 30, 40):
        source = sources / f"video-{seconds}s.ts"
        if not source.exists():
            run([maker, "video", str(source), "--seconds", str(seconds), "--size", "640x360", "--fps", "25",
                 "--label", f"LONG {seconds}s"])
    # The camera's settings file, as on a real card, from the maker's demo card.
    demo = out / "demo-card"
    shutil.rmtree(demo, ignore_errors=True)
    run([maker, "demo-card", str(demo), "--seconds", "2", "--size", "160x90"])
    shutil.copytree(demo / "setting", card / "setting")
    shutil.rmtree(demo)
    truth = out / "truth"
    truth.mkdir(exist_ok=True)
    plan = []
    for day, count in ((21, 10), (22, 10), (23, 8)):
        for i in range(count):
            stamp = f"15_05_{day}_09_{i:02d}_00"
            plan.append((f"Rec/201505{day}_001/Rec_{stamp}.ts", "drive"))
    for i in range(8):
        plan.append((f"Event/Event_15_05_2{1 + i % 3}_10_{i:02d}_30.ts", "event"))
    for i in range(4):
        plan.append((f"Parking/Parking_15_05_2{1 + i % 3}_22_{i:02d}_40.ts", "parking"))
    for index, (relative, profile) in enumerate(plan):
        seconds = (20, 30, 40)[index % 3]
        path = card / relative
        path.parent.mkdir(parents=True, exist_ok=True)
        run([maker, "recording", str(path), "--video", str(sources / f"video-{seconds}s.ts"), "--seconds",
             str(seconds), "--profile", profile, "--seed", str(index + 1), "--truth",
             str(truth / (path.stem + ".truth"))])
    (card / ".complete").write_text("40 recordings\n")
    return card


# --- The X display ---

def xdotool(*args) -> str:
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout


def find_main_window(program: subprocess.Popen, timeout: float):
    end = time.monotonic() + timeout
    while time.monotonic() < end and program.poll() is None:
        for window in xdotool("search", "--onlyvisible", "--name", f"^{MAIN_TITLE}$").split():
            geometry = xdotool("getwindowgeometry", "--shell", window)
            values = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
            if (int(values.get("WIDTH", 0)), int(values.get("HEIGHT", 0))) == MAIN_SIZE:
                return int(values["X"]), int(values["Y"])
        time.sleep(0.2)
    return None


class Clicker:
    def __init__(self, origin):
        self.origin = origin
        self.count = {}

    def click(self, button: str):
        x, y = BUTTONS[button]
        xdotool("mousemove", "--sync", str(self.origin[0] + x), str(self.origin[1] + y), "click", "1")
        self.count[button] = self.count.get(button, 0) + 1


# --- The program's numbers ---

def status(pid: int) -> dict:
    values = {}
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                key, _, value = line.partition(":")
                values[key] = value.strip()
    except OSError:
        pass
    return values


def megabytes(value: str) -> float:
    return float(value.split()[0]) / 1024 if value else 0.0


def cpu_seconds(pid: int) -> float:
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    except (OSError, IndexError):
        return 0.0


def open_files(pid: int) -> int:
    try:
        return len(os.listdir(f"/proc/{pid}/fd"))
    except OSError:
        return 0


def opens_so_far(stderr_log: Path) -> int:
    try:
        return stderr_log.read_bytes().count(b"Open File:")
    except OSError:
        return 0


NOISE = [
    # The players play into a null sound device: PulseAudio is absent on purpose.
    re.compile(r"vlcpulse audio output error: PulseAudio server connection failure"),
    re.compile(r"gl gl: Initialized libplacebo"),
    re.compile(r"Failed to open VDPAU backend"),
    # FFmpeg's decoder when a stream is switched or dropped mid-picture.
    re.compile(r"^\[h264 @ [0-9a-fx]+\] (no frame!|get_buffer\(\) failed|thread_get_buffer\(\) failed|"
               r"decode_slice_header error)"),
    re.compile(r"mpeg4audio packetizer: AAC channels"),
    re.compile(r"^dbus-daemon\["),
    re.compile(r"SpiRegistry daemon is running"),
]


def summarise_stderr(stderr_log: Path):
    """Distinct lines of the program's standard error (addresses and numbers blurred), with counts, noise apart."""
    counts, noise = {}, {}
    try:
        text = stderr_log.read_text(errors="replace")
    except OSError:
        return counts, noise
    for line in text.replace("\r", "").splitlines():
        if not line.strip() or line.startswith("Open File:"):
            continue
        key = re.sub(r"0x[0-9a-f]+|\b[0-9a-f]{8,16}\b|\d+", "N", line.strip())
        target = noise if any(p.search(line) for p in NOISE) else counts
        target[key] = target.get(key, 0) + 1
    return counts, noise


# --- The session ---

def session(options) -> int:
    build = Path(options.build).resolve()
    out = Path(options.out).resolve() if options.out else build / "long-session"
    out.mkdir(parents=True, exist_ok=True)
    card = make_card(build, out)
    first = card / "Rec/20150521_001/Rec_15_05_21_09_00_00.ts"
    home = out / "home"
    shutil.rmtree(home, ignore_errors=True)
    for sub in ("Desktop", "config"):
        (home / sub).mkdir(parents=True)
    # The program writes its "Open File" lines, counted here, only when asked.
    environment = dict(os.environ, HOME=str(home), XDG_CONFIG_HOME=str(home / "config"),
                       XDG_DESKTOP_DIR=str(home / "Desktop"), TARVIX_DIAGNOSTICS="1",
                       ALSA_CONFIG_PATH=str(SOURCE_DIR / "tests/playback/null-audio.conf"),
                       PULSE_SERVER="unix:/nonexistent")
    stderr_log = out / "stderr.log"
    rng = random.Random(options.seed)
    with open(stderr_log, "wb") as errors, open(out / "stdout.log", "wb") as output:
        program = subprocess.Popen([str(build / "tarvix"), str(first)], env=environment, stdout=output,
                                   stderr=errors)
    origin = find_main_window(program, 90)
    if origin is None:
        print("the main window did not appear", file=sys.stderr)
        program.kill()
        return 1
    print(f"program {program.pid}, main window at {origin}, card {card}", flush=True)
    clicker = Clicker(origin)
    time.sleep(3)
    clicker.click("rate2")

    start = time.monotonic()
    end = start + options.minutes * 60
    samples = []
    actions = []  # (seconds, what)
    next_sample = start + 60
    next_action = start + rng.uniform(3, 40)
    last_cpu, last_sample_time = cpu_seconds(program.pid), start
    mode = None
    with open(out / "samples.csv", "w") as csv:
        csv.write("minute,rss_mb,hwm_mb,threads,open_files,cpu_percent,opened\n")
        while time.monotonic() < end and program.poll() is None:
            now = time.monotonic()
            if now >= next_action:
                if rng.random() < 0.15:
                    mode = rng.choice([m for m in LIST_MODES if m != mode])
                    clicker.click(mode)
                    actions.append((now - start, mode))
                else:
                    clicker.click("next")
                    actions.append((now - start, "next"))
                next_action = now + rng.uniform(3, 40)
            if now >= next_sample:
                values = status(program.pid)
                cpu = cpu_seconds(program.pid)
                sample = {
                    "minute": round((now - start) / 60),
                    "rss_mb": megabytes(values.get("VmRSS", "")),
                    "hwm_mb": megabytes(values.get("VmHWM", "")),
                    "threads": int(values.get("Threads", "0")),
                    "open_files": open_files(program.pid),
                    "cpu_percent": 100 * (cpu - last_cpu) / (now - last_sample_time),
                    "opened": opens_so_far(stderr_log),
                }
                last_cpu, last_sample_time = cpu, now
                samples.append(sample)
                csv.write(",".join(f"{sample[k]:.1f}" if isinstance(sample[k], float) else str(sample[k])
                                   for k in sample) + "\n")
                csv.flush()
                print("minute {minute:3d}: RSS {rss_mb:7.1f} MB (peak {hwm_mb:7.1f}), {threads} threads, "
                      "{open_files} open files, {cpu_percent:5.1f}% of a core, {opened} recordings opened"
                      .format(**sample), flush=True)
                next_sample += 60
            time.sleep(0.2)

    crashed = program.poll()
    exit_code = None
    if crashed is None:
        clicker.click("close")
        try:
            exit_code = program.wait(30)
        except subprocess.TimeoutExpired:
            print("the program did not end within 30 s of its close box; terminating it", flush=True)
            program.send_signal(signal.SIGTERM)
            try:
                program.wait(10)
            except subprocess.TimeoutExpired:
                program.kill()
                program.wait()

    opened = opens_so_far(stderr_log)
    nexts = sum(1 for _, what in actions if what == "next")
    switches = len(actions) - nexts
    caused = 1 + nexts + switches  # the command-line recording, each Next, each list button
    print()
    if crashed is not None:
        print(f"CRASH: the program ended by itself after {(time.monotonic() - start) / 60:.1f} minutes "
              f"with status {crashed}")
    else:
        print(f"closed with its close box: exit status {exit_code}")
    print(f"recordings opened: {opened}; Next pressed {nexts} times, list modes switched {switches} times; "
          f"advanced by themselves at their end: {max(0, opened - caused)}")
    rss = [s["rss_mb"] for s in samples]
    if len(rss) >= 10:
        last = rss[-10:]
        spread = (max(last) - min(last)) / min(last) * 100
        print(f"RSS of the last ten minutes: {min(last):.1f} to {max(last):.1f} MB, spread {spread:.1f}% "
              f"({'levelled off' if spread <= 5 else 'NOT levelled off'}: target within 5%)")
    counts, noise = summarise_stderr(stderr_log)
    print(f"standard error: {sum(counts.values())} lines beyond the known noise"
          + (":" if counts else ""))
    for line, count in sorted(counts.items(), key=lambda item: -item[1]):
        print(f"  {count:6d}  {line[:200]}")
    print(f"known noise ({sum(noise.values())} lines):")
    for line, count in sorted(noise.items(), key=lambda item: -item[1]):
        print(f"  {count:6d}  {line[:200]}")
    return 0 if crashed is None and exit_code == 0 else 1


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build")
    parser.add_argument("--minutes", type=float, default=30)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--out", default="")
    options = parser.parse_args()
    if os.environ.get("TARVIX_LONG_SESSION_DISPLAY") != "own":
        # Its own X server and session bus: no window manager, nothing else on the screen.
        environment = dict(os.environ, TARVIX_LONG_SESSION_DISPLAY="own")
        return subprocess.call(["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", "dbus-run-session", "--",
                                sys.executable, __file__, *sys.argv[1:]], env=environment)
    return session(options)


if __name__ == "__main__":
    sys.exit(main())
