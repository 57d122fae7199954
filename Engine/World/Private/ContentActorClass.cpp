#include "ContentActorClass.h"

#include "Components/SceneComponent.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "GameFramework/Actor.h"
#include "Misc/FileHelper.h"
#include "Misc/PackageName.h"
#include "Serialization/JsonSerializer.h"
#include "UObject/PackageFile.h"
#include "WorldReflection.h"

DEFINE_LOG_CATEGORY_STATIC(LogContentClass, Log, All);

IMPLEMENT_CLASS(UBlueprintGeneratedClass)
{
}

const FString& UBlueprintGeneratedClass::GetDataFileExtension()
{
	static const FString Extension(".class.json");
	return Extension;
}

bool UBlueprintGeneratedClass::FindBoolAnswer(const UClass* Class, FName FunctionName, bool& OutValue)
{
	for (; Class; Class = Class->GetSuperClass())
	{
		const UBlueprintGeneratedClass* Content = Cast<UBlueprintGeneratedClass>(Class);
		if (const bool* Answer = Content ? Content->BoolAnswers.Find(FunctionName) : nullptr)
		{
			OutValue = *Answer;
			return true;
		}
	}
	return false;
}

const TArray<FName>* UBlueprintGeneratedClass::FindComponentListAnswer(const UClass* Class, FName FunctionName)
{
	for (; Class; Class = Class->GetSuperClass())
	{
		const UBlueprintGeneratedClass* Content = Cast<UBlueprintGeneratedClass>(Class);
		if (const TArray<FName>* Answer = Content ? Content->ComponentListAnswers.Find(FunctionName) : nullptr)
		{
			return Answer;
		}
	}
	return nullptr;
}

void FContentActorClass::ConstructComponents(AActor* Actor)
{
	TArray<const UBlueprintGeneratedClass*> Chain;
	for (const UClass* Class = Actor->GetClass(); Class; Class = Class->GetSuperClass())
	{
		if (const UBlueprintGeneratedClass* Content = Cast<UBlueprintGeneratedClass>(Class))
		{
			Chain.Insert(Content, 0);
		}
	}
	for (const UBlueprintGeneratedClass* Content : Chain)
	{
		for (int32 Index = 0; Index < Content->ComponentTemplates.Num(); ++Index)
		{
			const UActorComponent* Template = Content->ComponentTemplates[Index];
			if (StaticFindObject(nullptr, Actor, Template->GetFName().View()))
			{
				continue;
			}
			UActorComponent* Component = DuplicateObject(Template, Actor, Template->GetFName());
			Component->CreationMethod = EComponentCreationMethod::SimpleConstructionScript;
			Actor->AddOwnedComponent(Component);
			USceneComponent* Scene = Cast<USceneComponent>(Component);
			if (!Scene)
			{
				continue;
			}
			const FName ParentName = Content->TemplateAttachParents[Index];
			USceneComponent* Parent = ParentName.IsNone() ? Actor->GetRootComponent() : FindObject<USceneComponent>(Actor, ParentName.View());
			if (Parent)
			{
				Scene->SetupAttachment(Parent);
			}
			else
			{
				Actor->SetRootComponent(Scene);
			}
		}
	}
}

namespace
{
// Fails with a reason; the caller reports it with the file's path.
class FContentClassReader
{
public:
	FContentClassReader(UPackage* InPackage, FString& InError) : Package(InPackage), Error(InError) {}

	bool Read(const FJsonObject& Root, const FString& ClassName)
	{
		FString ParentPath;
		if (!Root.TryGetStringField("ParentClass", ParentPath))
		{
			return Fail("it names no ParentClass");
		}
		UClass* Parent = StaticLoadClass(AActor::StaticClass(), nullptr, ParentPath);
		if (!Parent || !Parent->GetClassConstructor() || Parent->HasAnyClassFlags(CLASS_Abstract))
		{
			return Fail(FString::Printf("its parent class '%s' is not a class of actors that can be spawned", *ParentPath));
		}
		if (!ReadObjects(Root))
		{
			return false;
		}
		Class = NewObject<UBlueprintGeneratedClass>(Package, FName(ClassName), RF_Public | RF_Standalone);
		Class->SetSuperStruct(Parent);
		Class->SetClassConstructor(Parent->GetClassConstructor());
		Class->SetStructCPPName(Parent->GetStructCPPName());
		return ReadComponents(Root) && ReadInterfaces(Root);
	}

private:
	bool Fail(FString Reason)
	{
		Error = std::move(Reason);
		return false;
	}

