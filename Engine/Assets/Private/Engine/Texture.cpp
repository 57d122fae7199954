/*
 * Registers the texture classes and light profile data with reflection. It serializes a light
 * profile as three float arrays followed by the peak candela. On load, the texel count is checked
 * against the two angle counts, so a mismatched grid becomes an archive error.
 */
#include "Engine/Texture.h"

#include "Engine/TextureLightProfile.h"
#include "Serialization/Archive.h"
#include "UObject/Reflection.h"

IMPLEMENT_CLASS(UTexture)
{
}

IMPLEMENT_CLASS(UTexture2D)
{
	// The picture's bytes are far too many to show.
	PROPERTY(Source);
	PROPERTY(SourceFormat).Flags(CPF_VisibleAnywhere).Category("Texture");
	PROPERTY(SizeX).Flags(CPF_VisibleAnywhere).Category("Texture");
	PROPERTY(SizeY).Flags(CPF_VisibleAnywhere).Category("Texture");
}

IMPLEMENT_STRUCT(FTextureLightProfileData)
{
	PROPERTY(VerticalAngles);
	PROPERTY(HorizontalAngles);
	PROPERTY(Texels);
	PROPERTY(PeakCandela);
}

namespace
{
// If the archive refuses the count, the array is emptied and false stops the profile's Serialize
// before it reads anything later.
bool SerializeFloats(FArchive& Ar, TArray<float>& Values)
{
	int32 Count = Values.Num();
	if (!Ar.SerializeCount(Count, sizeof(float)))
	{
		Values.Reset();
		return false;
	}
	if (Ar.IsLoading())
	{
		// Only loading resizes; when saving, Count already equals the array's size.
		Values.SetNum(Count);
	}
	Ar.Serialize(Values.GetData(), static_cast<int64>(Count) * sizeof(float));
	return !Ar.IsError();
}
} // namespace

void FTextureLightProfileData::Serialize(FArchive& Ar)
{
	if (!SerializeFloats(Ar, VerticalAngles) || !SerializeFloats(Ar, HorizontalAngles) || !SerializeFloats(Ar, Texels))
	{
		return;
	}
	Ar << PeakCandela;
	// The product is taken in int64, so counts such as 50000 by 50000 cannot overflow int32.
	if (Ar.IsLoading() && static_cast<int64>(VerticalAngles.Num()) * HorizontalAngles.Num() != Texels.Num())
	{
		Ar.SetError(FString::Printf("the light profile has %d texels for %d vertical and %d horizontal angles", Texels.Num(), VerticalAngles.Num(),
			HorizontalAngles.Num()));
	}
}

IMPLEMENT_CLASS(UTextureLightProfile)
{
	PROPERTY(Brightness).Flags(CPF_Edit).Category("TextureLightProfile").ToolTip("Light brightness in Candelas, imported from IES profile, <= 0 if the profile is used for masking only.");
	PROPERTY(TextureMultiplier).Flags(CPF_VisibleAnywhere).Category("TextureLightProfile").ToolTip("Multiplier to map texture value to result to integrate over the sphere to 1.0f");
	// Far too many texels to show; saved as they are.
	PROPERTY(Profile);
}
