/*
 * Tests the editor's serve API, the JSON endpoints the browser editor's page calls. Every request
 * goes first through DecodeApiRequest, which checks endpoint, method and arguments and returns
 * either a call or a refusal reply; RunApiCall then runs the call. The decode tests run in the
 * test process. Every ServeApiTests case runs inside its own child process, because the engine
 * boots only once per process. Each case calls Prepare to run command-line host commands on a
 * temporary project, then Boot to open the session and install the scripted dialog backends, and
 * then sends requests and checks the replies.
 */
#include "AssetRegistry/IAssetRegistry.h"
#include "DesktopPlatformModule.h"
#include "EditorHostRunner.h"
#include "EditorSession.h"
#include "Framework/Docking/TabManager.h"
#include "Framework/Notifications/NotificationManager.h"
#include "Logging/MessageLog.h"
#include "Misc/MessageDialog.h"
#include "SaveAssetDialog.h"
#include "Serve/ApiCall.h"
#include "Serve/EditorLog.h"
#include "TestSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>

namespace
{
// A package path without its object name. The table reply names the object in full by adding
// ".SceneItemActorParamsDataTable", as checked where the table is first read.
const std::string ParamsTable = "/Game/CorvanePlugin/Data/SceneItemActorParamsDataTable";

// Follows the server's order: decode, and if decoding refuses, return that refusal without running
// anything; otherwise run the decoded call. The query and body default to empty, so a bare GET
// needs only method and path.
FApiReply Request(std::string_view Method, std::string_view Path, const FApiQuery& Query = {}, std::string_view Body = "")
{
	std::variant<FApiCall, FApiReply> Decoded = DecodeApiRequest(Method, Path, Query, Body);
	if (const FApiReply* Refused = std::get_if<FApiReply>(&Decoded))
	{
		return *Refused;
	}
	return RunApiCall(std::get<FApiCall>(Decoded));
}

// Serialises the body with dump() and sends no query arguments, as the page's POSTs do.
FApiReply Post(std::string_view Path, const nlohmann::json& Body)
{
	return Request("POST", Path, {}, Body.dump());
}

// The content type is checked with a non-fatal expectation. Parsing has exceptions turned off, so
// a body that is not JSON gives a discarded value: the comparisons that follow fail, but the test
// does not throw.
nlohmann::json JsonOf(const FApiReply& Reply)
{
	EXPECT_EQ(Reply.ContentType, "application/json");
	return nlohmann::json::parse(Reply.Body, nullptr, false);
}

// The node of a widget tree with that widget name, depth first; null when there is none.
const nlohmann::json* FindNode(const nlohmann::json& Node, const std::string& Name)
{
	// A node without a "widget" field reads as "", so it never matches a non-empty name.
	if (Node.value("widget", "") == Name)
	{
		return &Node;
	}
	// A leaf ends this branch of the search.
	if (!Node.contains("children"))
	{
		return nullptr;
	}
	// Pre-order: the first match in child order wins, even when a later subtree holds the same
	// name.
	for (const nlohmann::json& Child : Node.at("children"))
	{
		if (const nlohmann::json* Found = FindNode(Child, Name))
		{
			return Found;
		}
	}
	return nullptr;
}

// Snapshots every object path in the asset registry. Two snapshots taken before and after a run of
// requests must compare equal to show that no asset was created or removed.
std::vector<std::string> AllAssets()
{
	TArray<FAssetData> Assets;
	IAssetRegistry::GetChecked().GetAllAssets(Assets);
	std::vector<std::string> Paths;
	for (const FAssetData& Asset : Assets)
	{
		Paths.push_back(Asset.GetObjectPathString().ToStdString());
	}
	return Paths;
}
} // namespace

// Requests the page may send, checked before anything runs: the endpoint, the method, and the
// arguments by name and type.
TEST(ServeApiDecodeTests, RequestsThatDoNotFitAreRefusedWithWhatIsWrong)
{
	// The Error in each case is the whole message under "error". A wrong method gives 405 and
	// names the method the endpoint accepts. A truncated body and an empty body both count as
	// invalid JSON.
	const struct
	{
		const char* Method;
		const char* Path;
		FApiQuery Query;
		const char* Body;
		int Status;
		const char* Error;
	} Cases[] = {
		{"GET", "/api/nothing", {}, "", 404, "there is no endpoint /api/nothing"},
		{"GET", "/api/panel/press", {}, "", 405, "/api/panel/press takes POST requests"},
		{"POST", "/api/panel", {}, "{}", 405, "/api/panel takes GET requests"},
		{"DELETE", "/api/editors", {}, "", 405, "/api/editors takes GET requests"},
		{"POST", "/api/panel/press", {}, "{\"widget\": ", 400, "the body is not valid JSON"},
		{"POST", "/api/panel/press", {}, "", 400, "the body is not valid JSON"},
		{"POST", "/api/panel/press", {}, "[\"ImportProjectButton\"]", 400, "the body is not a JSON object"},
		{"POST", "/api/panel/press", {}, "{}", 400, "missing field \"widget\""},
		{"POST", "/api/panel/select", {}, "{\"widget\": \"SequenceComboBox\"}", 400, "missing field \"option\""},
		{"POST", "/api/panel/press", {}, "{\"widget\": 3}", 400, "the field \"widget\" must be a string"},
		{"POST", "/api/details/set", {}, "{\"path\": \"/Game/A\", \"property\": null, \"value\": 1}", 400, "the field \"property\" must be a string"},
		{"POST", "/api/panel/press", {}, "{\"widget\": \"A\", \"force\": true}", 400, "unknown field \"force\""},
		{"GET", "/api/details", {}, "", 400, "missing argument \"path\""},
		{"GET", "/api/details", {{"path", "/Game/A"}, {"path", "/Game/B"}}, "", 400, "the argument \"path\" is given more than once"},
		{"GET", "/api/panel", {{"x", "1"}}, "", 400, "unknown argument \"x\""},
		{"GET", "/api/details", {{"path", "/Game/\xff"}}, "", 400, "the argument \"path\" is not UTF-8 text"},
	};
	// Every case must decode to a refusal whose body is exactly {"error": Error}. The query case
	// with "\xff" holds a byte that can never appear in UTF-8, and the two "path" pairs show that
	// a query may repeat a key, which decoding refuses.
	for (const auto& Case : Cases)
	{
		const std::variant<FApiCall, FApiReply> Decoded = DecodeApiRequest(Case.Method, Case.Path, Case.Query, Case.Body);
		const FApiReply* Refused = std::get_if<FApiReply>(&Decoded);
		ASSERT_NE(Refused, nullptr) << Case.Method << " " << Case.Path << " " << Case.Body;
		EXPECT_EQ(Refused->Status, Case.Status) << Case.Path << " " << Case.Body;
		EXPECT_EQ(JsonOf(*Refused), nlohmann::json({{"error", Case.Error}})) << Case.Path << " " << Case.Body;
	}
}

