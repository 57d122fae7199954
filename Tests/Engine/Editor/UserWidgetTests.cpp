/*
 * Tests that build editor utility widgets from JSON descriptions with FWidgetTreeLoader and check
 * the result. They cover tree order, members filled by name, property values, clicks and content
 * bound to reflected functions, typed lookups, dynamic events, calls by function name, combo-box
 * selection events, refused descriptions, and the construct-tick-destruct lifecycle as a tab shows
 * the widget. UTestPanelWidget is the class the descriptions name; it records lifecycle calls and
 * selections for the tests to read.
 */
#include "Blueprint/WidgetTreeLoader.h"
#include "Components/HorizontalBox.h"
#include "Components/Image.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"
#include "EditorTestProject.h"
#include "EditorUtilitySubsystem.h"
#include "EditorUtilityWidgetBlueprint.h"
#include "EditorUtilityWidgetComponents.h"
#include "Engine/Texture.h"
#include "Framework/Docking/TabManager.h"
#include "LevelEditor.h"
#include "Modules/ModuleManager.h"
#include "Styling/SlateBrush.h"
#include "UObject/Package.h"

#include <string>
#include <vector>

// A panel as a widget blueprint's class declares it: widgets of its tree bound by name, handlers
// and content functions reflected so that the tree binds to them by name.
class UTestPanelWidget : public UEditorUtilityWidget
{
	DECLARE_CLASS(UTestPanelWidget, UEditorUtilityWidget)

public:
	// Filled by the loader with the tree's widgets of the same names. Required ones must exist;
	// optional ones stay null when absent.
	UTextBlock* TitleText = nullptr;
	UEditorUtilityButton* RunButton = nullptr;
	UImage* StateIcon = nullptr;
	UEditorUtilityComboBoxString* Choices = nullptr;

	// Counts HandleRunClicked calls; GetTitleText reports this count.
	int32 Runs = 0;
	// Returned by GetStateIcon, so setting it changes what the bound image shows.
	UTexture2D* CurrentIcon = nullptr;
	// Each lifecycle call appends here. Ticks record their delta in std::to_string's six decimals,
	// so 0.5 becomes "tick 0.500000".
	std::vector<std::string> Lifecycle;
	std::vector<std::pair<std::string, ESelectInfo::Type>> Selections;

	void HandleRunClicked() { ++Runs; }
	FText GetTitleText() const { return FText::FromString(FString::Printf("Runs: %d", Runs)); }
	UTexture2D* GetStateIcon() const { return CurrentIcon; }
	void HandleSelectionChanged(FString Item, ESelectInfo::Type SelectionType) { Selections.emplace_back(Item.ToStdString(), SelectionType); }

protected:
	void NativeConstruct() override { Lifecycle.push_back("construct"); }
	void NativeTick(const FGeometry&, float InDeltaTime) override { Lifecycle.push_back("tick " + std::to_string(InDeltaTime)); }
	void NativeDestruct() override { Lifecycle.push_back("destruct"); }
};

IMPLEMENT_CLASS(UTestPanelWidget)
{
	// BindWidget members must be in the tree; BindWidgetOptional ones may be missing.
	PROPERTY(TitleText).Meta(WidgetMetaKeys::BindWidget, "");
	PROPERTY(RunButton).Meta(WidgetMetaKeys::BindWidget, "");
	PROPERTY(StateIcon).Meta(WidgetMetaKeys::BindWidgetOptional, "");
	PROPERTY(Choices).Meta(WidgetMetaKeys::BindWidgetOptional, "");
	PROPERTY(Runs);
	// HandleSelectionChanged is not listed here; the tests bind it below only by pointer.
	FUNCTION(HandleRunClicked, FUNC_BlueprintCallable);
	FUNCTION(GetTitleText, FUNC_BlueprintPure);
	FUNCTION(GetStateIcon, FUNC_BlueprintPure);
}

