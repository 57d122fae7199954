/*
 * Registers the test types with the property system. Only members listed with PROPERTY are saved,
 * so NativeOnly is left out, and those flagged CPF_Transient are skipped when saving.
 * UAssetTestDefaultsAsset's constructor builds a subobject, and UAssetTestLoadHookAsset runs a
 * shared hook before loading its data.
 */
#include "AssetTestTypes.h"

#include "Serialization/Archive.h"

IMPLEMENT_ENUM(EAssetTestKind, ASSET_TEST_KIND_ENUMERATORS)

IMPLEMENT_STRUCT(FAssetTestInner)
{
	PROPERTY(Count);
	PROPERTY(Labels);
}

IMPLEMENT_CLASS(UAssetTestAsset)
{
	PROPERTY(bFlag);
	PROPERTY(Int8);
	PROPERTY(Int16);
	PROPERTY(Int32);
	PROPERTY(Int64);
	PROPERTY(UInt8);
	PROPERTY(UInt16);
	PROPERTY(UInt32);
	PROPERTY(UInt64);
	PROPERTY(Float);
	PROPERTY(Double);
	PROPERTY(String);
	PROPERTY(Name);
	PROPERTY(Text);
	PROPERTY(Kind);
	PROPERTY(Vector);
	PROPERTY(Rotator);
	PROPERTY(Transform);
	PROPERTY(LinearColor);
	PROPERTY(Guid);
	PROPERTY(DateTime);
	PROPERTY(SoftPath);
	PROPERTY(Inner);
	PROPERTY(Numbers);
	PROPERTY(Bytes);
	PROPERTY(Inners);
	PROPERTY(Tags);
	PROPERTY(Weights);
	PROPERTY(Profile);
	PROPERTY(RawReference);
	PROPERTY(References);
	PROPERTY(InnerObject);
	PROPERTY(SoftProfile);
	PROPERTY(SoftClass);
	PROPERTY(Class);
	// Transient: kept in memory but not written, so a load gives back the default value.
	PROPERTY(TransientText).Flags(CPF_Transient);
}

IMPLEMENT_CLASS(UAssetTestDerivedAsset)
{
}

IMPLEMENT_CLASS(UAssetTestDefaultsAsset)
{
	PROPERTY(Count);
	PROPERTY(Gain);
	PROPERTY(Label);
	PROPERTY(Tag);
	PROPERTY(Kind);
	PROPERTY(Inner);
	PROPERTY(Numbers);
	PROPERTY(Inners);
	PROPERTY(Part);
	PROPERTY(Reference);
}

UAssetTestDefaultsAsset::UAssetTestDefaultsAsset()
{
	// Built in the constructor as a subobject named Part, so each instance owns one with Int32 9
	// and Numbers {7}, and Reference points at it.
	Part = NewObject<UAssetTestAsset>(this, "Part");
	Part->Int32 = 9;
	Part->Numbers = {7};
	Reference = Part;
}

IMPLEMENT_CLASS(UAssetTestLoadHookAsset)
{
}

// Shared by every instance; a test that sets it leaves it set for later loads until it is cleared.
std::function<void()> UAssetTestLoadHookAsset::OnLoading;

void UAssetTestLoadHookAsset::Serialize(FArchive& Ar)
{
	// The hook runs only while loading and only when set, before any saved data is read.
	if (Ar.IsLoading() && OnLoading)
	{
		OnLoading();
	}
	Super::Serialize(Ar);
}

IMPLEMENT_STRUCT(FAssetTestRow)
{
	PROPERTY(Label);
	PROPERTY(Weight);
	PROPERTY(Profile);
	PROPERTY(SoftAsset);
	PROPERTY(TransientLabel).Flags(CPF_Transient);
}

IMPLEMENT_STRUCT(FAssetTestOtherRow)
{
	PROPERTY(Value);
}
