/*
 * Checks that the plugin manager adds plugins from .uplugin descriptor files and names each plugin
 * after its file. It derives each plugin's folders and mount path, and refuses files it cannot
 * read with a reason that names the file and is also logged. FPluginDescriptor::Read is checked on
 * its own as well. The manager is one shared instance and nothing here removes added plugins, so
 * each test writes under its own temporary root and uses plugin names no other test uses.
 */
#include "Interfaces/IPluginManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

TEST(PluginManagerTests, AddedPluginsAreFoundWithTheirDescriptorAndFolders)
{
	FTempDirectory Root;
	// WriteFile returns the full path of the file it wrote, which AddPlugin takes.
	const FString File = Root.WriteFile("Sample/SamplePlugin.uplugin", R"({
		"FileVersion": 3,
		"Version": 4,
		"VersionName": "1.2.3",
		"FriendlyName": "Sample Plugin",
		"Description": "Samples.",
		"CanContainContent": true,
		"Modules": [{"Name": "SampleRuntime", "Type": "Editor"}, {"Name": "SampleEditor"}]
	})");
	IPluginManager& Manager = IPluginManager::Get();
	EXPECT_FALSE(Manager.FindPlugin("SamplePlugin").IsValid());
	ASSERT_TRUE(Manager.AddPlugin(File));

	const TSharedPtr<IPlugin> Plugin = Manager.FindPlugin("sampleplugin");
	ASSERT_TRUE(Plugin.IsValid()) << "plugin names ignore case";
	EXPECT_EQ(Plugin->GetName().ToStdString(), "SamplePlugin");
	// The base folder is the one holding the descriptor, and content lives in its Content
	// subfolder.
	EXPECT_EQ(Plugin->GetBaseDir().ToStdString(), (Root / "Sample").ToStdString());
	EXPECT_EQ(Plugin->GetContentDir().ToStdString(), (Root / "Sample/Content").ToStdString());
	// The mount path is the plugin name between slashes.
	EXPECT_EQ(Plugin->GetMountedAssetPath().ToStdString(), "/SamplePlugin/");
	EXPECT_TRUE(Plugin->CanContainContent());
	const FPluginDescriptor& Descriptor = Plugin->GetDescriptor();
	EXPECT_EQ(Descriptor.Version, 4);
	EXPECT_EQ(Descriptor.VersionName.ToStdString(), "1.2.3");
	EXPECT_EQ(Descriptor.FriendlyName.ToStdString(), "Sample Plugin");
	EXPECT_EQ(Descriptor.Description.ToStdString(), "Samples.");
	ASSERT_EQ(Descriptor.Modules.Num(), 2);
	// Modules keep their order from the file.
	EXPECT_EQ(Descriptor.Modules[0].Name, FName("SampleRuntime"));
	EXPECT_EQ(Descriptor.Modules[1].Name, FName("SampleEditor"));
	EXPECT_TRUE(Manager.GetEnabledPlugins().Contains(Plugin));

	// Re-adding returns true and keeps the same shared instance, so nothing is duplicated.
	EXPECT_TRUE(Manager.AddPlugin(File)) << "adding the same file again is harmless";
	EXPECT_EQ(Manager.FindPlugin("SamplePlugin"), Plugin);
}

TEST(PluginManagerTests, PluginsThatCannotBeReadAreRefusedNamingTheFile)
{
	FTempDirectory Root;
	// Added first so the third case can clash with it; "{}" is a complete descriptor.
	const FString Clash = Root.WriteFile("First/ClashPlugin.uplugin", "{}");
	ASSERT_TRUE(IPluginManager::Get().AddPlugin(Clash));

	const struct
	{
		const char* File;
		const char* Text; // null: the file is not written
		const char* Reason;
	} Cases[] = {
		{"Missing/MissingPlugin.uplugin", nullptr, "Failed to open plugin descriptor file"},
		{"Broken/BrokenPlugin.uplugin", "{\"Version\": 1,", "not a JSON object"},
		{"Second/ClashPlugin.uplugin", "{}", "already added from"},
	};
	for (const auto& Case : Cases)
	{
		// With no text only the path is built, so the file does not exist.
		const FString File = Case.Text ? Root.WriteFile(Case.File, Case.Text) : Root / Case.File;
		FLogCapture Log;
		FText Reason;
		EXPECT_FALSE(IPluginManager::Get().AddPlugin(File, &Reason)) << Case.File;
		EXPECT_NE(Reason.ToString().Find(Case.Reason), INDEX_NONE) << Reason.ToString().ToStdString();
		EXPECT_NE(Reason.ToString().Find(File), INDEX_NONE) << Reason.ToString().ToStdString();
		EXPECT_TRUE(Log.Contains(Reason.ToString().ToStdString())) << "the reason is also logged";
	}
	EXPECT_FALSE(IPluginManager::Get().FindPlugin("MissingPlugin").IsValid());
	EXPECT_FALSE(IPluginManager::Get().FindPlugin("BrokenPlugin").IsValid());
	// The refused clash leaves the first file's plugin in place.
	EXPECT_EQ(IPluginManager::Get().FindPlugin("ClashPlugin")->GetDescriptorFileName().ToStdString(), Clash.ToStdString());
}

TEST(PluginDescriptorTests, FieldsMayBeLeftOutButNotHoldTheWrongKind)
{
	const struct
	{
		const char* Text;
		const char* Reason; // null: the descriptor is valid
	} Cases[] = {
		{"{}", nullptr},
		{"{\"Modules\": []}", nullptr},
		{"[]", "not a JSON object"},
		{"{\"Version\": \"one\"}", "'Version'"},
		{"{\"VersionName\": []}", "'VersionName'"},
		{"{\"CanContainContent\": {}}", "'CanContainContent'"},
		{"{\"Modules\": {\"Name\": \"A\"}}", "'Modules'"},
		{"{\"Modules\": [{\"Name\": \"A\"}, {\"Type\": \"Editor\"}]}", "module 1 of 'Modules' has no 'Name'"},
		{"{\"Modules\": [\"A\"]}", "module 0 of 'Modules' has no 'Name'"},
	};
	// The module index in a reason counts from zero, and a bare string in place of a module object
	// also has no 'Name'.
	for (const auto& Case : Cases)
	{
		FPluginDescriptor Descriptor;
		Descriptor.FriendlyName = "Before";
		FText Reason;
		// Read returns true exactly when the case expects no reason.
		EXPECT_EQ(Descriptor.Read(Case.Text, &Reason), Case.Reason == nullptr) << Case.Text;
		if (Case.Reason)
		{
			EXPECT_NE(Reason.ToString().Find(Case.Reason), INDEX_NONE) << Case.Text << ": " << Reason.ToString().ToStdString();
			EXPECT_EQ(Descriptor.FriendlyName.ToStdString(), "Before") << "a refused descriptor changes nothing";
		}
		else
		{
			EXPECT_TRUE(Descriptor.FriendlyName.IsEmpty()) << "left-out fields take their defaults";
		}
	}
}
