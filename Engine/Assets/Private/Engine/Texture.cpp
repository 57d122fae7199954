#include "Engine/Texture.h"

#include "Engine/TextureLightProfile.h"
#include "Misc/FileHelper.h"
#include "Misc/PackageName.h"
#include "Serialization/Archive.h"
#include "UObject/Package.h"
#include "UObject/PackageFile.h"
#include "UObject/Reflection.h"

#include <cstring>

DEFINE_LOG_CATEGORY_STATIC(LogTexture, Log, All);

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

namespace
{
// The picture's size from its header: the signature, then the IHDR chunk with width and height
// as big-endian 32-bit numbers.
bool ReadPngSize(const TArray<uint8>& Bytes, int32& OutWidth, int32& OutHeight)
{
	static constexpr uint8 Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
	static constexpr uint8 HeaderChunk[8] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
	if (Bytes.Num() < 24 || std::memcmp(Bytes.GetData(), Signature, 8) != 0 || std::memcmp(Bytes.GetData() + 8, HeaderChunk, 8) != 0)
	{
		return false;
	}
	const auto BigEndian = [&Bytes](int32 At) {
		return (uint32(Bytes[At]) << 24) | (uint32(Bytes[At + 1]) << 16) | (uint32(Bytes[At + 2]) << 8) | uint32(Bytes[At + 3]);
	};
	const uint32 Width = BigEndian(16);
	const uint32 Height = BigEndian(20);
	// The format allows up to 2^31 - 1; zero is no picture.
	if (Width == 0 || Height == 0 || Width > INT32_MAX || Height > INT32_MAX)
	{
		return false;
	}
	OutWidth = static_cast<int32>(Width);
	OutHeight = static_cast<int32>(Height);
	return true;
}

// A picture shipped as content (an icon) is a texture of the file's name, its bytes its source.
UPackage* LoadPngPackage(const FString& LongPackageName, const FString& Filename)
{
	TArray<uint8> Bytes;
	int32 Width = 0;
	int32 Height = 0;
	if (!FFileHelper::LoadFileToArray(Bytes, *Filename) || !ReadPngSize(Bytes, Width, Height))
	{
		UE_LOG(LogTexture, Error, "Failed to load '%s': it is not a readable PNG picture.", *Filename);
		return nullptr;
	}
	UPackage* Package = CreatePackage(*LongPackageName);
	UTexture2D* Texture = NewObject<UTexture2D>(Package, FName(FPackageName::GetLongPackageAssetName(LongPackageName)), RF_Public | RF_Standalone);
	Texture->Source = std::move(Bytes);
	Texture->SourceFormat = "png";
	Texture->SizeX = Width;
	Texture->SizeY = Height;
	Package->SetLoadedPath(Filename);
	Package->SetDirtyFlag(false);
	return Package;
}

const bool GRegisteredPngFormat = [] {
	FPackageFile::RegisterPackageFormat(".png", &LoadPngPackage);
	return true;
}();
} // namespace

IMPLEMENT_STRUCT(FTextureLightProfileData)
{
	PROPERTY(VerticalAngles);
	PROPERTY(HorizontalAngles);
	PROPERTY(Texels);
	PROPERTY(PeakCandela);
}

namespace
{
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
