#!/usr/bin/env python3
"""The browser editor under a big rig: a generated project of 10,000 spot fixtures, imported and
spawned through the editor host, with the sample CUE playing on a CUE player in the level, served
by `corvane-editor serve` on loopback. Prints a table of:

- the first page load as the page does it (token URL, HTML, its scripts and styles, session,
  toolbar and panel JSON), cold and then warm;
- a panel button press round trip;
- 100 concurrent requests, hostile ones among them, and the tick rate while they run, against the
  tick rate of the idle server (a tick moves the playing CUE player on by one frame, so the
  player's frame counts the ticks);
- the server process's CPU time per second of wall time, idle and under the requests;
- the server's own closing statistics (its share of the game thread), when it prints them.

Run by hand after `scripts/build release --target corvane-editor`:
    python3 Benchmarks/serve_benchmark.py [--fixtures 10000] [--keep DIR]
"""

import argparse
import concurrent.futures
import os
import re
import shutil
import statistics
import sys
import tempfile
import time
import urllib.parse
import xml.etree.ElementTree as ElementTree

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(SOURCE, "Tests", "Browser"))
from serve_session import Options, ServeSession, run_editor_ok  # noqa: E402

SPOT_TYPE = "Demo_Spot_RGB_Dimmer"
SPOT_CHANNELS = 4
PLAYER = "CUE Player"
FLOOD_SIZE = 100
MEASURE_SECONDS = 5.0
PROJECT_NAME = "GeneratedRig"


