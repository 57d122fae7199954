/*
 * Exercises the command-line editor's spawn, move, set, delete, despawn and reset commands against
 * a temporary project, with most tests starting from init plus an import of the sample project.
 * The fixture's Editor helper runs each command as its own process, with "-C <project dir>" put in
 * front, and gets back its exit code, stdout and stderr. Results are checked by parsing the JSON
 * that the "level", "read" and "show" commands print. Level() turns the level listing into a map
 * keyed by label, and Location and Component pull one actor's translation or a named component out
 * of that JSON. The only state shared between runs is the project directory on disk, so the order
 * of commands in each test is its scenario.
 */
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "EditorHostRunner.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Components/SpotLightComponent.h"
#include "Serialization/JsonSerializer.h"
#include "Subsystems/UnrealEditorSubsystem.h"
#include "TestSupport.h"
#include "UObject/PackageFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <gtest/gtest.h>

// The level road end to end: the sample project imported, spawned, moved, tuned, deleted and
// cleaned up again, each step a run of corvane-editor as a user would type it.
namespace
{
// Object paths without the ".Name" suffix; the spawn output and the asset listing show the full
// form, e.g. SampleProject.SampleProject.
const std::string ProjectAsset = "/Game/CorvanePlugin/Data/SampleProject";
const std::string ParamsTable = "/Game/CorvanePlugin/Data/SceneItemActorParamsDataTable";
const std::string SettingsAsset = "/Game/CorvanePlugin/Data/CorvaneProjectSettingsDataAsset";
// The six item actors the sample yields; the tests add CVProject and CVRoot to them, which gives
// the 8 actors expected after a full spawn.
const char* const SpawnedLabels[] = {"Spot 1", "Spot 2", "Spot 3", "Wash 1", "Wash 2", "Pixel Line 1"};

// Returns null rather than a half-filled object when Text is not a JSON object, so callers can
// assert on the pointer before they index into it.
TSharedPtr<FJsonObject> ParseJson(const std::string& Text)
{
	TSharedPtr<FJsonObject> Object;
	return FJsonSerializer::Deserialize(FString(Text), Object) ? Object : nullptr;
}

// Takes the field names as arguments so any object with three numeric fields can be read as a
// vector, such as a Translation's X, Y and Z.
FVector ReadVector(const TSharedPtr<FJsonObject>& Object, const char* X, const char* Y, const char* Z)
{
	return FVector(Object->GetNumberField(X), Object->GetNumberField(Y), Object->GetNumberField(Z));
}

class SpawnCommandTests : public ::testing::Test
{
protected:
	// Arguments is taken by value so the "-C" pair can be inserted at the front without changing
	// the caller's list; every run aims at this fixture's own temporary project.
	FEditorRun Editor(std::vector<std::string> Arguments, const std::string& Input = "")
	{
		Arguments.insert(Arguments.begin(), {"-C", Project.Path().string()});
		return RunEditor(Arguments, ".", Input);
	}

	// init, the sample project and its fixtures library imported.
	void ImportSample()
	{
		ASSERT_EQ(Editor({"init"}).ExitCode, 0);
		// One import run takes both the project file and its fixtures library.
		const FEditorRun Import = Editor({"import", SourcePath("Content/Samples/SampleProject.cv"), SourcePath("Content/Samples/SampleFixtures.cvlib")});
		ASSERT_EQ(Import.ExitCode, 0) << Import.Err;
	}

	void Spawn()
	{
		const FEditorRun Run = Editor({"spawn", ProjectAsset});
		ASSERT_EQ(Run.ExitCode, 0) << Run.Err;
	}

	// The level's actors by label; a label carried twice fails the test.
	TMap<FString, TSharedPtr<FJsonObject>> Level()
	{
		// Uses EXPECT rather than ASSERT so a failed listing is recorded and the helper still
		// returns, handing back an empty map.
		TMap<FString, TSharedPtr<FJsonObject>> Actors;
		const FEditorRun Run = Editor({"level"});
		EXPECT_EQ(Run.ExitCode, 0) << Run.Err;
		const TSharedPtr<FJsonObject> Json = ParseJson(Run.Out);
		EXPECT_TRUE(Json) << Run.Out;
		if (!Json)
		{
			return Actors;
		}
		for (const TSharedPtr<FJsonValue>& Value : Json->GetArrayField("Actors"))
		{
			const FString Label = Value->AsObject()->GetStringField("Label");
			// A duplicate label is recorded as a failure; TMap::Add then replaces the earlier
			// entry, so the map keeps the last actor with that label.
			EXPECT_FALSE(Actors.Contains(Label)) << "two actors labelled " << *Label;
			Actors.Add(Label, Value->AsObject());
		}
		return Actors;
	}

