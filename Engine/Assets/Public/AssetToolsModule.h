#pragma once

#include "IAssetTools.h"

class FAssetToolsModule
{
public:
	static FAssetToolsModule& GetModule();
	IAssetTools& Get() const { return IAssetTools::Get(); }
};
