#pragma once

#include "Engine/DataAsset.h"
#include "Engine/DataTable.h"
#include "Engine/TextureLightProfile.h"

#include <functional>

#define ASSET_TEST_KIND_ENUMERATORS(Enumerator) Enumerator(Zero, 0) Enumerator(One, 1) Enumerator(Two, 2)
DECLARE_ENUM(EAssetTestKind, uint8, ASSET_TEST_KIND_ENUMERATORS)

struct FAssetTestInner
{
	DECLARE_STRUCT(FAssetTestInner)

	int32 Count = 0;
	TArray<FString> Labels;
};

// A data asset with a member of every property kind the property system saves.
class UAssetTestAsset : public UDataAsset
{
	DECLARE_CLASS(UAssetTestAsset, UDataAsset)

	bool bFlag = false;
	int8 Int8 = 0;
	int16 Int16 = 0;
	int32 Int32 = 0;
	int64 Int64 = 0;
	uint8 UInt8 = 0;
	uint16 UInt16 = 0;
	uint32 UInt32 = 0;
	uint64 UInt64 = 0;
	float Float = 0.0f;
	double Double = 0.0;
	FString String;
	FName Name;
	FText Text;
	EAssetTestKind Kind = EAssetTestKind::Zero;
	FVector Vector;
	FRotator Rotator;
	FTransform Transform;
	FLinearColor LinearColor;
	FGuid Guid;
	FDateTime DateTime;
	FSoftObjectPath SoftPath;
	FAssetTestInner Inner;
	TArray<int32> Numbers;
	TArray<uint8> Bytes;
	TArray<FAssetTestInner> Inners;
	TSet<FString> Tags;
	TMap<FName, float> Weights;
	TObjectPtr<UTextureLightProfile> Profile;
	UDataAsset* RawReference = nullptr;
	TArray<TObjectPtr<UDataAsset>> References;
	TObjectPtr<UObject> InnerObject;
	TSoftObjectPtr<UTextureLightProfile> SoftProfile;
	TSoftClassPtr<UDataAsset> SoftClass;
	TSubclassOf<UDataAsset> Class;
	FString TransientText = "default";
	int32 NativeOnly = 7;
};

class UAssetTestDerivedAsset : public UAssetTestAsset
{
	DECLARE_CLASS(UAssetTestDerivedAsset, UAssetTestAsset)
};

// Runs a hook of the test's whenever an object of it is about to read its saved data: something
// that happens to the file in the middle of a load.
class UAssetTestLoadHookAsset : public UAssetTestAsset
{
	DECLARE_CLASS(UAssetTestLoadHookAsset, UAssetTestAsset)

	void Serialize(FArchive& Ar) override;
	static std::function<void()> OnLoading;
};

// Defaults other than zero and empty, and an object its constructor makes inside it, as an actor
// makes its components: what a save leaves out where nothing changed.
class UAssetTestDefaultsAsset : public UDataAsset
{
	DECLARE_CLASS(UAssetTestDefaultsAsset, UDataAsset)

	UAssetTestDefaultsAsset();

	int32 Count = 5;
	double Gain = 1.0;
	FString Label = "default";
	FName Tag = "Default";
	EAssetTestKind Kind = EAssetTestKind::One;
	FAssetTestInner Inner{4, {"a", "b"}};
	TArray<int32> Numbers = {1, 2, 3};
	TArray<FAssetTestInner> Inners = {FAssetTestInner{1, {"x"}}};
	TObjectPtr<UAssetTestAsset> Part;
	TObjectPtr<UObject> Reference;
};

struct FAssetTestRow : public FTableRowBase
{
	DECLARE_STRUCT_DERIVED(FAssetTestRow, FTableRowBase)

	FString Label;
	float Weight = 1.0f;
	TObjectPtr<UTextureLightProfile> Profile;
	TSoftObjectPtr<UDataAsset> SoftAsset;
	FString TransientLabel = "unset";
	int32 NativeOnly = -1;
};

struct FAssetTestOtherRow : public FTableRowBase
{
	DECLARE_STRUCT_DERIVED(FAssetTestOtherRow, FTableRowBase)

	int32 Value = 0;
};
