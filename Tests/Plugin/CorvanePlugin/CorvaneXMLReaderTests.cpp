/*
 * Exercises FCorvaneXMLReader and the ParseXML methods of the project structures, using small XML
 * documents written to a temporary directory or parsed from buffers. ReadProject and
 * ReadFixturesLibrary open a file, check its root element and pass nodes to each structure's
 * ParseXML. ParseXML reads attributes into fields and child elements into nested structures. The
 * tests pin down which elements are read, matched by case-insensitive name, often only the first
 * match and only direct children. They also pin what failed attributes leave behind, that repeated
 * reads append, and when a dialog or an ensure appears.
 */
#include "Project/CorvaneProject.h"
#include "Project/CorvaneXMLReader.h"

#include "Misc/MessageDialog.h"
#include "TestSupport.h"
#include "XmlParser/XmlFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace
{
class CorvaneXMLReaderTests : public testing::Test
{
protected:
	CorvaneXMLReaderTests() : DialogScope(Dialogs) {}

	// Every call writes the same file.xml, so each write replaces the previous document and a
	// returned path holds only the latest one.
	FFilePath Write(const std::string& Xml) const { return FFilePath{Directory.WriteFile("file.xml", Xml)}; }

	// The project read from a "head" document holding Body.
	FCorvaneProject ReadProjectWith(const std::string& Body) const
	{
		FCorvaneProject Project;
		// ReadProject must succeed here; tests that check failures call it directly.
		EXPECT_TRUE(FCorvaneXMLReader::ReadProject(Write("<head>" + Body + "</head>"), Project));
		return Project;
	}

	FCorvaneSceneItem ReadSceneItem(const std::string& Element) const
	{
		const FCorvaneProject Project = ReadProjectWith("<scene>" + Element + "</scene>");
		// When no item was read, a default item is returned so the caller's checks fail on values
		// rather than indexing an empty array.
		EXPECT_EQ(Project.Scene.SceneItems.SceneItems.Num(), 1);
		return Project.Scene.SceneItems.SceneItems.IsEmpty() ? FCorvaneSceneItem() : Project.Scene.SceneItems.SceneItems[0];
	}

	int32 NumDialogs() const { return Dialogs.GetShownDialogs().Num(); }

	FTempDirectory Directory;
	FScriptedMessageDialogBackend Dialogs;
	// Declared after Dialogs, so the backend exists for the whole life of the scope.
	FScopedMessageDialogBackend DialogScope;
	// Counts ensures raised during the test; some cases expect exactly one, with a given message.
	FEnsureCapture Ensures;
	FLogCapture Log;
};

FCorvaneProject MakeNonEmptyProject()
{
	// A path name and one scene item that a read must clear, showing whether ReadProject starts
	// from an empty project.
	FCorvaneProject Project;
	Project.Path.PathName = "left over";
	Project.Scene.SceneItems.SceneItems.AddDefaulted();
	return Project;
}

// The message every unreadable document must show in its dialog.
constexpr const char* InvalidMarkup = "Invalid dataflow xml-markup.";
} // namespace

