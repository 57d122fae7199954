"""The served editor page in headless Chromium, found as a person finds things: by the widget and
function names the page puts on what it draws, by dialog roles, titles, labels and visible texts.
Every wait is bounded; a screenshot of each step goes to the artifacts folder."""

import os
import re

from selenium import webdriver
from selenium.common.exceptions import ElementClickInterceptedException, ElementNotInteractableException, NoAlertPresentException, StaleElementReferenceException, TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

from serve_session import CHROMEDRIVER, CHROMIUM, REQUEST_SECONDS

WAIT_SECONDS = 60


def xpath_literal(text):
    if "'" not in text:
        return f"'{text}'"
    return "concat('" + "', \"'\", '".join(text.split("'")) + "')"


class EditorPage:
    def __init__(self, server, artifacts, test_name):
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        # The tests run as root in CI, where Chromium's sandbox cannot start.
        for argument in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--disable-gpu", "--window-size=1400,1000"):
            options.add_argument(argument)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        self.driver.set_page_load_timeout(REQUEST_SECONDS)
        self.server = server
        self.shots_dir = os.path.join(artifacts, test_name) if artifacts else None
        self.shots = 0
        self.console = []
        if self.shots_dir:
            os.makedirs(self.shots_dir, exist_ok=True)

    def close(self):
        self.driver.quit()

    def open(self):
        """The address serve printed: its token becomes the session cookie and the page loads."""
        self.driver.get(self.server.address)
        self.wait(lambda: self.driver.execute_script("return document.readyState") == "complete", "the page to load")
        self.wait(lambda: self.driver.current_url.rstrip("/").endswith(str(self.server.port)), "the token to leave the address")

    def wait(self, condition, what, timeout=WAIT_SECONDS):
        """Waits for condition() to be true; what (a text, or a function giving one) says what for."""
        def check(_):
            try:
                return condition()
            except (StaleElementReferenceException, ElementClickInterceptedException, ElementNotInteractableException):
                # The page redrew what was found, or a redraw covered it: look again.
                return False
        try:
            return WebDriverWait(self.driver, timeout, poll_frequency=0.1).until(check)
        except TimeoutException:
            self.screenshot("timeout")
            raise AssertionError(f"waited {timeout} s for {what() if callable(what) else what}") from None

    def click(self, find, what):
        """Clicks what find() returns, finding it again when a redraw replaced it."""
        self.wait(lambda: find().click() or True, f"to click {what}")

    def visible(self, css, within=None):
        """The first visible element matching css, or None."""
        for element in (within or self.driver).find_elements(By.CSS_SELECTOR, css):
            if element.is_displayed():
                return element
        return None

    def element(self, css, what=None, within=None):
        return self.wait(lambda: self.visible(css, within), what or css)

    def widget(self, name):
        return self.element(f'[data-widget="{name}"]')

    def labelled(self, label):
        """A control found by its title or accessible label (toolbar buttons carry both)."""
        return self.element(f'[aria-label="{label}"], [title="{label}"]', f"a control labelled {label!r}")

    def by_text(self, text, within=None, tag="*"):
        """A visible element whose own text is exactly text."""
        xpath = f".//{tag}[normalize-space(.)={xpath_literal(text)}]"
        root = within or self.driver

        def find():
            for element in root.find_elements(By.XPATH, xpath):
                if element.is_displayed():
                    return element
            return None
        return self.wait(find, f"{tag} with the text {text!r}")

    def dialog(self, title=None):
        """The open modal dialog (with title among its texts, when given)."""
        def find():
            dialog = self.visible('[role="dialog"]')
            if dialog and (title is None or title in dialog.text):
                return dialog
            return None
        return self.wait(find, f"a dialog {title or ''}")

    def answer(self, button_text):
        """Presses a button of the open dialog by its text and waits until the dialog is gone."""
        dialog = self.dialog()
        self.by_text(button_text, within=dialog, tag="button").click()
        self.wait(lambda: not self.visible('[role="dialog"]'), f"the dialog to close after {button_text}")

    def type_into(self, element, text):
        # As a person replaces a field's text: select it all and type over it. Clearing it first
        # would send the page an edit of an empty value.
        element.send_keys(Keys.CONTROL, "a")
        element.send_keys(text)

    def press_enter(self, element):
        element.send_keys(Keys.ENTER)

    def alert_text(self):
        try:
            return self.driver.switch_to.alert.text
        except NoAlertPresentException:
            return None

    def script_errors(self):
        """Errors the page's scripts reported or threw since the last call. Refused requests the page
        handles (a default folder that does not exist) show as network errors, and do not count."""
        entries = self.driver.get_log("browser")
        self.console += entries
        return [entry["message"] for entry in entries if entry["level"] == "SEVERE" and entry.get("source") != "network"]

    def screenshot(self, step):
        if not self.shots_dir:
            return
        self.shots += 1
        name = re.sub(r"[^A-Za-z0-9]+", "-", step).strip("-")
        self.driver.save_screenshot(os.path.join(self.shots_dir, f"{self.shots:02d}-{name}.png"))
