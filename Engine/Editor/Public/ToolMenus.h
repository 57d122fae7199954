#pragma once

#include "Framework/Commands/UIAction.h"
#include "Textures/SlateIcon.h"
#include "UObject/Object.h"

// Who added a menu entry, so that everything one module added can be removed at once.
struct FToolMenuOwner
{
	FToolMenuOwner() = default;
	FToolMenuOwner(const void* InPointer) : Pointer(InPointer) {}

	bool IsSet() const { return Pointer != nullptr; }
	bool operator==(const FToolMenuOwner& Other) const = default;

private:
	const void* Pointer = nullptr;
};

enum class EMultiBlockType : uint8
{
	None,
	ButtonRow,
	MenuEntry,
	ToolBarButton,
};

// One entry of a menu or toolbar.
struct FToolMenuEntry
{
	static FToolMenuEntry InitToolBarButton(FName InName, const FUIAction& InAction, const FText& InLabel = FText(), const FText& InToolTip = FText(),
		const FSlateIcon& InIcon = FSlateIcon(), EUserInterfaceActionType InUserInterfaceActionType = EUserInterfaceActionType::Button,
		FName InTutorialHighlightName = NAME_None);

	FName Name;
	FToolMenuOwner Owner;
	EMultiBlockType Type = EMultiBlockType::None;
	FText Label;
	FText ToolTip;
	FSlateIcon Icon;
	FUIAction Action;
	EUserInterfaceActionType UserInterfaceActionType = EUserInterfaceActionType::Button;
};

struct FToolMenuSection
{
	// Adds the entry, owned by the innermost open owner scope unless it names its owner; an entry of
	// the same name is replaced.
	FToolMenuEntry& AddEntry(const FToolMenuEntry& Entry);
	FToolMenuEntry* FindEntry(FName EntryName);

	FName Name;
	FText Label;
	TArray<FToolMenuEntry> Blocks;
};

// A menu or toolbar, by name ("LevelEditor.LevelEditorToolBar.User").
class UToolMenu : public UObject
{
	DECLARE_CLASS(UToolMenu, UObject)

	FToolMenuSection& FindOrAddSection(FName SectionName);
	FToolMenuSection* FindSection(FName SectionName);

	FName MenuName;
	TArray<FToolMenuSection> Sections;
};

// The editor's menus and toolbars, which modules extend. Belongs to the "ToolMenus" module:
// Get loads the module, and unloading it drops every menu.
class UToolMenus : public UObject
{
	DECLARE_CLASS(UToolMenus, UObject)

	static UToolMenus* Get();
	// Null while the module is not loaded; never loads it.
	static UToolMenus* TryGet();

	// Runs the callback once the menus are ready (at once when they are).
	static FDelegateHandle RegisterStartupCallback(const FSimpleMulticastDelegate::FDelegate& InDelegate);
	// Every callback bound to that object.
	static void UnRegisterStartupCallback(const void* UserPointer);
	// Removes every entry the owner added, from every menu.
	static void UnregisterOwner(FToolMenuOwner InOwner);

	// The menu of that name, made when there is none yet.
	UToolMenu* ExtendMenu(FName Name);
	UToolMenu* FindMenu(FName Name) const;
	// Every menu, in order of name.
	TArray<UToolMenu*> GetMenus() const;

	// Called by the editor once its UI is up: runs the startup callbacks registered so far.
	void RunStartupCallbacks();

	void PushOwner(const FToolMenuOwner& InOwner) { OwnerStack.Add(InOwner); }
	void PopOwner() { OwnerStack.Pop(); }
	FToolMenuOwner CurrentOwner() const { return OwnerStack.IsEmpty() ? FToolMenuOwner() : OwnerStack.Last(); }

	// Called by the module when it shuts down.
	void Shutdown();

private:
	TMap<FName, UToolMenu*> Menus;
	FSimpleMulticastDelegate StartupCallbacks;
	bool bStartupCallbacksRun = false;
	TArray<FToolMenuOwner> OwnerStack;
};

// Entries added while the scope lives belong to the owner.
struct FToolMenuOwnerScoped
{
	explicit FToolMenuOwnerScoped(const FToolMenuOwner& InOwner);
	~FToolMenuOwnerScoped();
	FToolMenuOwnerScoped(const FToolMenuOwnerScoped&) = delete;
	FToolMenuOwnerScoped& operator=(const FToolMenuOwnerScoped&) = delete;

private:
	FToolMenuOwner Owner;
};