def generate_project(fixture_count, target):
    """The sample project with its rig replaced by fixture_count spots on a grid, patched in order."""
    tree = ElementTree.parse(os.path.join(SOURCE, "Content/Samples/SampleProject.cv"))
    root = tree.getroot()
    path_fixtures = root.find("path/fixtures")
    scene = root.find("scene")
    template = next(f for f in path_fixtures.findall("fixture") if f.get("name") == "Spot 1")
    template_item = next(i for i in scene.findall("sceneitem") if i.get("name") == "Spot 1")
    for element in list(path_fixtures):
        path_fixtures.remove(element)
    for element in scene.findall("sceneitem"):
        scene.remove(element)
    per_universe = 512 // SPOT_CHANNELS
    side = int(fixture_count ** 0.5) + 1
    for index in range(fixture_count):
        name = f"Spot {index + 1}"
        position = {"posx": str(index % side * 0.5), "posy": str(index // side * 0.5), "posz": "6"}
        fixture = ElementTree.fromstring(ElementTree.tostring(template))
        fixture.set("name", name)
        fixture.set("univ", str(1 + index // per_universe))
        fixture.set("addr", str(1 + index % per_universe * SPOT_CHANNELS))
        fixture.find("transform").attrib.update(position)
        path_fixtures.append(fixture)
        item = ElementTree.fromstring(ElementTree.tostring(template_item))
        item.set("name", name)
        item.set("patch-to-point", str(index))
        item.find("transform").attrib.update(position)
        item.find("fixturelight").set("name", f"{name} lens")
        scene.insert(index, item)
    tree.write(target, encoding="utf-8", xml_declaration=True)


def timed(action):
    start = time.perf_counter()
    result = action()
    return time.perf_counter() - start, result


def prepare(project, fixture_count):
    cv = os.path.join(os.path.dirname(project), f"{PROJECT_NAME}.cv")
    generate_project(fixture_count, cv)
    steps = {}
    steps["init"], _ = timed(lambda: run_editor_ok(project, "init"))
    steps["import .cv"], _ = timed(lambda: run_editor_ok(project, "import", cv))
    steps["spawn"], _ = timed(lambda: run_editor_ok(project, "spawn", f"/Game/CorvanePlugin/Data/{PROJECT_NAME}"))
    cue = "/Game/CorvanePlugin/Data/SampleRecording"
    run_editor_ok(project, "import", os.path.join(SOURCE, "Content/Samples/SampleRecording.cue"))
    run_editor_ok(project, "play", cue, "--frames", "1")
    # Switched on in the saved level, the player plays on every tick of the served session.
    run_editor_ok(project, "set", PLAYER, "bTickAssetToPlay", "true")
    return steps


def page_load(server):
    """What a browser fetches to show the editor the first time; returns seconds and bytes."""
    start = time.perf_counter()
    total = 0
    reply = server.get(f"/?token={server.token}", cookie=False)
    assert reply.status == 303, reply
    html = server.get("/")
    assert html.status == 200, html
    total += len(html.body)
    # The page's stylesheet and script, and the modules the scripts import, as the browser follows them.
    pending = [name.decode() for name in re.findall(rb'(?:src|href)="/static/([^"]+)"', html.body)]
    assets = set()
    while pending:
        name = pending.pop()
        if name in assets:
            continue
        assets.add(name)
        reply = server.get(f"/static/{name}")
        assert reply.status == 200, (name, reply)
        total += len(reply.body)
        pending += [module.decode() for module in re.findall(rb"from '\./([^']+)'", reply.body)]
    for api in ("/api/session", "/api/toolbar", "/api/panel"):
        reply = server.get(api)
        assert reply.status == 200, (api, reply)
        total += len(reply.body)
    return time.perf_counter() - start, total, len(assets)


class TickCounter:
    """Counts game-thread ticks by the CUE player's frame, which moves on by one each tick and wraps
    at the CUE's length."""

    def __init__(self, server):
        self.server = server
        self.frames = self._fields()["TotalFrameIndex"] + 1

    def _fields(self):
        details = self.server.get_json("/api/details?path=" + urllib.parse.quote(PLAYER))
        return {field["Name"]: field["Value"] for fields in details["Categories"].values() for field in fields}

    def frame(self):
        return self._fields()["CurrentFrameIndex"]

    def rate_while(self, busy):
        """Ticks a second while busy() runs (at least MEASURE_SECONDS); also the longest gap
        between two readings, which must stay under one loop of the CUE to count right."""
        with concurrent.futures.ThreadPoolExecutor(max_workers=1) as pool:
            start, last = time.perf_counter(), self.frame()
            running = pool.submit(busy)
            ticks, widest, seen = 0, 0.0, start
            while not running.done() or time.perf_counter() - start < MEASURE_SECONDS:
                time.sleep(0.1)
                frame, now = self.frame(), time.perf_counter()
                ticks += (frame - last) % self.frames
                widest = max(widest, now - seen)
                last, seen = frame, now
            result = running.result()
        return ticks / (seen - start), widest, result


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as handle:
        fields = handle.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def flood(server):
    """Rounds of FLOOD_SIZE requests at once, legitimate views and hostile ones, for
    MEASURE_SECONDS; returns each request's seconds."""
    kinds = [
        lambda: server.get("/api/panel"),
        lambda: server.get("/api/browser?folder=/Game/CorvanePlugin/Data"),
        lambda: server.get("/api/session", cookie=False),
        lambda: server.get("/api/session", host=f"attacker.example:{server.port}"),
        lambda: server.request("POST", "/api/save", body=b"{}", headers={"Content-Type": "application/json"}),
        lambda: server.request("POST", "/api/panel/press", body=b"{", headers={"X-Corvane-Request": "1", "Content-Type": "application/json"}),
        lambda: server.request("POST", "/api/details/set", body=b"x" * (1024 * 1024 + 1), headers={"X-Corvane-Request": "1", "Content-Type": "application/json"}),
        lambda: server.get("/api/files?dir=..%2F.."),
        lambda: server.get("/api/details?path=" + urllib.parse.quote("/Game/../../etc/passwd")),
        lambda: server.get("/api/quit"),
    ]
    latencies = []
    end = time.perf_counter() + MEASURE_SECONDS
    with concurrent.futures.ThreadPoolExecutor(max_workers=FLOOD_SIZE) as pool:
        while time.perf_counter() < end:
            futures = [pool.submit(timed, kinds[index % len(kinds)]) for index in range(FLOOD_SIZE)]
            latencies += [future.result()[0] for future in futures]
    return latencies


def one_page_open(project):
    """The server's closing statistics after MEASURE_SECONDS * 4 with one page open in headless
    Chromium, its panel shown; None when the browser or selenium is missing."""
    try:
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        from selenium.webdriver.common.by import By
        from selenium.webdriver.support import expected_conditions
        from selenium.webdriver.support.ui import WebDriverWait
    except ImportError:
        return None
    if not (os.path.exists("/usr/bin/chromium") and os.path.exists("/usr/bin/chromedriver")):
        return None
    server = ServeSession(project)
    try:
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for argument in ("--headless=new", "--no-sandbox", "--window-size=1400,900"):
            options.add_argument(argument)
        browser = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        try:
            browser.get(server.address)
            toolbar_button = (By.CSS_SELECTOR, '[aria-label="Corvane Editor Widget"]')
            WebDriverWait(browser, 30).until(expected_conditions.element_to_be_clickable(toolbar_button)).click()
            time.sleep(MEASURE_SECONDS * 4)
        finally:
            browser.quit()
    finally:
        server.stop()
    return [line for line in server.output_lines if not line.startswith("http://")]


def row(name, value):
    print(f"  {name:<56} {value}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--fixtures", type=int, default=10000)
    parser.add_argument("--editor", default=os.path.join(SOURCE, "build/release/Programs/CorvaneEditor/corvane-editor"))
    parser.add_argument("--keep", help="leave the generated project in this folder")
    arguments = parser.parse_args()
    Options.editor, Options.plugin_dir = arguments.editor, SOURCE

    temp = arguments.keep or tempfile.mkdtemp(prefix="corvane-serve-benchmark-")
    project = os.path.join(temp, "Project")
    shutil.rmtree(project, ignore_errors=True)
    steps = prepare(project, arguments.fixtures)

    server = ServeSession(project)
    try:
        cold = page_load(server)
        warm = [page_load(server)[0] for _ in range(5)]
        server.post_json("/api/toolbar/click", {"menu": "LevelEditor.LevelEditorToolBar.User", "entry": "CorvaneEditorWidgetButton"})
        # A press that shows no message box (one would hold the game thread until a page answers it).
        presses = [timed(lambda: server.post_json("/api/panel/press", {"widget": "ProjectSettingsButton"}))[0] for _ in range(20)]
        counter = TickCounter(server)
        cpu_start = cpu_seconds(server.process.pid)
        idle_rate, idle_gap, _ = counter.rate_while(lambda: time.sleep(MEASURE_SECONDS))
        cpu_idle = cpu_seconds(server.process.pid) - cpu_start
        cpu_start, wall_start = cpu_seconds(server.process.pid), time.perf_counter()
        busy_rate, busy_gap, latencies = counter.rate_while(lambda: flood(server))
        cpu_busy = (cpu_seconds(server.process.pid) - cpu_start) / (time.perf_counter() - wall_start)
        answering = server.get("/api/session").status
    finally:
        code = server.stop()
    closing = [line for line in server.output_lines if not line.startswith("http://")]
    with_one_page = one_page_open(project)

    print(f"\ncorvane-editor serve, {arguments.fixtures} spawned spot fixtures, the sample CUE playing ({os.cpu_count()} cores)")
    for name, seconds in steps.items():
        row(f"{name} (editor host command)", f"{seconds:8.2f} s")
    row(f"first page load, cold ({cold[2]} static files, {cold[1]} bytes)", f"{cold[0] * 1000:8.1f} ms")
    row("page load, warm (median of 5)", f"{statistics.median(warm) * 1000:8.1f} ms")
    row("panel button press round trip (median / max of 20)", f"{statistics.median(presses) * 1000:8.1f} / {max(presses) * 1000:.1f} ms")
    row("tick rate, idle", f"{idle_rate:8.1f} /s (readings at most {idle_gap:.2f} s apart)")
    row(f"tick rate under rounds of {FLOOD_SIZE} concurrent requests", f"{busy_rate:8.1f} /s (readings at most {busy_gap:.2f} s apart)")
    row("requests answered in those rounds", f"{len(latencies):8d}")
    ordered = sorted(latencies)
    row("concurrent request latency (median / 95th / max)",
        f"{statistics.median(ordered) * 1000:8.1f} / {ordered[int(len(ordered) * 0.95) - 1] * 1000:.1f} / {ordered[-1] * 1000:.1f} ms")
    row("server CPU, idle (CPU s per wall s)", f"{cpu_idle / MEASURE_SECONDS:8.2f}")
    row("server CPU, under the requests", f"{cpu_busy:8.2f}")
    row("still answering after the requests", f"{answering:8d}")
    row("exit code after Ctrl-C", f"{code:8d}")
    print("  the server's closing statistics:" if closing else "  the server printed no closing statistics")
    for line in closing:
        print(f"    {line}")
    if with_one_page is None:
        print("  one page open: skipped (needs headless Chromium and selenium)")
    else:
        print(f"  the server's closing statistics after {MEASURE_SECONDS * 4:.0f} s with one page open in headless Chromium:")
        for line in with_one_page:
            print(f"    {line}")
    if not arguments.keep:
        shutil.rmtree(temp, ignore_errors=True)
    return 0 if code == 0 and answering == 200 else 1


if __name__ == "__main__":
    sys.exit(main())
