"""The editor server refuses what a hostile page or program on this machine could send it, says
why in JSON, changes nothing for it, and goes on serving and ticking; plain HTTP over loopback."""

import concurrent.futures
import http.client
import json
import socket
import time
import urllib.parse

from serve_session import REQUEST_SECONDS, Options, Reply, ServeTestCase, content_files, run_editor_ok, run_tests

SETTINGS = "/Game/CorvanePlugin/Data/CorvaneProjectSettingsDataAsset"
CUE = "/Game/CorvanePlugin/Data/SampleRecording"
PLAYER = "CUE Player"
JSON_POST = {"X-Corvane-Request": "1", "Content-Type": "application/json"}
ONE_MIB = 1024 * 1024
FLOOD_SIZE = 100


def q(value):
    return urllib.parse.quote(value, safe="/")


def hostile_cases(server):
    """(what, method, path, body, headers, send the cookie, Host header or None, statuses that are right)."""
    other_port = f"{server.host}:{server.port + 1 if server.port < 65535 else server.port - 1}"
    big = json.dumps({"path": SETTINGS, "property": "Padding", "value": "x" * ONE_MIB}).encode()
    return [
        ("no session cookie", "GET", "/api/session", None, {}, False, None, {403}),
        ("no token for the page", "GET", "/", None, {}, False, None, {403}),
        ("a wrong token in the cookie", "GET", "/api/session", None, {"Cookie": server.session_cookie.split("=")[0] + "=wrong"}, False, None, {403}),
        ("the token in the query of an API path", "GET", f"/api/session?token={server.token}", None, {}, False, None, {403}),
        ("a wrong token in the page's query", "GET", "/?token=wrong", None, {}, False, None, {403}),
        ("another host name", "GET", "/api/session", None, {}, True, f"attacker.example:{server.port}", {403}),
        ("another port", "GET", "/api/session", None, {}, True, other_port, {403}),
        ("another address of this port", "GET", "/api/session", None, {}, True, f"10.11.12.13:{server.port}", {403}),
        ("no port in the Host header", "GET", "/api/session", None, {}, True, server.host, {403}),
        ("a GET of save", "GET", "/api/save", None, {}, True, None, {405}),
        ("a GET of quit", "GET", "/api/quit", None, {}, True, None, {405}),
        ("a GET of a panel press", "GET", "/api/panel/press?widget=FullResetButton", None, {}, True, None, {405}),
        ("a GET of a details edit", "GET", f"/api/details/set?path={q(SETTINGS)}&property=bAttachProjectRoot&value=true", None, {}, True, None, {405}),
        ("a POST without the request header", "POST", "/api/save", b"{}", {"Content-Type": "application/json"}, True, None, {403}),
        ("a POST as a form", "POST", "/api/save", b"a=1", {"X-Corvane-Request": "1", "Content-Type": "application/x-www-form-urlencoded"}, True, None, {415}),
        ("a body over 1 MiB", "POST", "/api/details/set", big, JSON_POST, True, None, {413}),
        ("malformed JSON", "POST", "/api/panel/press", b'{"widget": ', JSON_POST, True, None, {400}),
        ("a JSON array", "POST", "/api/panel/press", b'["FullResetButton"]', JSON_POST, True, None, {400}),
        ("a number for a widget name", "POST", "/api/panel/press", b'{"widget": 5}', JSON_POST, True, None, {400}),
        ("a missing argument", "POST", "/api/details/set", json.dumps({"path": SETTINGS, "property": "bAttachProjectRoot"}).encode(), JSON_POST, True, None, {400}),
        ("an unknown widget", "POST", "/api/panel/press", b'{"widget": "NoSuchButton"}', JSON_POST, True, None, {400}),
        ("an unknown GET endpoint", "GET", "/api/nothing", None, {}, True, None, {404}),
        ("an unknown POST endpoint", "POST", "/api/nothing", b"{}", JSON_POST, True, None, {404}),
        ("a static file up out of the page", "GET", "/static/..%2F..%2FCorvanePlugin.uplugin", None, {}, True, None, {403, 404}),
        ("an image that is a system file", "GET", "/api/image?path=/etc/passwd", None, {}, True, None, {404}),
        ("an image up out of the content", "GET", f"/api/image?path={q('/CorvanePlugin/../../CorvanePlugin.uplugin')}", None, {}, True, None, {404}),
        ("details of a system file", "GET", "/api/details?path=/etc/passwd", None, {}, True, None, {400, 404}),
        ("details up out of the content", "GET", f"/api/details?path={q('/Game/../../Config/EditorConfig')}", None, {}, True, None, {400, 404}),
        ("a table up out of the content", "GET", f"/api/table?path={q('/Game/../../etc/passwd')}", None, {}, True, None, {400, 404}),
        ("an edit up out of the content", "POST", "/api/details/set", json.dumps({"path": "/Game/../Config/EditorConfig", "property": "bX", "value": True}).encode(), JSON_POST, True, None, {400, 404}),
        ("a table edit up out of the content", "POST", "/api/table/set", json.dumps({"path": "/Game/../../etc/passwd", "row": "root", "field": "x", "value": 1}).encode(), JSON_POST, True, None, {400, 404}),
        ("files of a relative folder", "GET", "/api/files?dir=..%2F..", None, {}, True, None, {400}),
        ("a browser folder up out of the content", "GET", f"/api/browser?folder={q('/Game/../..')}", None, {}, True, None, {400, 404}),
    ]


