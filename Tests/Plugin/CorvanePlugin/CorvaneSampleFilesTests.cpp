/*
 * Reads the sample project and fixtures library shipped with the plugin through FCorvaneXMLReader.
 * The tests then check that the contents hang together: scene items link to path fixtures, path
 * fixtures link to library entries, and the project writes out as JSON through reflection. The
 * test fixture collects message dialogs in Dialogs and fails any test that showed one, so each
 * sample must read without a message.
 */
#include "Project/CorvaneProject.h"
#include "Project/CorvaneXMLReader.h"

#include "Misc/MessageDialog.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
FFilePath SamplePath(const char* FileName)
{
	// The samples ship in the plugin's content folder, two levels above the test data.
	return FFilePath{FString(CORVANE_TEST_DATA_DIR "/../../Content/Samples/") + FileName};
}

class CorvaneSampleFilesTests : public testing::Test
{
protected:
	// Dialogs is declared before DialogScope, so it is built before the scope receives it and is
	// destroyed after it.
	CorvaneSampleFilesTests() : DialogScope(Dialogs) {}

	// This runs after each test body, so any dialog the reader showed, such as its invalid-markup
	// message, fails the test.
	void TearDown() override { EXPECT_TRUE(Dialogs.GetShownDialogs().IsEmpty()); }

	FScriptedMessageDialogBackend Dialogs;
	FScopedMessageDialogBackend DialogScope;
};
} // namespace

// The demo spawns what the sample project links together; a broken link would leave a fixture
// without its patch or its type.
TEST_F(CorvaneSampleFilesTests, SampleProjectLinksEveryItemToItsPathFixtureAndType)
{
	FCorvaneProject Project;
	ASSERT_TRUE(FCorvaneXMLReader::ReadProject(SamplePath("SampleProject.cv"), Project));
	const FCorvanePathFixtures& Path = Project.Path.Fixtures;
	// These must hold before the loop runs; otherwise an empty sample would let every per-item
	// check pass without checking anything.
	ASSERT_FALSE(Project.Scene.SceneItems.SceneItems.IsEmpty());
	ASSERT_FALSE(Path.FixtureSplines.IsEmpty());

	std::set<ECorvaneSceneItemType> Types;
	for (const FCorvaneSceneItem& Item : Project.Scene.SceneItems.SceneItems)
	{
		SCOPED_TRACE(Item.Name.ToStdString());
		Types.insert(Item.Type);
		const FCorvanePathFixture* Fixture = Path.FindFixtureByPatchToPoint(Item.PatchToPoint);
		const FCorvanePathFixtureSpline* Spline = Path.FindFixtureSplineByPatchToPoint(Item.PatchToPoint);
		// An item's PatchToPoint must name either a single fixture or a spline fixture; the two
		// lookups search separate arrays.
		ASSERT_TRUE(Fixture || Spline);
		// The cast gives both branches the common base type, which the conditional operator needs
		// because the two fixture kinds are different classes.
		const FCorvanePathFixtureBase& Linked = Fixture ? static_cast<const FCorvanePathFixtureBase&>(*Fixture) : *Spline;
		const FCorvaneBeamSettings& Beam = Fixture ? Fixture->BeamSettings : Spline->BeamSettings;
		// FString::Equals compares case-sensitively by default, so the item's name must match its
		// fixture's name exactly.
		EXPECT_TRUE(Linked.Name.Equals(Item.Name));
		EXPECT_TRUE(Linked.bEnable);
		// The linked fixture's beam code must map to the same kind the scene item records, for
		// example '2' to Spotlight.
		EXPECT_EQ(FCorvaneBeamSettings::GetSceneItemTypeByType(Beam.Type), Item.Type);
		EXPECT_NE(Project.FixturesLibrary.FindLibraryFixtureByGuid(Linked.Id), nullptr);
		if (Spline)
		{
			// A spline item holds its own point list, which must have at least two points and as
			// many as the path's spline.
			EXPECT_GE(Item.Spline.Points.Num(), 2);
			EXPECT_EQ(Item.Spline.Points.Num(), Spline->Spline.Points.Num());
		}
	}
	// Exactly the three kinds that have beam codes appear.
	EXPECT_EQ(Types, (std::set{ECorvaneSceneItemType::Spotlight, ECorvaneSceneItemType::Wallwasher, ECorvaneSceneItemType::Pixel}));
	EXPECT_GT(Project.Scene.MainCamera.FOVDeg, 1.0);
}