// Query arguments and body fields both decode into one JSON object, and nlohmann's object
// comparison ignores key order. So the brush case passes even though name and style are given in
// the opposite order. Of these cases, only /api/files runs on the request thread, and /api/files
// and /api/content-folders are the ones allowed while a dialog is up.
TEST(ServeApiDecodeTests, RequestsThatFitCarryTheirArgumentsAndTheirThread)
{
	const struct
	{
		const char* Method;
		const char* Path;
		FApiQuery Query;
		const char* Body;
		nlohmann::json Arguments;
		EApiThread Thread;
		bool bDuringDialog;
	} Cases[] = {
		{"POST", "/api/details/set", {}, R"({"path": "/Game/A", "property": "P.X", "value": {"X": [1, "two"]}})",
			{{"path", "/Game/A"}, {"property", "P.X"}, {"value", {{"X", {1, "two"}}}}}, EApiThread::GameThread, false},
		{"POST", "/api/table/set", {}, R"({"path": "/Game/T", "row": "Spot 1", "field": "Intensity", "value": null})",
			{{"path", "/Game/T"}, {"row", "Spot 1"}, {"field", "Intensity"}, {"value", nullptr}}, EApiThread::GameThread, false},
		{"GET", "/api/brush", {{"name", "Icons.Toolbar.Corvane"}, {"style", "CorvaneEditorStyle"}}, "",
			{{"style", "CorvaneEditorStyle"}, {"name", "Icons.Toolbar.Corvane"}}, EApiThread::GameThread, false},
		{"GET", "/api/files", {{"dir", "/tmp"}}, "", {{"dir", "/tmp"}}, EApiThread::RequestThread, true},
		{"GET", "/api/content-folders", {}, "", nlohmann::json::object(), EApiThread::GameThread, true},
		{"GET", "/api/panel", {}, "", nlohmann::json::object(), EApiThread::GameThread, false},
	};
	for (const auto& Case : Cases)
	{
		const std::variant<FApiCall, FApiReply> Decoded = DecodeApiRequest(Case.Method, Case.Path, Case.Query, Case.Body);
		const FApiCall* Call = std::get_if<FApiCall>(&Decoded);
		// On failure, prints the refusal body so the reason shows.
		ASSERT_NE(Call, nullptr) << Case.Path << ": " << std::get<FApiReply>(Decoded).Body;
		EXPECT_EQ(Call->Arguments, Case.Arguments) << Case.Path;
		EXPECT_EQ(GetApiThread(*Call), Case.Thread) << Case.Path;
		EXPECT_EQ(RunsDuringDialog(*Call), Case.bDuringDialog) << Case.Path;
	}
}

// The page's file browser: this machine's folders, as a file dialog shows them.
TEST(ServeApiFilesTests, AFolderListsFoldersFirstWithoutHiddenFilesAndBadFoldersAreRefused)
{
	FTempDirectory Temp;
	const std::filesystem::path Root = Temp.Path();
	// The ".git" folder and the ".hidden" file start with a dot and must not appear in the
	// listing.
	for (const char* Folder : {"b folder", "Z", ".git"})
	{
		std::filesystem::create_directory(Root / Folder);
	}
	for (const char* File : {"c.cv", "a.txt", ".hidden"})
	{
		std::ofstream(Root / File) << "x";
	}

	// A path with "..", "." and a trailing separator names the folder itself.
	const FApiReply Listed = Request("GET", "/api/files", {{"dir", (Root / "Z" / ".." / "." / "").string()}});
	ASSERT_EQ(Listed.Status, 200) << Listed.Body;
	EXPECT_EQ(JsonOf(Listed), nlohmann::json({{"dir", Root.string()}, {"parent", Root.parent_path().string()},
								  {"entries", {{{"name", "Z"}, {"isDirectory", true}}, {{"name", "b folder"}, {"isDirectory", true}},
												  {{"name", "a.txt"}, {"isDirectory", false}}, {{"name", "c.cv"}, {"isDirectory", false}}}}}));
	// For "/", "parent" is JSON null rather than missing.
	EXPECT_EQ(JsonOf(Request("GET", "/api/files", {{"dir", "/"}})).at("parent"), nullptr) << "the root has no parent";

	// Each of these must be refused with 400 and this exact message. A path below a regular file
	// is reported as a folder that does not exist, not as a file.
	const struct
	{
		std::string Dir;
		std::string Error;
	} Refused[] = {
		{(Root / "missing").string(), "the folder '" + (Root / "missing").string() + "' does not exist"},
		{(Root / "a.txt").string(), "'" + (Root / "a.txt").string() + "' is not a folder"},
		{(Root / "a.txt" / "below").string(), "the folder '" + (Root / "a.txt" / "below").string() + "' does not exist"},
		{"relative/folder", "'relative/folder' is not an absolute path"},
		{"", "'' is not an absolute path"},
		{Root.string() + std::string(1, '\0') + "x", "a folder path cannot hold a NUL character"},
	};
	for (const auto& Case : Refused)
	{
		const FApiReply Reply = Request("GET", "/api/files", {{"dir", Case.Dir}});
		EXPECT_EQ(Reply.Status, 400) << Case.Dir;
		EXPECT_EQ(JsonOf(Reply).value("error", ""), Case.Error) << Case.Dir;
	}
}

