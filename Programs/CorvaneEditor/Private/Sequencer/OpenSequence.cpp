#include "Sequencer/OpenSequence.h"

#include "EditorPerProjectUserSettings.h"
#include "HostOutput.h"
#include "LevelSequence.h"
#include "LevelSequenceEditorBlueprintLibrary.h"
#include "UObject/UObjectGlobals.h"

namespace
{
const FString Section = "LevelSequenceEditor";
const FString Key = "OpenLevelSequence";

bool WriteRemembered(const FString& ObjectPath)
{
	TArray<TPair<FString, FString>> Entries;
	if (!ObjectPath.IsEmpty())
	{
		Entries.Add({Key, ObjectPath});
	}
	if (!EditorPerProjectUserSettings::SetSection(Section, Entries))
	{
		PrintError(FString::Printf("sequence: cannot write '%s' to remember the open sequence", *EditorPerProjectUserSettings::GetFilename()));
		return false;
	}
	return true;
}
} // namespace

void OpenSequence::Restore()
{
	const FString ObjectPath = EditorPerProjectUserSettings::GetValue(Section, Key);
	if (ObjectPath.IsEmpty())
	{
		return;
	}
	ULevelSequence* Sequence = Cast<ULevelSequence>(StaticLoadObject(nullptr, nullptr, ObjectPath));
	if (!Sequence)
	{
		PrintError(FString::Printf("note: the level sequence '%s' that was open in the Sequencer is gone; none is open", *ObjectPath));
		return;
	}
	ULevelSequenceEditorBlueprintLibrary::OpenLevelSequence(Sequence);
}

bool OpenSequence::OpenAndRemember(ULevelSequence* Sequence)
{
	if (!WriteRemembered(Sequence->GetPathName()))
	{
		return false;
	}
	return ULevelSequenceEditorBlueprintLibrary::OpenLevelSequence(Sequence);
}

bool OpenSequence::CloseAndForget()
{
	ULevelSequenceEditorBlueprintLibrary::CloseLevelSequence();
	return WriteRemembered(FString());
}

FScopedOpenSequence::FScopedOpenSequence(ULevelSequence* Sequence)
{
	Previous = ULevelSequenceEditorBlueprintLibrary::GetCurrentLevelSequence();
	bReopen = Previous.Get() != Sequence;
	if (bReopen)
	{
		ULevelSequenceEditorBlueprintLibrary::OpenLevelSequence(Sequence);
	}
}

FScopedOpenSequence::~FScopedOpenSequence()
{
	if (!bReopen)
	{
		return;
	}
	if (ULevelSequence* PreviousSequence = Previous.Get())
	{
		ULevelSequenceEditorBlueprintLibrary::OpenLevelSequence(PreviousSequence);
	}
	else
	{
		ULevelSequenceEditorBlueprintLibrary::CloseLevelSequence();
	}
}