namespace
{
// The panel's description; the test class's path stands in for PANEL_CLASS.
const std::string PanelDescription = R"({
  "Class": "PANEL_CLASS",
  "Properties": {"TabDisplayName": "Test Panel", "bAutoRunDefaultAction": true},
  "Root": {
    "Name": "Rows", "Class": "/Script/UnrealEd.VerticalBox",
    "Children": [
      {"Name": "TitleText", "Class": "/Script/UnrealEd.TextBlock", "Properties": {"Text": "unbound"}, "Bindings": {"Text": "GetTitleText"}},
      {"Name": "Actions", "Class": "/Script/UnrealEd.HorizontalBox", "Children": [
        {"Name": "RunButton", "Class": "/Script/UnrealEd.EditorUtilityButton", "Properties": {"Label": "Run"}, "Bindings": {"OnClicked": "HandleRunClicked"}},
        {"Name": "StateIcon", "Class": "/Script/UnrealEd.Image", "Bindings": {"Brush": "GetStateIcon"}},
        {"Name": "HelpIcon", "Class": "/Script/UnrealEd.Image", "Properties": {"Texture": "/Game/Icons/Help.Help", "Visibility": "Collapsed"}}
      ]},
      {"Name": "Choices", "Class": "/Script/UnrealEd.EditorUtilityComboBoxString", "Properties": {"DefaultOptions": ["A", "B", "C"], "SelectedOption": "B"}}
    ]
  }
})";

// Replaces the first occurrence of From. A miss fails the current test and returns Text unchanged,
// so a mistyped case cannot quietly test the unmodified description.
std::string Replaced(std::string Text, const std::string& From, const std::string& To)
{
	const size_t At = Text.find(From);
	EXPECT_NE(At, std::string::npos) << From;
	return At == std::string::npos ? Text : Text.replace(At, From.size(), To);
}

// Fills in the test class's path, then applies one optional replacement. An empty From applies
// none.
std::string PanelDescriptionWith(const std::string& From = "", const std::string& To = "")
{
	const std::string Description = Replaced(PanelDescription, "PANEL_CLASS", UTestPanelWidget::StaticClass()->GetPathName().ToStdString());
	return From.empty() ? Description : Replaced(Description, From, To);
}

std::vector<std::string> Names(const TArray<UWidget*>& Widgets)
{
	std::vector<std::string> Result;
	for (const UWidget* Widget : Widgets)
	{
		Result.push_back(Widget->GetName().ToStdString());
	}
	return Result;
}

// Counts widgets not marked as garbage, so a refused build can be shown to leave none alive.
int32 LiveWidgetCount()
{
	int32 Count = 0;
	for (const UWidget* Widget : GetObjectsOfClass<UWidget>())
	{
		Count += IsValid(Widget) ? 1 : 0;
	}
	return Count;
}
} // namespace

class FUserWidgetTest : public FEditorTest
{
protected:
	void SetUp() override
	{
		FEditorTest::SetUp();
		// The object that HelpIcon's Texture property names, /Game/Icons/Help.Help, must exist
		// before a description is loaded.
		HelpTexture = NewObject<UTexture2D>(CreatePackage("/Game/Icons/Help"), "Help");
	}

	void TearDown() override
	{
		FGlobalTabmanager::Get().CloseAllTabs();
		FEditorTest::TearDown();
	}

	UTestPanelWidget* BuildPanel(const std::string& Description)
	{
		FString Error;
		// The description's Class names the actual class, which must derive from the base passed
		// here. The cast gives null for any other class.
		UUserWidget* Widget = FWidgetTreeLoader::CreateWidget(Description, UEditorUtilityWidget::StaticClass(), nullptr, Error);
		EXPECT_TRUE(Widget) << Error.ToStdString();
		return Cast<UTestPanelWidget>(Widget);
	}

	UTexture2D* HelpTexture = nullptr;
};