namespace
{
// An editor session booted in the test's process, as `serve` runs one, on a project that the
// host's commands prepared; dialogs are answered by script. The engine boots once in a process:
// each case runs its checks in a fresh process of its own.
class ServeApiTests : public ::testing::Test
{
protected:
	// With the "threadsafe" death-test style, gtest re-runs the test binary for this one test, and
	// the child executes the statement. Inside the child, the checks run, the session is
	// destroyed, and the save-asset module's pointer to the fixture member is cleared. Failures
	// are then printed and the child leaves with _Exit: code 1 if any check failed, 0 otherwise.
	// _Exit skips static destructors and atexit handlers. The parent accepts any stderr output and
	// requires only exit code 0.
	void InFreshProcess(const std::function<void()>& Checks)
	{
		GTEST_FLAG_SET(death_test_style, "threadsafe");
		EXPECT_EXIT(
			{
				Checks();
				Session.reset();
				FSaveAssetDialogModule::SetBackend(nullptr);
				ReportFailures();
				std::_Exit(HasFailure() ? 1 : 0);
			},
			::testing::ExitedWithCode(0), "")
			<< "the checks failed in their own process (its messages are above)";
	}

	// Runs host commands on the project before the session opens it.
	// The fresh process prints no failures of its own: they go to standard error, which the death
	// test shows.
	static void ReportFailures()
	{
		// Walks the current test's part results and prints each failed part as file:line: message,
		// using "?" when there is no file name. fflush(nullptr) flushes every output stream,
		// because _Exit does not.
		const ::testing::TestResult& Result = *::testing::UnitTest::GetInstance()->current_test_info()->result();
		for (int Index = 0; Index < Result.total_part_count(); ++Index)
		{
			const ::testing::TestPartResult& Part = Result.GetTestPartResult(Index);
			if (Part.failed())
			{
				std::fprintf(stderr, "%s:%d: %s\n", Part.file_name() ? Part.file_name() : "?", Part.line_number(), Part.message());
			}
		}
		std::fflush(nullptr);
	}

	// Runs each command as its own editor process, with "-C <project>" put in front and the temp
	// root as its working directory. Arguments is a copy, so the insert leaves the caller's list
	// alone, and Arguments[2] is the command name after the two inserted words. A failed ASSERT
	// returns only from Prepare: the remaining commands are skipped and the child exits with 1.
	void Prepare(const std::vector<std::vector<std::string>>& Commands)
	{
		for (std::vector<std::string> Arguments : Commands)
		{
			Arguments.insert(Arguments.begin(), {"-C", Project().string()});
			const FEditorRun Run = RunEditor(Arguments, Temp.Path().string());
			ASSERT_EQ(Run.ExitCode, 0) << Arguments[2] << ": " << Run.Err;
		}
	}

	// Must run after Prepare, since the session opens the project those commands created.
	// bSaveOnExit is off. The three scripted backends are installed only after Boot succeeds; a
	// failed boot returns early and leaves them uninstalled. Their answers come from what a case
	// pushes with PushAnswer.
	void Boot()
	{
		FEditorSession::FOptions Options;
		Options.ProjectDir = FString(Project().string());
		Options.PluginDir = CORVANE_PLUGIN_DIR;
		Options.bSaveOnExit = false;
		Session.emplace(Options);
		FString Error;
		ASSERT_TRUE(Session->Boot(Error)) << *Error;
		FMessageDialog::SetBackend(&Dialogs);
		FDesktopPlatformModule::SetBackend(&FileDialogs);
		FSaveAssetDialogModule::SetBackend(&SaveAssetDialog);
	}

	// Every case uses a project folder named "Project" inside its own temp directory.
	std::filesystem::path Project() const { return Temp.Path() / "Project"; }

