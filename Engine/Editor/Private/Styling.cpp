#include "Styling/AppStyle.h"
#include "Styling/SlateStyle.h"
#include "Styling/SlateStyleRegistry.h"
#include "Textures/SlateIcon.h"

DEFINE_LOG_CATEGORY_STATIC(LogSlateStyle, Log, All);

namespace
{
TMap<FName, const ISlateStyle*>& Registry()
{
	static TMap<FName, const ISlateStyle*> Styles;
	return Styles;
}

void InitBrush(FSlateBrush& Brush, const FString& ImagePath, const FVector2D& Size, const FLinearColor& Tint, ESlateBrushTileType Tiling,
	ESlateBrushDrawType DrawType, ESlateBrushImageType ImageType)
{
	Brush.ResourceName = FName(ImagePath);
	Brush.ImageSize = Size;
	Brush.TintColor = Tint;
	Brush.Tiling = Tiling;
	Brush.DrawAs = DrawType;
	Brush.ImageType = ImageType;
}
} // namespace

FSlateVectorImageBrush::FSlateVectorImageBrush(const FString& ImagePath, const FVector2D& InImageSize, const FLinearColor& InTint, ESlateBrushTileType InTiling,
	ESlateBrushDrawType InDrawType)
{
	InitBrush(*this, ImagePath, InImageSize, InTint, InTiling, InDrawType, ESlateBrushImageType::Vector);
}

FSlateColorBrush::FSlateColorBrush(const FLinearColor& InColor)
{
	InitBrush(*this, FString(), FVector2D(0.0, 0.0), InColor, ESlateBrushTileType::NoTile, ESlateBrushDrawType::Image, ESlateBrushImageType::NoImage);
}

FSlateStyleSet::FSlateStyleSet(FName InStyleSetName) : StyleSetName(InStyleSetName)
{
}

FSlateStyleSet::~FSlateStyleSet() = default;

const FSlateBrush* FSlateStyleSet::GetBrush(FName PropertyName) const
{
	for (const TPair<FName, TUniquePtr<FSlateBrush>>& Brush : Brushes)
	{
		if (Brush.Key == PropertyName)
		{
			return Brush.Value.get();
		}
	}
	return nullptr;
}

FString FSlateStyleSet::RootToContentDir(const FString& RelativePath, const TCHAR* Extension) const
{
	return FPaths::Combine(ContentRootDir, RelativePath) + Extension;
}

void FSlateStyleSet::Set(FName PropertyName, FSlateBrush* InBrush)
{
	for (TPair<FName, TUniquePtr<FSlateBrush>>& Brush : Brushes)
	{
		if (Brush.Key == PropertyName)
		{
			Brush.Value.reset(InBrush);
			return;
		}
	}
	Brushes.Add(TPair<FName, TUniquePtr<FSlateBrush>>{PropertyName, TUniquePtr<FSlateBrush>(InBrush)});
}

TArray<FName> FSlateStyleSet::GetBrushNames() const
{
	TArray<FName> Names;
	for (const TPair<FName, TUniquePtr<FSlateBrush>>& Brush : Brushes)
	{
		Names.Add(Brush.Key);
	}
	return Names;
}

bool FSlateStyleRegistry::RegisterSlateStyle(const ISlateStyle& InSlateStyle)
{
	const FName Name = InSlateStyle.GetStyleSetName();
	if (const ISlateStyle* const* Existing = Registry().Find(Name); Existing && *Existing != &InSlateStyle)
	{
		UE_LOG(LogSlateStyle, Error, "A style set named '%s' is registered already.", *Name.ToString());
		return false;
	}
	Registry().Add(Name, &InSlateStyle);
	return true;
}

void FSlateStyleRegistry::UnRegisterSlateStyle(const ISlateStyle& InSlateStyle)
{
	const FName Name = InSlateStyle.GetStyleSetName();
	if (const ISlateStyle* const* Existing = Registry().Find(Name); Existing && *Existing == &InSlateStyle)
	{
		Registry().Remove(Name);
	}
}

const ISlateStyle* FSlateStyleRegistry::FindSlateStyle(FName InSlateStyleName)
{
	const ISlateStyle* const* Found = Registry().Find(InSlateStyleName);
	return Found ? *Found : nullptr;
}

TArray<FName> FSlateStyleRegistry::GetSlateStyleNames()
{
	TArray<FName> Names;
	for (const auto& Style : Registry())
	{
		Names.Add(Style.Key);
	}
	return Names;
}

const FSlateBrush* FSlateIcon::GetIcon() const
{
	const ISlateStyle* Style = FSlateStyleRegistry::FindSlateStyle(StyleSetName);
	return Style ? Style->GetBrush(StyleName) : nullptr;
}

const ISlateStyle& FAppStyle::Get()
{
	struct FCoreStyle : FSlateStyleSet
	{
		FCoreStyle() : FSlateStyleSet("CoreStyle")
		{
			Set("WhiteBrush", new FSlateColorBrush(FLinearColor::White));
			FSlateStyleRegistry::RegisterSlateStyle(*this);
		}
		~FCoreStyle() override { FSlateStyleRegistry::UnRegisterSlateStyle(*this); }
	};
	static const FCoreStyle Style;
	return Style;
}

const FSlateBrush* FAppStyle::GetBrush(FName PropertyName)
{
	return Get().GetBrush(PropertyName);
}
