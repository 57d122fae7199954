#pragma once

#include "CoreMinimal.h"

enum class ESlateBrushDrawType : uint8
{
	NoDrawType,
	Box,
	Border,
	Image,
	RoundedBox,
};

enum class ESlateBrushTileType : uint8
{
	NoTile,
	Horizontal,
	Vertical,
	Both,
};

enum class ESlateBrushImageType : uint8
{
	NoImage,
	FullColor,
	Linear,
	Vector,
};

// How a picture of a style is drawn: the image file, its size and tint.
struct FSlateBrush
{
	virtual ~FSlateBrush() = default;

	// The image file, full path with extension.
	FName GetResourceName() const { return ResourceName; }

	FName ResourceName;
	FVector2D ImageSize{32.0, 32.0};
	FLinearColor TintColor = FLinearColor::White;
	ESlateBrushDrawType DrawAs = ESlateBrushDrawType::Image;
	ESlateBrushTileType Tiling = ESlateBrushTileType::NoTile;
	ESlateBrushImageType ImageType = ESlateBrushImageType::NoImage;
};

// A picture drawn from a vector image file (.svg).
struct FSlateVectorImageBrush : FSlateBrush
{
	FSlateVectorImageBrush(const FString& ImagePath, const FVector2D& InImageSize, const FLinearColor& InTint = FLinearColor::White,
		ESlateBrushTileType InTiling = ESlateBrushTileType::NoTile, ESlateBrushDrawType InDrawType = ESlateBrushDrawType::Image);
};

// A plain area of one colour, with no image.
struct FSlateColorBrush : FSlateBrush
{
	explicit FSlateColorBrush(const FLinearColor& InColor);
};
