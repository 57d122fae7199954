#include "Interfaces/IPluginManager.h"

DEFINE_LOG_CATEGORY_STATIC(LogPluginManager, Log, All);

namespace
{
class FPlugin final : public IPlugin
{
public:
	FPlugin(FString InDescriptorFileName, FPluginDescriptor InDescriptor)
		: Name(FPaths::GetBaseFilename(InDescriptorFileName))
		, DescriptorFileName(std::move(InDescriptorFileName))
		, Descriptor(std::move(InDescriptor))
	{
	}

	const FString& GetName() const override { return Name; }
	const FString& GetDescriptorFileName() const override { return DescriptorFileName; }
	FString GetBaseDir() const override { return FPaths::GetPath(DescriptorFileName); }
	FString GetContentDir() const override { return FPaths::Combine(GetBaseDir(), "Content"); }
	FString GetMountedAssetPath() const override { return FString("/") + Name + "/"; }
	bool CanContainContent() const override { return Descriptor.bCanContainContent; }
	const FPluginDescriptor& GetDescriptor() const override { return Descriptor; }

private:
	FString Name;
	FString DescriptorFileName;
	FPluginDescriptor Descriptor;
};

class FPluginManager final : public IPluginManager
{
public:
	TSharedPtr<IPlugin> FindPlugin(const FString& Name) override
	{
		return Plugins.FindRef(Name);
	}

	TArray<TSharedRef<IPlugin>> GetEnabledPlugins() override
	{
		TArray<TSharedRef<IPlugin>> Result;
		for (const auto& Pair : Plugins)
		{
			Result.Add(Pair.Value);
		}
		return Result;
	}

	bool AddPlugin(const FString& DescriptorFilename, FText* OutFailReason) override
	{
		const FString FileName = FPaths::ConvertRelativePathToFull(DescriptorFilename);
		const TSharedPtr<IPlugin> Existing = FindPlugin(FPaths::GetBaseFilename(FileName));
		if (Existing && Existing->GetDescriptorFileName().Equals(FileName))
		{
			return true;
		}
		FText Reason;
		FPluginDescriptor Descriptor;
		if (Existing)
		{
			Reason = FText::FromString(FString::Printf("Cannot add the plugin '%s': a plugin of that name was already added from '%s'",
				*FileName, *Existing->GetDescriptorFileName()));
		}
		else if (Descriptor.Load(FileName, &Reason))
		{
			const TSharedPtr<IPlugin> Plugin = MakeShared<FPlugin>(FileName, std::move(Descriptor));
			Plugins.Add(Plugin->GetName(), Plugin);
			return true;
		}
		UE_LOG(LogPluginManager, Error, "%s", *Reason.ToString());
		if (OutFailReason)
		{
			*OutFailReason = Reason;
		}
		return false;
	}

private:
	TMap<FString, TSharedPtr<IPlugin>> Plugins;
};
} // namespace

IPluginManager& IPluginManager::Get()
{
	static FPluginManager Instance;
	return Instance;
}
