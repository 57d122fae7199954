"""A `corvane-editor serve` session for the browser tests: a fresh project in a temporary folder,
the server started on a free loopback port, plain HTTP requests with the session cookie, and the
stop with Ctrl-C that must save and exit 0.

Every wait here is bounded, and generous: the same tests run in the sanitizer build, where the
server starts and answers several times slower. No test asserts how long anything took."""

import argparse
import http.client
import json
import os
import queue
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse

# ctest reports this exit code as a skipped test (SKIP_RETURN_CODE in Tests/CMakeLists.txt).
SKIPPED = 77

START_SECONDS = 120
REQUEST_SECONDS = 60
STOP_SECONDS = 120
COMMAND_SECONDS = 300

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"

SAMPLES = "Content/Samples"


class Options:
    """What ctest passes: the editor binary, the plugin folder (also the source tree with the
    samples) and where screenshots go."""

    editor = None
    plugin_dir = None
    artifacts = None

    @classmethod
    def parse(cls):
        parser = argparse.ArgumentParser()
        parser.add_argument("--editor", required=True)
        parser.add_argument("--plugin-dir", required=True)
        parser.add_argument("--artifacts", default=None)
        known, rest = parser.parse_known_args()
        cls.editor, cls.plugin_dir, cls.artifacts = known.editor, known.plugin_dir, known.artifacts
        return [sys.argv[0]] + rest

    @classmethod
    def sample(cls, *parts):
        return os.path.join(cls.plugin_dir, SAMPLES, *parts)


def run_tests():
    """Runs the calling module's tests."""
    argv = Options.parse()
    program = unittest.main(module="__main__", argv=argv, exit=False, verbosity=2)
    # A script whose tests went missing must not pass for one whose tests passed.
    sys.exit(0 if program.result.wasSuccessful() and program.result.testsRun > 0 else 1)


def exit_unless_browser():
    """Ends a browser test script as skipped, saying why, when Chromium, its driver or selenium is
    missing here; called before the script imports selenium."""
    reason = missing_browser()
    if reason:
        print(f"SKIPPED: {reason}")
        sys.exit(SKIPPED)


def missing_browser():
    """Why the browser tests cannot run here, or None."""
    for program in (CHROMIUM, CHROMEDRIVER):
        if not os.access(program, os.X_OK):
            return f"{program} is missing (scripts/setup installs chromium and chromium-driver)"
    try:
        import selenium  # noqa: F401
    except ImportError:
        return f"the Python module selenium is missing for {sys.executable} (scripts/setup installs python3-selenium)"
    return None


def run_editor(project, *arguments, timeout=COMMAND_SECONDS):
    """One editor command on the project; returns the finished process (stdout and stderr as text)."""
    command = [Options.editor, "--plugin-dir", Options.plugin_dir, "-C", project, *arguments]
    return subprocess.run(command, capture_output=True, text=True, timeout=timeout)


def run_editor_ok(project, *arguments):
    run = run_editor(project, *arguments)
    if run.returncode != 0:
        raise AssertionError(f"corvane-editor {' '.join(arguments)} exited {run.returncode}: {run.stderr}")
    return run.stdout


def content_files(project):
    """Every file of the project's content folder and level with its bytes, to tell whether anything changed."""
    files = {}
    for folder in ("Content", "Saved"):
        for root, _, names in os.walk(os.path.join(project, folder)):
            for name in names:
                path = os.path.join(root, name)
                if name == "Editor.lock":
                    continue
                with open(path, "rb") as handle:
                    files[os.path.relpath(path, project)] = handle.read()
    return files


class Reply:
    def __init__(self, status, headers, body):
        self.status, self.headers, self.body = status, headers, body

    def json(self):
        return json.loads(self.body.decode("utf-8"))

    def __repr__(self):
        return f"HTTP {self.status} {self.body[:300]!r}"