	// Owns the directory that holds the project; it is also the working directory for the host
	// commands.
	FTempDirectory Temp;
	// The scripted backends are members, so their addresses, handed to the global modules in Boot,
	// stay valid for the whole case.
	FScriptedMessageDialogBackend Dialogs;
	FScriptedDesktopPlatform FileDialogs;
	FScriptedSaveAssetDialog SaveAssetDialog;
	// Empty until Boot emplaces it. InFreshProcess resets it before the process exits.
	std::optional<FEditorSession> Session;
};

// Records opened message logs as the browser editor's server does.
class FRecordingMessageLogBackend : public IMessageLogBackend
{
public:
	// Forwards every message of an opened log to RecordLogMessage under that log's name, which is
	// what makes the messages appear in GET /api/log.
	void Open(FName LogName, const TArray<FTokenizedMessage>& Messages) override
	{
		for (const FTokenizedMessage& Message : Messages)
		{
			RecordLogMessage(LogName, Message.Severity, Message.Text);
		}
	}
};
} // namespace

TEST_F(ServeApiTests, ThePanelTreeShowsTheBlueprintsWidgetsWithTheirDataAndAPressRunsItsHandler)
{
	InFreshProcess([this] {
		Prepare({{"init"}});
		Boot();
		// Before the toolbar click, the panel is closed, so tab and root are null and a press is
		// refused.
		EXPECT_EQ(JsonOf(Request("GET", "/api/panel")), nlohmann::json({{"open", false}, {"tab", nullptr}, {"root", nullptr}}));
		EXPECT_EQ(JsonOf(Post("/api/panel/press", {{"widget", "ImportProjectButton"}})).value("error", ""), "the project editor panel is not open");

		// The toolbar's button, with its icon from the editor style, opens the panel.
		const std::string ToolbarIcon = "/api/brush?style=CorvaneEditorStyle&name=Icons.Toolbar.Corvane";
		const nlohmann::json Buttons = JsonOf(Request("GET", "/api/toolbar")).at("buttons");
		// Finds the panel's toolbar entry by its entry id, not by its position in the list.
		const auto Button = std::find_if(Buttons.begin(), Buttons.end(), [](const nlohmann::json& Entry) { return Entry.at("entry") == "CorvaneEditorWidgetButton"; });
		ASSERT_NE(Button, Buttons.end()) << Buttons;
		EXPECT_EQ(Button->at("menu"), "LevelEditor.LevelEditorToolBar.User");
		EXPECT_EQ(Button->at("icon"), ToolbarIcon);
		const FApiReply Icon = Request("GET", "/api/brush", {{"style", "CorvaneEditorStyle"}, {"name", "Icons.Toolbar.Corvane"}});
		EXPECT_EQ(Icon.Status, 200);
		EXPECT_EQ(Icon.ContentType, "image/svg+xml");
		EXPECT_NE(Icon.Body.find("<svg"), std::string::npos);
		// A run with no problems replies ok with an empty problems list.
		const nlohmann::json NothingWentWrong = {{"ok", true}, {"problems", nlohmann::json::array()}};
		// The click sends back the menu name exactly as the toolbar listing reported it.
		EXPECT_EQ(JsonOf(Post("/api/toolbar/click", {{"menu", Button->at("menu")}, {"entry", "CorvaneEditorWidgetButton"}})), NothingWentWrong);
		// The server's tick: the panel's tab takes its icon on the panel's first frame.
		FGlobalTabmanager::Get().TickLiveTabs(0.0f);

		const nlohmann::json Panel = JsonOf(Request("GET", "/api/panel"));
		EXPECT_EQ(Panel.at("open"), true);
		EXPECT_EQ(Panel.at("tab"), nlohmann::json({{"title", "Corvane Plugin"}, {"icon", ToolbarIcon}}));
		const nlohmann::json& Root = Panel.at("root");
		EXPECT_EQ(Root.at("class"), "VerticalBox");
		// The /api/image link percent-encodes the texture's object path; each %2F stands for '/'.
		const std::string ErrorIcon = "/api/image?path=%2FCorvanePlugin%2FEditor%2FProjectEditor%2FIcons%2FStateError.StateError";
		const std::pair<const char*, nlohmann::json> Expected[] = {
			{"Header", {{"widget", "Header"}, {"class", "HorizontalBox"}, {"visible", true}}},
			{"CurrentProjectTitleTextBlock", {{"widget", "CurrentProjectTitleTextBlock"}, {"class", "TextBlock"}, {"visible", true}, {"text", "None"}}},
			{"ImportProjectButton", {{"widget", "ImportProjectButton"}, {"class", "EditorUtilityButton"}, {"visible", true}, {"label", "Import Project (*.cv, *.cvue)"},
										{"function", "HandleImportProjectPressed"}}},
			{"ImportProjectButtonStateIcon", {{"widget", "ImportProjectButtonStateIcon"}, {"class", "Image"}, {"visible", true}, {"image", ErrorIcon}}},
			{"SequenceComboBox", {{"widget", "SequenceComboBox"}, {"class", "EditorUtilityComboBoxString"}, {"visible", true}, {"options", nlohmann::json::array()},
									 {"selected", nullptr}}},
		};
		// Children are erased before comparing, so each expected node lists only the widget's own
		// fields, such as label, bound function or image.
		for (const auto& [Name, Node] : Expected)
		{
			const nlohmann::json* Found = FindNode(Root, Name);
			ASSERT_NE(Found, nullptr) << Name;
			nlohmann::json Shown = *Found;
			Shown.erase("children");
			EXPECT_EQ(Shown, Node) << Name;
		}
		// Checks separately that Header has children, since the comparison above erased them.
		EXPECT_FALSE(FindNode(Root, "Header")->at("children").empty());
		const FApiReply Picture = Request("GET", "/api/image", {{"path", "/CorvanePlugin/Editor/ProjectEditor/Icons/StateError.StateError"}});
		EXPECT_EQ(Picture.Status, 200);
		EXPECT_EQ(Picture.ContentType, "image/png");
		// The first four bytes are the PNG file signature.
		EXPECT_EQ(Picture.Body.substr(0, 4), "\x89PNG");

		// The press opens the file dialog, imports the project it answers with, and the bound title
		// and state icon show it.
		FileDialogs.PushAnswer({FString(SourcePath("Content/Samples/SampleProject.cv"))});
		// The press is answered by the queued path, and the dialog must be shown exactly once with
		// the handler's title.
		EXPECT_EQ(JsonOf(Post("/api/panel/press", {{"widget", "ImportProjectButton"}})), NothingWentWrong);
		ASSERT_EQ(FileDialogs.GetShownDialogs().Num(), 1);
		EXPECT_EQ(FileDialogs.GetShownDialogs()[0].Title, "Import Corvane Project from *.cv or *.cvue file...");
		const nlohmann::json After = JsonOf(Request("GET", "/api/panel")).at("root");
		EXPECT_EQ(FindNode(After, "CurrentProjectTitleTextBlock")->at("text"), "SampleProject.cv");
		// Importing changes the state icon from StateError to StateAttention and sets the bound
		// title to the file name.
		EXPECT_EQ(FindNode(After, "ImportProjectButtonStateIcon")->at("image"), "/api/image?path=%2FCorvanePlugin%2FEditor%2FProjectEditor%2FIcons%2FStateAttention.StateAttention");

		// Each refusal is a 400 that names the widget, menu or option. A list with no options says
		// "nothing". A widget that exists but is of the wrong kind, such as Header pressed or a
		// button selected, is refused like an unknown one.
		const struct
		{
			const char* Path;
			nlohmann::json Body;
			const char* Error;
		} Refused[] = {
			{"/api/panel/press", {{"widget", "NoSuchButton"}}, "the panel has no button 'NoSuchButton'"},
			{"/api/panel/press", {{"widget", "Header"}}, "the panel has no button 'Header'"},
			{"/api/panel/select", {{"widget", "SequenceComboBox"}, {"option", "Show"}}, "the list 'SequenceComboBox' has no 'Show' to pick (it lists: nothing)"},
			{"/api/panel/select", {{"widget", "ImportProjectButton"}, {"option", "Show"}}, "the panel has no list 'ImportProjectButton'"},
			{"/api/toolbar/click", {{"menu", "LevelEditor.LevelEditorToolBar.User"}, {"entry", "Nothing"}},
				"the menu 'LevelEditor.LevelEditorToolBar.User' has no entry 'Nothing' (see corvane-editor menus)"},
		};
		for (const auto& Case : Refused)
		{
			const FApiReply Reply = Post(Case.Path, Case.Body);
			EXPECT_EQ(Reply.Status, 400) << Case.Body;
			EXPECT_EQ(JsonOf(Reply).value("error", ""), Case.Error);
		}
	});
}