	// Reads Transform.Translation, which is the actor location as the level listing prints it.
	static FVector Location(const TSharedPtr<FJsonObject>& Actor)
	{
		return ReadVector(Actor->GetObjectField("Transform")->GetObjectField("Translation"), "X", "Y", "Z");
	}

	// Linear search for an exact Name match; returns null when nothing matches, and the tests
	// assert on that null.
	static TSharedPtr<FJsonObject> Component(const TSharedPtr<FJsonObject>& Actor, const char* Name)
	{
		for (const TSharedPtr<FJsonValue>& Value : Actor->GetArrayField("Components"))
		{
			if (Value->AsObject()->GetStringField("Name") == Name)
			{
				return Value->AsObject();
			}
		}
		return nullptr;
	}

	// A fresh directory for each test instance, so the tests share no project, level or assets.
	FTempDirectory Project;
};
} // namespace

TEST_F(SpawnCommandTests, SpawnLaysOutTheSampleWhereTheDesignerPutItAndASecondSpawnDuplicatesNothing)
{
	ImportSample();
	const FEditorRun First = Editor({"spawn", ProjectAsset});
	ASSERT_EQ(First.ExitCode, 0) << First.Err;
	// Checks the item count and the full object path of the spawned project in one message.
	EXPECT_NE(First.Out.find("spawned 6 actors of /Game/CorvanePlugin/Data/SampleProject.SampleProject"), std::string::npos) << First.Out;

	// Where the designer's file puts each item: (PosX, -PosY, PosZ).
	const TSharedPtr<FJsonObject> Read = ParseJson(RunEditor({"read", SourcePath("Content/Samples/SampleProject.cv")}).Out);
	ASSERT_TRUE(Read);
	// The designer's coordinates flip the sign of Y: an item with PosY 200 is expected at Y -200.
	TMap<FString, FVector> DesignedLocations;
	for (const TSharedPtr<FJsonValue>& Item : Read->GetObjectField("Scene")->GetObjectField("SceneItems")->GetArrayField("SceneItems"))
	{
		const TSharedPtr<FJsonObject> Transform = Item->AsObject()->GetObjectField("Transform");
		DesignedLocations.Add(Item->AsObject()->GetStringField("Name"), FVector(Transform->GetNumberField("PosX"), -Transform->GetNumberField("PosY"), Transform->GetNumberField("PosZ")));
	}

	// Run 0 checks the first spawn and then spawns again; run 1 repeats every check, so the second
	// spawn must replace actors rather than add to them, and Level's duplicate check catches any
	// twin.
	for (int32 Run = 0; Run < 2; ++Run)
	{
		TMap<FString, TSharedPtr<FJsonObject>> Actors = Level();
		// 2 + 6 = 8: the project actor, the root and one actor per item.
		EXPECT_EQ(Actors.Num(), 2 + static_cast<int32>(std::size(SpawnedLabels))) << "the project actor, the root and one actor per item, run " << Run;
		ASSERT_TRUE(Actors.Contains("CVProject") && Actors.Contains("CVRoot"));
		for (const char* Label : SpawnedLabels)
		{
			ASSERT_TRUE(Actors.Contains(Label)) << Label;
			const TSharedPtr<FJsonObject> Actor = Actors.FindRef(Label);
			const TArray<TSharedPtr<FJsonValue>> Tags = Actor->GetArrayField("Tags");
			// Exactly two tags, the spawn-project tag first and then the actor's own label.
			ASSERT_EQ(Tags.Num(), 2) << Label;
			EXPECT_EQ(Tags[0]->AsString(), "CVP_SpawnProject");
			EXPECT_EQ(Tags[1]->AsString(), Label);
			// Labels starting with "Pixel" are spline items: they are filed in another folder and
			// their location is not compared, only the spread of their pixels.
			const bool bSpline = FString(Label).StartsWith("Pixel");
			EXPECT_EQ(Actor->GetStringField("FolderPath"), bSpline ? "CorvanePlugin/SplineFixtures" : "CorvanePlugin/SingleFixtures") << Label;
			EXPECT_TRUE(Component(Actor, "CorvaneSceneItemDMXComponent_0")) << Label;
			if (!bSpline)
			{
				ASSERT_TRUE(DesignedLocations.Contains(Label));
				EXPECT_TRUE(Location(Actor).Equals(DesignedLocations.FindRef(Label), 1e-4)) << Label;
			}
		}
		// The pixel line: one pixel per sample along its spline, none at the same place.
		TArray<FVector> Pixels;
		for (const TSharedPtr<FJsonValue>& Value : Actors.FindRef("Pixel Line 1")->GetArrayField("Components"))
		{
			// Pixel components are recognised by the "Pixel_" name prefix, and their relative
			// translations are collected in component order.
			if (Value->AsObject()->GetStringField("Name").StartsWith("Pixel_"))
			{
				Pixels.Add(ReadVector(Value->AsObject()->GetObjectField("RelativeTransform")->GetObjectField("Translation"), "X", "Y", "Z"));
			}
		}
		ASSERT_GT(Pixels.Num(), 1);
		// The first and last pixels must lie more than 1e-3 apart, so the line is not collapsed
		// onto a single point.
		EXPECT_GT((Pixels.Last() - Pixels[0]).Size(), 1e-3);
		if (Run == 0)
		{
			Spawn();
		}
	}
}

