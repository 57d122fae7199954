"""The whole workflow in the browser, clicked through as a person does: the toolbar button opens
the panel; every import goes through the page's file dialog; the state icons lead from step to
step; spawn; a sequence made through the save-asset dialog and chosen in the list; the project
asset opened from the content browser and reimported from its editor's toolbar; a details edit; a
table cell edit; the full reset answered No, then Yes. A screenshot of each step is kept."""

import os
import re
import shutil

from serve_session import Options, ServeTestCase, content_files, exit_unless_browser, run_editor_ok, run_tests

exit_unless_browser()
from editor_page import EditorPage  # noqa: E402  (selenium, known to be there)
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.support.ui import Select  # noqa: E402

DATA = "/Game/CorvanePlugin/Data"
PROJECT_ASSET = f"{DATA}/SampleProject"
SETTINGS = f"{DATA}/CorvaneProjectSettingsDataAsset"
ACTOR_PARAMS = f"{DATA}/SceneItemActorParamsDataTable"
STATE_ICONS = ("ImportProjectButton", "ImportFixturesLibraryButton", "FixtureActorClassesButton", "SpawnProjectButton",
               "ProjectSettingsButton", "SceneItemFixturesButton")


def icons(*states):
    return dict(zip(STATE_ICONS, states))


def find_node(node, name):
    if node is None:
        return None
    if node.get("widget") == name:
        return node
    for child in node.get("children", []):
        found = find_node(child, name)
        if found:
            return found
    return None


