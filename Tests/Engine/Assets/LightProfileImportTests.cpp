/*
 * Imports IES files written by FIESTestFile, through the asset tools and the texture factory, into
 * UTextureLightProfile assets. It checks their name, size, texels, brightness and multiplier, a
 * save and reload through a referencing asset, and the refusal of bad input. The fixture sends
 * message dialogs to a scripted backend for its lifetime and keeps source files in a temporary
 * directory. ImportOne returns a profile only when an import yields exactly one object of that
 * class.
 */
#include "AssetTestProject.h"
#include "AssetTestTypes.h"
#include "AssetToolsModule.h"
#include "EditorAssetLibrary.h"
#include "Engine/TextureLightProfile.h"
#include "Factories/TextureFactory.h"
#include "IESTestFile.h"
#include "Misc/FeedbackContext.h"
#include "Misc/MessageDialog.h"

#include <cmath>
#include <filesystem>

class FLightProfileImportTest : public FAssetTest
{
protected:
	// Records dialogs rather than showing them; DialogScope must be declared after it, because
	// members are built in declaration order and the scope refers to it.
	FScriptedMessageDialogBackend Dialogs;
	FScopedMessageDialogBackend DialogScope{Dialogs};
	FTempDirectory Sources;

	UTextureLightProfile* ImportOne(const FString& File, const char* Folder = "/Game/CorvanePlugin/Data/IES")
	{
		const TArray<UObject*> Imported = IAssetTools::Get().ImportAssets({File}, Folder);
		return Imported.Num() == 1 ? Cast<UTextureLightProfile>(Imported[0]) : nullptr;
	}
};

TEST_F(FLightProfileImportTest, AnIESFileImportsAsALightProfileNamedAfterItAndLoadsBackAsSaved)
{
	FIESTestFile File;
	File.Format = EIESFormat::LM63_2019;
	File.CandelaMultiplier = 2.0;
	// 37 vertical angles (0 to 180 by 5) and 7 planes (0 to 90 by 15) become a 37 × 7 texture.
	File.VerticalAngles = IESTestAngles(0, 180, 5);
	File.HorizontalAngles = IESTestAngles(0, 90, 15);
	File.FillValues(5000.0);
	const FString Path = Sources.WriteFile("Fixture 1.ies", File.Write());

	UTextureLightProfile* Profile = ImportOne(Path);
	ASSERT_NE(Profile, nullptr) << "the asset tools choose the texture factory for .ies files";
	// The space in the file name becomes an underscore in the asset name.
	EXPECT_EQ(Profile->GetPathName(), "/Game/CorvanePlugin/Data/IES/Fixture_1.Fixture_1");
	EXPECT_TRUE(Profile->GetPackage()->IsDirty());
	ASSERT_EQ(Profile->GetSizeX(), 37);
	ASSERT_EQ(Profile->GetSizeY(), 7);
	EXPECT_EQ(Profile->Profile.VerticalAngles[1], 5.0f);
	EXPECT_EQ(Profile->Profile.HorizontalAngles[6], 90.0f);
	// The peak is the first value of the first plane; texels are shares of it.
	EXPECT_EQ(Profile->Brightness, 10000.0f);
	EXPECT_EQ(Profile->Profile.PeakCandela, 10000.0f);
	EXPECT_EQ(Profile->GetTexel(0, 0), 1.0f);
	for (const int32 Index : {1, 40, 200, 258})
	{
		// Vertical angles run fastest: index 40 is X 3 in plane 1, and 258 = 6 × 37 + 36 is the
		// last value.
		const int32 X = Index % 37;
		const int32 Y = Index / 37;
		EXPECT_FLOAT_EQ(Profile->GetCandela(X, Y), File.ExpectedCandela(Index)) << Index;
		EXPECT_FLOAT_EQ(Profile->GetTexel(X, Y), File.ExpectedCandela(Index) / 10000.0f) << Index;
	}
	// The beam fades to 0 at 180 degrees, so its mean lies below its peak and the multiplier
	// exceeds 1.
	EXPECT_GT(Profile->TextureMultiplier, 1.0f);

	UAssetTestAsset* Holder = NewAsset<UAssetTestAsset>("/Game/Data/Holder");
	Holder->Profile = Profile;
	const float Brightness = Profile->Brightness;
	const float Multiplier = Profile->TextureMultiplier;
	const FTextureLightProfileData Data = Profile->Profile;
	ASSERT_TRUE(UEditorAssetLibrary::SaveDirtyPackages());
	// Both packages are saved and dropped from memory, so the profile can come back only by
	// loading.
	ForgetAssets();

	UAssetTestAsset* LoadedHolder = Cast<UAssetTestAsset>(UEditorAssetLibrary::LoadAsset("/Game/Data/Holder"));
	ASSERT_NE(LoadedHolder, nullptr);
	UTextureLightProfile* Loaded = LoadedHolder->Profile.Get();
	ASSERT_TRUE(IsValid(Loaded)) << "a reference to the profile loads it";
	EXPECT_EQ(Loaded->GetPathName(), "/Game/CorvanePlugin/Data/IES/Fixture_1.Fixture_1");
	EXPECT_EQ(Loaded->Brightness, Brightness);
	EXPECT_EQ(Loaded->TextureMultiplier, Multiplier);
	EXPECT_EQ(Loaded->Profile.VerticalAngles, Data.VerticalAngles);
	EXPECT_EQ(Loaded->Profile.HorizontalAngles, Data.HorizontalAngles);
	EXPECT_EQ(Loaded->Profile.Texels, Data.Texels);
	EXPECT_EQ(Loaded->Profile.PeakCandela, Data.PeakCandela);
	EXPECT_FALSE(Loaded->GetPackage()->IsDirty());
	EXPECT_TRUE(Dialogs.GetShownDialogs().IsEmpty());
}