// The pictures the page may fetch are textures and style brushes, never any other file.
TEST_F(ServeApiTests, OnlyTexturesAndStyleBrushesAreServedAsPictures)
{
	// Each request here must get 404 with a JSON error, never file bytes. The cases are: a real
	// data asset, a settings class, a project file given as a filesystem path, a missing texture,
	// a missing brush, and a style name that is a file path.
	InFreshProcess([this] {
		Prepare({{"init"}});
		Boot();
		const std::string ProjectFile = (Project() / "Config" / "EditorConfig.ini").string();
		const struct
		{
			const char* Path;
			FApiQuery Query;
		} NotPictures[] = {
			{"/api/image", {{"path", "/Game/CorvanePlugin/Data/CorvaneProjectMetaDataAsset.CorvaneProjectMetaDataAsset"}}},
			{"/api/image", {{"path", "/Script/CorvanePlugin.CorvanePluginSettings"}}},
			{"/api/image", {{"path", ProjectFile}}},
			{"/api/image", {{"path", "/CorvanePlugin/Editor/ProjectEditor/Icons/Missing.Missing"}}},
			{"/api/brush", {{"style", "CorvaneEditorStyle"}, {"name", "Missing"}}},
			{"/api/brush", {{"style", ProjectFile}, {"name", "Icons.Toolbar.Corvane"}}},
		};
		for (const auto& Case : NotPictures)
		{
			const FApiReply Reply = Request("GET", Case.Path, Case.Query);
			// Prints the first query argument so the failing case can be identified.
			EXPECT_EQ(Reply.Status, 404) << Case.Query.begin()->second;
			EXPECT_EQ(Reply.ContentType, "application/json");
		}
	});
}

