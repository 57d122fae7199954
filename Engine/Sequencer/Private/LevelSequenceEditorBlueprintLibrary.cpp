#include "LevelSequenceEditorBlueprintLibrary.h"

#include "LevelSequence.h"

namespace
{
ILevelSequenceEditor* GSequenceEditor = nullptr;
}

IMPLEMENT_CLASS(ULevelSequenceEditorBlueprintLibrary)
{
	Declare.ClassFlags(CLASS_Abstract);
}

ULevelSequence* ULevelSequenceEditorBlueprintLibrary::GetCurrentLevelSequence()
{
	ULevelSequence* Sequence = GSequenceEditor ? GSequenceEditor->GetCurrentLevelSequence() : nullptr;
	return IsValid(Sequence) ? Sequence : nullptr;
}

bool ULevelSequenceEditorBlueprintLibrary::OpenLevelSequence(ULevelSequence* LevelSequence)
{
	return GSequenceEditor && IsValid(LevelSequence) && GSequenceEditor->OpenLevelSequence(*LevelSequence);
}

void ULevelSequenceEditorBlueprintLibrary::CloseLevelSequence()
{
	if (GSequenceEditor)
	{
		GSequenceEditor->CloseLevelSequence();
	}
}

void ULevelSequenceEditorBlueprintLibrary::SetEditor(ILevelSequenceEditor* InEditor)
{
	GSequenceEditor = InEditor;
}
