"""While serve holds a project, commands that only look still run, and a command that would save
waits for the project's lock, gives up, and names the server as the holder."""

import re

from serve_session import ServeTestCase, run_editor, run_tests


class ServeProjectLockTests(ServeTestCase):
    def test_looking_commands_run_and_saving_commands_name_the_server_that_holds_the_project(self):
        server = self.start_server()

        assets = run_editor(self.project, "assets")
        self.assertEqual(assets.returncode, 0, assets.stderr)
        self.assertIn("/Game/CorvanePlugin/Data/CorvaneProjectSettingsDataAsset", assets.stdout)

        # The saving command waits a few seconds for the lock by itself, then gives up.
        tick = run_editor(self.project, "tick")
        self.assertNotEqual(tick.returncode, 0, tick.stdout)
        match = re.search(r"in use by corvane-editor serve \(pid (\d+)\)", tick.stderr)
        self.assertTrue(match, f"the refusal does not name the server: {tick.stderr}")
        self.assertEqual(int(match.group(1)), server.process.pid)
        self.assertTrue(server.is_running())
        self.assertEqual(server.get("/api/session").status, 200)

        self.stop_server()
        after = run_editor(self.project, "tick")
        self.assertEqual(after.returncode, 0, f"the lock outlived the server: {after.stderr}")


if __name__ == "__main__":
    run_tests()