TEST_F(CorvaneSampleFilesTests, SampleLibraryHoldsDistinctTypesFromEveryPlace)
{
	FCorvaneFixturesLibrary Library;
	ASSERT_TRUE(FCorvaneXMLReader::ReadFixturesLibrary(SamplePath("SampleFixtures.cvlib"), Library));
	// Six fixtures with six distinct valid GUIDs, so every GUID lookup into this library is
	// unambiguous.
	ASSERT_EQ(Library.Fixtures.Num(), 6);
	std::set<FGuid> Guids;
	for (const FCorvaneLibraryFixture& Fixture : Library.Fixtures)
	{
		EXPECT_TRUE(Fixture.Guid.IsValid()) << Fixture.Name.ToStdString();
		EXPECT_FALSE(Fixture.Channels.IsEmpty()) << Fixture.Name.ToStdString();
		Guids.insert(Fixture.Guid);
	}
	EXPECT_EQ(Guids.size(), 6u);
	// Indices follow the reader's collection order: led fixtures, grouped ones included, then
	// plain fixtures, then private ones. Rearranging the sample file moves them.
	EXPECT_EQ(Library.Fixtures[1].Name.ToStdString(), "Demo_Bar_4x_RGB") << "the group under ledfixtures is read";
	EXPECT_EQ(Library.Fixtures.Last().Name.ToStdString(), "Demo_Strobe") << "the private fixtures come last";
}

// What the host prints for a read project: reflected names, enumerations by name, GUIDs in the
// row-name form.
TEST_F(CorvaneSampleFilesTests, ProjectDumpsAsJsonWithReflectedNames)
{
	FCorvaneProject Project;
	ASSERT_TRUE(FCorvaneXMLReader::ReadProject(SamplePath("SampleProject.cv"), Project));
	FString Text;
	FJsonWriter Writer(Text);
	// WriteJsonObject walks the reflected properties, so keys are reflected names; the text is
	// parsed back so its fields can be inspected.
	FCorvaneProject::StaticStruct()->WriteJsonObject(Writer, &Project);
	TSharedPtr<FJsonObject> Json;
	ASSERT_TRUE(FJsonSerializer::Deserialize(Text, Json));

	const FJsonObject& Fixture = *Json->GetObjectField("Path")->GetObjectField("Fixtures")->GetArrayField("Fixtures")[0]->AsObject();
	// The first path fixture is numbered 0, its position among the list's children.
	EXPECT_EQ(Fixture.GetNumberField("PatchToPoint"), 0.0);
	bool bEnable = false;
	EXPECT_TRUE(Fixture.TryGetBoolField("bEnable", bEnable) && bEnable);
	EXPECT_EQ(Fixture.GetStringField("Id").ToStdString(), "8e1f4c2a-5b3d-4a7e-9f10-2c6d8b4e1a01");
	// The beam type stays a string field, whereas scene item types below are enumerations written
	// by entry name.
	EXPECT_EQ(Fixture.GetObjectField("BeamSettings")->GetStringField("Type").ToStdString(), "2");

	const FJsonObject& Item = *Json->GetObjectField("Scene")->GetObjectField("SceneItems")->GetArrayField("SceneItems")[0]->AsObject();
	EXPECT_EQ(Item.GetStringField("Type").ToStdString(), "Spotlight");
	// Enumerations are written by entry name, so light type value 1 appears as Type1.
	EXPECT_EQ(Item.GetObjectField("FixtureLight")->GetStringField("Type").ToStdString(), "Type1");
	EXPECT_EQ(Item.GetObjectField("Transform")->GetNumberField("PosX"), -3.0);
	// FCorvaneProjectInfo reflects no fields, yet its key is still written.
	EXPECT_TRUE(Json->HasField("Info"));
}