TEST_F(ServeApiTests, DetailsAndTableEditsGoThroughTheChecksOfSetAndReachTheTable)
{
	InFreshProcess([this] {
		// Imports the sample project with its fixture library and spawns it, so the params table
		// has rows to edit.
		Prepare({{"init"}, {"import", SourcePath("Content/Samples/SampleProject.cv"), SourcePath("Content/Samples/SampleFixtures.cvlib")},
			{"spawn", "/Game/CorvanePlugin/Data/SampleProject"}});
		const char* Settings = "/Script/CorvanePlugin.CorvanePluginSettings";
		// The command-line set is run before Boot and must fail. Its stderr must contain the same
		// reason that the API gives below.
		const FEditorRun Set = RunEditor({"-C", Project().string(), "set", Settings, "OutlinerRootFolderName", "\"Show\""});
		ASSERT_NE(Set.ExitCode, 0);
		Boot();

		const FApiReply Refused = Post("/api/details/set", {{"path", Settings}, {"property", "OutlinerRootFolderName"}, {"value", "Show"}});
		EXPECT_EQ(Refused.Status, 400);
		const std::string Reason = JsonOf(Refused).value("error", "");
		EXPECT_EQ(Reason, "CorvanePluginSettings is a settings class: its values are read from Config/EditorConfig.ini; edit them there");
		EXPECT_NE(Set.Err.find(Reason), std::string::npos) << Set.Err;
		const nlohmann::json Details = JsonOf(Request("GET", "/api/details", {{"path", Settings}}));
		// The settings class path resolves to its default object, named with the "Default__"
		// prefix.
		EXPECT_EQ(Details.at("Object"), "/Script/CorvanePlugin.Default__CorvanePluginSettings");
		EXPECT_TRUE(Details.at("Categories").contains("CorvanePluginSettings|Outliner")) << Details;

		const auto ReadTable = [] { return JsonOf(Request("GET", "/api/table", {{"path", ParamsTable}})); };
		// Returns the Intensity cell of the named row, or a null JSON value when no row has that
		// name.
		const auto Intensity = [](const nlohmann::json& Table, const std::string& Row) {
			for (const nlohmann::json& Each : Table.at("rows"))
			{
				if (Each.at("name") == Row)
				{
					return Each.at("cells").at("Intensity");
				}
			}
			return nlohmann::json();
		};
		const nlohmann::json Before = ReadTable();
		EXPECT_EQ(Before.at("path"), ParamsTable + ".SceneItemActorParamsDataTable");
		const nlohmann::json& Columns = Before.at("columns");
		const auto Column = std::find_if(Columns.begin(), Columns.end(), [](const nlohmann::json& Each) { return Each.at("name") == "Intensity"; });
		ASSERT_NE(Column, Columns.end()) << Columns;
		EXPECT_EQ(Column->at("readOnly"), false);
		// Spot 1 and Spot 2 start out equal, so the later check on Spot 2 shows the edit changed
		// only the row it named.
		ASSERT_TRUE(Intensity(Before, "Spot 2").is_number()) << Before;
		EXPECT_EQ(Intensity(Before, "Spot 2"), Intensity(Before, "Spot 1"));

		const FApiReply Edited = Post("/api/table/set", {{"path", ParamsTable}, {"row", "Spot 1"}, {"field", "Intensity"}, {"value", 800}});
		EXPECT_EQ(JsonOf(Edited).at("ok"), true) << Edited.Body;
		const nlohmann::json After = ReadTable();
		EXPECT_EQ(Intensity(After, "Spot 1"), 800);
		EXPECT_EQ(Intensity(After, "Spot 2"), Intensity(Before, "Spot 2"));

		// The error shows the row and field joined as ROW.FIELD and the table's full object path.
		const FApiReply NoRow = Post("/api/table/set", {{"path", ParamsTable}, {"row", "Nobody"}, {"field", "Intensity"}, {"value", 1}});
		EXPECT_EQ(NoRow.Status, 400);
		EXPECT_EQ(JsonOf(NoRow).value("error", ""),
			"cannot set Nobody.Intensity on " + ParamsTable + ".SceneItemActorParamsDataTable: SceneItemActorParamsDataTable has no row that 'Nobody.Intensity' starts with (ROW.FIELD)");
		const FApiReply NotATable = Post("/api/table/set", {{"path", Settings}, {"row", "Spot 1"}, {"field", "Intensity"}, {"value", 1}});
		EXPECT_EQ(JsonOf(NotATable).value("error", ""), "/Script/CorvanePlugin.Default__CorvanePluginSettings is not a data table");
		// The two refused edits left Spot 1 at 800.
		EXPECT_EQ(Intensity(ReadTable(), "Spot 1"), 800);
	});
}

// A path from the page that names nothing is refused with the reason the command line gives, and
// nothing changes.
TEST_F(ServeApiTests, ContentPathsThatNameNothingAreRefusedAndChangeNothing)
{
	InFreshProcess([this] {
		Prepare({{"init"}});
		Boot();
		const std::vector<std::string> AssetsBefore = AllAssets();
		const char* Nowhere = "/Game/Nowhere/Nothing";
		// The same message the command line gives. GET endpoints return it with 404, POST
		// endpoints with 400.
		const std::string NoObject = "no asset, settings object, actor or component at '/Game/Nowhere/Nothing' (corvane-editor assets and corvane-editor level list them)";
		const struct
		{
			const char* Method;
			const char* Path;
			FApiQuery Query;
			nlohmann::json Body;
			int Status;
			std::string Error;
		} Cases[] = {
			{"GET", "/api/details", {{"path", Nowhere}}, nullptr, 404, NoObject},
			{"GET", "/api/table", {{"path", Nowhere}}, nullptr, 404, NoObject},
			{"GET", "/api/browser", {{"folder", "/Game/Nowhere"}}, nullptr, 404, "the content folder '/Game/Nowhere' does not exist"},
			{"POST", "/api/details/set", {}, {{"path", Nowhere}, {"property", "Name"}, {"value", 1}}, 400, NoObject},
			{"POST", "/api/details/call", {}, {{"path", Nowhere}, {"function", "Reimport"}}, 400, NoObject},
			{"POST", "/api/table/set", {}, {{"path", Nowhere}, {"row", "A"}, {"field", "B"}, {"value", 1}}, 400, NoObject},
			{"POST", "/api/browser/action", {}, {{"asset", Nowhere}, {"label", "Spawn Corvane Project"}}, 400, "there is no asset '/Game/Nowhere/Nothing'"},
			{"POST", "/api/editors/open", {}, {{"asset", Nowhere}}, 400, "there is no asset '/Game/Nowhere/Nothing'"},
			{"POST", "/api/editors/press", {}, {{"asset", Nowhere}, {"button", "Reimport"}}, 400, "no editor of '/Game/Nowhere/Nothing' is open"},
			{"POST", "/api/editors/close", {}, {{"asset", Nowhere}}, 400, "no editor of '/Game/Nowhere/Nothing' is open"},
		};
		for (const auto& Case : Cases)
		{
			// A null Body means the request carries no body at all.
			const FApiReply Reply = Request(Case.Method, Case.Path, Case.Query, Case.Body.is_null() ? "" : Case.Body.dump());
			EXPECT_EQ(Reply.Status, Case.Status) << Case.Path;
			EXPECT_EQ(JsonOf(Reply).value("error", ""), Case.Error) << Case.Path;
		}
		// None of the refused requests may create or remove an asset or leave an editor open.
		EXPECT_EQ(AllAssets(), AssetsBefore);
		EXPECT_EQ(JsonOf(Request("GET", "/api/editors")), nlohmann::json::array());
	});
}

