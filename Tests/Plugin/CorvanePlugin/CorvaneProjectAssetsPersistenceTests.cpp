/*
 * Round-trips every kind of plugin asset through save and load, and checks member by member what
 * survives. Each case creates an asset, gives a data table its row struct, fills it, and takes a
 * JSON snapshot of its saved members with AssetState. Every filled member must differ from its
 * default, so a value lost on the way cannot pass unnoticed. After all packages are saved and the
 * filled objects forgotten, each asset is loaded again. It must have the same class and the same
 * saved snapshot, and its transient members must equal DefaultState. The cases run in order
 * because the meta data case links to assets made by earlier cases through the shared Assets map.
 */
#include "CorvaneCUEDataAsset.h"
#include "CorvaneCVUEDataAsset.h"
#include "CorvaneDataTableRows.h"
#include "CorvanePluginTestProject.h"
#include "CorvaneProjectActorComponent.h"
#include "CorvaneProjectDataAsset.h"
#include "CorvaneProjectMetaDataAsset.h"
#include "CorvaneProjectSettingsDataAsset.h"
#include "EditorAssetLibrary.h"
#include "Engine/TextureLightProfile.h"
#include "Serialization/JsonWriter.h"

#include <functional>
#include <map>
#include <new>

namespace
{
// The members spawning fills in each time are protected; these read them without widening the
// rows' API.
struct FSceneItemRowAccess : public FCorvaneFixturesLibrarySceneItemDataTableRow
{
	// The member pointer is named through this derived struct, where the protected member is
	// reachable. It is then applied to a plain row reference, so no row ever has to be an
	// FSceneItemRowAccess.
	static const FString& FixtureNameOf(const FCorvaneFixturesLibrarySceneItemDataTableRow& Row) { return Row.*(&FSceneItemRowAccess::FixtureName); }
	static ECorvaneSceneItemType SceneItemTypeOf(const FCorvaneFixturesLibrarySceneItemDataTableRow& Row) { return Row.*(&FSceneItemRowAccess::SceneItemType); }
};

struct FActorParamsRowAccess : public FCorvaneSceneItemActorParamsDataTableRow
{
	// Same member-pointer route as above, for the row's FixtureGuid.
	static FGuid FixtureGuidOf(const FCorvaneSceneItemActorParamsDataTableRow& Row) { return Row.*(&FActorParamsRowAccess::FixtureGuid); }
};

// The JSON of each reflected member that is saved (or, with bTransient, of each one that is not).
std::map<std::string, std::string> MembersJson(const UStruct* Struct, const void* Data, bool bTransient)
{
	std::map<std::string, std::string> Members;
	for (const FProperty* Property : Struct->GetProperties())
	{
		// Each call collects one side only. With bTransient false it takes members without
		// CPF_Transient; with true, only those that have it.
		if (Property->HasAnyPropertyFlags(CPF_Transient) == bTransient)
		{
			FString Json;
			// The condensed policy writes no whitespace, so two equal values give equal strings
			// and snapshots compare as plain text.
			FJsonWriter Writer(Json, EJsonPrintPolicy::Condensed);
			Property->WriteJson(Writer, Property->ContainerPtrToValuePtr(Data));
			// Keying by member name lets two snapshots be compared with std::map equality,
			// whatever order the properties are listed in.
			Members[Property->GetName().ToStdString()] = Json.ToStdString();
		}
	}
	return Members;
}

// A default-constructed value of a reflected struct.
class FDefaultStruct
{
public:
	explicit FDefaultStruct(const UScriptStruct* InStruct) : Struct(InStruct)
	{
		// Raw storage is sized and aligned by the struct's ops, and InitializeStruct then
		// default-constructs the value in it. The destructor undoes the two steps in reverse
		// order.
		Memory = ::operator new(Struct->GetOps().Size, std::align_val_t(Struct->GetOps().Alignment));
		Struct->InitializeStruct(Memory);
	}
	~FDefaultStruct()
	{
		Struct->DestroyStruct(Memory);
		::operator delete(Memory, std::align_val_t(Struct->GetOps().Alignment));
	}
	const void* Get() const { return Memory; }

private:
	const UScriptStruct* Struct;
	void* Memory;
};

// Each saved member of every value (the asset itself, or each row of a table) and its JSON;
// transient members instead with bTransient.
std::map<std::string, std::string> AssetState(const UObject* Asset, bool bTransient)
{
	const UDataTable* Table = Cast<UDataTable>(Asset);
	// Anything that is not a data table is snapshotted as one value of its own class.
	if (!Table)
	{
		return MembersJson(Asset->GetClass(), Asset, bTransient);
	}
	std::map<std::string, std::string> State;
	// The row struct's name is a saved entry, so a table that reloads with another row struct, or
	// with none, fails the comparison. DefaultState has no such key, so at the save step it
	// compares against an empty string and counts as filled.
	if (!bTransient)
	{
		State["RowStruct"] = Table->GetRowStruct() ? Table->GetRowStruct()->GetName().ToStdString() : "none";
	}
	for (const FName RowName : Table->GetRowNames())
	{
		// Keys are RowName.Member, for example "Spot 1.FixtureGuid", so equal members of different
		// rows never collide.
		for (const auto& [Member, Json] : MembersJson(Table->GetRowStruct(), Table->FindRowUnchecked(RowName), bTransient))
		{
			State[RowName.ToString().ToStdString() + "." + Member] = Json;
		}
	}
	return State;
}

// The default of each value's members, keyed as AssetState keys them.
std::map<std::string, std::string> DefaultState(const UObject* Asset, bool bTransient)
{
	const UDataTable* Table = Cast<UDataTable>(Asset);
	if (!Table)
	{
		// For a plain asset, the class default object holds each member's default.
		return MembersJson(Asset->GetClass(), Asset->GetClass()->GetDefaultObject(), bTransient);
	}
	// One default-constructed row supplies the defaults for every row name, so the keys line up
	// with those from AssetState.
	const FDefaultStruct DefaultRow(Table->GetRowStruct());
	std::map<std::string, std::string> State;
	for (const FName RowName : Table->GetRowNames())
	{
		for (const auto& [Member, Json] : MembersJson(Table->GetRowStruct(), DefaultRow.Get(), bTransient))
		{
			State[RowName.ToString().ToStdString() + "." + Member] = Json;
		}
	}
	return State;
}

// Writes a member by name through reflection, for members that have no setter used here. The
// member must exist on Struct, and TValue must be its C++ type, because the value pointer is cast
// to TValue.
template <typename TValue>
void SetReflected(const UScriptStruct* Struct, void* Row, const char* Member, TValue Value)
{
	*Struct->FindPropertyByName(Member)->ContainerPtrToValuePtr<TValue>(Row) = Value;
}
} // namespace

