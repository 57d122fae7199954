#include "Sequencer/OpenSequence.h"

#include "HostOutput.h"
#include "LevelSequence.h"
#include "LevelSequenceEditorBlueprintLibrary.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "UObject/UObjectGlobals.h"

namespace
{
const TCHAR* const ConfigName = "EditorPerProjectUserSettings";
const TCHAR* const Section = "LevelSequenceEditor";
const TCHAR* const Key = "OpenLevelSequence";

bool WriteRemembered(const FString& ObjectPath)
{
	const FString Filename = FPaths::Combine(FPaths::ProjectConfigDir(), FString(ConfigName) + ".ini");
	// Object paths hold no quotes, backslashes or line breaks: package names cannot.
	TArray<FString> Lines;
	if (!ObjectPath.IsEmpty())
	{
		Lines.Add(FString::Printf("%s=%s", Key, *ObjectPath));
	}
	if (!FConfigFile::WriteSection(Filename, Section, Lines))
	{
		PrintError(FString::Printf("sequence: cannot write '%s' to remember the open sequence", *Filename));
		return false;
	}
	GConfig->Reset();
	return true;
}
} // namespace

void OpenSequence::Restore()
{
	FString ObjectPath;
	if (!GConfig->Find(FName(ConfigName)).GetString(Section, Key, ObjectPath) || ObjectPath.IsEmpty())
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