TEST_F(SpawnCommandTests, MovingTheRootCarriesTheProjectAndTheNextRunKeepsItThere)
{
	ImportSample();
	Spawn();
	TMap<FString, TSharedPtr<FJsonObject>> Before = Level();
	// The net transform the three moves below should leave: yaw 90 at (100, -20, 5).
	const FTransform Root(FRotator(0.0, 90.0, 0.0), FVector(100, -20, 5));
	// Each move is a run of its own; the same turn twice turns once.
	for (const std::vector<std::string>& Move : {std::vector<std::string>{"--location", "100,-20,5"}, {"--rotation", "0,90,0"}, {"--rotation", "0,90,0"}})
	{
		// Each move is its own editor run; the second "--rotation 0,90,0" must leave the yaw at
		// 90, so rotation is set, not added.
		std::vector<std::string> Arguments = {"move", "CVRoot"};
		Arguments.insert(Arguments.end(), Move.begin(), Move.end());
		const FEditorRun Run = Editor(Arguments);
		ASSERT_EQ(Run.ExitCode, 0) << Run.Err;
	}

	for (int32 Run = 0; Run < 2; ++Run)
	{
		TMap<FString, TSharedPtr<FJsonObject>> After = Level();
		// The root carries the moved transform exactly, so the tolerance is tight.
		EXPECT_TRUE(Location(After.FindRef("CVRoot")).Equals(Root.GetTranslation(), 1e-6));
		for (const char* Label : SpawnedLabels)
		{
			// Each item is expected at Root applied to its location before the move; for example
			// an item at (10, 0, 0) turns to (0, 10, 0) under yaw 90 and shifts to (100, -10, 5).
			EXPECT_TRUE(Location(After.FindRef(Label)).Equals(Root.TransformPosition(Location(Before.FindRef(Label))), 1e-3)) << Label << " in run " << Run;
		}
		// The open editor ticks: the root's stored transform makes it re-apply, without moving twice.
		ASSERT_EQ(Editor({"tick", "2"}).ExitCode, 0);
	}

	// An edit of the stored root transform takes the root and the project along, and a new spawn
	// puts the root where it was left.
	ASSERT_EQ(Editor({"set", SettingsAsset, "ProjectRootTransform.Translation", R"({"X": 500, "Y": 0, "Z": 0})"}).ExitCode, 0);
	// Only the translation was edited, so the yaw of 90 from the earlier moves is kept.
	const FTransform Edited(FRotator(0.0, 90.0, 0.0), FVector(500, 0, 0));
	// The first pass checks the edit alone; the second spawns again and expects the root and Spot
	// 1 at the same edited place.
	for (const bool bRespawn : {false, true})
	{
		if (bRespawn)
		{
			Spawn();
		}
		TMap<FString, TSharedPtr<FJsonObject>> After = Level();
		EXPECT_TRUE(Location(After.FindRef("CVRoot")).Equals(Edited.GetTranslation(), 1e-6));
		EXPECT_TRUE(Location(After.FindRef("Spot 1")).Equals(Edited.TransformPosition(Location(Before.FindRef("Spot 1"))), 1e-3)) << (bRespawn ? "spawned again" : "edited");
	}
}

