#!/usr/bin/env python3
"""Live Art-Net into a spawned level through the real host, run by hand.

Starts `corvane-editor -C PROJECT live --artnet 127.0.0.1:PORT --fps FPS --seconds S+2` on a
project whose level holds a spawned rig, sends UNIVERSES universes FPS times a second for S seconds
over loopback (every channel changing every frame), and prints the host's status lines and closing
lines, the packets sent, and the CPU time of the host's game thread and of its DMX receiver thread
as a share of one core over the sending.

Usage: live_benchmark.py EDITOR PROJECT [--universes 600] [--fps 44] [--seconds 10]
"""
import argparse
import os
import socket
import subprocess
import sys
import threading
import time

TICKS_PER_SECOND = os.sysconf("SC_CLK_TCK")


def art_dmx(universe, sequence, values):
    header = b"Art-Net\0" + (0x5000).to_bytes(2, "little") + bytes([0, 14, sequence, 0])
    return header + universe.to_bytes(2, "little") + len(values).to_bytes(2, "big") + values


def free_udp_port():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def thread_cpu(pid):
    """CPU seconds of each thread of pid: {tid: (name, seconds)}."""
    threads = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/stat") as stat:
                text = stat.read()
        except OSError:
            continue
        name = text[text.index("(") + 1:text.rindex(")")]
        fields = text[text.rindex(")") + 2:].split()
        threads[int(tid)] = (name, (int(fields[11]) + int(fields[12])) / TICKS_PER_SECOND)
    return threads


def send(port, universes, fps, seconds, sent):
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as out:
        start = time.monotonic()
        for frame in range(int(fps * seconds)):
            due = start + frame / fps
            time.sleep(max(0.0, due - time.monotonic()))
            for universe in range(universes):
                values = bytes([(frame * 7 + universe) % 256]) * 512
                out.sendto(art_dmx(universe, frame % 255 + 1, values), ("127.0.0.1", port))
                sent[0] += 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("editor")
    parser.add_argument("project")
    parser.add_argument("--universes", type=int, default=600)
    parser.add_argument("--fps", type=int, default=44)
    parser.add_argument("--seconds", type=float, default=10.0)
    options = parser.parse_args()

    port = free_udp_port()
    host = subprocess.Popen([options.editor, "-C", options.project, "live", "--artnet", f"127.0.0.1:{port}",
                             "--fps", str(options.fps), "--seconds", str(options.seconds + 2)],
                            stdout=subprocess.PIPE, text=True)
    lines = []
    started = threading.Event()

    def read():
        for line in host.stdout:
            lines.append(line.rstrip("\n"))
            print(line, end="", flush=True)
            if "listens for" in line:
                started.set()
    reader = threading.Thread(target=read)
    reader.start()
    if not started.wait(300):
        host.kill()
        sys.exit("the host did not open its port")

    sent = [0]
    before = thread_cpu(host.pid)
    began = time.monotonic()
    send(port, options.universes, options.fps, options.seconds, sent)
    wall = time.monotonic() - began
    after = thread_cpu(host.pid)
    host.wait()
    reader.join()

    shares = sorted(((after[tid][1] - before.get(tid, (name, 0.0))[1]) / wall, tid, name)
                    for tid, (name, _) in after.items())
    game = next(share for share, tid, _ in shares if tid == host.pid)
    others = [entry for entry in shares if entry[1] != host.pid]
    print(f"sent {sent[0]} packets in {wall:.1f} s")
    print(f"game thread CPU {game:.1%} of a core")
    if others:
        share, _, name = others[-1]
        print(f"busiest other thread ({name}, the DMX receiver) CPU {share:.1%} of a core")
    return host.returncode


if __name__ == "__main__":
    sys.exit(main())
