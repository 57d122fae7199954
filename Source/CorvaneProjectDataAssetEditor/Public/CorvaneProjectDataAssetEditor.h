#pragma once

#include "Toolkits/SimpleAssetEditor.h"

class UCorvaneProjectDataAsset;

// The editor of one project data asset: the generic property editor, with a toolbar button that
// reimports the asset from its project file, and whatever other modules add through the module's
// extensibility managers.
class FCorvaneProjectDataAssetEditor : public FSimpleAssetEditor
{
public:
	void InitEditor(EToolkitMode::Type Mode, const TSharedPtr<IToolkitHost>& InitToolkitHost, UCorvaneProjectDataAsset* Asset);

	FName GetToolkitFName() const override;
	FText GetBaseToolkitName() const override;
	FText GetWorldCentricTabPrefix() const override;
	// The plugin's folder colour from the editor settings, as it is now.
	FLinearColor GetWorldCentricTabColorScale() const override;

private:
	void FillToolbar(FToolBarBuilder& ToolbarBuilder);
};