TEST_F(FLightProfileImportTest, TheFactoryMakesTheProfileUnderTheNameItIsGiven)
{
	FIESTestFile File;
	const FString Path = Sources.WriteFile("Spot.IES", File.Write());
	UPackage* Package = CreatePackage("/Game/IES/FixtureName");
	UTextureFactory* Factory = NewObject<UTextureFactory>();
	// Starts as true, so the expectation proves that the factory clears it.
	bool bCanceled = true;
	// The package and name given are used in place of the source file's name, Spot.
	UObject* Made = Factory->FactoryCreateFile(Factory->GetSupportedClass(), Package, "FixtureName", RF_Public | RF_Standalone, Path, nullptr, nullptr, bCanceled);
	ASSERT_NE(Cast<UTextureLightProfile>(Made), nullptr);
	EXPECT_FALSE(bCanceled);
	EXPECT_EQ(Made->GetPathName(), "/Game/IES/FixtureName.FixtureName");
	// The extension check ignores case.
	EXPECT_TRUE(Factory->FactoryCanImport("/Imports/Spot.IES"));
	EXPECT_FALSE(Factory->FactoryCanImport("/Imports/Spot.png"));
}

// The light the engine's renderer takes from a profile is its Brightness times TextureMultiplier
// times a texel: TextureMultiplier must be the peak over the mean candela of the whole sphere.
TEST_F(FLightProfileImportTest, TheMultiplierIsThePeakOverTheMeanOfTheSphere)
{
	struct FCase
	{
		const char* Name;
		std::vector<double> Vertical;
		std::vector<double> Horizontal;
		// Gives the candela for a vertical and a horizontal angle in degrees; it is evaluated at
		// each pair to fill the table.
		double (*Candela)(double VerticalDegrees, double HorizontalDegrees);
		double ExpectedMultiplier;
	};
	const FCase Cases[] = {
		// The same light everywhere: the mean is the peak.
		{"Sphere", IESTestAngles(0, 180, 45), {0.0}, [](double, double) { return 400.0; }, 1.0},
		// Only the lower half lights: half the sphere. Symmetric quadrants and halves say the same.
		{"Downlight", IESTestAngles(0, 90, 30), {0.0}, [](double, double) { return 400.0; }, 2.0},
		{"Quadrants", IESTestAngles(0, 90, 30), IESTestAngles(0, 90, 30), [](double, double) { return 400.0; }, 2.0},
		{"Halves", IESTestAngles(0, 90, 30), IESTestAngles(90, 270, 90), [](double, double) { return 400.0; }, 2.0},
		// A Lambertian downlight, I0 cos(theta): the mean is I0 / 4.
		{"Lambertian", IESTestAngles(0, 90, 0.5), IESTestAngles(0, 360, 90), [](double Vertical, double) { return 1000.0 * std::cos(Vertical * 3.14159265358979 / 180.0); },
			4.0},
		// Only the planes from 0 to 180 degrees light, in a full circle of planes: half the sphere.
		{"HalfCircle", IESTestAngles(0, 180, 90), IESTestAngles(0, 360, 0.5),
			[](double, double Horizontal) { return Horizontal <= 180.0 ? 100.0 : 0.0; }, 2.0},
	};
	for (const FCase& Case : Cases)
	{
		FIESTestFile File;
		File.VerticalAngles = Case.Vertical;
		File.HorizontalAngles = Case.Horizontal;
		// Values are pushed plane by plane, vertical angle within each plane, which is the order
		// Write expects.
		File.Values.clear();
		for (const double Horizontal : Case.Horizontal)
		{
			for (const double Vertical : Case.Vertical)
			{
				File.Values.push_back(Case.Candela(Vertical, Horizontal));
			}
		}
		UTextureLightProfile* Profile = ImportOne(Sources.WriteFile((std::string(Case.Name) + ".ies").c_str(), File.Write()), "/Game/IES");
		ASSERT_NE(Profile, nullptr) << Case.Name;
		// A tolerance of 0.2 percent of the expected value, for example 0.008 for the Lambertian
		// 4, covers a table sampled at discrete angles.
		EXPECT_NEAR(Profile->TextureMultiplier, Case.ExpectedMultiplier, Case.ExpectedMultiplier * 2e-3) << Case.Name;
	}

	// A profile that gives no light only masks: the engine's brightness of 1000, texels of 0.
	FIESTestFile Dark;
	// Keeps the default three vertical angles in one plane, all dark.
	Dark.Values = {0.0, 0.0, 0.0};
	UTextureLightProfile* Profile = ImportOne(Sources.WriteFile("Dark.ies", Dark.Write()), "/Game/IES");
	ASSERT_NE(Profile, nullptr);
	EXPECT_EQ(Profile->Brightness, 1000.0f);
	EXPECT_EQ(Profile->TextureMultiplier, 1.0f);
	EXPECT_EQ(Profile->Profile.Texels, (TArray<float>{0.0f, 0.0f, 0.0f}));
}

