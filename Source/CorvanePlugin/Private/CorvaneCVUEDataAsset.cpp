#include "CorvaneCVUEDataAsset.h"

IMPLEMENT_CLASS(UCorvaneCVUEDataAsset)
{
	constexpr EPropertyFlags Flags = CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly;
	PROPERTY(FilePath).Flags(Flags).Category("UCorvaneCVUEDataAsset");
	PROPERTY(Data).Flags(Flags).Category("UCorvaneCVUEDataAsset");
	FUNCTION(Reimport, FUNC_CallInEditor, "UCorvaneCVUEDataAsset");
}

void UCorvaneCVUEDataAsset::Reimport()
{
	Data.ParseByFilePath(FilePath);
}
