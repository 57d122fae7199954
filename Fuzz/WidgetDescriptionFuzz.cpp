// Builds widgets from arbitrary text as a widget blueprint's description, then drives what was
// built as a person would (every button pressed, every text and image read, every option
// picked), so that a tree that loops, binds a missing function or fills a member with the wrong
// widget is caught too.
//
// With CORVANE_WIDGET_FUZZ_SEEDS=<folder> set, the first run writes a small description into that
// folder, as a starting corpus.

#include "FuzzTargetSetup.h"
#include "Blueprint/WidgetTreeLoader.h"
#include "Components/Image.h"
#include "Components/TextBlock.h"
#include "EditorUtilityWidget.h"
#include "EditorUtilityWidgetComponents.h"

#include <fstream>

// A widget class with members bound by name and functions for every kind of binding.
class UFuzzPanelWidget : public UEditorUtilityWidget
{
	DECLARE_CLASS(UFuzzPanelWidget, UEditorUtilityWidget)

public:
	UTextBlock* Title = nullptr;
	UEditorUtilityButton* Run = nullptr;
	UImage* Icon = nullptr;

	void HandleRun() { ++Runs; }
	FText GetTitle() const { return FText::FromString(FString::Printf("%d", Runs)); }
	UTexture2D* GetIcon() const { return nullptr; }

private:
	int32 Runs = 0;
};

IMPLEMENT_CLASS(UFuzzPanelWidget)
{
	PROPERTY(Title).Meta(WidgetMetaKeys::BindWidget, "");
	PROPERTY(Run).Meta(WidgetMetaKeys::BindWidgetOptional, "");
	PROPERTY(Icon).Meta(WidgetMetaKeys::BindWidgetOptional, "");
	FUNCTION(HandleRun, FUNC_BlueprintCallable);
	FUNCTION(GetTitle, FUNC_BlueprintPure);
	FUNCTION(GetIcon, FUNC_BlueprintPure);
}

namespace
{
void WriteSeeds(const std::string& Folder)
{
	std::ofstream(Folder + "/panel.json") << R"({"Class": "/Script/WidgetDescriptionFuzz.FuzzPanelWidget", "Properties": {"TabDisplayName": "Panel"},
 "Root": {"Name": "Rows", "Class": "/Script/UnrealEd.VerticalBox", "Children": [
  {"Name": "Title", "Class": "/Script/UnrealEd.TextBlock", "Bindings": {"Text": "GetTitle"}},
  {"Name": "Row", "Class": "/Script/UnrealEd.HorizontalBox", "Children": [
   {"Name": "Run", "Class": "/Script/UnrealEd.EditorUtilityButton", "Properties": {"Label": "Run"}, "Bindings": {"OnClicked": "HandleRun"}},
   {"Name": "Icon", "Class": "/Script/UnrealEd.Image", "Bindings": {"Brush": "GetIcon"}, "Properties": {"Visibility": "Hidden"}}]},
  {"Name": "List", "Class": "/Script/UnrealEd.EditorUtilityComboBoxString", "Properties": {"DefaultOptions": ["A", "B"], "SelectedOption": "B"}}]}})";
}

void Drive(UWidget* Widget)
{
	if (UEditorUtilityButton* Button = Cast<UEditorUtilityButton>(Widget))
	{
		Button->Click();
	}
	else if (UTextBlock* Text = Cast<UTextBlock>(Widget))
	{
		Text->GetText();
	}
	else if (UImage* Image = Cast<UImage>(Widget))
	{
		Image->GetTexture();
	}
	else if (UEditorUtilityComboBoxString* Options = Cast<UEditorUtilityComboBoxString>(Widget))
	{
		for (int32 Index = 0; Index < Options->GetOptionCount(); ++Index)
		{
			Options->Pick(Options->GetOptionAtIndex(Index));
		}
	}
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	static const bool bInitialized = InitializeFuzzTarget("CORVANE_WIDGET_FUZZ_SEEDS", &WriteSeeds);
	(void)bInitialized;
	FString Error;
	UUserWidget* Widget = FWidgetTreeLoader::CreateWidget(FStringView(reinterpret_cast<const char*>(Data), Size), UEditorUtilityWidget::StaticClass(), nullptr, Error);
	if (Widget)
	{
		Widget->Construct();
		Widget->ForEachWidget<UWidget>(&Drive);
		Widget->Destruct();
		Widget->MarkAsGarbage();
	}
	CollectGarbage();
	return 0;
}
