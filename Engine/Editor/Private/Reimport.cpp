#include "EditorReimportHandler.h"

#include "DesktopPlatformModule.h"
#include "Editor/EditorEngine.h"
#include "Factories/Factory.h"
#include "Framework/Notifications/NotificationManager.h"
#include "Subsystems/ImportSubsystem.h"
#include "UObject/Reflection.h"

#include <iostream>

DEFINE_LOG_CATEGORY_STATIC(LogEditorReimport, Log, All);

IMPLEMENT_CLASS(UImportSubsystem)
{
}

void UImportSubsystem::BroadcastAssetPreImport(UFactory* InFactory, UClass* InClass, UObject* InParent, const FName& Name, const TCHAR* Type)
{
	OnAssetPreImport.Broadcast(InFactory, InClass, InParent, Name, Type);
}

void UImportSubsystem::BroadcastAssetPostImport(UFactory* InFactory, UObject* InCreatedObject)
{
	OnAssetPostImport.Broadcast(InFactory, InCreatedObject);
}

void UImportSubsystem::BroadcastAssetReimport(UObject* InCreatedObject)
{
	OnAssetReimport.Broadcast(InCreatedObject);
}

FSlateNotificationManager::FSlateNotificationManager() : Output(&std::cout)
{
}

FSlateNotificationManager& FSlateNotificationManager::Get()
{
	static FSlateNotificationManager Manager;
	return Manager;
}

void FSlateNotificationManager::AddNotification(const FNotificationInfo& Info)
{
	Shown.Add(Info.Text.ToString());
	if (Output)
	{
		*Output << *Info.Text.ToString() << '\n';
		Output->flush();
	}
}

FReimportHandler::FReimportHandler()
{
	FReimportManager::Instance()->RegisterHandler(*this);
}

FReimportHandler::~FReimportHandler()
{
	FReimportManager::Instance()->UnregisterHandler(*this);
}

namespace
{
void Notify(bool bShowNotification, const FString& Text)
{
	if (bShowNotification)
	{
		FSlateNotificationManager::Get().AddNotification(FNotificationInfo(FText::FromString(Text)));
	}
}

// The editor makes the default object of every native class at start; factory classes are the
// ones whose default objects are reimport handlers, so they exist before handlers are looked for.
void MakeFactoryDefaultObjects()
{
	TArray<UClass*> FactoryClasses;
	GetDerivedClasses(UFactory::StaticClass(), FactoryClasses);
	for (UClass* Class : FactoryClasses)
	{
		if (Class->GetClassConstructor())
		{
			Class->GetDefaultObject();
		}
	}
}
} // namespace

FReimportManager* FReimportManager::Instance()
{
	// Never destroyed: handlers that are default objects leave it while the process ends.
	static FReimportManager* Manager = new FReimportManager();
	return Manager;
}

void FReimportManager::RegisterHandler(FReimportHandler& InHandler)
{
	Handlers.AddUnique(&InHandler);
}

void FReimportManager::UnregisterHandler(FReimportHandler& InHandler)
{
	Handlers.Remove(&InHandler);
}

FReimportHandler* FReimportManager::FindHandler(UObject* Obj, TArray<FString>& OutFilenames) const
{
	MakeFactoryDefaultObjects();
	TArray<FReimportHandler*> ByPriority = Handlers;
	ByPriority.StableSort([](const FReimportHandler* A, const FReimportHandler* B) { return A->GetPriority() > B->GetPriority(); });
	for (FReimportHandler* Handler : ByPriority)
	{
		OutFilenames.Reset();
		if (Handler->CanReimport(Obj, OutFilenames))
		{
			return Handler;
		}
	}
	OutFilenames.Reset();
	return nullptr;
}

bool FReimportManager::CanReimport(UObject* Obj) const
{
	TArray<FString> Unused;
	return IsValid(Obj) && FindHandler(Obj, Unused) != nullptr;
}

