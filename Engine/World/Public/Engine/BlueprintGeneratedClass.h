#pragma once

#include "UObject/Class.h"

class UActorComponent;

// An actor class that content describes instead of code: a parent class, component templates
// that every spawned actor gets (attached as the content says), and fixed answers to the events
// of the interfaces it implements. It loads from "<Package>.<Name>_C" like a Blueprint class; its
// data file lies beside the package's asset file, with the extension below.
class UBlueprintGeneratedClass : public UClass
{
	DECLARE_CLASS(UBlueprintGeneratedClass, UClass)

	static const FString& GetDataFileExtension();

	// The answer the class (or a content class it derives from) gives to an interface event that
	// returns a bool. False when it gives none: the caller then uses the event's zero result.
	static bool FindBoolAnswer(const UClass* Class, FName FunctionName, bool& OutValue);
	// The names of the components the class answers with, for events that return components.
	static const TArray<FName>* FindComponentListAnswer(const UClass* Class, FName FunctionName);

	// What the class's data file describes, in its order.
	TArray<UActorComponent*> ComponentTemplates;
	// The template each template is attached to; None for the root.
	TArray<FName> TemplateAttachParents;
	TMap<FName, bool> BoolAnswers;
	TMap<FName, TArray<FName>> ComponentListAnswers;
};
