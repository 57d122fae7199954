/*
 * Builds a single Slate style set holding the plugin's toolbar icon, an SVG found under the
 * plugin's Content/Slate folder. The set stays registered with the Slate registry from first use
 * until static destruction.
 */
#include "CorvaneEditorStyle.h"

#include "CorvanePlugin.h"
#include "Styling/SlateStyleRegistry.h"

const FName FCorvaneEditorStyle::Icons_Toolbar_Corvane("Icons.Toolbar.Corvane");

FCorvaneEditorStyle& FCorvaneEditorStyle::Get()
{
	// A function-local static is built on the first call to Get, and that construction is what
	// registers the style.
	static FCorvaneEditorStyle Style;
	return Style;
}

FCorvaneEditorStyle::FCorvaneEditorStyle() : FSlateStyleSet("CorvaneEditorStyle")
{
	SetContentRoot(FPaths::Combine(ICorvanePlugin::GetBaseDir(), "Content/Slate"));
	Set(Icons_Toolbar_Corvane, new FSlateVectorImageBrush(RootToContentDir("Corvane_Icon", ".svg"), FVector2D(20.0, 20.0), FLinearColor(1.0f, 1.0f, 1.0f, 1.0f)));
	FSlateStyleRegistry::RegisterSlateStyle(*this);
}

FCorvaneEditorStyle::~FCorvaneEditorStyle()
{
	FSlateStyleRegistry::UnRegisterSlateStyle(*this);
}