	bool ReadProperties(const FJsonObject& Entry, UObject* Object, const FString& What)
	{
		const TSharedPtr<FJsonValue> Properties = Entry.TryGetField("Properties");
		FString PropertyError;
		if (Properties && !Object->GetClass()->ReadJsonObject(*Properties, Object, PropertyError))
		{
			return Fail(FString::Printf("%s: %s", *What, *PropertyError));
		}
		return true;
	}

	// Names a new object inside Outer; the name must be a plain object name that is still free.
	bool ReadNameAndClass(const FJsonObject& Entry, UObject* Outer, UClass* BaseClass, FName& OutName, UClass*& OutClass)
	{
		FString Name, ClassPath;
		if (!Entry.TryGetStringField("Name", Name) || !Entry.TryGetStringField("Class", ClassPath))
		{
			return Fail("an entry lacks its Name or Class");
		}
		OutName = FName(Name);
		if (Name.IsEmpty() || !OutName.IsValidXName(INVALID_OBJECTNAME_CHARACTERS) || StaticFindObject(nullptr, Outer, OutName.View()))
		{
			return Fail(FString::Printf("the name '%s' is not a free object name", *Name));
		}
		OutClass = StaticLoadClass(BaseClass, nullptr, ClassPath);
		if (!OutClass || !OutClass->GetClassConstructor() || OutClass->HasAnyClassFlags(CLASS_Abstract) || OutClass->IsChildOf(UClass::StaticClass())
			|| OutClass->IsChildOf(UPackage::StaticClass()) || OutClass->IsChildOf(AActor::StaticClass()))
		{
			return Fail(FString::Printf("%s has the class '%s', which cannot be made here", *Name, *ClassPath));
		}
		return true;
	}

	// Assets the class uses itself (a material, a mesh), kept in its package.
	bool ReadObjects(const FJsonObject& Root)
	{
		const TArray<TSharedPtr<FJsonValue>>* Objects = nullptr;
		if (!Root.TryGetArrayField("Objects", Objects))
		{
			return true;
		}
		for (const TSharedPtr<FJsonValue>& Value : *Objects)
		{
			const TSharedPtr<FJsonObject>* Entry = nullptr;
			FName Name;
			UClass* ObjectClass = nullptr;
			if (!Value->TryGetObject(Entry) || !ReadNameAndClass(**Entry, Package, UObject::StaticClass(), Name, ObjectClass))
			{
				return Error.IsEmpty() ? Fail("Objects holds something that is not an object") : false;
			}
			UObject* Object = StaticConstructObject(ObjectClass, Package, Name, RF_Public);
			if (!ReadProperties(**Entry, Object, Name.ToString()))
			{
				return false;
			}
		}
		return true;
	}

	bool ReadComponents(const FJsonObject& Root)
	{
		const TArray<TSharedPtr<FJsonValue>>* Components = nullptr;
		if (!Root.TryGetArrayField("Components", Components))
		{
			return true;
		}
		for (const TSharedPtr<FJsonValue>& Value : *Components)
		{
			const TSharedPtr<FJsonObject>* Entry = nullptr;
			FName Name;
			UClass* ComponentClass = nullptr;
			if (!Value->TryGetObject(Entry) || !ReadNameAndClass(**Entry, Class, UActorComponent::StaticClass(), Name, ComponentClass))
			{
				return Error.IsEmpty() ? Fail("Components holds something that is not an object") : false;
			}
			FString ParentName;
			(*Entry)->TryGetStringField("AttachParent", ParentName);
			const FName Parent = ParentName.IsEmpty() ? NAME_None : FName(ParentName);
			if (!Parent.IsNone())
			{
				// Parents come first, so that attachment can never loop.
				const int32 ParentIndex = Class->ComponentTemplates.IndexOfByPredicate([Parent](const UActorComponent* Template) { return Template->GetFName() == Parent; });
				if (ParentIndex == INDEX_NONE || !Class->ComponentTemplates[ParentIndex]->IsA(USceneComponent::StaticClass()) || !ComponentClass->IsChildOf(USceneComponent::StaticClass()))
				{
					return Fail(FString::Printf("%s is attached to '%s', which is not a scene component listed before it", *Name.ToString(), *ParentName));
				}
			}
			UActorComponent* Template = static_cast<UActorComponent*>(StaticConstructObject(ComponentClass, Class, Name, RF_ArchetypeObject));
			if (!ReadProperties(**Entry, Template, Name.ToString()))
			{
				return false;
			}
			Class->ComponentTemplates.Add(Template);
			Class->TemplateAttachParents.Add(Parent);
		}
		return true;
	}