bool FReimportManager::Reimport(UObject* Obj, bool bAskForNewFileIfMissing, bool bShowNotification, FString PreferredReimportFile,
	FReimportHandler* SpecifiedReimportHandler, int32 SourceFileIndex, bool bForceNewFile, bool bAutomated, bool bForceShowDialog)
{
	if (!IsValid(Obj))
	{
		return false;
	}
	const FString Name = Obj->GetName();
	TArray<FString> SourceFilenames;
	FReimportHandler* Handler = nullptr;
	if (SpecifiedReimportHandler)
	{
		Handler = SpecifiedReimportHandler->CanReimport(Obj, SourceFilenames) ? SpecifiedReimportHandler : nullptr;
	}
	else
	{
		Handler = FindHandler(Obj, SourceFilenames);
	}
	if (!Handler)
	{
		UE_LOG(LogEditorReimport, Warning, "%s cannot be reimported: no reimport handler takes a %s.", *Obj->GetPathName(), *Obj->GetClass()->GetName());
		Notify(bShowNotification, FString::Printf("Cannot reimport %s: it was not imported from a file this editor reads.", *Name));
		return false;
	}

	const bool bSourceMissing = SourceFilenames.IsEmpty()
		|| SourceFilenames.ContainsByPredicate([](const FString& File) { return File.IsEmpty() || !FPaths::FileExists(File); });
	// A file the caller prefers is taken as it is; otherwise a new one is needed only when the
	// source is gone or a new one is asked for.
	TArray<FString> NewFilenames;
	if (!PreferredReimportFile.IsEmpty())
	{
		NewFilenames.Add(PreferredReimportFile);
	}
	else if (bSourceMissing || bForceNewFile)
	{
		if (bAskForNewFileIfMissing && !bAutomated)
		{
			GetNewReimportPath(Obj, NewFilenames, SourceFileIndex);
		}
		if (NewFilenames.IsEmpty())
		{
			UE_LOG(LogEditorReimport, Warning, "%s was not reimported: its source file is missing and no other file was given.", *Obj->GetPathName());
			Notify(bShowNotification, FString::Printf("Cannot reimport %s: its source file is missing.", *Name));
			return false;
		}
	}
	if (!NewFilenames.IsEmpty())
	{
		Handler->SetReimportPaths(Obj, NewFilenames);
	}

	const EReimportResult::Type Result = Handler->Reimport(Obj, SourceFileIndex);
	if (Result != EReimportResult::Succeeded)
	{
		UE_LOG(LogEditorReimport, Warning, "%s was not reimported.", *Obj->GetPathName());
		Notify(bShowNotification, FString::Printf(Result == EReimportResult::Cancelled ? "Reimport of %s was canceled." : "Failed to reimport %s.", *Name));
		return false;
	}
	Obj->MarkPackageDirty();
	if (GEditor)
	{
		if (UImportSubsystem* ImportSubsystem = GEditor->GetEditorSubsystem<UImportSubsystem>())
		{
			ImportSubsystem->BroadcastAssetReimport(Obj);
		}
	}
	Notify(bShowNotification, FString::Printf("Reimported %s.", *Name));
	return true;
}

void FReimportManager::GetNewReimportPath(UObject* Obj, TArray<FString>& InOutFilenames, int32 SourceFileIndex)
{
	// The file types of every factory that makes this kind of asset.
	MakeFactoryDefaultObjects();
	FString FileTypes;
	TArray<UClass*> FactoryClasses;
	GetDerivedClasses(UFactory::StaticClass(), FactoryClasses);
	for (UClass* Class : FactoryClasses)
	{
		const UFactory* Factory = Class->GetClassConstructor() ? Class->GetDefaultObject<UFactory>() : nullptr;
		if (!Factory || !Factory->bEditorImport)
		{
			continue;
		}
		for (const FString& Format : Factory->Formats)
		{
			FString Extension;
			FString Description;
			if (Format.Split(";", &Extension, &Description))
			{
				FileTypes += FString::Printf("%s%s (*.%s)|*.%s", FileTypes.IsEmpty() ? "" : "|", *Description, *Extension, *Extension);
			}
		}
	}
	TArray<FString> Chosen;
	const FString Title = FString::Printf("Select a new source file for %s", *Obj->GetName());
	if (FDesktopPlatformModule::Get()->OpenFileDialog(nullptr, Title, FString(), FString(), FileTypes, EFileDialogFlags::None, Chosen))
	{
		InOutFilenames = Chosen;
	}
}
