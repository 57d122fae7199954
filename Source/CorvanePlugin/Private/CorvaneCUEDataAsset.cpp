#include "CorvaneCUEDataAsset.h"

IMPLEMENT_STRUCT(FCorvaneCUEDataAssetRow)
{
	PROPERTY(PacketIndex);
	PROPERTY(FrameIndex);
	PROPERTY(Universe);
	PROPERTY(DMXData);
}

IMPLEMENT_CLASS(UCorvaneCUEDataAsset)
{
	constexpr EPropertyFlags Shown = CPF_VisibleAnywhere | CPF_BlueprintVisible | CPF_BlueprintReadOnly;
	// Far too many rows to show; they are saved as they are.
	PROPERTY(Rows);
	PROPERTY(FramesNum).Flags(Shown).Category("CorvaneCUEDataAsset");
	PROPERTY(LastFrameIndex).Flags(Shown).Category("CorvaneCUEDataAsset");
	PROPERTY(FrameRate).Flags(Shown).Category("CorvaneCUEDataAsset");
	PROPERTY(DurationSeconds).Flags(Shown).Category("CorvaneCUEDataAsset");
	PROPERTY(CUEPath).Flags(CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly).Category("CorvaneCUEDataAsset");
}
