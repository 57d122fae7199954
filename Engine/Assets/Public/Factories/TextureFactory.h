#pragma once

#include "Factories/Factory.h"

struct FIESProfile;
class UTextureLightProfile;

// The engine's texture importer, for the textures the editor imports here: IES light profiles
// (.ies, LM-63), which become light profile textures named as the import asks (the file's base
// name, when the asset tools import it).
class UTextureFactory : public UFactory
{
	DECLARE_CLASS(UTextureFactory, UFactory)

	UTextureFactory();

	// Reads the file and makes the light profile in InParent under InName. Null when the file
	// cannot be read or is no profile the engine can use; the reason, naming the file and the line
	// ("Spot.ies:14: expected 37 vertical angles, found 12"), goes to Warn as an error (to the log
	// without one), and nothing is made.
	UObject* FactoryCreateFile(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, const FString& Filename, const TCHAR* Parms,
		FFeedbackContext* Warn, bool& bOutOperationCanceled) override;

	// Gives the texture the profile's texels and angles, its Brightness and its TextureMultiplier
	// (see UTextureLightProfile).
	static void SetLightProfile(UTextureLightProfile& Texture, const FIESProfile& Profile);
	// The profile's mean candela over the whole sphere: candela taken as linear in the vertical
	// angle between measured angles and as zero beyond the first and the last; horizontal planes
	// by the trapezoid rule, their range repeated around the axis as the file's symmetry means it
	// (0 to 90: four quadrants; 0 to 180 or 90 to 270: two halves; one plane: the same all around).
	static double ComputeMeanCandela(const FIESProfile& Profile);
};