TEST_F(SpawnCommandTests, TableDetailsAndComponentEditsReachTheSpawnedActors)
{
	ImportSample();
	Spawn();
	// The row's bSetByTable flag is set before its Intensity.
	ASSERT_EQ(Editor({"set", ParamsTable, "Spot 1.bSetByTable", "true"}).ExitCode, 0);
	const FEditorRun Table = Editor({"set", ParamsTable, "Spot 1.Intensity", "1234"});
	ASSERT_EQ(Table.ExitCode, 0) << Table.Err;
	// "Spot 2.SpotLight" addresses a component as Label.Component.
	const FEditorRun Cone = Editor({"set", "Spot 2.SpotLight", "OuterConeAngle", "33"});
	ASSERT_EQ(Cone.ExitCode, 0) << Cone.Err;
	// The preview colour is set to yellow (1, 1, 0, 1) as a whole, then its R channel alone is set
	// to 0, which should leave green.
	const FEditorRun Preview = Editor({"set", "CVProject", "EditorColorPreview", R"({"R": 1, "G": 1, "B": 0, "A": 1})"});
	ASSERT_EQ(Preview.ExitCode, 0) << Preview.Err;
	// One channel edited on its own recolours too.
	const FEditorRun Channel = Editor({"set", "CVProject", "EditorColorPreview.R", "0"});
	ASSERT_EQ(Channel.ExitCode, 0) << Channel.Err;

	TMap<FString, TSharedPtr<FJsonObject>> Actors = Level();
	EXPECT_EQ(Component(Actors.FindRef("Spot 1"), "SpotLight")->GetNumberField("Intensity"), 1234) << "the table's row applies to its actor";
	EXPECT_NE(Component(Actors.FindRef("Spot 2"), "SpotLight")->GetNumberField("Intensity"), 1234) << "and to no other";
	EXPECT_EQ(Component(Actors.FindRef("Spot 2"), "SpotLight")->GetNumberField("OuterConeAngle"), 33);
	// Light colours are on a 0–255 scale (G 255), while the pixel material parameter below is on a
	// 0–1 scale (G 1).
	for (const char* Label : {"Spot 3", "Wash 1"})
	{
		// Spot items carry a SpotLight component and wash items a RectLight.
		const TSharedPtr<FJsonObject> Light = Component(Actors.FindRef(Label), FString(Label).StartsWith("Spot") ? "SpotLight" : "RectLight");
		ASSERT_TRUE(Light) << Label;
		const TSharedPtr<FJsonObject> Color = Light->GetObjectField("LightColor");
		EXPECT_EQ(Color->GetNumberField("R"), 0) << Label;
		EXPECT_EQ(Color->GetNumberField("G"), 255) << Label;
	}
	const TSharedPtr<FJsonObject> Pixel = Component(Actors.FindRef("Pixel Line 1"), "Pixel_0");
	ASSERT_TRUE(Pixel);
	EXPECT_EQ(Pixel->GetObjectField("Material")->GetObjectField("VectorParameters")->GetObjectField("Color")->GetNumberField("G"), 1);

	// The table as its editor shows it: every row, in row order, each field by its own name.
	const FEditorRun Show = Editor({"show", ParamsTable});
	ASSERT_EQ(Show.ExitCode, 0) << Show.Err;
	const TSharedPtr<FJsonObject> Shown = ParseJson(Show.Out);
	ASSERT_TRUE(Shown) << Show.Out;
	EXPECT_EQ(Shown->GetStringField("RowStruct"), "/Script/CorvanePlugin.CorvaneSceneItemActorParamsDataTableRow");
	const TSharedPtr<FJsonObject> Rows = Shown->GetObjectField("Rows");
	ASSERT_TRUE(Rows && Rows->HasField("Spot 1") && Rows->HasField("Pixel Line 1")) << Show.Out;
	EXPECT_EQ(Rows->GetObjectField("Spot 1")->GetNumberField("Intensity"), 1234);
	EXPECT_TRUE(Rows->GetObjectField("Spot 1")->GetBoolField("bSetByTable"));
	EXPECT_NE(Rows->GetObjectField("Spot 2")->GetNumberField("Intensity"), 1234);
	// Row order is checked on the raw text: the key "Spot 1" must come before "Spot 2".
	EXPECT_LT(Show.Out.find("\"Spot 1\": {"), Show.Out.find("\"Spot 2\": {"));
}

