#include "Factories/TextureFactory.h"

#include "Engine/TextureLightProfile.h"
#include "IESFile/IESReader.h"
#include "Math/UnrealMathUtility.h"
#include "Misc/FeedbackContext.h"
#include "Misc/FileHelper.h"
#include "UObject/Reflection.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

DEFINE_LOG_CATEGORY_STATIC(LogTextureFactory, Log, All);

IMPLEMENT_CLASS(UTextureFactory)
{
}

namespace
{
// The file's name without its folder, for messages. Files come with paths of this system, where
// only '/' separates folders.
FString GetFileName(const FString& Filename)
{
	const SIZE_T Slash = Filename.View().find_last_of('/');
	return Slash == FStringView::npos ? Filename : Filename.Mid(static_cast<int32>(Slash) + 1);
}

void ReportError(FFeedbackContext* Warn, const FString& Message)
{
	if (Warn)
	{
		Warn->Logf(ELogVerbosity::Error, "%s", *Message);
	}
	else
	{
		UE_LOG(LogTextureFactory, Error, "%s", *Message);
	}
}
} // namespace

UTextureFactory::UTextureFactory()
{
	SupportedClass = UTexture2D::StaticClass();
	Formats.Add("ies;IES Photometric Profile");
	bCreateNew = false;
	bEditorImport = true;
}

UObject* UTextureFactory::FactoryCreateFile(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, const FString& Filename,
	const TCHAR* Parms, FFeedbackContext* Warn, bool& bOutOperationCanceled)
{
	bOutOperationCanceled = false;
	const FString FileName = GetFileName(Filename);
	if (!FPaths::GetExtension(FileName).Equals("ies", ESearchCase::IgnoreCase))
	{
		ReportError(Warn, FString::Printf("%s: only IES light profiles (.ies) are imported as textures.", *FileName));
		return nullptr;
	}
	TArray<uint8> Bytes;
	if (!FFileHelper::LoadFileToArray(Bytes, *Filename))
	{
		const FString Problem = FFileHelper::GetLoadProblem(*Filename);
		ReportError(Warn, FString::Printf("%s cannot be read: %s.", *FileName, Problem.IsEmpty() ? "reading it failed" : *Problem));
		return nullptr;
	}
	FIESProfile Profile;
	FString Error;
	if (!FIESReader::Read(Bytes, FileName, Profile, Error))
	{
		ReportError(Warn, Error);
		return nullptr;
	}
	UTextureLightProfile* Texture = Cast<UTextureLightProfile>(MakeNewObject(UTextureLightProfile::StaticClass(), InParent, InName, Flags));
	if (Texture)
	{
		SetLightProfile(*Texture, Profile);
	}
	return Texture;
}

void UTextureFactory::SetLightProfile(UTextureLightProfile& Texture, const FIESProfile& Profile)
{
	FTextureLightProfileData& Data = Texture.Profile;
	Data.VerticalAngles = Profile.VerticalAngles;
	Data.HorizontalAngles = Profile.HorizontalAngles;
	const float Peak = Profile.Candela.IsEmpty() ? 0.0f : *std::max_element(Profile.Candela.begin(), Profile.Candela.end());
	Data.PeakCandela = Peak;
	Data.Texels.SetNum(Profile.Candela.Num());
	for (int32 Index = 0; Index < Profile.Candela.Num(); ++Index)
	{
		Data.Texels[Index] = Peak > 0.0f ? Profile.Candela[Index] / Peak : 0.0f;
	}

	// A profile that gives no light only masks; the engine then uses a brightness of 1000. A mean
	// that cannot be taken (a single vertical angle measures no solid angle) leaves the multiplier
	// at 1.
	Texture.Brightness = Peak > 0.0f ? Peak : 1000.0f;
	const double Mean = ComputeMeanCandela(Profile);
	const double Multiplier = Mean > 0.0 ? Peak / Mean : 0.0;
	Texture.TextureMultiplier = Multiplier > 0.0 && Multiplier <= FLT_MAX ? static_cast<float>(Multiplier) : 1.0f;
}

double UTextureFactory::ComputeMeanCandela(const FIESProfile& Profile)
{
	const TArray<float>& Vertical = Profile.VerticalAngles;
	const TArray<float>& Horizontal = Profile.HorizontalAngles;
	if (Vertical.IsEmpty() || Horizontal.IsEmpty() || Profile.Candela.Num() != Vertical.Num() * Horizontal.Num())
	{
		return 0.0;
	}
	TArray<double> Cosines;
	TArray<double> Sines;
	for (const float Angle : Vertical)
	{
		Cosines.Add(std::cos(FMath::DegreesToRadians(static_cast<double>(Angle))));
		Sines.Add(std::sin(FMath::DegreesToRadians(static_cast<double>(Angle))));
	}
	// The integral of candela times sin(theta) over the vertical angles of one plane, exact for
	// candela linear between two measured angles A and B:
	// Ia (cos A - cos B) + slope (sin B - sin A - (B - A) cos B).
	auto IntegratePlane = [&](int32 Plane) {
		double Sum = 0.0;
		for (int32 Index = 0; Index + 1 < Vertical.Num(); ++Index)
		{
			const double Width = FMath::DegreesToRadians(static_cast<double>(Vertical[Index + 1]) - Vertical[Index]);
			if (Width <= 0.0)
			{
				continue;
			}
			const double Start = Profile.GetCandela(Plane, Index);
			const double Slope = (Profile.GetCandela(Plane, Index + 1) - Start) / Width;
			Sum += Start * (Cosines[Index] - Cosines[Index + 1]) + Slope * (Sines[Index + 1] - Sines[Index] - Width * Cosines[Index + 1]);
		}
		return Sum;
	};

	const double Span = FMath::DegreesToRadians(static_cast<double>(Horizontal.Last()) - Horizontal[0]);
	double Total = 0.0;
	if (Span <= 0.0)
	{
		// Every plane at one angle: the light is the same all around its axis.
		for (int32 Plane = 0; Plane < Horizontal.Num(); ++Plane)
		{
			Total += IntegratePlane(Plane);
		}
		Total *= UE_DOUBLE_TWO_PI / Horizontal.Num();
	}
	else
	{
		double Previous = IntegratePlane(0);
		for (int32 Plane = 1; Plane < Horizontal.Num(); ++Plane)
		{
			const double Current = IntegratePlane(Plane);
			Total += 0.5 * (Previous + Current) * FMath::DegreesToRadians(static_cast<double>(Horizontal[Plane]) - Horizontal[Plane - 1]);
			Previous = Current;
		}
		Total *= UE_DOUBLE_TWO_PI / Span;
	}
	return Total / (2.0 * UE_DOUBLE_TWO_PI);
}
