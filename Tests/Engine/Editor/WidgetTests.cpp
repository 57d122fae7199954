/*
 * Tests a small set of Slate-style widgets: text blocks whose attributes are bound to lambdas, a
 * border drawn with the application style's white brush, menus made by FMenuBuilder, and a combo
 * button that builds its menu on demand. Each test builds widgets with SNew, changes the captured
 * state, and checks that the getters pick up the change. The menu checks go through VisibleLabels,
 * which turns the entries a menu shows into a plain string array. That way, filtering and contents
 * can be compared directly.
 */
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "Styling/AppStyle.h"
#include "Styling/SlateStyleRegistry.h"
#include "TestSupport.h"
#include "Widgets/SBorder.h"
#include "Widgets/SComboButton.h"
#include "Widgets/STextBlock.h"

#include <gtest/gtest.h>

namespace
{
// Keeps the order GetVisibleEntries returns, so a search filter shows up as a shorter array and a
// reordering as a mismatch.
TArray<FString> VisibleLabels(const SMultiBoxWidget& Menu)
{
	TArray<FString> Labels;
	for (const FMenuBuilder::FMenuEntry* Entry : Menu.GetVisibleEntries())
	{
		Labels.Add(Entry->Label.ToString());
	}
	return Labels;
}
} // namespace

TEST(WidgetTest, BoundAttributesAreReadAgainOnEveryGet)
{
	FString Name = "first";
	// Both lambdas capture Name by reference, so the later assignments must show through GetText
	// and GetToolTipText without rebuilding the widget.
	const TSharedRef<STextBlock> Text = SNew(STextBlock)
											.Text(TAttribute<FText>::CreateLambda([&Name] { return FText::FromString(Name); }))
											.ToolTipText(TAttribute<FText>::CreateLambda([&Name] { return FText::FromString("tip " + Name); }));
	EXPECT_EQ(Text->GetText().ToString(), "first");
	Name = "second";
	EXPECT_EQ(Text->GetText().ToString(), "second");
	EXPECT_EQ(Text->GetToolTipText().ToString(), "tip second");

	// An attribute made from a value keeps it; one never given anything reads as empty.
	const TAttribute<FText> Fixed(FText::FromString("fixed"));
	// Name changes here only to show that Fixed kept the value it was given and is not linked to
	// Name.
	Name = "third";
	EXPECT_EQ(Fixed.Get().ToString(), "fixed");
	EXPECT_TRUE(TAttribute<FText>().Get().IsEmpty());
	// A text block built with no .Text call reads as empty text.
	EXPECT_TRUE((SNew(STextBlock))->GetText().IsEmpty());
}

TEST(WidgetTest, BorderDrawsTheApplicationWhiteBrushTintedLiveAroundItsChild)
{
	// The lookup must succeed before it is dereferenced; an unknown name gives nullptr rather than
	// a default brush.
	const FSlateBrush* White = FAppStyle::GetBrush("WhiteBrush");
	ASSERT_NE(White, nullptr);
	EXPECT_EQ(White->TintColor, FLinearColor::White);
	EXPECT_EQ(FSlateStyleRegistry::FindSlateStyle(FAppStyle::Get().GetStyleSetName()), &FAppStyle::Get());
	EXPECT_EQ(FAppStyle::GetBrush("NoSuchBrush"), nullptr);

	// Tint is captured by reference, so setting it to red later must change
	// GetBorderBackgroundColor on the same border.
	FLinearColor Tint(0.25f, 0.5f, 0.75f, 1.0f);
	const TSharedRef<STextBlock> Label = SNew(STextBlock).Text(FText::FromString("inside"));
	const TSharedRef<SBorder> Border = SNew(SBorder)
										   .BorderImage(White)
										   .BorderBackgroundColor(TAttribute<FLinearColor>::CreateLambda([&Tint] { return Tint; }))[Label];
	EXPECT_EQ(Border->GetBorderImage(), White);
	EXPECT_EQ(Border->GetContent(), TSharedRef<SWidget>(Label));
	// The label put in the border's slot is its only child.
	EXPECT_EQ(Border->GetChildren(), (TArray<TSharedRef<SWidget>>{Label}));
	Tint = FLinearColor::Red;
	EXPECT_EQ(Border->GetBorderBackgroundColor(), FLinearColor::Red);
	// Without content a border holds the null widget.
	EXPECT_EQ((SNew(SBorder))->GetContent(), SNullWidget::NullWidget);
}