TEST_F(SpawnCommandTests, DeleteDespawnAndResetLeaveWhatTheyShould)
{
	ImportSample();
	Spawn();
	// Deleting one item actor takes only that actor; its neighbour stays.
	const FEditorRun Delete = Editor({"delete", "Spot 3"});
	ASSERT_EQ(Delete.ExitCode, 0) << Delete.Err;
	TMap<FString, TSharedPtr<FJsonObject>> Actors = Level();
	EXPECT_FALSE(Actors.Contains("Spot 3"));
	EXPECT_TRUE(Actors.Contains("Spot 2"));

	// Deleting the project actor despawns its project.
	ASSERT_EQ(Editor({"delete", "CVProject"}).ExitCode, 0);
	// Deleting the project actor empties the whole level, the root included.
	EXPECT_EQ(Level().Num(), 0);

	Spawn();
	// A plain despawn removes the root and the items but keeps the project actor, so one actor is
	// left.
	ASSERT_EQ(Editor({"despawn"}).ExitCode, 0);
	Actors = Level();
	EXPECT_EQ(Actors.Num(), 1);
	EXPECT_TRUE(Actors.Contains("CVProject")) << "the project actor stays";
	ASSERT_EQ(Editor({"despawn", "--destroy-project-actor"}).ExitCode, 0);
	EXPECT_EQ(Level().Num(), 0);

	Spawn();
	// "" runs reset with no answer flag and the empty default input; "--no" declines outright.
	// Both must warn on stderr, report that nothing changed, and keep all 8 actors and the project
	// asset.
	for (const char* Answer : {"", "--no"})
	{
		std::vector<std::string> Arguments = {"reset"};
		// The empty literal's first character is '\0', so no flag is added in that pass.
		if (*Answer)
		{
			// Answer flags go before the command, like "--yes" below.
			Arguments.insert(Arguments.begin(), Answer);
		}
		const FEditorRun Declined = Editor(Arguments);
		EXPECT_EQ(Declined.ExitCode, 0) << Answer;
		EXPECT_NE(Declined.Err.find("Complete removal of all input project data."), std::string::npos) << Declined.Err;
		EXPECT_NE(Declined.Out.find("nothing was changed"), std::string::npos) << Declined.Out;
		EXPECT_EQ(Level().Num(), 8) << Answer;
		EXPECT_NE(Editor({"assets"}).Out.find("SampleProject.SampleProject"), std::string::npos) << Answer;
	}
	const FEditorRun Reset = Editor({"--yes", "reset"});
	ASSERT_EQ(Reset.ExitCode, 0) << Reset.Err;
	EXPECT_EQ(Level().Num(), 0);
	const std::string Assets = Editor({"assets"}).Out;
	// Each name ends in a dot so that it matches only the object path form "Name.Name" in the
	// listing.
	for (const char* Gone : {"SampleProject.", "CorvaneProjectMetaDataAsset.", "SceneItemActorParamsDataTable.", "CorvaneProjectSettingsDataAsset."})
	{
		EXPECT_EQ(Assets.find(Gone), std::string::npos) << Gone << " in " << Assets;
	}
}

