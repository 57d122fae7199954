#include "CorvaneEditorPluginTestProject.h"

#include "CUETestFile.h"
#include "CorvaneEditorPlugin.h"
#include "Framework/Notifications/NotificationManager.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/PackageName.h"
#include "Modules/ModuleManager.h"
#include "ToolMenus.h"

void FCorvaneEditorPluginTest::SetUp()
{
	FCorvanePluginTest::SetUp();
	// The real plugin, so that its base folder (where the icon lives) is known.
	ASSERT_TRUE(IPluginManager::Get().AddPlugin(CORVANE_TEST_DATA_DIR "/../../CorvanePlugin.uplugin"));
	FPackageName::RegisterMountPoint("/CorvanePlugin/", PluginContentDir());
	WriteSettings();
	GEditor = NewObject<UEditorEngine>(GetTransientPackage(), "Editor");
	GEngine = GEditor;
	GEditor->Init();
	FSlateNotificationManager::Get().SetOutput(nullptr);
	FSlateNotificationManager::Get().ClearShownNotifications();
	LoadEditorModule();
	UToolMenus::Get()->RunStartupCallbacks();
}

void FCorvaneEditorPluginTest::TearDown()
{
	UnloadEditorModule();
	FModuleManager::Get().UnloadModule("ToolMenus");
	FModuleManager::Get().UnloadModule("AssetTools");
	GEditor->PreExit();
	GEditor->MarkAsGarbage();
	GEditor = nullptr;
	GEngine = nullptr;
	for (UPackage* Package : GetObjectsOfClass<UPackage>())
	{
		if (Package->GetName().StartsWith("/CorvanePlugin/"))
		{
			Package->MarkAsGarbage();
		}
	}
	FPackageName::UnRegisterMountPoint("/CorvanePlugin/", PluginContentDir());
	FCorvanePluginTest::TearDown();
}

void FCorvaneEditorPluginTest::WriteSettings(const std::string& ExtraLines) const
{
	WriteEditorConfig("[/Script/CorvanePlugin.CorvanePluginSettings]\nCUEDataKeyBase64=" + CUETestFile::KeyBase64() + "\n" + ExtraLines);
}

FCorvaneEditorPluginModule& FCorvaneEditorPluginTest::LoadEditorModule()
{
	return FModuleManager::LoadModuleChecked<FCorvaneEditorPluginModule>(FCorvaneEditorPluginModule::ModuleName);
}

void FCorvaneEditorPluginTest::UnloadEditorModule()
{
	FModuleManager::Get().UnloadModule(FCorvaneEditorPluginModule::ModuleName);
}

FString FCorvaneEditorPluginTest::WriteSourceFile(const char* Name, const std::string& Bytes) const
{
	return Temp.WriteFile((std::string("Sources/") + Name).c_str(), Bytes);
}

FString FCorvaneEditorPluginTest::PluginContentDir() const
{
	return FString((Temp.Path() / "Plugin" / "Content").string());
}