TEST_F(FUserWidgetTest, DescriptionBuildsTheTreeInOrderAndFillsTheBoundMembersByName)
{
	UTestPanelWidget* Panel = BuildPanel(PanelDescriptionWith());
	ASSERT_TRUE(Panel);
	EXPECT_EQ(Panel->TabDisplayName.ToString(), "Test Panel");
	EXPECT_TRUE(Panel->bAutoRunDefaultAction);
	EXPECT_FALSE(Panel->bAlwaysReregisterWithWindowsMenu);

	UVerticalBox* Rows = Cast<UVerticalBox>(Panel->GetRootWidget());
	ASSERT_TRUE(Rows);
	// Children keep the order the description gives them.
	EXPECT_EQ(Names(Rows->GetChildren()), (std::vector<std::string>{"TitleText", "Actions", "Choices"}));
	UHorizontalBox* Actions = Panel->FindWidget<UHorizontalBox>("Actions");
	ASSERT_TRUE(Actions);
	EXPECT_EQ(Actions->GetParent(), Rows);
	EXPECT_EQ(Rows->GetParent(), nullptr);
	EXPECT_EQ(Names(Actions->GetChildren()), (std::vector<std::string>{"RunButton", "StateIcon", "HelpIcon"}));

	// The members are the tree's widgets of their names; the optional ones too, when present.
	EXPECT_EQ(Panel->TitleText, Panel->GetWidgetFromName("TitleText"));
	EXPECT_EQ(Panel->RunButton, Panel->FindWidget<UEditorUtilityButton>("RunButton"));
	EXPECT_EQ(Panel->StateIcon, Panel->FindWidget<UImage>("StateIcon"));
	EXPECT_EQ(Panel->Choices, Panel->FindWidget<UEditorUtilityComboBoxString>("Choices"));
	EXPECT_EQ(Panel->RunButton->GetLabel().ToString(), "Run");

	// Properties as the description sets them, taken up by the widgets.
	UImage* HelpIcon = Panel->FindWidget<UImage>("HelpIcon");
	ASSERT_TRUE(HelpIcon);
	// The texture path in the description resolves to the object SetUp made.
	EXPECT_EQ(HelpIcon->GetTexture(), HelpTexture);
	EXPECT_EQ(HelpIcon->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_FALSE(HelpIcon->IsVisibleInTree());
	EXPECT_EQ(Panel->Choices->GetOptionCount(), 3);
	// Index 1, because B is the second of A, B, C.
	EXPECT_EQ(Panel->Choices->GetSelectedIndex(), 1);
	EXPECT_EQ(Panel->Choices->GetSelectedOption(), "B");
}

TEST_F(FUserWidgetTest, TypedLookupFindsOnlyWidgetsOfTheTypeAskedFor)
{
	UTestPanelWidget* Panel = BuildPanel(PanelDescriptionWith());
	ASSERT_TRUE(Panel);
	EXPECT_EQ(Panel->FindWidget<UImage>("TitleText"), nullptr) << "a widget of that name but another type";
	EXPECT_EQ(Panel->FindWidget<UTextBlock>("NoSuchWidget"), nullptr);
	EXPECT_EQ(Panel->FindFirstWidget<UPanelWidget>(), Panel->GetRootWidget());
	// Depth-first order reaches StateIcon, inside Actions, before HelpIcon; TitleText is skipped
	// because it is not an image.
	EXPECT_EQ(Panel->FindFirstWidget<UImage>(), Panel->StateIcon) << "depth first, in order";
	EXPECT_EQ(Panel->FindFirstWidget<UHorizontalBox>(), Panel->GetWidgetFromName("Actions"));

	TArray<UWidget*> Images;
	Panel->ForEachWidget<UImage>([&Images](UImage* Image) { Images.Add(Image); });
	EXPECT_EQ(Names(Images), (std::vector<std::string>{"StateIcon", "HelpIcon"}));
	TArray<UWidget*> All;
	Panel->ForEachWidget<UWidget>([&All](UWidget* Widget) { All.Add(Widget); });
	// The visit includes the root and is depth first, so Actions' children come before Choices.
	EXPECT_EQ(Names(All), (std::vector<std::string>{"Rows", "TitleText", "Actions", "RunButton", "StateIcon", "HelpIcon", "Choices"}));

	// A user widget with no tree: the lookups return null.
	UUserWidget* Empty = NewObject<UUserWidget>();
	EXPECT_EQ(Empty->FindFirstWidget<UWidget>(), nullptr);
	EXPECT_EQ(Empty->GetWidgetFromName("Rows"), nullptr);
}

TEST_F(FUserWidgetTest, ClickRunsTheBoundFunctionAndBoundContentIsReadAgain)
{
	UTestPanelWidget* Panel = BuildPanel(PanelDescriptionWith());
	ASSERT_TRUE(Panel);
	// GetTitleText is called on each GetText, so the run count shows instead of "unbound".
	EXPECT_EQ(Panel->TitleText->GetText().ToString(), "Runs: 0") << "the binding wins over the text set";
	EXPECT_EQ(Panel->StateIcon->GetTexture(), nullptr);

	// Click returns whether the click reached the bound function.
	EXPECT_TRUE(Panel->RunButton->Click());
	EXPECT_TRUE(Panel->RunButton->Click());
	EXPECT_EQ(Panel->Runs, 2);
	EXPECT_EQ(Panel->TitleText->GetText().ToString(), "Runs: 2");
	Panel->CurrentIcon = HelpTexture;
	EXPECT_EQ(Panel->StateIcon->GetTexture(), HelpTexture);

	// A button inside a collapsed panel is out of a person's reach.
	Panel->FindWidget<UHorizontalBox>("Actions")->SetVisibility(ESlateVisibility::Hidden);
	// Hiding the parent panel is enough: the button's own visibility is unchanged, yet Click
	// refuses.
	EXPECT_FALSE(Panel->RunButton->Click());
	EXPECT_EQ(Panel->Runs, 2);

	// Setting content drops its binding.
	Panel->TitleText->SetText(FText::FromString("fixed"));
	// CurrentIcon still holds the help texture, so the null result below shows the image's binding
	// is gone.
	Panel->StateIcon->SetBrushFromTexture(nullptr);
	EXPECT_EQ(Panel->TitleText->GetText().ToString(), "fixed");
	EXPECT_EQ(Panel->StateIcon->GetTexture(), nullptr);
}

TEST_F(FUserWidgetTest, EventsBindEachFunctionOnceAndLapseWithTheirObject)
{
	UTestPanelWidget* Panel = BuildPanel(PanelDescriptionWith());
	ASSERT_TRUE(Panel);
	FOnButtonClickedEvent& OnClicked = Panel->RunButton->OnClicked;
	FString Error;
	// Looks the function up through reflection and reports a failure in Error.
	EXPECT_TRUE(OnClicked.AddUniqueByName(Panel, "HandleRunClicked", Error)) << Error.ToStdString();
	// The same function given by pointer counts as the same binding, so nothing is added.
	OnClicked.AddUniqueDynamic(Panel, &UTestPanelWidget::HandleRunClicked);
	EXPECT_EQ(OnClicked.GetBoundFunctionNames(), TArray<FName>{"HandleRunClicked"}) << "bound by name or by pointer, it is one binding";
	EXPECT_TRUE(OnClicked.IsAlreadyBound(Panel, &UTestPanelWidget::HandleRunClicked));
	Panel->RunButton->Click();
	EXPECT_EQ(Panel->Runs, 1);

	OnClicked.RemoveDynamic(Panel, &UTestPanelWidget::HandleRunClicked);
	EXPECT_FALSE(OnClicked.IsBound());
	Panel->RunButton->Click();
	EXPECT_EQ(Panel->Runs, 1);

	// A second panel listening to the first panel's button: gone, it is called no more.
	UTestPanelWidget* Listener = NewObject<UTestPanelWidget>();
	// Bound to a second object. Once that object is marked as garbage, the event drops the
	// binding, as the empty name list shows.
	OnClicked.AddDynamic(Listener, &UTestPanelWidget::HandleRunClicked);
	Panel->RunButton->Click();
	EXPECT_EQ(Listener->Runs, 1);
	Listener->MarkAsGarbage();
	EXPECT_TRUE(OnClicked.GetBoundFunctionNames().IsEmpty());
	Panel->RunButton->Click();
	EXPECT_EQ(Listener->Runs, 1);
}

TEST_F(FUserWidgetTest, FunctionsAreCalledByNameOnlyWhenTheyExistAndReturnWhatIsAsked)
{
	UTestPanelWidget* Panel = NewObject<UTestPanelWidget>();
	FString Error;
	// Calls through the reflected name; on refusal Error says why.
	EXPECT_TRUE(CallFunctionByName(Panel, "HandleRunClicked", Error));
	EXPECT_EQ(Panel->Runs, 1);
	const TOptional<FText> Title = CallPureFunctionByName<FText>(Panel, "GetTitleText", Error);
	ASSERT_TRUE(Title.IsSet());
	EXPECT_EQ(Title.GetValue().ToString(), "Runs: 1");

	struct FCase
	{
		const char* Function;
		bool bPure;
		const char* Error;
	};
	// Each case must be refused with exactly this message. The cases are unknown names and
	// functions whose result differs from what was asked: nothing for CallFunctionByName, FText
	// for the pure call.
	const FCase Cases[] = {
		{"NoSuchFunction", false, "TestPanelWidget has no function 'NoSuchFunction'"},
		{"NoSuchFunction", true, "TestPanelWidget has no function 'NoSuchFunction'"},
		{"GetTitleText", false, "TestPanelWidget::GetTitleText returns FText, not nothing"},
		{"HandleRunClicked", true, "TestPanelWidget::HandleRunClicked returns nothing, not FText"},
		{"GetStateIcon", true, "TestPanelWidget::GetStateIcon returns UTexture2D*, not FText"},
	};
	for (const FCase& Case : Cases)
	{
		Error.Empty();
		const bool bCalled = Case.bPure ? CallPureFunctionByName<FText>(Panel, Case.Function, Error).IsSet() : CallFunctionByName(Panel, Case.Function, Error);
		EXPECT_FALSE(bCalled) << Case.Function;
		EXPECT_EQ(Error.ToStdString(), Case.Error);
	}
	// Still 1, so no refused call ran HandleRunClicked.
	EXPECT_EQ(Panel->Runs, 1);
}

TEST_F(FUserWidgetTest, ComboBoxSelectionFiresOnEveryChangeByCodeOrByAPerson)
{
	UTestPanelWidget* Panel = BuildPanel(PanelDescriptionWith());
	ASSERT_TRUE(Panel);
	UEditorUtilityComboBoxString* Choices = Panel->Choices;
	Choices->OnSelectionChanged.AddUniqueDynamic(Panel, &UTestPanelWidget::HandleSelectionChanged);
	// The second add changes nothing, so each change is heard once.
	Choices->OnSelectionChanged.AddUniqueDynamic(Panel, &UTestPanelWidget::HandleSelectionChanged);

	using FEvents = std::vector<std::pair<std::string, ESelectInfo::Type>>;
	struct FStep
	{
		const char* What;
		std::function<void()> Act;
		int32 SelectedIndex;
		FEvents Events;
	};
	// Steps run in order on one combo box, each starting from the previous state. A change made by
	// code reports Direct and a person's pick reports OnMouseClick. Reselecting the current item,
	// an index outside the options or an option not offered changes and fires nothing. Clearing
	// fires once with an empty item and INDEX_NONE, and Pick fails on a collapsed box.
	const FStep Steps[] = {
		{"select by index", [&] { Choices->SetSelectedIndex(2); }, 2, {{"C", ESelectInfo::Direct}}},
		{"select the selected again", [&] { Choices->SetSelectedIndex(2); }, 2, {}},
		{"select outside the options", [&] { Choices->SetSelectedIndex(3); }, 2, {}},
		{"a person picks", [&] { EXPECT_TRUE(Choices->Pick("A")); }, 0, {{"A", ESelectInfo::OnMouseClick}}},
		{"a person picks what is not offered", [&] { EXPECT_FALSE(Choices->Pick("D")); }, 0, {}},
		{"select by option", [&] { Choices->SetSelectedOption("B"); }, 1, {{"B", ESelectInfo::Direct}}},
		{"select an option not offered", [&] { Choices->SetSelectedOption("D"); }, 1, {}},
		{"clear the options", [&] { Choices->ClearOptions(); }, INDEX_NONE, {{"", ESelectInfo::Direct}}},
		{"clear them again", [&] { Choices->ClearOptions(); }, INDEX_NONE, {}},
		{"add and select", [&] { Choices->AddOption("X"); Choices->SetSelectedIndex(0); }, 0, {{"X", ESelectInfo::Direct}}},
		{"hidden, a person cannot pick", [&] { Choices->SetVisibility(ESlateVisibility::Collapsed); Choices->AddOption("Y"); EXPECT_FALSE(Choices->Pick("Y")); }, 0, {}},
	};
	for (const FStep& Step : Steps)
	{
		Panel->Selections.clear();
		Step.Act();
		EXPECT_EQ(Panel->Selections, Step.Events) << Step.What;
		EXPECT_EQ(Choices->GetSelectedIndex(), Step.SelectedIndex) << Step.What;
	}
	// X was added, then Y while the box was collapsed, so two options.
	EXPECT_EQ(Choices->GetOptionCount(), 2);
	EXPECT_EQ(Choices->GetSelectedOption(), "X");
}

TEST_F(FUserWidgetTest, DescriptionsThatCannotBeBuiltAreRefusedWithTheReasonAndLeaveNothing)
{
	struct FCase
	{
		const char* What;
		std::string Description;
		const char* Error;
	};
	// Each description differs from the working one by a single replacement. The error must match
	// exactly, with the widget's name in front when the fault lies inside a named widget.
	const FCase Cases[] = {
		{"not JSON", "{\"Class\": ", "the widget description is not a JSON object"},
		{"a required bound widget is missing", PanelDescriptionWith(R"("Name": "TitleText")", R"("Name": "Heading")"),
			"TestPanelWidget needs a widget named TitleText, which its tree lacks"},
		{"a bound widget of another type", PanelDescriptionWith(R"("Name": "TitleText", "Class": "/Script/UnrealEd.TextBlock", "Properties": {"Text": "unbound"}, "Bindings": {"Text": "GetTitleText"})", R"("Name": "TitleText", "Class": "/Script/UnrealEd.Image")"),
			"TestPanelWidget needs TitleText to be of class TextBlock, not Image"},
		{"a button bound to an unknown function", PanelDescriptionWith("\"OnClicked\": \"HandleRunClicked\"", "\"OnClicked\": \"HandleWalkClicked\""),
			"RunButton: TestPanelWidget has no function 'HandleWalkClicked'"},
		{"a button bound to a function with a result", PanelDescriptionWith("\"OnClicked\": \"HandleRunClicked\"", "\"OnClicked\": \"GetTitleText\""),
			"RunButton: TestPanelWidget::GetTitleText returns FText, not nothing"},
		{"a text bound to a function of another result", PanelDescriptionWith("\"Text\": \"GetTitleText\"", "\"Text\": \"GetStateIcon\""),
			"TitleText: TestPanelWidget::GetStateIcon returns UTexture2D*, not FText"},
		{"a slot the widget does not have", PanelDescriptionWith("\"Brush\": \"GetStateIcon\"", "\"Texture\": \"GetStateIcon\""),
			"StateIcon: Image has nothing called 'Texture' to bind"},
		{"an unknown widget class", PanelDescriptionWith("/Script/UnrealEd.HorizontalBox", "/Script/UnrealEd.DiagonalBox"),
			"Actions: '/Script/UnrealEd.DiagonalBox' is no class of Widget that can be made"},
		{"a user widget class of the wrong base", PanelDescriptionWith(UTestPanelWidget::StaticClass()->GetPathName().ToStdString(), "/Script/UnrealEd.UserWidget"),
			"'/Script/UnrealEd.UserWidget' is no class of EditorUtilityWidget that can be made"},
		{"children under a widget that is no panel", PanelDescriptionWith(R"("Name": "StateIcon", "Class": "/Script/UnrealEd.Image",)", R"("Name": "StateIcon", "Class": "/Script/UnrealEd.Image", "Children": [],)"),
			"StateIcon: a widget of class Image holds no children"},
		{"two widgets of one name", PanelDescriptionWith(R"("Name": "HelpIcon")", R"("Name": "StateIcon")"), "the widget name 'StateIcon' is not a free object name"},
		{"an unknown property", PanelDescriptionWith(R"({"Label": "Run"})", R"({"Caption": "Run"})"), "RunButton: EditorUtilityButton has no member 'Caption'"},
	};
	// Counted once before the loop, so every refused build must leave the live count where it was.
	const int32 WidgetsBefore = LiveWidgetCount();
	for (const FCase& Case : Cases)
	{
		FString Error;
		EXPECT_EQ(FWidgetTreeLoader::CreateWidget(Case.Description, UEditorUtilityWidget::StaticClass(), nullptr, Error), nullptr) << Case.What;
		EXPECT_EQ(Error.ToStdString(), Case.Error) << Case.What;
		EXPECT_EQ(LiveWidgetCount(), WidgetsBefore) << Case.What;
	}
}

TEST_F(FUserWidgetTest, TabsConstructTickAndOnClosingDestructTheWidgetTheyShow)
{
	UEditorUtilitySubsystem* Subsystem = NewObject<UEditorUtilitySubsystem>();
	UEditorUtilityWidgetBlueprint* Blueprint = NewObject<UEditorUtilityWidgetBlueprint>(CreatePackage("/Game/Tools/Panel"), "Panel");
	// The blueprint carries the description, and spawning the tab builds the widget from it.
	Blueprint->WidgetDescription = FString(PanelDescriptionWith());
	FName TabId;
	UTestPanelWidget* Panel = Cast<UTestPanelWidget>(Subsystem->SpawnAndRegisterTabAndGetID(Blueprint, TabId));
	ASSERT_TRUE(Panel);
	// The level editor's tab manager knows the tab, as the widget finds its own tab through it.
	const TSharedPtr<FTabManager> LevelEditorTabs = FModuleManager::LoadModuleChecked<FLevelEditorModule>("LevelEditor").GetLevelEditorTabManager();
	ASSERT_TRUE(LevelEditorTabs);
	TSharedPtr<SDockTab> Tab = LevelEditorTabs->FindExistingLiveTab(TabId);
	ASSERT_TRUE(Tab);
	EXPECT_EQ(Tab->GetTabLabel().ToString(), "Test Panel");
	EXPECT_EQ(Tab->GetContent(), Panel);
	EXPECT_TRUE(Panel->IsConstructed());

	// Each live tab's widget is ticked with the given delta; 0.5 and 0.25 become the two tick
	// entries.
	FGlobalTabmanager::Get().TickLiveTabs(0.5f);
	EXPECT_EQ(Subsystem->SpawnAndRegisterTab(Blueprint), Panel) << "the open tab comes forward";
	FGlobalTabmanager::Get().TickLiveTabs(0.25f);
	const FSlateColorBrush Icon(FLinearColor::Red);
	Tab->SetTabIcon(&Icon);
	// The icon set on the tab is also seen through the global tab manager's lookup.
	EXPECT_EQ(FGlobalTabmanager::Get().FindExistingLiveTab(TabId)->GetTabIcon(), &Icon);

	// Only the first request returns true. The tick that follows adds nothing to the lifecycle.
	EXPECT_TRUE(Tab->RequestCloseTab());
	EXPECT_FALSE(Tab->RequestCloseTab()) << "closed already";
	FGlobalTabmanager::Get().TickLiveTabs(0.5f);
	EXPECT_EQ(Panel->Lifecycle, (std::vector<std::string>{"construct", "tick 0.500000", "tick 0.250000", "destruct"}));
	EXPECT_FALSE(IsValid(Panel)) << "a closed tab drops its widget";
	EXPECT_FALSE(LevelEditorTabs->FindExistingLiveTab(TabId));
	Subsystem->MarkAsGarbage();
}

TEST_F(FUserWidgetTest, ALifecycleStepOutOfTurnDoesNothing)
{
	UTestPanelWidget* Panel = NewObject<UTestPanelWidget>();
	// Trace: the tick and destruct before any construct are ignored, and the second Construct adds
	// nothing. After the destruct, neither tick nor destruct is recorded, leaving construct, tick
	// 2, destruct.
	Panel->Tick(FGeometry(), 1.0f);
	Panel->Destruct();
	Panel->Construct();
	Panel->Construct();
	Panel->Tick(FGeometry(), 2.0f);
	Panel->Destruct();
	Panel->Tick(FGeometry(), 3.0f);
	Panel->Destruct();
	EXPECT_EQ(Panel->Lifecycle, (std::vector<std::string>{"construct", "tick 2.000000", "destruct"}));
	EXPECT_FALSE(Panel->IsConstructed());
}

TEST_F(FUserWidgetTest, ABlueprintWhoseDescriptionCannotBeBuiltOpensNoTabAndSaysWhy)
{
	UEditorUtilitySubsystem* Subsystem = NewObject<UEditorUtilitySubsystem>();
	UEditorUtilityWidgetBlueprint* Blueprint = NewObject<UEditorUtilityWidgetBlueprint>(CreatePackage("/Game/Tools/Broken"), "Broken");
	// Renaming RunButton leaves the required bound member without its widget.
	Blueprint->WidgetDescription = FString(PanelDescriptionWith(R"("Name": "RunButton")", R"("Name": "WalkButton")"));
	FLogCapture Log;
	// The failure is logged with the blueprint's path name in front of the loader's error.
	EXPECT_EQ(Subsystem->SpawnAndRegisterTab(Blueprint), nullptr);
	EXPECT_TRUE(FGlobalTabmanager::Get().GetLiveTabs().IsEmpty());
	EXPECT_TRUE(Log.Contains("/Game/Tools/Broken.Broken cannot make its widget: TestPanelWidget needs a widget named RunButton, which its tree lacks."));
	Subsystem->MarkAsGarbage();
}
