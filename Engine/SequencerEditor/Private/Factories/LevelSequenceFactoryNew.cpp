#include "Factories/LevelSequenceFactoryNew.h"

#include "LevelSequence.h"

IMPLEMENT_CLASS(ULevelSequenceFactoryNew) {}

ULevelSequenceFactoryNew::ULevelSequenceFactoryNew()
{
	SupportedClass = ULevelSequence::StaticClass();
	bCreateNew = true;
}

UObject* ULevelSequenceFactoryNew::FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn)
{
	ULevelSequence* Sequence = Cast<ULevelSequence>(MakeNewObject(InClass, InParent, InName, Flags));
	if (Sequence)
	{
		Sequence->Initialize();
	}
	return Sequence;
}