TEST_F(FLightProfileImportTest, ABadFileSaysWhereAndLeavesNoAsset)
{
	const FString Path = Sources.WriteFile("Spot.ies", "IESNA:LM-63-2002\n[TEST] 1\nTILT=NONE\n1 -1 1 2 1 1 1 0 0 0\n1 1 10\n0 90\n0\n100 x\n");
	FLogCapture Log;
	EXPECT_EQ(ImportOne(Path), nullptr);
	// The importer puts the source path in front of the reader's file:line message.
	EXPECT_TRUE(Log.Contains("Failed to import '" + Path.ToStdString() + "': Spot.ies:8: 'x' is not a number (value 2 of the 2 candela values)"));
	// No package is left in memory and no entry in the registry.
	EXPECT_EQ(FindPackage("/Game/CorvanePlugin/Data/IES/Spot"), nullptr);
	EXPECT_FALSE(UEditorAssetLibrary::DoesAssetExist("/Game/CorvanePlugin/Data/IES/Spot"));

	// A directory named like an IES file, handed straight to the factory, cannot be read.
	const FString Directory = Sources / "Folder.ies";
	std::filesystem::create_directories(*Directory);
	UTextureFactory* Factory = NewObject<UTextureFactory>();
	FFeedbackContext Feedback;
	bool bCanceled = false;
	// Given a feedback context, the factory reports its one error there, starting with the file
	// name, and returns null.
	EXPECT_EQ(Factory->FactoryCreateFile(nullptr, CreatePackage("/Game/IES/Folder"), "Folder", RF_Public, Directory, nullptr, &Feedback, bCanceled), nullptr);
	ASSERT_EQ(Feedback.GetErrors().Num(), 1);
	EXPECT_TRUE(Feedback.GetErrors()[0].StartsWith("Folder.ies cannot be read: ")) << *Feedback.GetErrors()[0];
}