class ServeWorkflowTests(ServeTestCase):
    def setUp(self):
        super().setUp()
        # The project file is imported from a copy, which the test later changes to see the reimport read it.
        self.project_file = os.path.join(self.temp, "SampleProject.cv")
        shutil.copy(Options.sample("SampleProject.cv"), self.project_file)
        self.start_server()
        self.page = EditorPage(self.server, Options.artifacts, "workflow")
        self.addCleanup(self.page.close)

    # What the page shows, read from the page; what the editor holds, read from the server.

    def panel_in_front(self):
        """Whether the panel's tab is in front; if not, clicks it, as a person does after an asset
        editor opened over it (an editor a press opened may still come to the front after that)."""
        if self.page.visible('[data-widget="Panel"]'):
            return True
        tab = self.page.visible('[role="tab"][title="Corvane Plugin"]')
        if tab:
            tab.click()
        return False

    def shown_icons(self):
        """The state each icon shows, by its picture; None while the panel is not in front."""
        if not self.panel_in_front():
            return None
        states = {}
        for button in STATE_ICONS:
            icon = self.page.visible(f'[data-widget="{button}StateIcon"]')
            match = re.search(r"State(\w+?)(?:\.|%2E)", (icon and icon.get_attribute("src")) or "")
            states[button] = match.group(1) if match else None
        return states

    def assert_icons(self, expected, step):
        self.page.wait(lambda: self.shown_icons() == expected, lambda: f"the icons after {step}: {expected} (shown: {self.shown_icons()})")

    def panel_node(self, name):
        return find_node(self.server.get_json("/api/panel")["root"], name)

    # Doing things as a person does.

    def panel_widget(self, widget):
        return self.page.wait(lambda: self.panel_in_front() and self.page.visible(f'[data-widget="{widget}"]'), f"the panel's {widget}")

    def press(self, widget):
        self.page.click(lambda: self.panel_widget(widget), widget)

    def open_files(self, title, paths):
        """Answers the open-file dialog by typing each path and pressing Open."""
        dialog = self.page.dialog(title)
        field = self.page.element('input[aria-label="File name"]', "the file name field", within=dialog)
        self.page.type_into(field, " ".join(f'"{path}"' for path in paths) if len(paths) > 1 else paths[0])
        self.page.screenshot(f"file dialog {title or os.path.basename(paths[0])}")
        self.page.answer("Open")

    def browse_to_file(self, title, folder, name):
        """Answers the open-file dialog by clicking through the folders from the root, then the file."""
        dialog = self.page.dialog(title)
        field = self.page.element('input[aria-label="File name"]', "the file name field", within=dialog)
        self.page.type_into(field, "/")
        self.page.press_enter(field)
        for part in [part for part in folder.split("/") if part]:
            self.page.click(lambda: self.page.by_text(part, within=self.page.dialog(title)), f"the folder {part}")
        self.page.click(lambda: self.page.by_text(name, within=self.page.dialog(title)), name)
        self.page.screenshot(f"browsed to {name}")
        self.page.answer("Open")

    def test_the_workflow_clicked_through_in_the_browser(self):
        page = self.page
        page.open()
        page.screenshot("page opened")

        page.labelled("Corvane Editor Widget").click()
        page.widget("ImportProjectButton")
        page.screenshot("panel opened from the toolbar")
        self.assertEqual(self.server.get_json("/api/panel")["tab"]["title"], "Corvane Plugin")
        self.assert_icons(icons("Error", "Error", "None", "None", "None", "None"), "opening the panel")

        self.press("ImportProjectButton")
        self.open_files("Import Corvane Project", [self.project_file])
        self.assert_icons(icons("Attention", "Error", "Attention", "None", "None", "None"), "the project import")
        page.screenshot("project imported")
        self.press("ProjectButton")
        self.assert_icons(icons("None", "Error", "Attention", "None", "None", "None"), "opening the project")

        self.press("ImportFixturesLibraryButton")
        self.browse_to_file("Import", os.path.join(Options.plugin_dir, "Content/Samples"), "SampleFixtures.cvlib")
        self.assert_icons(icons("None", "Attention", "Attention", "None", "None", "None"), "the library import")
        self.press("FixturesLibraryButton")
        self.assert_icons(icons("None", "Ok", "Attention", "None", "None", "None"), "opening the library")
        page.screenshot("fixtures library open")

        profiles = sorted(os.listdir(Options.sample("IES")))
        self.press("ImportIESButton")
        self.open_files("", [Options.sample("IES", name) for name in profiles])
        self.press("ImportMeshesButton")
        self.open_files("", [Options.sample("Stage", "Stage.gltf")])
        # The mesh import syncs the content browser to the meshes' folder, which shows them.
        page.by_text("Stage")
        self.press("ImportCUEsButton")
        self.open_files("", [Options.sample("SampleRecording.cue")])
        page.screenshot("profiles meshes and recording imported")
        imported = {"IES": [os.path.splitext(profile)[0] for profile in profiles], "Meshes": ["Stage"], "CUE": ["SampleRecording"]}
        for folder, names in imported.items():
            listed = [asset["ObjectPath"].split("/")[-1].split(".")[0] for asset in self.server.get_json(f"/api/browser?folder={DATA}/{folder}")["Assets"]]
            self.assertLessEqual(set(names), set(listed), f"the content browser's {folder} folder")

        self.press("FixtureActorClassesButton")
        self.assert_icons(icons("None", "Ok", "None", "Attention", "None", "None"), "opening the spawn table")
        self.press("SpawnProjectButton")
        self.assert_icons(icons("None", "Ok", "None", "None", "Attention", "Attention"), "the spawn")
        page.screenshot("spawned")
        self.press("ProjectSettingsButton")
        self.assert_icons(icons("None", "Ok", "None", "None", "None", "Attention"), "opening the settings")
        self.press("SceneItemFixturesButton")
        self.assert_icons(icons("None", "Ok", "None", "None", "None", "None"), "opening the fixtures")
        page.screenshot("every step done")

        for name in ("Show", "Encore"):
            self.press("SequenceCreateButton")
            dialog = page.dialog()
            field = page.element("input[type=text], input:not([type])", "the asset name field", within=dialog)
            page.type_into(field, name)
            page.screenshot(f"save asset dialog {name}")
            page.answer("Save")
        listed = lambda: sorted(option.text for option in Select(self.panel_widget("SequenceComboBox")).options)
        page.wait(lambda: listed() == ["Encore", "Show"], lambda: f"both sequences in the list (it lists {listed()})")
        other = "Show" if self.panel_node("SequenceComboBox")["selected"] == "Encore" else "Encore"
        Select(self.panel_widget("SequenceComboBox")).select_by_visible_text(other)
        page.wait(lambda: self.panel_node("SequenceComboBox").get("selected") == other, "the choice to reach the panel")
        page.screenshot("sequence chosen")

        with open(self.project_file, encoding="utf-8") as handle:
            text = handle.read()
        with open(self.project_file, "w", encoding="utf-8") as handle:
            handle.write(text.replace('name="Spot 3"', 'name="Spot Three"'))
        self.assertNotIn("Spot Three", repr(self.server.get_json(f"/api/details?path={PROJECT_ASSET}")))
        # Its editor, open since Open Project, is closed first, so that the content browser opens it.
        page.click(lambda: page.labelled("Close SampleProject"), "the close button of the SampleProject tab")
        page.wait(lambda: not any("SampleProject" in editor["Asset"] for editor in self.open_editors()), "the editor to close")
        page.wait(self.show_data_folder, "the content browser to show the Data folder")
        ActionChains(page.driver).double_click(page.by_text("SampleProject")).perform()
        page.wait(lambda: any("SampleProject" in editor["Asset"] for editor in self.open_editors()), "the double click to open the editor")
        page.labelled("Reimport").click()
        page.wait(lambda: "Spot Three" in repr(self.server.get_json(f"/api/details?path={PROJECT_ASSET}")),
                  "the reimport to read the changed project file")
        page.screenshot("project asset reimported from its editor")

        self.open_tab("CorvaneProjectSettingsDataAsset")
        page.click(lambda: page.element('input[type=checkbox][aria-label="bAttachProjectRoot"]'), "bAttachProjectRoot")
        page.wait(lambda: self.detail(SETTINGS, "bAttachProjectRoot") is True, "the details edit to reach the settings")
        page.screenshot("details edited")

        # The press opened this table's editor before; a person brings its tab to the front.
        self.open_tab("SceneItemActorParamsDataTable")
        cell = page.element('input[aria-label="Spot 1 Intensity"]', "the Intensity cell of Spot 1")
        page.type_into(cell, "800")
        page.press_enter(cell)
        page.wait(lambda: self.cell(ACTOR_PARAMS, "Spot 1", "Intensity") == 800, "the table edit to reach the table")
        page.screenshot("table cell edited")

        before = (content_files(self.project), self.server.get_json("/api/panel"), self.server.get_json(f"/api/browser?folder={DATA}"))
        self.press("FullResetButton")
        page.dialog("Complete removal of all input project data.")
        page.screenshot("full reset asks")
        page.answer("No")
        after = (content_files(self.project), self.server.get_json("/api/panel"), self.server.get_json(f"/api/browser?folder={DATA}"))
        self.assertEqual(after, before, "the reset answered No changed something")

        self.press("FullResetButton")
        page.answer("Yes")
        self.assert_icons(icons("Error", "Error", "None", "None", "None", "None"), "the full reset")
        page.wait(lambda: page.visible('[data-widget="CurrentProjectTitleTextBlock"]').text == "None", "a fresh panel")
        page.screenshot("after the full reset")
        self.assertEqual(page.script_errors(), [])

        self.stop_server()
        level = run_editor_ok(self.project, "level")
        self.assertNotIn('"Spot 1"', level, "the reset's despawn was not saved")
        assets = run_editor_ok(self.project, "assets")
        self.assertNotIn(PROJECT_ASSET, assets)
        for sequence in ("Show", "Encore"):
            self.assertIn(f"/{sequence}.{sequence}", assets, "a sequence made in the session was not saved")

    def show_data_folder(self):
        """Clicks the Data folder in the content browser's tree, opening its parent first when needed."""
        folder = self.page.visible('[title="/Game/CorvanePlugin/Data"]')
        if folder:
            folder.click()
            return self.page.visible('[title="/Game/CorvanePlugin/Data"][aria-current="true"]')
        toggle = self.page.visible('[aria-label="Expand /Game/CorvanePlugin"]')
        if toggle:
            toggle.click()
        return False

    def open_editors(self):
        reply = self.server.get_json("/api/editors")
        return reply if isinstance(reply, list) else reply.get("editors", [])

    def open_tab(self, title):
        self.page.click(lambda: self.page.by_text(title, tag="button"), f"the tab {title}")

    def detail(self, path, name):
        details = self.server.get_json(f"/api/details?path={path}")
        return {field["Name"]: field["Value"] for fields in details["Categories"].values() for field in fields}.get(name)

    def cell(self, table, row, column):
        rows = {entry["name"]: entry["cells"] for entry in self.server.get_json(f"/api/table?path={table}")["rows"]}
        return rows.get(row, {}).get(column)


if __name__ == "__main__":
    run_tests()