TEST_F(CorvaneXMLReaderTests, ProjectFilesThatCannotBeReadFailWithTheRightMessage)
{
	struct FCase
	{
		const char* Name;
		const char* Xml; // null: no file at all
		bool bExpectedResult;
		bool bExpectDialog;
	};
	// Unreadable input (missing, malformed, empty or not XML) fails with one dialog. A well-formed
	// document whose root is not head fails quietly. Root and child names are matched ignoring
	// case, so HEAD with Scene and SceneItem is read.
	const FCase Cases[] = {
		{"missing file", nullptr, false, true},
		{"not well-formed", "<head><path></head>", false, true},
		{"empty file", "", false, true},
		{"not XML", "posx=1", false, true},
		{"another root", "<project><scene><sceneitem/></scene></project>", false, false},
		{"root in capitals", "<HEAD><Scene><SceneItem/></Scene></HEAD>", true, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const int32 DialogsBefore = NumDialogs();
		// With no XML the path names missing.cv, which is never written.
		const FFilePath Path = Case.Xml ? Write(Case.Xml) : FFilePath{Directory / "missing.cv"};
		FCorvaneProject Project = MakeNonEmptyProject();

		EXPECT_EQ(FCorvaneXMLReader::ReadProject(Path, Project), Case.bExpectedResult);

		// Dialogs are counted as a difference from before the case, so each case sees only its
		// own.
		ASSERT_EQ(NumDialogs() - DialogsBefore, Case.bExpectDialog ? 1 : 0);
		if (Case.bExpectDialog)
		{
			EXPECT_EQ(Dialogs.GetShownDialogs().Last().MessageType, EAppMsgType::Ok);
			EXPECT_EQ(Dialogs.GetShownDialogs().Last().Message.ToStdString(), InvalidMarkup);
		}
		// The project is cleared before reading even when the read fails, so the item left by
		// MakeNonEmptyProject is gone in failing cases as well.
		EXPECT_TRUE(Project.Path.PathName.IsEmpty()) << "the project starts over";
		EXPECT_EQ(Project.Scene.SceneItems.SceneItems.Num(), Case.bExpectedResult ? 1 : 0);
	}

	FCorvaneProject Project = MakeNonEmptyProject();
	// An empty path counts as success and must leave a project equal to a default one.
	EXPECT_TRUE(FCorvaneXMLReader::ReadProject(FFilePath(), Project)) << "no path is an empty project";
	const FCorvaneProject EmptyProject;
	EXPECT_TRUE(FCorvaneProject::StaticStruct()->CompareScriptStruct(&Project, &EmptyProject));
	// Four dialogs in total: one for each unreadable case, none for the foreign root or the empty
	// path.
	EXPECT_EQ(NumDialogs(), 4);
}

TEST_F(CorvaneXMLReaderTests, LibraryFilesThatCannotBeReadLeaveTheLibraryAlone)
{
	FCorvaneFixturesLibrary Library;
	Library.Fixtures.Emplace_GetRef().Name = "kept";

	// Unlike ReadProject, an empty path leaves the library as it was.
	EXPECT_TRUE(FCorvaneXMLReader::ReadFixturesLibrary(FFilePath(), Library));
	// A well-formed document whose root is not head is refused without a dialog.
	EXPECT_FALSE(FCorvaneXMLReader::ReadFixturesLibrary(Write("<library><fixtures><fixture/></fixtures></library>"), Library));
	EXPECT_EQ(NumDialogs(), 0) << "a foreign root is refused quietly";
	// head is never closed, so the document is malformed and one dialog appears.
	EXPECT_FALSE(FCorvaneXMLReader::ReadFixturesLibrary(Write("<head><fixtures><fixture/></fixtures>"), Library));
	ASSERT_EQ(NumDialogs(), 1);
	EXPECT_EQ(Dialogs.GetShownDialogs()[0].Message.ToStdString(), InvalidMarkup);

	// None of the three reads touched the existing entry.
	ASSERT_EQ(Library.Fixtures.Num(), 1);
	EXPECT_EQ(Library.Fixtures[0].Name.ToStdString(), "kept");
}

TEST_F(CorvaneXMLReaderTests, ReadsEveryFieldOfAProject)
{
	// Attributes are read under the names written here, including 'fallow' for bFollow and
	// 'adressoffset' for AddressOffset.
	const FCorvaneProject Project = ReadProjectWith(R"(
		<fixtureslibrary><fixtures><fixture guid="c61e71f7-6ae9-40df-ae40-caefb87d96b8" name="RGB"/></fixtures></fixtureslibrary>
		<path name="Main patch">
			<fixtures>
				<fixture addr="17" univ="2" name="Spot 1" enable="True" id="c61e71f7-6ae9-40df-ae40-caefb87d96b8">
					<transform posx="1.5" posy="-2" posz="3" rotx="10" roty="20" rotz="30" scalex="1" scaley="2" scalez="0.5"/>
					<beamsettings type="2" length="4" angle="25" depth="0.25" size="0.1" height="0.2" rotationx="1" rotationy="2" rotationz="3"/>
				</fixture>
				<fixture-spline addr="100" univ="3" name="Line" enable="true" id="{00000001-0002-0003-0004-000000000005}"
						count-fixtures="12" fixed-pixels="TRUE" snaptopixel="True" adressoffset="3">
					<spline type="7" closed="True" reverse="true">
						<points><p><transform posx="0"/></p><p><transform posx="2"/></p></points>
						<beamsettings type="1" angle="5"/>
					</spline>
					<beamsettings type="1" length="0.5"/>
				</fixture-spline>
			</fixtures>
		</path>
		<scene>
			<preferences width="1920" height="1080"/>
			<sceneitem name="Spot 1" type="4" sizex="0.3" sizey="0.4" sizez="0.5" visible="True" freeze="true" fallow="TRUE"
					patch-to-point="0" reverse="True" length="2.5">
				<transform posx="1.5" posy="-2" posz="3"/>
				<fixturelight type="3" name="Lens" visible="True" freeze="True" sizex="0.1" sizey="0.2" sizez="0.3">
					<transform rotz="45"/>
				</fixturelight>
				<mesh><vertex vx="1"/></mesh>
			</sceneitem>
			<maincamera name="Cam" targetpointx="1" targetpointy="2" targetpointz="3" positionpointx="4" positionpointy="5"
					positionpointz="6" fov="0.5">
				<transform posz="10"/>
			</maincamera>
		</scene>)");

	ASSERT_EQ(Project.FixturesLibrary.Fixtures.Num(), 1);
	EXPECT_EQ(Project.FixturesLibrary.Fixtures[0].Guid, FGuid(0xc61e71f7, 0x6ae940df, 0xae40caef, 0xb87d96b8));

	EXPECT_EQ(Project.Path.PathName.ToStdString(), "Main patch");
	ASSERT_EQ(Project.Path.Fixtures.Fixtures.Num(), 1);
	const FCorvanePathFixture& Spot = Project.Path.Fixtures.Fixtures[0];
	EXPECT_EQ(Spot.Addr, 17);
	EXPECT_EQ(Spot.Univ, 2);
	EXPECT_EQ(Spot.Name.ToStdString(), "Spot 1");
	EXPECT_TRUE(Spot.bEnable);
	// The fixture's id links it to the library entry read above.
	EXPECT_EQ(Spot.Id, Project.FixturesLibrary.Fixtures[0].Guid);
	// PatchToPoint comes from the fixture's position under fixtures, not from an attribute: Spot
	// is child 0 and Line is child 1.
	EXPECT_EQ(Spot.PatchToPoint, 0);
	const FCorvaneTransform& T = Spot.Transform;
	EXPECT_EQ((std::vector<double>{T.PosX, T.PosY, T.PosZ, T.RotX, T.RotY, T.RotZ, T.ScaleX, T.ScaleY, T.ScaleZ}),
		(std::vector<double>{1.5, -2, 3, 10, 20, 30, 1, 2, 0.5}));
	const FCorvaneBeamSettings& B = Spot.BeamSettings;
	EXPECT_EQ(B.Type.ToStdString(), "2");
	EXPECT_EQ((std::vector<double>{B.Length, B.Angle, B.Depth, B.Size, B.Height, B.RotationX, B.RotationY, B.RotationZ}),
		(std::vector<double>{4, 25, 0.25, 0.1, 0.2, 1, 2, 3}));

	ASSERT_EQ(Project.Path.Fixtures.FixtureSplines.Num(), 1);
	const FCorvanePathFixtureSpline& Line = Project.Path.Fixtures.FixtureSplines[0];
	EXPECT_EQ(Line.Addr, 100);
	EXPECT_EQ(Line.Univ, 3);
	EXPECT_EQ(Line.Name.ToStdString(), "Line");
	EXPECT_TRUE(Line.bEnable);
	// The braced form is accepted too. Groups 0002 and 0003 join into the second word, and 0004
	// joins the first half of the last group in the third.
	EXPECT_EQ(Line.Id, FGuid(1, 0x00020003, 0x00040000, 5));
	EXPECT_EQ(Line.PatchToPoint, 1);
	EXPECT_EQ(Line.CountFixtures, 12);
	EXPECT_TRUE(Line.bFixedPixels);
	EXPECT_TRUE(Line.bSnapToPixel);
	EXPECT_EQ(Line.AddressOffset, 3);
	EXPECT_EQ(Line.BeamSettings.Type.ToStdString(), "1");
	EXPECT_EQ(Line.BeamSettings.Length, 0.5);
	EXPECT_EQ(Line.Spline.Type.ToStdString(), "7");
	EXPECT_TRUE(Line.Spline.bClosed);
	EXPECT_TRUE(Line.Spline.bReverse);
	ASSERT_EQ(Line.Spline.Points.Num(), 2);
	// Each point keeps its own transform, so the second point's posx 2 lands on Points[1].
	EXPECT_EQ(Line.Spline.Points[1].Transform.PosX, 2.0);
	// The spline's own beamsettings are read apart from the fixture spline's, which carries Length
	// 0.5.
	EXPECT_EQ(Line.Spline.BeamSettings.Angle, 5.0);

	const FCorvaneScene& Scene = Project.Scene;
	EXPECT_EQ(Scene.Preferences.Width, 0.0) << "preferences are not taken over";
	ASSERT_EQ(Scene.SceneItems.SceneItems.Num(), 1);
	const FCorvaneSceneItem& Item = Scene.SceneItems.SceneItems[0];
	EXPECT_EQ(Item.Name.ToStdString(), "Spot 1");
	// Value 4 is Spotlight's enumeration value.
	EXPECT_EQ(Item.Type, ECorvaneSceneItemType::Spotlight);
	EXPECT_EQ((std::vector<double>{Item.SizeX, Item.SizeY, Item.SizeZ}), (std::vector<double>{0.3, 0.4, 0.5}));
	EXPECT_TRUE(Item.bVisible);
	EXPECT_TRUE(Item.bFreeze);
	EXPECT_TRUE(Item.bFollow);
	EXPECT_TRUE(Item.bReverse);
	EXPECT_EQ(Item.PatchToPoint, 0);
	// Length is a float field, so it is compared as 2.5f.
	EXPECT_EQ(Item.Length, 2.5f);
	EXPECT_EQ(Item.Transform.PosY, -2.0);
	// The mesh child is present but not read.
	EXPECT_TRUE(Item.Mesh.Vertices.IsEmpty());
	EXPECT_EQ(Item.FixtureLight.Type, ECorvaneSceneItemFixtureLightType::Type3);
	EXPECT_EQ(Item.FixtureLight.Name.ToStdString(), "Lens");
	EXPECT_TRUE(Item.FixtureLight.bVisible);
	EXPECT_TRUE(Item.FixtureLight.bFreeze);
	EXPECT_EQ((std::vector<double>{Item.FixtureLight.SizeX, Item.FixtureLight.SizeY, Item.FixtureLight.SizeZ}),
		(std::vector<double>{0.1, 0.2, 0.3}));
	EXPECT_EQ(Item.FixtureLight.Transform.RotZ, 45.0);

	const FCorvaneSceneMainCamera& Camera = Scene.MainCamera;
	EXPECT_TRUE(Camera.Name.IsEmpty()) << "the camera's name is not read";
	EXPECT_EQ((std::vector<double>{Camera.TargetPointX, Camera.TargetPointY, Camera.TargetPointZ, Camera.PositionPointX,
				  Camera.PositionPointY, Camera.PositionPointZ}),
		(std::vector<double>{1, 2, 3, 4, 5, 6}));
	// fov is read in radians and stored in degrees: 0.5 radians is about 28.65 degrees.
	EXPECT_DOUBLE_EQ(Camera.FOVDeg, 0.5 * 180.0 / std::numbers::pi);
	EXPECT_EQ(Camera.Transform.PosZ, 10.0);
	// Nothing in the whole document raises an ensure.
	EXPECT_EQ(Ensures.Count(), 0);
}

TEST_F(CorvaneXMLReaderTests, PathFixturesAreNumberedByPositionAmongAllChildren)
{
	const FCorvaneProject Project = ReadProjectWith(R"(
		<path><fixtures>
			<fixture name="a"/><comment-like/><fixture-spline name="b"/><FIXTURE name="c"/><group><fixture name="nested"/></group>
			<Fixture-Spline name="d"/>
		</fixtures><fixtures><fixture name="second list"/></fixtures></path>)");

	const TArray<FCorvanePathFixture>& Fixtures = Project.Path.Fixtures.Fixtures;
	const TArray<FCorvanePathFixtureSpline>& Splines = Project.Path.Fixtures.FixtureSplines;
	// Only direct children of the first fixtures element are read, with names matched ignoring
	// case; 'nested' and 'second list' are skipped.
	ASSERT_EQ(Fixtures.Num(), 2);
	ASSERT_EQ(Splines.Num(), 2);
	// Numbers count every child, known or not: a is 0, the unknown element 1, b 2, c 3, the group
	// 4 and d 5.
	EXPECT_EQ(Fixtures[0].PatchToPoint, 0);
	EXPECT_EQ(Splines[0].PatchToPoint, 2);
	EXPECT_EQ(Fixtures[1].Name.ToStdString(), "c");
	EXPECT_EQ(Fixtures[1].PatchToPoint, 3);
	EXPECT_EQ(Splines[1].PatchToPoint, 5);
}

TEST_F(CorvaneXMLReaderTests, BooleansAreTrueOnlyForTrueInAnyCase)
{
	struct FCase
	{
		const char* Attribute; // inserted into the element
		bool bExpected;
	};
	// Only the text true, in any letter case, reads as true; numbers, other words, padded text and
	// empty values read as false.
	const FCase Cases[] = {
		{R"(snaptopixel="True")", true},
		{R"(snaptopixel="TRUE")", true},
		{R"(snaptopixel="true")", true},
		{R"(SnapToPixel="tRuE")", true},
		{R"(snaptopixel="1")", false},
		{R"(snaptopixel="yes")", false},
		{R"(snaptopixel=" True")", false},
		{R"(snaptopixel="")", false},
		{"", false}, // absent, although the structure's default is true
	};
	for (const FCase& Case : Cases)
	{
		// Each case reads a fresh project from one fixture-spline element. The SnapToPixel case
		// shows the attribute name is matched ignoring case as well.
		const FCorvaneProject Project = ReadProjectWith(std::string("<path><fixtures><fixture-spline ") + Case.Attribute + "/></fixtures></path>");
		ASSERT_EQ(Project.Path.Fixtures.FixtureSplines.Num(), 1);
		EXPECT_EQ(Project.Path.Fixtures.FixtureSplines[0].bSnapToPixel, Case.bExpected) << Case.Attribute;
	}
}

TEST_F(CorvaneXMLReaderTests, ValuesThatDoNotParseKeepWhatTheFieldHeld)
{
	// Integers accept a 0x prefix (0x10 is 16), GUIDs accept 32 digits with no separators, and
	// doubles accept exponents (-2e1 is -20).
	FXmlFile Good(R"(<fixture addr="5" univ="0x10" id="00000001000000020000000300000004"><transform posx="1.25" scalex="-2e1"/></fixture>)",
		EConstructMethod::ConstructFromBuffer);
	// Every value here fails to parse: a fraction for an integer, an empty string, a malformed
	// GUID, a comma decimal and inf.
	FXmlFile Bad(R"(<fixture addr="5.5" univ="" id="not-a-guid"><transform posx="1,5" scalex="inf"/></fixture>)", EConstructMethod::ConstructFromBuffer);
	FXmlFile Absent("<fixture/>", EConstructMethod::ConstructFromBuffer);

	FCorvanePathFixture Fixture;
	ASSERT_TRUE(Fixture.ParseXML(Good.GetRootNode()));
	EXPECT_EQ(Fixture.Addr, 5);
	EXPECT_EQ(Fixture.Univ, 16);
	EXPECT_EQ(Fixture.Id, FGuid(1, 2, 3, 4));
	EXPECT_EQ(Fixture.Transform.PosX, 1.25);
	EXPECT_EQ(Fixture.Transform.ScaleX, -20.0);

	// Failed and absent attributes both leave each field as it was, and ParseXML still reports
	// success.
	for (const FXmlFile* File : {&Bad, &Absent})
	{
		ASSERT_TRUE(Fixture.ParseXML(File->GetRootNode()));
		EXPECT_EQ(Fixture.Addr, 5);
		EXPECT_EQ(Fixture.Univ, 16);
		EXPECT_EQ(Fixture.Id, FGuid(1, 2, 3, 4));
		EXPECT_EQ(Fixture.Transform.PosX, 1.25);
		EXPECT_EQ(Fixture.Transform.ScaleX, -20.0);
	}

	FXmlFile Length(R"(<sceneitem length="1.5"/>)", EConstructMethod::ConstructFromBuffer);
	// 1e39 lies beyond float range, so the length from the first document stays.
	FXmlFile BadLength(R"(<sceneitem length="1e39"/>)", EConstructMethod::ConstructFromBuffer);
	FCorvaneSceneItem Item;
	Item.ParseXML(Length.GetRootNode());
	Item.ParseXML(BadLength.GetRootNode());
	EXPECT_EQ(Item.Length, 1.5f) << "a float the field cannot hold is no value";
}

TEST_F(CorvaneXMLReaderTests, SceneItemTypesOutsideTheKnownKindsLeaveTheItemUnknown)
{
	struct FCase
	{
		const char* Type;
		ECorvaneSceneItemType Expected;
		bool bExpectEnsure;
	};
	// Numbers are read, hex included (0x7 is 7, Wallwasher), and values 0 to 21 are taken as they
	// are, 21 being MAX. Larger values leave MAX and raise an ensure naming the value and the
	// item. Negative or non-numeric values leave MAX without one.
	const FCase Cases[] = {
		{"14", ECorvaneSceneItemType::Pixel, false},
		{"0", ECorvaneSceneItemType::Type0, false},
		{"0x7", ECorvaneSceneItemType::Wallwasher, false},
		{"21", ECorvaneSceneItemType::MAX, false},
		{"22", ECorvaneSceneItemType::MAX, true},
		{"300", ECorvaneSceneItemType::MAX, true},
		{"abc", ECorvaneSceneItemType::MAX, false},
		{"", ECorvaneSceneItemType::MAX, false},
		{"-1", ECorvaneSceneItemType::MAX, false},
		{"-250", ECorvaneSceneItemType::MAX, false},
	};
	for (const FCase& Case : Cases)
	{
		// Ensures are counted per case as a difference.
		const int32 EnsuresBefore = Ensures.Count();
		const FCorvaneSceneItem Item = ReadSceneItem(std::string(R"(<sceneitem name="Bar 3" type=")") + Case.Type + R"("/>)");
		EXPECT_EQ(Item.Type, Case.Expected) << Case.Type;
		ASSERT_EQ(Ensures.Count() - EnsuresBefore, Case.bExpectEnsure ? 1 : 0) << Case.Type;
		if (Case.bExpectEnsure)
		{
			EXPECT_EQ(Ensures.GetMessages().back(), std::string("Unknown type '") + Case.Type + "' for 'Bar 3'!");
		}
	}
}

TEST_F(CorvaneXMLReaderTests, FixtureLightTypesOutsideTheRangeKeepTheFirstType)
{
	struct FCase
	{
		const char* Type;
		ECorvaneSceneItemFixtureLightType Expected;
	};
	// Values 0 to 15 are taken, 15 being MAX. Anything else, negative or non-numeric, leaves the
	// default Type0, and no case raises an ensure.
	const FCase Cases[] = {
		{"3", ECorvaneSceneItemFixtureLightType::Type3},
		{"15", ECorvaneSceneItemFixtureLightType::MAX},
		{"16", ECorvaneSceneItemFixtureLightType::Type0},
		{"-1", ECorvaneSceneItemFixtureLightType::Type0},
		{"three", ECorvaneSceneItemFixtureLightType::Type0},
	};
	for (const FCase& Case : Cases)
	{
		const FCorvaneSceneItem Item = ReadSceneItem(std::string(R"(<sceneitem><fixturelight type=")") + Case.Type + R"("/></sceneitem>)");
		EXPECT_EQ(Item.FixtureLight.Type, Case.Expected) << Case.Type;
	}
	EXPECT_EQ(Ensures.Count(), 0);
}

TEST_F(CorvaneXMLReaderTests, CameraFieldOfViewIsConvertedFromRadiansEvenWhenAbsent)
{
	// Half of pi in radians becomes 90 degrees.
	const FCorvaneProject Project = ReadProjectWith(R"(<scene><maincamera fov="1.5707963267948966"/></scene>)");
	EXPECT_NEAR(Project.Scene.MainCamera.FOVDeg, 90.0, 1e-12);

	FXmlFile NoFov("<maincamera/>", EConstructMethod::ConstructFromBuffer);
	FCorvaneSceneMainCamera Camera;
	// Without a fov attribute the conversion still multiplies whatever FOVDeg held, so 2.0 becomes
	// about 114.59. Parsing the same camera twice therefore converts twice.
	Camera.FOVDeg = 2.0;
	ASSERT_TRUE(Camera.ParseXML(NoFov.GetRootNode()));
	EXPECT_DOUBLE_EQ(Camera.FOVDeg, 2.0 * 57.29577951308232);
}

TEST_F(CorvaneXMLReaderTests, ScenesAppendItemsFromDirectChildrenOnly)
{
	const FCorvaneProject Project = ReadProjectWith(R"(
		<scene>
			<sceneitem name="a"/>
			<group><sceneitem name="nested"/></group>
			<SCENEITEM name="b"/>
			<maincamera fov="0"/>
		</scene>
		<other><sceneitem name="elsewhere"/></other>
		<scene><sceneitem name="c"/><maincamera positionpointx="7"/></scene>)");

	// Items come from every scene element under head, taking only its direct sceneitem children in
	// document order. Nested items and items under other elements are skipped.
	const TArray<FCorvaneSceneItem>& Items = Project.Scene.SceneItems.SceneItems;
	ASSERT_EQ(Items.Num(), 3);
	EXPECT_EQ(Items[0].Name.ToStdString(), "a");
	EXPECT_EQ(Items[1].Name.ToStdString(), "b");
	EXPECT_EQ(Items[2].Name.ToStdString(), "c");
	EXPECT_EQ(Project.Scene.MainCamera.PositionPointX, 7.0) << "the second scene's camera wins";
}

TEST_F(CorvaneXMLReaderTests, SplinePointsComeFromEveryChildOfPoints)
{
	const FCorvaneSceneItem Item = ReadSceneItem(R"(
		<sceneitem><spline>
			<points>
				<point><transform posx="1"/><transform posx="99"/></point>
				<anything><TRANSFORM POSX="2"/></anything>
				<p/>
			</points>
			<points><point/></points>
		</spline></sceneitem>)");

	// Each child of the first points element becomes a point, whatever its name, and only the
	// first transform in each child is read; the second points element is ignored.
	ASSERT_EQ(Item.Spline.Points.Num(), 3);
	EXPECT_EQ(Item.Spline.Points[0].Transform.PosX, 1.0) << "the first transform wins";
	EXPECT_EQ(Item.Spline.Points[1].Transform.PosX, 2.0) << "names match ignoring case";
	// A child without a transform yields a point at the default position.
	EXPECT_EQ(Item.Spline.Points[2].Transform.PosX, 0.0);
}

TEST_F(CorvaneXMLReaderTests, ParsingAddsToWhatIsThereAndOnlyStringsAndBooleansAreReset)
{
	FXmlFile Spline(R"(<spline type="4" closed="True"><points><p/><p/></points></spline>)", EConstructMethod::ConstructFromBuffer);
	FXmlFile Bare("<spline/>", EConstructMethod::ConstructFromBuffer);
	FCorvaneSpline Read;
	ASSERT_TRUE(Read.ParseXML(Spline.GetRootNode()));
	// Reading the same spline again appends its two points once more, giving four.
	ASSERT_TRUE(Read.ParseXML(Spline.GetRootNode()));
	EXPECT_EQ(Read.Points.Num(), 4);
	// A bare spline adds no points but clears Type and bClosed: absent strings read as empty and
	// absent booleans as false, while absent numbers keep their value.
	ASSERT_TRUE(Read.ParseXML(Bare.GetRootNode()));
	EXPECT_EQ(Read.Points.Num(), 4);
	EXPECT_TRUE(Read.Type.IsEmpty()) << "an absent string reads as empty";
	EXPECT_FALSE(Read.bClosed);
}

TEST_F(CorvaneXMLReaderTests, NothingIsReadFromANullNodeOrFromMeshesAndPreferences)
{
	FCorvaneProject Project;
	FCorvanePathFixture Fixture;
	FCorvanePathFixtureSpline FixtureSpline;
	FCorvanePathFixtureBase& Base = FixtureSpline;
	// Every ParseXML shown returns false for a null node.
	EXPECT_FALSE(Project.ParseXML(nullptr));
	EXPECT_FALSE(Project.FixturesLibrary.ParseXML(nullptr));
	EXPECT_FALSE(Project.Path.ParseXML(nullptr));
	EXPECT_FALSE(Project.Path.Fixtures.ParseXML(nullptr));
	EXPECT_FALSE(Fixture.ParseXML(nullptr));
	EXPECT_FALSE(Base.ParseXML(nullptr));
	EXPECT_FALSE(Project.Scene.ParseXML(nullptr));
	EXPECT_FALSE(FCorvaneSceneItem().ParseXML(nullptr));
	EXPECT_FALSE(FCorvaneSceneItemFixtureLight().ParseXML(nullptr));
	EXPECT_FALSE(Project.Scene.MainCamera.ParseXML(nullptr));
	EXPECT_FALSE(FCorvaneSpline().ParseXML(nullptr));
	EXPECT_FALSE(FCorvaneTransform().ParseXML(nullptr));
	EXPECT_FALSE(FCorvaneBeamSettings().ParseXML(nullptr));
	EXPECT_TRUE(FixtureSpline.bSnapToPixel) << "a null node leaves the structure untouched";

	FXmlFile Mesh(R"(<mesh width="3"><vertex vx="1"/></mesh>)", EConstructMethod::ConstructFromBuffer);
	// The mesh reader returns false even when the element has content, so no mesh data is read.
	EXPECT_FALSE(FCorvaneMesh().ParseXML(Mesh.GetRootNode()));
	FXmlFile Preferences(R"(<preferences width="1920" height="1080"/>)", EConstructMethod::ConstructFromBuffer);
	FCorvaneScenePreferences ReadPreferences;
	// Preferences also return false and leave Width at 0.
	EXPECT_FALSE(ReadPreferences.ParseXML(Preferences.GetRootNode()));
	EXPECT_EQ(ReadPreferences.Width, 0.0);
}

TEST_F(CorvaneXMLReaderTests, LibraryFixturesAreCollectedFromAllThreePlacesInOrder)
{
	const FFilePath Path = Write(R"(
		<head>
			<privateNode><other/><fixtures><fixture name="private"/></fixtures><fixtures><fixture name="second private list"/></fixtures></privateNode>
			<fixtures><fixture name="plain 1"/><group><fixture name="not under ledfixtures"/></group><fixture name="plain 2"/></fixtures>
			<publicNode><fixtures><fixture name="public"/></fixtures></publicNode>
			<LedFixtures>
				<fixture name="led 1"/>
				<group name="Bars"><fixture name="grouped 1"/><channels/><FIXTURE name="grouped 2"/><group><fixture name="too deep"/></group></group>
				<fixture name="led 2"/>
			</LedFixtures>
			<ledfixtures><fixture name="second led list"/></ledfixtures>
		</head>)");
	FCorvaneFixturesLibrary Library;
	ASSERT_TRUE(FCorvaneXMLReader::ReadFixturesLibrary(Path, Library));

	std::vector<std::string> Names;
	for (const FCorvaneLibraryFixture& Fixture : Library.Fixtures)
	{
		Names.push_back(Fixture.Name.ToStdString());
	}
	// The order is fixed. First comes the first ledfixtures element, with its fixture children and
	// those in a group one level down, in document order. Then come the fixture children of head's
	// fixtures element, then the first fixtures list under privateNode. publicNode, the second
	// ledfixtures and privateNode's second list are not read.
	EXPECT_EQ(Names, (std::vector<std::string>{"led 1", "grouped 1", "grouped 2", "led 2", "plain 1", "plain 2", "private"}));

	// A fixture directly under privateNode, outside a fixtures list, is not collected, yet the
	// read still succeeds.
	const FFilePath NoPrivateFixtures = Write("<head><privateNode><fixture name=\"loose\"/></privateNode></head>");
	FCorvaneFixturesLibrary Empty;
	EXPECT_TRUE(FCorvaneXMLReader::ReadFixturesLibrary(NoPrivateFixtures, Empty));
	EXPECT_TRUE(Empty.Fixtures.IsEmpty());
}

TEST_F(CorvaneXMLReaderTests, LibraryFixturesCarryTheirChannelsAndBeam)
{
	const FFilePath Path = Write(R"(
		<head><fixtures>
			<fixture guid="{C61E71F7-6AE9-40DF-AE40-CAEFB87D96B8}" manufacturer="22" name="RGB" sizex="1" sizey="2" image="rgb.png">
				<channels>
					<ch title="red" x="0" y="1" min="0" max="255" start="10"/>
					<channel title="green" x="x" max="127"/>
				</channels>
				<channels><ch title="ignored"/></channels>
				<beamsettings type="2" angle="30"/>
			</fixture>
			<fixture guid="no guid" name="Broken"/>
			<fixture/>
		</fixtures></head>)");
	FCorvaneFixturesLibrary Library;
	ASSERT_TRUE(FCorvaneXMLReader::ReadFixturesLibrary(Path, Library));
	ASSERT_EQ(Library.Fixtures.Num(), 3) << "fixtures without a GUID are kept";

	const FCorvaneLibraryFixture& Rgb = Library.Fixtures[0];
	// GUIDs are also accepted in braces and in upper case.
	EXPECT_EQ(Rgb.Guid, FGuid(0xc61e71f7, 0x6ae940df, 0xae40caef, 0xb87d96b8));
	EXPECT_EQ(Rgb.Manufacturer, 22);
	EXPECT_EQ(Rgb.Name.ToStdString(), "RGB");
	EXPECT_EQ(Rgb.SizeX, 1);
	EXPECT_EQ(Rgb.SizeY, 2);
	EXPECT_TRUE(Rgb.Image.IsNone()) << "images are not read";
	// DateTime is not read either and keeps its default.
	EXPECT_EQ(Rgb.DateTime, FDateTime());
	// Channels come from every child of the first channels element, whatever its name; the second
	// channels list is ignored.
	ASSERT_EQ(Rgb.Channels.Num(), 2);
	const FCorvaneChannel& Red = Rgb.Channels[0];
	EXPECT_EQ(Red.Title.ToStdString(), "red");
	EXPECT_EQ((std::vector<int32>{Red.X, Red.Y, Red.Min, Red.Max, Red.Start}), (std::vector<int32>{0, 1, 0, 255, 10}));
	EXPECT_EQ(Rgb.Channels[1].Title.ToStdString(), "green");
	// 'x' does not parse as an integer, so X keeps its default of 0.
	EXPECT_EQ(Rgb.Channels[1].X, 0);
	EXPECT_EQ(Rgb.Channels[1].Max, 127);
	EXPECT_EQ(Rgb.BeamSettings.Type.ToStdString(), "2");
	EXPECT_EQ(Rgb.BeamSettings.Angle, 30.0);
	// A guid that fails to parse leaves the GUID invalid, and the fixture is still kept.
	EXPECT_FALSE(Library.Fixtures[1].Guid.IsValid());

	const FGuid RgbGuid = Rgb.Guid;
	// A second read appends the same three fixtures, and the GUID lookup returns the first of the
	// two matching entries.
	ASSERT_TRUE(FCorvaneXMLReader::ReadFixturesLibrary(Path, Library));
	ASSERT_EQ(Library.Fixtures.Num(), 6) << "reading again appends";
	EXPECT_EQ(Library.FindLibraryFixtureByGuid(RgbGuid), &Library.Fixtures[0]);
}

TEST_F(CorvaneXMLReaderTests, ProjectsAppendEveryEmbeddedLibrary)
{
	const FCorvaneProject Project = ReadProjectWith(R"(
		<FixturesLibrary><ledfixtures><group><fixture name="a"/></group></ledfixtures></FixturesLibrary>
		<fixtureslibrary><privateNode><fixtures><fixture name="b"/></fixtures></privateNode></fixtureslibrary>)");
	// Both library elements, matched ignoring case, feed one library in document order.
	ASSERT_EQ(Project.FixturesLibrary.Fixtures.Num(), 2);
	EXPECT_EQ(Project.FixturesLibrary.Fixtures[1].Name.ToStdString(), "b");
}
