// Feeds arbitrary bytes to the IES light profile reader. A file it reads must give a profile the
// texture can hold: counts that match, ascending angles in range, finite candela that are not
// negative, and from them texels from 0 to 1 with a finite brightness and multiplier. A file it
// refuses must be named, with a line, in the reason.

#include "FuzzTargetSetup.h"
#include "Engine/TextureLightProfile.h"
#include "Factories/TextureFactory.h"
#include "IESFile/IESReader.h"
#include "Misc/AssertionMacros.h"
#include "UObject/UObjectGlobals.h"

#include <cmath>

namespace
{
bool Ascending(const TArray<float>& Angles, float Max)
{
	for (int32 Index = 0; Index < Angles.Num(); ++Index)
	{
		if (!(Angles[Index] >= 0.0f && Angles[Index] <= Max) || (Index > 0 && Angles[Index] < Angles[Index - 1]))
		{
			return false;
		}
	}
	return !Angles.IsEmpty();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	// The seeds are the files of Fuzz/Corpus/IESReader; only the texture class needs registering.
	static const bool bInitialized = InitializeFuzzTarget();
	(void)bInitialized;

	FIESProfile Profile;
	FString Error;
	if (!FIESReader::Read(TConstArrayView<uint8>(Data, Size), "Fuzz.ies", Profile, Error))
	{
		check(Error.StartsWith("Fuzz.ies:", ESearchCase::CaseSensitive) && Profile.Candela.IsEmpty());
		return 0;
	}
	check(Error.IsEmpty() && Profile.PhotometricType == 1);
	check(Ascending(Profile.VerticalAngles, 180.0f) && Ascending(Profile.HorizontalAngles, 360.0f));
	check(Profile.Candela.Num() == Profile.VerticalAngles.Num() * Profile.HorizontalAngles.Num());
	for (const float Candela : Profile.Candela)
	{
		check(std::isfinite(Candela) && Candela >= 0.0f);
	}

	static UTextureLightProfile* const Texture = NewObject<UTextureLightProfile>();
	UTextureFactory::SetLightProfile(*Texture, Profile);
	check(Texture->GetSizeX() == Profile.VerticalAngles.Num() && Texture->GetSizeY() == Profile.HorizontalAngles.Num());
	for (const float Texel : Texture->Profile.Texels)
	{
		check(Texel >= 0.0f && Texel <= 1.0f);
	}
	check(std::isfinite(Texture->Brightness) && Texture->Brightness > 0.0f);
	check(std::isfinite(Texture->TextureMultiplier) && Texture->TextureMultiplier > 0.0f);
	return 0;
}
