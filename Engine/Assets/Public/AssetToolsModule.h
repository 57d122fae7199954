#pragma once

#include "IAssetTools.h"
#include "Modules/ModuleInterface.h"

// The "AssetTools" module: owns the asset tools, so unloading it forgets the registered actions.
class FAssetToolsModule : public IModuleInterface
{
public:
	static const FName ModuleName;

	// Loads the module when needed.
	static FAssetToolsModule& GetModule();
	IAssetTools& Get() const { return *AssetTools; }

	void StartupModule() override;
	void ShutdownModule() override;

private:
	TUniquePtr<IAssetTools> AssetTools;
};