using FCorvaneProjectAssetsPersistenceTest = FCorvanePluginTest;

TEST_F(FCorvaneProjectAssetsPersistenceTest, EverySavedMemberComesBackAndEveryOtherOneStartsAtItsDefault)
{
	UTextureLightProfile* Profile = NewAsset<UTextureLightProfile>("/Game/IES/Profile");
	UTexture2D* Texture = NewAsset<UTexture2D>("/Game/Textures/Source");
	std::map<std::string, UObject*> Assets;
	// Looks up the assets made by earlier cases. at() throws if a case names a package that is not
	// made yet, so cases may only refer to cases listed above them.
	const auto Asset = [&Assets](const char* Package) { return Assets.at(Package); };

	struct FCase
	{
		const char* Package;
		UClass* Class;
		UScriptStruct* RowStruct;
		std::function<void(UObject&)> Fill;
		// Checks the members that must not have been saved.
		std::function<void(const UObject&)> ExpectUnsavedAtDefaults;
	};
	// Fill must give every reflected, saved member of each asset or row a non-default value,
	// because the check after filling compares each one with its default. A member added to one of
	// these types fails this test until its case fills it. This is also why the booleans below are
	// set to false or true.
	const FCase Cases[] = {
		{"/Game/Data/Project", UCorvaneProjectDataAsset::StaticClass(), nullptr,
			[](UObject& Object) {
				UCorvaneProjectDataAsset& Project = static_cast<UCorvaneProjectDataAsset&>(Object);
				Project.Project.FixturesLibrary.Fixtures.Emplace_GetRef().Name = "RGB";
				Project.ProjectPath.FilePath = "Shows/Night.cv";
			}},
		{"/Game/Data/Settings", UCorvaneProjectSettingsDataAsset::StaticClass(), nullptr,
			[](UObject& Object) {
				UCorvaneProjectSettingsDataAsset& Settings = static_cast<UCorvaneProjectSettingsDataAsset&>(Object);
				Settings.AllowedFixtureNames.Add("Spot 1");
				Settings.bUseAllowedFixtureNames = false;
				Settings.DeniedFixtureNames.Add("Spot 2");
				Settings.bUseDeniedFixtureNames = false;
				Settings.bSpawnMeshes = false;
				Settings.ProjectActorComponentClass = UCorvaneProjectActorComponent::StaticClass();
				Settings.SetProjectRootTransform(FTransform(FRotator(0.0, 90.0, 0.0), FVector(100.0, -50.0, 2.0), FVector(2.0, 2.0, 2.0)));
				Settings.bUseProjectRootTransform = false;
				Settings.bAttachProjectRoot = true;
			}},
		{"/Game/Data/Geometry", UCorvaneCVUEDataAsset::StaticClass(), nullptr,
			[](UObject& Object) {
				UCorvaneCVUEDataAsset& Geometry = static_cast<UCorvaneCVUEDataAsset&>(Object);
				Geometry.FilePath.FilePath = "Shows/Night.cvue";
				Geometry.Data.Project.Generator = "Designer 5";
				Geometry.Data.Splines.Emplace_GetRef().Name = "Front line";
			}},
		{"/Game/Data/CUE/Opening", UCorvaneCUEDataAsset::StaticClass(), nullptr,
			[](UObject& Object) {
				UCorvaneCUEDataAsset& CUE = static_cast<UCorvaneCUEDataAsset&>(Object);
				FCorvaneCUEDataAssetRow& Row = CUE.Rows.Emplace_GetRef();
				Row.PacketIndex = 0;
				Row.FrameIndex = 0;
				Row.Universe = 258;
				// Channel * 31 wraps when cast to uint8. Channel 9, for example, gives 279 and
				// stores 23, so the 512 bytes vary rather than staying at a default.
				for (int32 Channel = 0; Channel < 512; ++Channel)
				{
					Row.DMXData.Add(static_cast<uint8>(Channel * 31));
				}
				CUE.FramesNum = 1;
				CUE.LastFrameIndex = 0;
				CUE.FrameRate = 25.0f;
				CUE.DurationSeconds = 0.04f;
				CUE.CUEPath.FilePath = "Shows/Opening.cue";
			}},
		{"/Game/Data/FixturesLibraryDataTable", UDataTable::StaticClass(), FCorvaneFixturesLibraryDataTableRow::StaticStruct(),
			[](UObject& Object) {
				FCorvaneFixturesLibrary Library;
				FCorvaneLibraryFixture& Fixture = Library.Fixtures.Emplace_GetRef();
				FGuid::Parse("c61e71f7-6ae9-40df-ae40-caefb87d96b8", Fixture.Guid);
				Fixture.Name = "RGB";
				Library.FillDataTable(static_cast<UDataTable*>(&Object));
			}},
		{"/Game/Data/FixturesLibrarySceneItemDataTable", UDataTable::StaticClass(), FCorvaneFixturesLibrarySceneItemDataTableRow::StaticStruct(),
			[Profile](UObject& Object) {
				FCorvaneFixturesLibrarySceneItemDataTableRow Row;
				Row.SetFixtureName("RGB");
				Row.SetSceneItemType(ECorvaneSceneItemType::Spotlight);
				Row.SceneItemActorClass = AActor::StaticClass();
				Row.SetIESTexture(Profile);
				// This runs after SetIESTexture, so the row holds false when it is added, whatever
				// that setter wrote.
				SetReflected(FCorvaneFixturesLibrarySceneItemDataTableRow::StaticStruct(), &Row, "bSetIESTextureByThisTable", false);
				// The row name repeats the GUID text, so the unsaved-members check below finds the
				// row under the same name.
				static_cast<UDataTable&>(Object).AddRow("c61e71f7-6ae9-40df-ae40-caefb87d96b8", Row);
			},
			[](const UObject& Object) {
				const UDataTable& Table = static_cast<const UDataTable&>(Object);
				const FCorvaneFixturesLibrarySceneItemDataTableRow* Row = Table.FindRow<FCorvaneFixturesLibrarySceneItemDataTableRow>("c61e71f7-6ae9-40df-ae40-caefb87d96b8", "test");
				ASSERT_NE(Row, nullptr);
				// FixtureName and SceneItemType were set before saving, yet must come back empty
				// and MAX, so saving does not keep them.
				EXPECT_TRUE(FSceneItemRowAccess::FixtureNameOf(*Row).IsEmpty());
				EXPECT_EQ(FSceneItemRowAccess::SceneItemTypeOf(*Row), ECorvaneSceneItemType::MAX);
			}},
		{"/Game/Data/SceneItemActorParamsDataTable", UDataTable::StaticClass(), FCorvaneSceneItemActorParamsDataTableRow::StaticStruct(),
			[Profile, Texture](UObject& Object) {
				FCorvaneSceneItemActorParamsDataTableRow Row;
				FGuid Guid;
				FGuid::Parse("c61e71f7-6ae9-40df-ae40-caefb87d96b8", Guid);
				Row.SetFixtureGuid(Guid);
				Row.SetFixtureName("Spot 1");
				Row.SetPathFixtureType(ECorvanePathFixtureType::Spline);
				Row.SetSceneItemActorClass(AActor::StaticClass());
				Row.SetbUseSceneItemActorClass(true);
				Row.SetbSetRootRelativeLocationByTable(true);
				Row.SetRootLocationOffset(FVector(1.0, 2.0, 3.0));
				Row.SetbRelativeRotationByTable(true);
				Row.SetRelativeRotation(FRotator(10.0, 20.0, 30.0));
				Row.SetbRelativeScaleByTable(true);
				Row.SetRelativeScale(FVector(0.5, 0.5, 2.0));
				Row.SetIntensity(1200.0f);
				Row.SetVolumetricScatteringIntensity(0.25f);
				Row.SetbCastShadows(false);
				Row.SetAttenuationRadius(750.0f);
				Row.SetIntensityUnits(ELightUnits::Candelas);
				Row.SetIESTexture(Profile);
				Row.SetbSetIESTextureByThisTable(true);
				Row.SetbSetIESTextureBySpawnTable(false);
				Row.SetbUseIESBrightness(true);
				Row.SetIESBrightnessScale(0.75f);
				Row.SetSourceRadius(4.0f);
				Row.SetInnerConeAngle(10.0f);
				Row.SetOuterConeAngle(30.0f);
				Row.SetRect_SourceWidth(32.0f);
				Row.SetRect_SourceHeight(16.0f);
				Row.SetRect_BarnDoorAngle(45.0f);
				Row.SetRect_BarnDoorLength(10.0f);
				Row.SetRect_SourceTexture(Texture);
				// bSetByTable is written through reflection after all the setters, so false is
				// what the row holds when it is added.
				SetReflected(FCorvaneSceneItemActorParamsDataTableRow::StaticStruct(), &Row, "bSetByTable", false);
				static_cast<UDataTable&>(Object).AddRow("Spot 1", Row);
			},
			[](const UObject& Object) {
				const FCorvaneSceneItemActorParamsDataTableRow* Row = static_cast<const UDataTable&>(Object).FindRow<FCorvaneSceneItemActorParamsDataTableRow>("Spot 1", "test");
				ASSERT_NE(Row, nullptr);
				// FixtureGuid was set above but must come back as an all-zero FGuid, so saving
				// does not keep it.
				EXPECT_EQ(FActorParamsRowAccess::FixtureGuidOf(*Row), FGuid());
			}},
		{"/Game/Data/CorvaneProjectMetaDataAsset", UCorvaneProjectMetaDataAsset::StaticClass(), nullptr,
			[&Asset, Profile](UObject& Object) {
				UCorvaneProjectMetaDataAsset& Meta = static_cast<UCorvaneProjectMetaDataAsset&>(Object);
				UDataTable* Library = Cast<UDataTable>(Asset("/Game/Data/FixturesLibraryDataTable"));
				Meta.ProjectDataAsset = Cast<UCorvaneProjectDataAsset>(Asset("/Game/Data/Project"));
				Meta.ProjectDataAssetOpenCounter = 1;
				Meta.ProjectSettingsDataAssetOpenCounter = 2;
				Meta.SetProjectSettingsDataAsset(Cast<UCorvaneProjectSettingsDataAsset>(Asset("/Game/Data/Settings")));
				Meta.FixturesLibraryDataTable = Library;
				Meta.FixturesLibraryOpenCounter = 3;
				Meta.UserFixturesLibraryDataTable = Library;
				Meta.SceneItemActorParamsDataTable = Cast<UDataTable>(Asset("/Game/Data/SceneItemActorParamsDataTable"));
				Meta.SceneItemActorParamsDataTableOpenCounter = 4;
				Meta.FixturesLibrarySceneItemDataTable = Cast<UDataTable>(Asset("/Game/Data/FixturesLibrarySceneItemDataTable"));
				Meta.FixturesLibrarySceneItemDataTableOpenCounter = 5;
				Meta.GetIESsRef().Add(Profile);
				Meta.GetCUEsRef().Add(Cast<UCorvaneCUEDataAsset>(Asset("/Game/Data/CUE/Opening")));
				// Only a soft path is stored here; no asset is created at it.
				Meta.GetImportedMeshAssetsRef().Add(TSoftObjectPtr<UObject>(FSoftObjectPath("/Game/Data/Meshes/Stage.Stage")));
				Meta.SetUnrealEngineDataAsset(Cast<UCorvaneCVUEDataAsset>(Asset("/Game/Data/Geometry")));
				Meta.SetSelectedLevelSequencePath(FSoftObjectPath("/Game/Sequences/Night.Night"));
				Meta.SpawnProjectCounter = 6;
			}},
	};

	std::map<std::string, std::map<std::string, std::string>> Saved;
	for (const FCase& Case : Cases)
	{
		UObject* Object = NewAssetOfClass(Case.Class, Case.Package);
		if (Case.RowStruct)
		{
			// The row struct must be set before Fill, because AddRow and FillDataTable write rows
			// of that struct.
			Cast<UDataTable>(Object)->SetRowStruct(Case.RowStruct);
		}
		// Registered before Fill, so later cases can find this asset through Asset().
		Assets[Case.Package] = Object;
		Case.Fill(*Object);
		// The setters save at once; what was set directly afterwards is saved with everything else.
		Object->MarkPackageDirty();

		Saved[Case.Package] = AssetState(Object, false);
		const std::map<std::string, std::string> Defaults = DefaultState(Object, false);
		for (const auto& [Member, Json] : Saved[Case.Package])
		{
			// A member with no default key compares against an empty string.
			EXPECT_NE(Defaults.count(Member) ? Defaults.at(Member) : "", Json) << Case.Package << " " << Member << " is filled with a value of its own";
		}
	}
	ASSERT_TRUE(UEditorAssetLibrary::SaveDirtyPackages());
	// Forgets the filled objects, so each asset below is loaded again from its saved package.
	ForgetAssets();

	for (const FCase& Case : Cases)
	{
		const UObject* Loaded = UEditorAssetLibrary::LoadAsset(Case.Package);
		ASSERT_NE(Loaded, nullptr) << Case.Package;
		EXPECT_EQ(Loaded->GetClass(), Case.Class) << Case.Package;
		EXPECT_EQ(AssetState(Loaded, false), Saved[Case.Package]) << Case.Package;
		// Transient members must come back at their defaults, so no value set before saving may
		// reach the loaded asset through them.
		EXPECT_EQ(AssetState(Loaded, true), DefaultState(Loaded, true)) << Case.Package << ": transient members";
		if (Case.ExpectUnsavedAtDefaults)
		{
			Case.ExpectUnsavedAtDefaults(*Loaded);
		}
	}
}