class ServeSession:
    """A running `corvane-editor serve --no-browser --port 0` on a project folder."""

    def __init__(self, project, extra_arguments=()):
        self.project = project
        self.log_path = os.path.join(project, "serve-stderr.log")
        log = open(self.log_path, "w")
        command = [Options.editor, "--plugin-dir", Options.plugin_dir, "-C", project,
                   "serve", "--no-browser", "--port", "0", *extra_arguments]
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=log, text=True)
        log.close()
        self.output_lines = []
        self.output_done = threading.Event()
        lines = queue.Queue()
        # The server's standard output is read to its end, so that it never blocks on a full pipe.
        threading.Thread(target=self._read_output, args=(lines,), daemon=True).start()
        try:
            self.address = self._wait_for_address(lines)
            parsed = urllib.parse.urlsplit(self.address)
            self.host, self.port = parsed.hostname, parsed.port
            self.token = urllib.parse.parse_qs(parsed.query)["token"][0]
            self.base = f"http://{self.host}:{self.port}"
            self.session_cookie = None
            self._wait_until_answering()
        except BaseException:
            # A server that never became usable must not outlive the test.
            self.process.kill()
            self.process.wait()
            raise

    def _read_output(self, lines):
        for line in self.process.stdout:
            self.output_lines.append(line.rstrip("\n"))
            lines.put(line)
        lines.put(None)
        self.output_done.set()

    def _wait_for_address(self, lines):
        deadline = time.monotonic() + START_SECONDS
        while time.monotonic() < deadline:
            try:
                line = lines.get(timeout=max(0.1, deadline - time.monotonic()))
            except queue.Empty:
                break
            if line is None:
                raise AssertionError(f"serve ended before printing its address (exit {self.process.wait()}): {self.stderr()}")
            if line.startswith("http://"):
                return line.strip()
        raise AssertionError(f"serve printed no http:// line within {START_SECONDS} s: {self.stderr()}")

    def _wait_until_answering(self):
        """Waits for the server to answer the printed address, as a browser opening it would, and
        keeps the session cookie it sets for the requests that follow."""
        deadline = time.monotonic() + START_SECONDS
        while time.monotonic() < deadline:
            try:
                reply = self.get(f"/?token={self.token}", cookie=False)
            except OSError:
                time.sleep(0.2)
                continue
            if reply.status != 303:
                raise AssertionError(f"the printed address answered {reply}")
            self.session_cookie = reply.headers.get("Set-Cookie", "").split(";")[0]
            return
        raise AssertionError(f"serve at {self.base} did not answer within {START_SECONDS} s: {self.stderr()}")

    def stderr(self):
        with open(self.log_path) as handle:
            return handle.read()[-4000:]

    def request(self, method, path, body=None, headers=None, cookie=True, host=None):
        """One request on a connection of its own. host=None sends the bound address; "" sends none."""
        connection = http.client.HTTPConnection(self.host, self.port, timeout=REQUEST_SECONDS)
        try:
            connection.putrequest(method, path, skip_host=True, skip_accept_encoding=True)
            sent = {"Host": f"{self.host}:{self.port}" if host is None else host}
            if cookie:
                sent["Cookie"] = self.session_cookie
            sent.update(headers or {})
            if body is not None:
                sent["Content-Length"] = str(len(body))
            for name, value in sent.items():
                if value != "":
                    connection.putheader(name, value)
            connection.endheaders()
            if body is not None:
                try:
                    connection.send(body)
                except (BrokenPipeError, ConnectionResetError):
                    pass  # a server may answer (413) and close before reading a body it refuses
            response = connection.getresponse()
            return Reply(response.status, dict(response.getheaders()), response.read())
        finally:
            connection.close()

    def get(self, path, **options):
        return self.request("GET", path, **options)

    def post(self, path, fields, **options):
        headers = {"X-Corvane-Request": "1", "Content-Type": "application/json"}
        headers.update(options.pop("headers", {}))
        return self.request("POST", path, body=json.dumps(fields).encode(), headers=headers, **options)

    def get_json(self, path):
        reply = self.get(path)
        if reply.status != 200:
            raise AssertionError(f"GET {path}: {reply}")
        return reply.json()

    def post_json(self, path, fields):
        reply = self.post(path, fields)
        if reply.status != 200:
            raise AssertionError(f"POST {path} {fields}: {reply}")
        return reply.json()

    def is_running(self):
        return self.process.poll() is None

    def stop(self):
        """Ctrl-C, as a person at the terminal stops it; returns the exit code."""
        if self.is_running():
            self.process.send_signal(signal.SIGINT)
        try:
            return self.process.wait(timeout=STOP_SECONDS)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise AssertionError(f"serve did not stop within {STOP_SECONDS} s of Ctrl-C: {self.stderr()}") from None
        finally:
            self.output_done.wait(timeout=STOP_SECONDS)
            self.process.stdout.close()


class ServeTestCase(unittest.TestCase):
    """A fresh project per test; the test starts the server when its project is ready."""

    def setUp(self):
        self.temp = tempfile.mkdtemp(prefix="corvane-serve-test-")
        self.project = os.path.join(self.temp, "Project")
        run_editor_ok(self.project, "init")
        self.server = None

    def tearDown(self):
        if self.server and self.server.is_running():
            self.server.process.kill()
            self.server.process.wait()
        shutil.rmtree(self.temp, ignore_errors=True)

    def start_server(self):
        self.server = ServeSession(self.project)
        return self.server

    def stop_server(self):
        """Stops with Ctrl-C, which must save and exit 0."""
        code = self.server.stop()
        self.assertEqual(code, 0, f"serve exit code after Ctrl-C: {self.server.stderr()}")

    def show(self, path):
        return json.loads(run_editor_ok(self.project, "show", path))
