#include "ToolMenus.h"

#include "Modules/ModuleManager.h"
#include "UObject/Reflection.h"

IMPLEMENT_CLASS(UToolMenu)
{
	PROPERTY(MenuName);
}

IMPLEMENT_CLASS(UToolMenus)
{
}

namespace
{
const FName ToolMenusModuleName("ToolMenus");

class FToolMenusModule : public IModuleInterface
{
public:
	void StartupModule() override { Menus = NewObject<UToolMenus>(GetTransientPackage(), "ToolMenus"); }
	void ShutdownModule() override
	{
		Menus->Shutdown();
		Menus->MarkAsGarbage();
		Menus = nullptr;
	}

	UToolMenus* Menus = nullptr;
};
} // namespace

IMPLEMENT_MODULE(FToolMenusModule, ToolMenus)

FToolMenuEntry FToolMenuEntry::InitToolBarButton(FName InName, const FUIAction& InAction, const FText& InLabel, const FText& InToolTip, const FSlateIcon& InIcon,
	EUserInterfaceActionType InUserInterfaceActionType, FName InTutorialHighlightName)
{
	FToolMenuEntry Entry;
	Entry.Name = InName;
	Entry.Type = EMultiBlockType::ToolBarButton;
	Entry.Action = InAction;
	Entry.Label = InLabel;
	Entry.ToolTip = InToolTip;
	Entry.Icon = InIcon;
	Entry.UserInterfaceActionType = InUserInterfaceActionType;
	return Entry;
}

FToolMenuEntry& FToolMenuSection::AddEntry(const FToolMenuEntry& Entry)
{
	FToolMenuEntry NewEntry = Entry;
	if (!NewEntry.Owner.IsSet())
	{
		if (const UToolMenus* ToolMenus = UToolMenus::TryGet())
		{
			NewEntry.Owner = ToolMenus->CurrentOwner();
		}
	}
	if (FToolMenuEntry* Existing = FindEntry(Entry.Name))
	{
		return *Existing = std::move(NewEntry);
	}
	return Blocks.Add_GetRef(std::move(NewEntry));
}

FToolMenuEntry* FToolMenuSection::FindEntry(FName EntryName)
{
	return Blocks.FindByPredicate([EntryName](const FToolMenuEntry& Entry) { return Entry.Name == EntryName; });
}

FToolMenuSection& UToolMenu::FindOrAddSection(FName SectionName)
{
	if (FToolMenuSection* Existing = FindSection(SectionName))
	{
		return *Existing;
	}
	FToolMenuSection& Section = Sections.Add_GetRef(FToolMenuSection());
	Section.Name = SectionName;
	return Section;
}

FToolMenuSection* UToolMenu::FindSection(FName SectionName)
{
	return Sections.FindByPredicate([SectionName](const FToolMenuSection& Section) { return Section.Name == SectionName; });
}

UToolMenus* UToolMenus::Get()
{
	return static_cast<FToolMenusModule&>(FModuleManager::Get().LoadModuleChecked(ToolMenusModuleName)).Menus;
}

UToolMenus* UToolMenus::TryGet()
{
	IModuleInterface* Module = FModuleManager::Get().GetModule(ToolMenusModuleName);
	return Module ? static_cast<FToolMenusModule*>(Module)->Menus : nullptr;
}

FDelegateHandle UToolMenus::RegisterStartupCallback(const FSimpleMulticastDelegate::FDelegate& InDelegate)
{
	UToolMenus* ToolMenus = Get();
	if (ToolMenus->bStartupCallbacksRun)
	{
		InDelegate.ExecuteIfBound();
		return FDelegateHandle();
	}
	return ToolMenus->StartupCallbacks.Add(InDelegate);
}

void UToolMenus::UnRegisterStartupCallback(const void* UserPointer)
{
	if (UToolMenus* ToolMenus = TryGet())
	{
		ToolMenus->StartupCallbacks.RemoveAll(UserPointer);
	}
}

void UToolMenus::UnregisterOwner(FToolMenuOwner InOwner)
{
	UToolMenus* ToolMenus = TryGet();
	if (!ToolMenus || !InOwner.IsSet())
	{
		return;
	}
	for (auto& Menu : ToolMenus->Menus)
	{
		for (FToolMenuSection& Section : Menu.Value->Sections)
		{
			Section.Blocks.RemoveAll([&InOwner](const FToolMenuEntry& Entry) { return Entry.Owner == InOwner; });
		}
	}
}

UToolMenu* UToolMenus::ExtendMenu(FName Name)
{
	if (UToolMenu* Existing = FindMenu(Name))
	{
		return Existing;
	}
	UToolMenu* Menu = NewObject<UToolMenu>(this);
	Menu->MenuName = Name;
	Menus.Add(Name, Menu);
	return Menu;
}

UToolMenu* UToolMenus::FindMenu(FName Name) const
{
	UToolMenu* const* Found = Menus.Find(Name);
	return Found ? *Found : nullptr;
}

TArray<UToolMenu*> UToolMenus::GetMenus() const
{
	TArray<UToolMenu*> Result;
	for (const auto& Menu : Menus)
	{
		Result.Add(Menu.Value);
	}
	Result.Sort([](const UToolMenu* A, const UToolMenu* B) { return A->MenuName.ToString() < B->MenuName.ToString(); });
	return Result;
}

void UToolMenus::RunStartupCallbacks()
{
	if (bStartupCallbacksRun)
	{
		return;
	}
	bStartupCallbacksRun = true;
	// Each callback runs once; one registered from now on runs at once instead.
	const FSimpleMulticastDelegate Callbacks = StartupCallbacks;
	StartupCallbacks.Clear();
	Callbacks.Broadcast();
}

void UToolMenus::Shutdown()
{
	StartupCallbacks.Clear();
	Menus.Empty();
	OwnerStack.Empty();
}

FToolMenuOwnerScoped::FToolMenuOwnerScoped(const FToolMenuOwner& InOwner) : Owner(InOwner)
{
	UToolMenus::Get()->PushOwner(Owner);
}

FToolMenuOwnerScoped::~FToolMenuOwnerScoped()
{
	if (UToolMenus* ToolMenus = UToolMenus::TryGet())
	{
		ToolMenus->PopOwner();
	}
}