CLOSED = 0  # the status of a request whose connection closed without an answer


def send(server, case):
    _, method, path, body, headers, cookie, host, _ = case
    try:
        return server.request(method, path, body=body, headers=headers, cookie=cookie, host=host)
    except (ConnectionError, http.client.RemoteDisconnected):
        return Reply(CLOSED, {}, b"(the connection closed without an answer)")


def abandon_request(server):
    """A client that sends half a request and goes away (what becomes of its connection is no concern of its)."""
    try:
        with socket.create_connection((server.host, server.port), timeout=REQUEST_SECONDS) as connection:
            connection.sendall(f"POST /api/quit HTTP/1.1\r\nHost: {server.host}:{server.port}\r\nContent-Length: 100\r\n\r\n{{".encode())
    except OSError:
        pass


def frame_of_player(server):
    details = server.get_json(f"/api/details?path={q(PLAYER)}")
    for fields in details["Categories"].values():
        for field in fields:
            if field["Name"] == "CurrentFrameIndex":
                return field["Value"]
    raise AssertionError(f"no CurrentFrameIndex in {details}")


class ServeSecurityTests(ServeTestCase):
    def setUp(self):
        super().setUp()
        # A CUE player that plays on every tick: its frame shows that the game thread still ticks.
        run_editor_ok(self.project, "import", Options.sample("SampleRecording.cue"))
        run_editor_ok(self.project, "play", CUE, "--frames", "1")
        run_editor_ok(self.project, "set", PLAYER, "bTickAssetToPlay", "true")
        self.server = self.start_server()

    @staticmethod
    def refusal_problem(case, reply, crowded=False):
        """What is wrong with the answer to a hostile request, or None. Among many at once, a
        server may close the connection of an oversized body before it has read it, and the
        client then sees the reset instead of the 413: a refusal all the same."""
        what, *_, statuses = case
        if crowded and reply.status == CLOSED and 413 in statuses:
            return None
        try:
            error = reply.json().get("error")
        except ValueError:
            error = None
        if reply.status not in statuses or not (isinstance(error, str) and error.strip()):
            return f"{what}: expected {sorted(statuses)} with a JSON error, got {reply}"
        return None

    def assert_still_ticking(self):
        first = frame_of_player(self.server)
        deadline = time.monotonic() + REQUEST_SECONDS
        while frame_of_player(self.server) == first:
            self.assertLess(time.monotonic(), deadline, "the CUE player's frame stopped moving: the game thread no longer ticks")
            time.sleep(0.1)

    def test_the_address_is_loopback_and_the_token_url_sets_a_strict_session_cookie(self):
        self.assertEqual(self.server.host, "127.0.0.1")
        reply = self.server.get(f"/?token={self.server.token}", cookie=False)
        self.assertEqual(reply.status, 303, reply)
        self.assertEqual(reply.headers.get("Location"), "/")
        cookie = [part.strip() for part in reply.headers.get("Set-Cookie", "").split(";")]
        name, _, value = cookie[0].partition("=")
        self.assertTrue(name.startswith("corvane_session"), cookie)
        self.assertEqual(value, self.server.token)
        for flag in ("HttpOnly", "SameSite=Strict", "Path=/"):
            self.assertIn(flag, cookie)
        session = self.server.get_json("/api/session")
        self.assertEqual((session["port"], session["tickRate"], session["dialog"]), (self.server.port, 30, None))
        self.assertEqual(self.server.get("/api/session", host=f"localhost:{self.server.port}").status, 200)
        self.assertIn(b"<html", self.server.get("/").body.lower())
        self.stop_server()

    def test_hostile_requests_are_refused_change_nothing_and_leave_it_serving_and_ticking(self):
        before = content_files(self.project)
        cases = hostile_cases(self.server)
        one_by_one = [self.refusal_problem(case, send(self.server, case)) for case in cases]
        self.assertEqual([problem for problem in one_by_one if problem], [])

        legitimate = ("a legitimate request", "GET", "/api/session", None, {}, True, None, {200})
        flood = [cases[index % len(cases)] for index in range(FLOOD_SIZE)] + [legitimate] * 10
        with concurrent.futures.ThreadPoolExecutor(max_workers=FLOOD_SIZE) as pool:
            abandoned = [pool.submit(abandon_request, self.server) for _ in range(10)]
            replies = list(pool.map(lambda case: (case, send(self.server, case)), flood))
            for future in abandoned:
                future.result()
        among_many = {self.refusal_problem(case, reply, crowded=True) for case, reply in replies if case is not legitimate}
        self.assertEqual(sorted(problem for problem in among_many if problem), [])
        self.assertEqual({reply.status for case, reply in replies if case is legitimate}, {200})

        self.assertTrue(self.server.is_running(), "the server ended under hostile requests")
        self.assert_still_ticking()
        self.assertEqual(content_files(self.project), before, "a refused request changed the project's files")
        self.assertIsNone(self.server.get_json("/api/session")["dialog"])

        # What a person then does still works, and Ctrl-C saves it.
        self.server.post_json("/api/details/set", {"path": SETTINGS, "property": "bAttachProjectRoot", "value": True})
        self.stop_server()
        self.assertIs(self.show(SETTINGS)["bAttachProjectRoot"], True)


if __name__ == "__main__":
    run_tests()
