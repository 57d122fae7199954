#include "Editor/EditorEngine.h"

#include "UObject/Reflection.h"

IMPLEMENT_CLASS(UEditorSubsystem)
{
}

IMPLEMENT_CLASS(UEditorEngine)
{
}

UEditorSubsystem::~UEditorSubsystem() = default;

UEditorEngine* GEditor = nullptr;

void UEditorEngine::Init()
{
	Super::Init();
	EditorSubsystemCollection.Initialize(this);
}

void UEditorEngine::PreExit()
{
	EditorSubsystemCollection.Deinitialize();
	Super::PreExit();
}

UEditorSubsystem* UEditorEngine::GetEditorSubsystemBase(const UClass* SubsystemClass) const
{
	return static_cast<UEditorSubsystem*>(EditorSubsystemCollection.GetSubsystemInternal(SubsystemClass));
}