TEST_F(ServeApiTests, AnAssetEditorOpensShowsItsButtonsAndCloses)
{
	InFreshProcess([this] {
		Prepare({{"init"}, {"import", SourcePath("Content/Samples/SampleProject.cv")}});
		Boot();
		const std::string Asset = "/Game/CorvanePlugin/Data/SampleProject.SampleProject";
		// Opens the project data asset's editor; GET /api/editors then lists exactly one entry
		// with its toolkit and toolbar labels.
		EXPECT_EQ(JsonOf(Post("/api/editors/open", {{"asset", Asset}})).at("ok"), true);
		const nlohmann::json Open = JsonOf(Request("GET", "/api/editors"));
		ASSERT_EQ(Open.size(), 1u) << Open;
		EXPECT_EQ(Open[0].at("Asset"), Asset);
		EXPECT_EQ(Open[0].at("Toolkit"), "FCorvaneProjectDataAssetEditor");
		const nlohmann::json& Labels = Open[0].at("ToolbarButtons");
		EXPECT_NE(std::find(Labels.begin(), Labels.end(), "Reimport"), Labels.end()) << Labels;

		const FApiReply NoButton = Post("/api/editors/press", {{"asset", Asset}, {"button", "Paint"}});
		EXPECT_EQ(NoButton.Status, 400);
		// rfind(prefix, 0) == 0 means "starts with". Only the prefix is fixed, because the rest of
		// the message lists whatever buttons the editor has.
		EXPECT_EQ(JsonOf(NoButton).value("error", "").rfind("the editor of " + Asset + " has no toolbar button \"Paint\" (its buttons: ", 0), 0u) << NoButton.Body;

		EXPECT_EQ(JsonOf(Post("/api/editors/close", {{"asset", Asset}})).at("ok"), true);
		EXPECT_EQ(JsonOf(Request("GET", "/api/editors")), nlohmann::json::array());
	});
}

// The log view holds what the message logs and notifications said since the browser editor
// started, not before.
TEST_F(ServeApiTests, TheLogHoldsMessagesAndNotificationsSinceItBegan)
{
	// Order matters here. The recorder and the cleared notification output are set up first.
	// "Before" is added before BeginEditorLog, so the log must leave it out; "Imported" comes
	// after, so it must be kept.
	InFreshProcess([this] {
		Prepare({{"init"}});
		Boot();
		FRecordingMessageLogBackend Recorder;
		FMessageLog::SetBackend(&Recorder);
		FSlateNotificationManager::Get().SetOutput(nullptr);
		FSlateNotificationManager::Get().AddNotification(FNotificationInfo(FText::FromString("Before")));
		BeginEditorLog();
		FSlateNotificationManager::Get().AddNotification(FNotificationInfo(FText::FromString("Imported")));
		{
			FMessageLog Log("AssetTools");
			Log.Warning(FText::FromString("A fixture has no profile"));
			Log.Error(FText::FromString("A file cannot be read"));
			// The log opens while Log is still in scope and the recorder is still installed. The
			// recorder is removed right after the block, before the log is read.
			Log.Open();
		}
		FMessageLog::SetBackend(nullptr);
		EXPECT_EQ(JsonOf(Request("GET", "/api/log")),
			nlohmann::json({{"messages", {{{"log", "AssetTools"}, {"severity", "Warning"}, {"text", "A fixture has no profile"}},
											 {{"log", "AssetTools"}, {"severity", "Error"}, {"text", "A file cannot be read"}}}},
				{"notifications", {"Imported"}}}));
	});
}