TEST(WidgetTest, MenuWidgetShowsTheBuiltEntriesAndRunsTheSelectedOne)
{
	struct FCase
	{
		bool bCloseAfterSelection;
		bool bSearch;
	};
	// Case one has a search box and closes after selection, so only "Add Section" runs and Ran
	// ends as {"section"}. Case two has neither. "Add Track" runs while unfiltered, then "Add
	// Section", then "Locked" once allowed, giving {"track","section","locked"}.
	for (const FCase& Case : {FCase{true, true}, FCase{false, false}})
	{
		// The two cases differ in this flag, so the trace is enough to tell which one failed.
		SCOPED_TRACE(Case.bCloseAfterSelection);
		TArray<FString> Ran;
		bool bMayRunLocked = false;
		FMenuBuilder Builder(Case.bCloseAfterSelection, nullptr);
		if (Case.bSearch)
		{
			Builder.AddSearchWidget();
		}
		Builder.AddMenuEntry(FText::FromString("Add Track"), FText(), FSlateIcon(), FUIAction(FExecuteAction::CreateLambda([&Ran] { Ran.Add("track"); })));
		Builder.AddMenuEntry(FText::FromString("Add Section"), FText(), FSlateIcon(), FUIAction(FExecuteAction::CreateLambda([&Ran] { Ran.Add("section"); })));
		Builder.AddMenuEntry(FText::FromString("Locked"), FText(), FSlateIcon(),
			FUIAction(FExecuteAction::CreateLambda([&Ran] { Ran.Add("locked"); }), FCanExecuteAction::CreateLambda([&bMayRunLocked] { return bMayRunLocked; })));
		// MakeWidget returns a base widget, and the cast must succeed for the menu-specific checks
		// below.
		const TSharedPtr<SMultiBoxWidget> MenuWidget = std::dynamic_pointer_cast<SMultiBoxWidget>(Builder.MakeWidget());
		ASSERT_TRUE(MenuWidget);
		SMultiBoxWidget& Menu = *MenuWidget;
		EXPECT_EQ(Menu.HasSearchBox(), Case.bSearch);
		EXPECT_EQ(Menu.ShouldCloseWindowAfterMenuSelection(), Case.bCloseAfterSelection);
		EXPECT_EQ(VisibleLabels(Menu), (TArray<FString>{"Add Track", "Add Section", "Locked"}));

		// Typing filters by label, ignoring case, only where there is a search box to type into.
		EXPECT_EQ(Menu.SetSearchText("SECTION"), Case.bSearch);
		EXPECT_EQ(VisibleLabels(Menu), Case.bSearch ? (TArray<FString>{"Add Section"}) : (TArray<FString>{"Add Track", "Add Section", "Locked"}));
		EXPECT_EQ(Menu.SelectEntry("Add Track"), !Case.bSearch) << "a filtered-out entry cannot be clicked";
		// Clearing the text brings back all three entries for the selection checks that follow.
		Menu.SetSearchText("");

		// bMayRunLocked is still false here, so the can-execute lambda blocks the action and Ran
		// is left unchanged.
		EXPECT_FALSE(Menu.SelectEntry("Locked")) << "an action that may not run is not run";
		EXPECT_FALSE(Menu.SelectEntry("No Such Entry"));
		// In the closing case this selection closes the menu, which is why the later "Locked"
		// selection is refused there.
		EXPECT_TRUE(Menu.SelectEntry("Add Section"));
		bMayRunLocked = true;
		EXPECT_EQ(Menu.SelectEntry("Locked"), !Case.bCloseAfterSelection) << "a closed menu takes no more clicks";
		EXPECT_EQ(Ran, Case.bSearch ? (TArray<FString>{"section"}) : (TArray<FString>{"track", "section", "locked"}));
	}

	// Context menus built the short way keep their old behaviour: no search box, closed by a click.
	FMenuBuilder Context;
	const TSharedPtr<SMultiBoxWidget> ContextMenu = std::dynamic_pointer_cast<SMultiBoxWidget>(Context.MakeWidget());
	ASSERT_TRUE(ContextMenu);
	EXPECT_FALSE(ContextMenu->HasSearchBox());
	EXPECT_TRUE(ContextMenu->ShouldCloseWindowAfterMenuSelection());
}

TEST(WidgetTest, ComboButtonMakesItsMenuAnewEachTimeItOpens)
{
	int32 Made = 0;
	const TSharedRef<SWidget> Face = SNew(STextBlock).Text(FText::FromString("Open"));
	// Each call of the lambda increments Made, so an entry's label records which opening produced
	// its menu.
	const TSharedRef<SComboButton> Button = SNew(SComboButton).ButtonContent(Face).OnGetMenuContent(FOnGetContent::CreateLambda([&Made] {
		FMenuBuilder Builder(true, nullptr);
		Builder.AddMenuEntry(FText::FromString(FString::Printf("entry %d", ++Made)), FText(), FSlateIcon(), FUIAction());
		return Builder.MakeWidget();
	}));
	EXPECT_EQ(Button->GetChildren(), (TArray<TSharedRef<SWidget>>{Face}));
	EXPECT_EQ(Made, 0) << "the menu is made when the button is pressed, not before";
	const TSharedRef<SWidget> First = Button->OpenMenu();
	// Two openings must give two distinct widgets, and the second must carry "entry 2", which
	// shows the delegate ran again.
	const TSharedRef<SWidget> Second = Button->OpenMenu();
	EXPECT_NE(First, Second);
	const TSharedPtr<SMultiBoxWidget> SecondMenu = std::dynamic_pointer_cast<SMultiBoxWidget>(Second);
	ASSERT_TRUE(SecondMenu);
	EXPECT_EQ(VisibleLabels(*SecondMenu), (TArray<FString>{"entry 2"}));
	// A combo button with no OnGetMenuContent delegate opens to the null widget.
	EXPECT_EQ((SNew(SComboButton))->OpenMenu(), SNullWidget::NullWidget);
}
