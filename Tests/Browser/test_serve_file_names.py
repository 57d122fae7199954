"""A file whose name is markup shows in the page's file dialog as the text it is, and nothing of
it runs."""

import os
import urllib.parse

from serve_session import Options, ServeTestCase, exit_unless_browser, run_tests

exit_unless_browser()
from editor_page import EditorPage  # noqa: E402  (selenium, known to be there)

HOSTILE_NAME = "<img src=x onerror=alert(1)>.cv"


class ServeFileNameTests(ServeTestCase):
    def test_a_file_named_as_markup_shows_as_text_and_runs_no_script(self):
        folder = os.path.join(self.temp, "Downloads")
        os.makedirs(folder)
        with open(os.path.join(folder, HOSTILE_NAME), "w") as handle:
            handle.write("not a project\n")
        server = self.start_server()
        listed = server.get_json("/api/files?dir=" + urllib.parse.quote(folder))
        self.assertIn({"name": HOSTILE_NAME, "isDirectory": False}, listed["entries"])

        page = EditorPage(server, Options.artifacts, "file-names")
        self.addCleanup(page.close)
        page.open()
        page.labelled("Corvane Editor Widget").click()
        page.widget("ImportProjectButton").click()
        dialog = page.dialog()
        field = page.element("input[type=text], input:not([type])", "the file name field", within=dialog)
        page.type_into(field, folder)
        page.press_enter(field)
        page.by_text(HOSTILE_NAME, within=page.dialog())
        page.screenshot("markup file name in the file dialog")

        self.assertIsNone(page.alert_text(), "the file name ran as a script")
        self.assertEqual(page.driver.find_elements("css selector", 'img[src="x"], [onerror]'), [], "the file name became markup")
        self.assertFalse([error for error in page.script_errors() if "/x" in error], "the page tried to load the name's image")
        page.answer("Cancel")
        self.assertIsNone(server.get_json("/api/session")["dialog"])
        self.stop_server()


if __name__ == "__main__":
    run_tests()