TEST_F(SpawnCommandTests, AResetThatCannotDeleteTheAssetsFailsAndKeepsThem)
{
	ImportSample();
	Spawn();
	const std::filesystem::path Data = Project.Path() / "Content/CorvanePlugin/Data";
	// This runner builds its own argument list, so "-C" and the project path are passed by hand;
	// the Data folder is made read-only for the run.
	const FEditorRun Reset = RunEditorWithoutWriteAccessTo({"-C", Project.Path().string(), "--yes", "reset"}, Project.Path(), Data);
	EXPECT_EQ(Reset.ExitCode, 1) << Reset.Err;
	// The message must name the object and the exact file that could not be removed.
	EXPECT_NE(Reset.Err.find("SampleProject.SampleProject is kept: its file '" + (Data / "SampleProject.asset").string() + "' cannot be deleted"), std::string::npos)
		<< Reset.Err;
	EXPECT_NE(Reset.Err.find("corvane-editor: full reset failed"), std::string::npos) << Reset.Err;
	// Nothing may be reported as deleted when the reset fails.
	EXPECT_EQ(Reset.Out.find("deleted"), std::string::npos) << Reset.Out;
	const std::string Assets = Editor({"assets"}).Out;
	for (const char* Kept : {"SampleProject.", "CorvaneProjectMetaDataAsset.", "CorvaneProjectSettingsDataAsset."})
	{
		EXPECT_NE(Assets.find(Kept), std::string::npos) << Kept << " in " << Assets;
	}
	// What is kept still works: the project spawns again.
	Spawn();
	// The kept assets still spawn the full 8 actors.
	EXPECT_EQ(Level().Num(), 8);
}

TEST_F(SpawnCommandTests, CommandsThatCannotRunSayWhyAndChangeNothing)
{
	struct FCase
	{
		std::vector<std::string> Arguments;
		int ExitCode;
		const char* Error;
	};
	// Exit code 2 marks move arguments that are malformed or out of range; 1 marks a missing
	// target or a value that is refused. Cases run in order: the four spawn cases need an empty
	// level, and the "move Nobody" case triggers a spawn before it.
	const FCase Cases[] = {
		{{"spawn"}, 1, "there is no current project: name the project data asset to spawn (corvane-editor spawn PROJECT_ASSET"},
		{{"spawn", "/Game/CorvanePlugin/Data/Missing"}, 1, "no asset at '/Game/CorvanePlugin/Data/Missing'"},
		{{"spawn", SettingsAsset}, 1, "not a project data asset"},
		{{"spawn", "/Script/CorvanePlugin.CorvaneProjectDataAsset"}, 1, "no asset at"},
		{{"move", "Nobody", "--location", "1,2,3"}, 1, "no actor labelled 'Nobody'"},
		{{"move", "CVRoot", "--location", "1,2"}, 2, "three numbers"},
		{{"move", "CVRoot", "--scale", "nan,1,1"}, 2, "three numbers"},
		{{"move", "CVRoot", "--rotation", "1,2,3x"}, 2, "three numbers"},
		// Finite, but what hangs under the root could no longer be composed or taken apart.
		{{"move", "CVRoot", "--scale", "1e200,1e200,1e200"}, 2, "would put 'CVRoot' beyond the transforms the editor can work with"},
		{{"move", "CVRoot", "--scale", "1e-200,1,1"}, 2, "no scale nearer to 0 than 1e-150"},
		{{"move", "CVRoot", "--location", "1e308,0,0"}, 2, "beyond the transforms"},
		// A float would become infinite (and show as null).
		{{"set", ParamsTable, "Spot 1.AttenuationRadius", "1e300"}, 1, "AttenuationRadius expects a finite number"},
		{{"set", "Spot 1.SpotLight", "Intensity", "1e39"}, 1, "Intensity expects a finite number"},
		{{"delete", "Nobody"}, 1, "no actor labelled 'Nobody'"},
		{{"delete", ""}, 1, "no actor labelled ''"},
		{{"set", "Spot 1.Nothing", "Intensity", "1"}, 1, "actor 'Spot 1' has no component 'Nothing'"},
		{{"set", ParamsTable, "Nobody.Intensity", "1"}, 1, "has no row"},
		{{"set", ParamsTable, "Spot 1.Nothing", "1"}, 1, "has no property 'Nothing'"},
		{{"call", "CVRoot", "SpawnProject"}, 1, "has no button 'SpawnProject'"},
	};
	ImportSample();
	for (const FCase& Case : Cases)
	{
		// Matched on that case's exact argument list, so moving or editing that case also moves
		// the point at which the level gets spawned.
		if (Case.Arguments == std::vector<std::string>{"move", "Nobody", "--location", "1,2,3"})
		{
			Spawn(); // the first cases need an empty level, the rest a spawned one
		}
		// The level listing is taken before and after each failing run and compared as raw text,
		// so a refused command must leave the saved level exactly as it was.
		const std::string LevelBefore = Editor({"level"}).Out;
		const FEditorRun Run = Editor(Case.Arguments);
		EXPECT_EQ(Run.ExitCode, Case.ExitCode) << Case.Arguments[0] << " " << Case.Arguments[1] << ": " << Run.Err;
		EXPECT_NE(Run.Err.find(Case.Error), std::string::npos) << Run.Err;
		EXPECT_EQ(Editor({"level"}).Out, LevelBefore) << Case.Arguments[0] << " " << Case.Arguments[1];
	}
}