	bool ReadInterfaces(const FJsonObject& Root)
	{
		const TSharedPtr<FJsonObject>* Interfaces = nullptr;
		if (!Root.TryGetObjectField("Interfaces", Interfaces))
		{
			return true;
		}
		for (const auto& [InterfacePath, AnswersValue] : (*Interfaces)->Values)
		{
			UClass* Interface = StaticLoadClass(nullptr, nullptr, InterfacePath);
			const TSharedPtr<FJsonObject>* Answers = nullptr;
			if (!Interface || !Interface->HasAnyClassFlags(CLASS_Interface) || !AnswersValue->TryGetObject(Answers))
			{
				return Fail(FString::Printf("'%s' is not an interface with answers", *InterfacePath));
			}
			Class->AddInterface(Interface);
			for (const auto& [FunctionName, Answer] : (*Answers)->Values)
			{
				bool bAnswer = false;
				const TArray<TSharedPtr<FJsonValue>>* Names = nullptr;
				if (Answer->Type == EJson::Boolean && Answer->TryGetBool(bAnswer))
				{
					Class->BoolAnswers.Add(FName(FunctionName), bAnswer);
				}
				else if (Answer->TryGetArray(Names))
				{
					TArray<FName>& List = Class->ComponentListAnswers.Add(FName(FunctionName), TArray<FName>());
					for (const TSharedPtr<FJsonValue>& Item : *Names)
					{
						FString ComponentName;
						if (!Item->TryGetString(ComponentName))
						{
							return Fail(FString::Printf("the answer to %s lists something that is not a component name", *FunctionName));
						}
						List.Add(FName(ComponentName));
					}
				}
				else
				{
					return Fail(FString::Printf("the answer to %s is neither true, false nor a list of component names", *FunctionName));
				}
			}
		}
		return true;
	}

	UPackage* Package;
	FString& Error;
	UBlueprintGeneratedClass* Class = nullptr;
};

const bool GRegisteredContentClassFormat = [] {
	FPackageFile::RegisterPackageFormat(UBlueprintGeneratedClass::GetDataFileExtension(), &FContentActorClass::LoadPackage);
	return true;
}();
} // namespace

UPackage* FContentActorClass::LoadPackage(const FString& LongPackageName, const FString& Filename)
{
	FString Text;
	TSharedPtr<FJsonObject> Root;
	FString Error;
	if (!FFileHelper::LoadFileToString(Text, *Filename))
	{
		Error = "the file cannot be read";
	}
	else if (!FJsonSerializer::Deserialize(Text, Root) || !Root)
	{
		Error = "it is not a JSON object";
	}
	UPackage* Package = nullptr;
	if (Error.IsEmpty())
	{
		Package = CreatePackage(*LongPackageName);
		FContentClassReader Reader(Package, Error);
		if (Reader.Read(*Root, FPackageName::GetLongPackageAssetName(LongPackageName) + "_C"))
		{
			Package->SetLoadedPath(Filename);
			Package->SetDirtyFlag(false);
			return Package;
		}
		Package->MarkAsGarbage();
	}
	UE_LOG(LogContentClass, Error, "Failed to load '%s': %s.", *Filename, *Error);
	return nullptr;
}
