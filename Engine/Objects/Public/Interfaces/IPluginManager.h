#pragma once

#include "CoreMinimal.h"
#include "PluginDescriptor.h"

// A plugin the editor knows: its descriptor file and the folders derived from it.
class IPlugin
{
public:
	virtual ~IPlugin() = default;

	// The descriptor file's base name ("CorvanePlugin" for CorvanePlugin.uplugin).
	virtual const FString& GetName() const = 0;
	virtual const FString& GetDescriptorFileName() const = 0;
	// The folder that holds the descriptor file.
	virtual FString GetBaseDir() const = 0;
	// BaseDir/Content: the files of the plugin's assets.
	virtual FString GetContentDir() const = 0;
	// "/<Name>/": the package path under which the plugin's assets are found.
	virtual FString GetMountedAssetPath() const = 0;
	virtual bool CanContainContent() const = 0;
	virtual const FPluginDescriptor& GetDescriptor() const = 0;
};

// The plugins of the editor. The host adds the plugin it loads; every added plugin is enabled.
class IPluginManager
{
public:
	virtual ~IPluginManager() = default;

	static IPluginManager& Get();

	// The plugin of that name (letter case ignored), or null.
	virtual TSharedPtr<IPlugin> FindPlugin(const FString& Name) = 0;
	// In the order they were added.
	virtual TArray<TSharedRef<IPlugin>> GetEnabledPlugins() = 0;
	// Reads the descriptor and adds the plugin. Adding the same file again changes nothing. Fails,
	// logging the reason (which names the file), when the descriptor is missing or invalid or
	// another file already added a plugin of that name.
	virtual bool AddPlugin(const FString& DescriptorFilename, FText* OutFailReason = nullptr) = 0;
};