// What the plugin's handlers log as going wrong comes back with the reply, for the page to show.
TEST_F(ServeApiTests, AnErrorTheHandlerLogsComesBackWithThePress)
{
	// The panel is opened through the toolbar entry before the press, because a press on a closed
	// panel is refused.
	InFreshProcess([this] {
		Prepare({{"init"}});
		// A file that is gone by the time the import reads it.
		const std::filesystem::path Broken = Temp.Path() / "Gone.cv";
		Boot();
		ASSERT_EQ(Post("/api/toolbar/click", {{"menu", "LevelEditor.LevelEditorToolBar.User"}, {"entry", "CorvaneEditorWidgetButton"}}).Status, 200);
		FileDialogs.PushAnswer({FString(Broken.string())});
		const nlohmann::json Reply = JsonOf(Post("/api/panel/press", {{"widget", "ImportProjectButton"}}));
		// The press itself still reports ok. The handler's logged error comes back under
		// "problems", and its text starts with "Failed to import '<path>'".
		EXPECT_EQ(Reply.at("ok"), true);
		const nlohmann::json& Problems = Reply.at("problems");
		ASSERT_FALSE(Problems.empty()) << Reply;
		EXPECT_EQ(Problems[0].at("severity"), "Error");
		EXPECT_EQ(Problems[0].at("text").get<std::string>().rfind("Failed to import '" + Broken.string() + "'", 0), 0u) << Problems;
	});
}

TEST_F(ServeApiTests, TheContentBrowserShowsFoldersAndAssetsAndRunsTheirMenuEntries)
{
	InFreshProcess([this] {
		Prepare({{"init"}, {"import", SourcePath("Content/Samples/SampleProject.cv")}});
		Boot();
		// The folder list must contain the project's folders and be sorted.
		const nlohmann::json Folders = JsonOf(Request("GET", "/api/content-folders")).at("folders");
		for (const char* Folder : {"/Game", "/Game/CorvanePlugin", "/Game/CorvanePlugin/Data"})
		{
			EXPECT_NE(std::find(Folders.begin(), Folders.end(), Folder), Folders.end()) << Folder << " in " << Folders;
		}
		EXPECT_TRUE(std::is_sorted(Folders.begin(), Folders.end())) << Folders;

		const std::string Asset = "/Game/CorvanePlugin/Data/SampleProject.SampleProject";
		const nlohmann::json Browser = JsonOf(Request("GET", "/api/browser", {{"folder", "/Game/CorvanePlugin/Data"}}));
		EXPECT_EQ(Browser.at("Folder"), "/Game/CorvanePlugin/Data");
		const nlohmann::json& Assets = Browser.at("Assets");
		const auto Project = std::find_if(Assets.begin(), Assets.end(), [&Asset](const nlohmann::json& Each) { return Each.at("ObjectPath") == Asset; });
		ASSERT_NE(Project, Assets.end()) << Browser;
		const nlohmann::json Labels = [&Project] {
			nlohmann::json Found = nlohmann::json::array();
			for (const nlohmann::json& Action : Project->at("Actions"))
			{
				Found.push_back(Action.at("Label"));
			}
			return Found;
		}();
		// The asset's context-menu labels must be exactly these two, in this order.
		EXPECT_EQ(Labels, nlohmann::json({"Reimport Corvane Project to DataAsset", "Spawn Corvane Project"}));
		EXPECT_TRUE(Browser.at("Selection").is_array());

		// An unknown label is refused with a message that lists the asset's entries in the same
		// order.
		const FApiReply NoEntry = Post("/api/browser/action", {{"asset", Asset}, {"label", "Paint"}});
		EXPECT_EQ(JsonOf(NoEntry).value("error", ""),
			Asset + " has no menu entry \"Paint\" (its entries: \"Reimport Corvane Project to DataAsset\", \"Spawn Corvane Project\")");
		EXPECT_EQ(JsonOf(Post("/api/browser/action", {{"asset", Asset}, {"label", "Spawn Corvane Project"}})).at("ok"), true);
		// The spawn placed the project actor in the level.
		const FApiReply Actor = Request("GET", "/api/details", {{"path", "CVProject"}});
		EXPECT_EQ(Actor.Status, 200) << Actor.Body;
	});
}

// The save-asset dialog the sequence button opens is answered by script; the list shows the new
// sequences and a pick selects one.
TEST_F(ServeApiTests, SequencesCreatedFromThePanelAreListedAndPicked)
{
	InFreshProcess([this] {
		Prepare({{"init"}});
		Boot();
		// Opens the panel through the toolbar entry first.
		ASSERT_EQ(Post("/api/toolbar/click", {{"menu", "LevelEditor.LevelEditorToolBar.User"}, {"entry", "CorvaneEditorWidgetButton"}}).Status, 200);
		for (const char* Sequence : {"/Game/Sequences/Show", "/Game/Sequences/Encore"})
		{
			// One queued answer per press. Each press opens the save-asset dialog once, so two
			// dialogs are shown in total.
			SaveAssetDialog.PushAnswer(FString(Sequence));
			EXPECT_EQ(JsonOf(Post("/api/panel/press", {{"widget", "SequenceCreateButton"}})).at("ok"), true) << Sequence;
		}
		EXPECT_EQ(SaveAssetDialog.GetShownDialogs().Num(), 2);
		const auto List = [] { return *FindNode(JsonOf(Request("GET", "/api/panel")).at("root"), "SequenceComboBox"); };
		// The options are sorted ("Encore" before "Show"), but the selection stays on "Show", the
		// first sequence created, until a pick changes it.
		EXPECT_EQ(List().at("options"), nlohmann::json({"Encore", "Show"}));
		EXPECT_EQ(List().at("selected"), "Show") << "the first sequence made is selected, and stays so";

		EXPECT_EQ(JsonOf(Post("/api/panel/select", {{"widget", "SequenceComboBox"}, {"option", "Encore"}})).at("ok"), true);
		EXPECT_EQ(List().at("selected"), "Encore");
	});
}