// Labels the level does not make unique or that hold dots: an ambiguous one is refused with the
// candidates' paths, and every actor stays reachable by its path.
TEST_F(SpawnCommandTests, OddLabelsAreResolvedOrRefusedWithTheCandidates)
{
	// This test builds its level in-process instead of importing: two actors labelled "Twin" and
	// one labelled "Dot.ted".
	ASSERT_EQ(Editor({"init"}).ExitCode, 0);
	FString Paths[2];
	{
		ProcessNewlyLoadedUObjects();
		UWorld* World = UWorld::CreateWorld(EWorldType::Editor, FLevelFile::GetLevelPackageName(), "Level");
		for (FString& Path : Paths)
		{
			// Each twin gets a registered root component so that SetActorLocation can succeed and
			// its path can be recorded.
			AActor* Twin = World->SpawnActor<AActor>();
			Twin->SetActorLabel("Twin");
			USceneComponent* Root = NewObject<USceneComponent>(Twin, "Root");
			Twin->SetRootComponent(Root);
			Twin->AddInstanceComponent(Root);
			Root->RegisterComponent();
			ASSERT_TRUE(Twin->SetActorLocation(FVector(1, 2, 3)));
			Path = Twin->GetPathName();
		}
		// "Dot.ted" gets no root component, so a move that finds it fails with a message that
		// names it.
		World->SpawnActor<AActor>()->SetActorLabel("Dot.ted");
		// Saved to the project's level file, which every later editor run loads.
		ASSERT_TRUE(SavePackage(World->GetPackage(), FLevelFile::GetLevelFilename(FString(Project.Path().string()))));
		World->GetPackage()->MarkAsGarbage();
		// The in-process world is discarded after saving; the editor runs below see only the saved
		// file.
		CollectGarbage();
	}
	const FEditorRun Ambiguous = Editor({"move", "Twin", "--location", "0,0,0"});
	EXPECT_EQ(Ambiguous.ExitCode, 1);
	// The refusal gives the count and both candidates' paths.
	EXPECT_NE(Ambiguous.Err.find("2 actors are labelled 'Twin'"), std::string::npos) << Ambiguous.Err;
	for (const FString& Path : Paths)
	{
		EXPECT_NE(Ambiguous.Err.find(Path.ToStdString()), std::string::npos) << Ambiguous.Err;
	}
	// "Twin.Root" is refused as well, since its owner label matches two actors.
	EXPECT_EQ(Editor({"set", "Twin.Root", "RelativeLocation", R"({"X": 9})"}).ExitCode, 1) << "the owner of Label.Component is ambiguous too";

	// A full path picks out one twin even though its label is shared.
	const FEditorRun ByPath = Editor({"move", Paths[1].ToStdString(), "--location", "7,8,9"});
	ASSERT_EQ(ByPath.ExitCode, 0) << ByPath.Err;
	const FEditorRun Dotted = Editor({"move", "Dot.ted", "--location", "1,1,1"});
	EXPECT_EQ(Dotted.ExitCode, 1);
	// The dotted label is matched whole rather than split into label "Dot" and component "ted";
	// this is shown by reaching the rootless-actor error.
	EXPECT_NE(Dotted.Err.find("'Dot.ted' has no root component"), std::string::npos) << Dotted.Err << " (a label with a dot is found whole)";

	const FEditorRun Run = Editor({"level"});
	const TSharedPtr<FJsonObject> Json = ParseJson(Run.Out);
	ASSERT_TRUE(Json) << Run.Out;
	for (const TSharedPtr<FJsonValue>& Value : Json->GetArrayField("Actors"))
	{
		const TSharedPtr<FJsonObject> Actor = Value->AsObject();
		if (Actor->GetStringField("Label") == "Twin")
		{
			// Only the twin at Paths[1] moved to (7, 8, 9); the other keeps (1, 2, 3).
			const FVector Expected = Actor->GetStringField("Path") == Paths[1] ? FVector(7, 8, 9) : FVector(1, 2, 3);
			EXPECT_TRUE(Location(Actor).Equals(Expected, 1e-9)) << *Actor->GetStringField("Path");
		}
	}
}

// A level file that cannot be read: spawning goes on in an empty level, says so, and keeps the
// damaged file beside the new level.
TEST_F(SpawnCommandTests, ADamagedLevelFileIsKeptAndSpawningGoesOn)
{
	ImportSample();
	const FString LevelFile = FLevelFile::GetLevelFilename(FString(Project.Path().string()));
	// Overwrites the saved level with bytes that are not a level before the first spawn.
	Project.WriteFile("Saved/Level.cvlevel", "not a level");
	const FEditorRun Run = Editor({"spawn", ProjectAsset});
	ASSERT_EQ(Run.ExitCode, 0) << Run.Err;
	// The warning names the damaged level file.
	EXPECT_NE(Run.Err.find(LevelFile.ToStdString()), std::string::npos) << Run.Err;
	std::ifstream Kept((LevelFile + ".damaged").ToStdString());
	const std::string KeptBytes((std::istreambuf_iterator<char>(Kept)), std::istreambuf_iterator<char>());
	// The damaged file is kept under the ".damaged" name with its bytes unchanged.
	EXPECT_EQ(KeptBytes, "not a level");
	// The spawn then fills a fresh level with all 8 actors.
	EXPECT_EQ(Level().Num(), 8);
}

// An edit that changes no actor of the level does not write the level: with the level file
// damaged, the table's only listener is not in the (empty) level, and the damaged file stays.
TEST_F(SpawnCommandTests, ATableEditThatChangesNoActorLeavesADamagedLevelFileAlone)
{
	ImportSample();
	Spawn();
	const FString LevelFile = FLevelFile::GetLevelFilename(FString(Project.Path().string()));
	// Damages the level only after the spawn, so the table listener lives only in the saved level,
	// which now cannot be read.
	Project.WriteFile("Saved/Level.cvlevel", "not a level");
	const FEditorRun Run = Editor({"set", ParamsTable, "Spot 1.Intensity", "800"});
	ASSERT_EQ(Run.ExitCode, 0) << Run.Err;
	std::ifstream Level(LevelFile.ToStdString());
	EXPECT_EQ(std::string((std::istreambuf_iterator<char>(Level)), std::istreambuf_iterator<char>()), "not a level");
	// With no actor changed, the level is neither rewritten nor moved aside.
	EXPECT_FALSE(std::filesystem::exists((LevelFile + ".damaged").ToStdString()));
}

// A warning of the message log reports one item: the spawn goes on without it, prints the log and
// succeeds. The spawned project became the current one, so a bare spawn spawns it again.
TEST_F(SpawnCommandTests, ASpawnThatWarnsPrintsTheLogAndSucceeds)
{
	ImportSample();
	Spawn();
	ASSERT_EQ(Editor({"set", ParamsTable, "Spot 1.bUseSceneItemActorClass", "true"}).ExitCode, 0);
	// The row now asks for its own actor class and the class is null, so spawning that item warns.
	ASSERT_EQ(Editor({"set", ParamsTable, "Spot 1.SceneItemActorClass", "null"}).ExitCode, 0);
	// A bare spawn reuses the project that the earlier spawn made current.
	const FEditorRun Run = Editor({"spawn"});
	EXPECT_EQ(Run.ExitCode, 0) << Run.Err;
	EXPECT_NE(Run.Out.find("CorvaneProjectActor: Warning: Actor Class is invalid for '0':'Spot 1':"), std::string::npos) << Run.Out;
	// Spot 1 is left out, so 5 of the 6 items are spawned and the run still exits 0.
	EXPECT_NE(Run.Out.find("spawned 5 actors of /Game/CorvanePlugin/Data/SampleProject.SampleProject"), std::string::npos) << Run.Out;
	TMap<FString, TSharedPtr<FJsonObject>> Actors = Level();
	EXPECT_FALSE(Actors.Contains("Spot 1"));
	EXPECT_TRUE(Actors.Contains("Spot 2"));
}
