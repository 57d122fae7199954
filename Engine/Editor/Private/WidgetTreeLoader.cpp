#include "Blueprint/WidgetTreeLoader.h"

#include "Components/PanelWidget.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Serialization/JsonSerializer.h"

namespace
{
// Builds one user widget; every step fails with a reason naming what it could not make.
class FWidgetTreeBuilder
{
public:
	explicit FWidgetTreeBuilder(FString& InError) : Error(InError) {}

	UUserWidget* Build(const FJsonObject& Description, UClass* BaseClass, UObject* Outer)
	{
		UClass* Class = ReadClass(Description, BaseClass);
		if (!Class)
		{
			return nullptr;
		}
		UserWidget = static_cast<UUserWidget*>(StaticConstructObject(Class, Outer));
		if (!ReadProperties(Description, UserWidget) || !ReadTree(Description) || !FillBoundWidgets())
		{
			UserWidget->MarkAsGarbage();
			return nullptr;
		}
		return UserWidget;
	}

private:
	bool Fail(FString Reason)
	{
		Error = std::move(Reason);
		return false;
	}

	// A class that can be made and derives from BaseClass; null after failing otherwise.
	UClass* ReadClass(const FJsonObject& Entry, UClass* BaseClass)
	{
		FString ClassPath;
		if (!Entry.TryGetStringField("Class", ClassPath))
		{
			Fail("an entry names no Class");
			return nullptr;
		}
		UClass* Class = StaticLoadClass(BaseClass, nullptr, ClassPath);
		if (!Class || !Class->GetClassConstructor() || Class->HasAnyClassFlags(CLASS_Abstract))
		{
			Fail(FString::Printf("'%s' is no class of %s that can be made", *ClassPath, *BaseClass->GetName()));
			return nullptr;
		}
		return Class;
	}

	bool ReadProperties(const FJsonObject& Entry, UObject* Object)
	{
		const TSharedPtr<FJsonValue> Properties = Entry.TryGetField("Properties");
		FString PropertyError;
		if (Properties && !Object->GetClass()->ReadJsonObject(*Properties, Object, PropertyError))
		{
			return Fail(FString::Printf("%s: %s", *Object->GetName(), *PropertyError));
		}
		return true;
	}

	bool ReadTree(const FJsonObject& Description)
	{
		const TSharedPtr<FJsonObject>* Root = nullptr;
		if (!Description.HasField("Root"))
		{
			return true;
		}
		if (!Description.TryGetObjectField("Root", Root))
		{
			return Fail("Root is not a widget");
		}
		UWidget* RootWidget = ReadWidget(**Root);
		UserWidget->SetRootWidget(RootWidget);
		return RootWidget != nullptr;
	}

	UWidget* ReadWidget(const FJsonObject& Entry)
	{
		FString Name;
		if (!Entry.TryGetStringField("Name", Name) || Name.IsEmpty())
		{
			Fail("a widget has no Name");
			return nullptr;
		}
		if (!FName(Name).IsValidXName(INVALID_OBJECTNAME_CHARACTERS) || StaticFindObject(nullptr, UserWidget, Name.View()))
		{
			Fail(FString::Printf("the widget name '%s' is not a free object name", *Name));
			return nullptr;
		}
		UClass* Class = ReadClass(Entry, UWidget::StaticClass());
		if (!Class)
		{
			Error = FString::Printf("%s: %s", *Name, *Error);
			return nullptr;
		}
		UWidget* Widget = static_cast<UWidget*>(StaticConstructObject(Class, UserWidget, FName(Name)));
		if (!ReadProperties(Entry, Widget))
		{
			return nullptr;
		}
		Widget->SynchronizeProperties();
		return ReadChildren(Entry, Widget) && ReadBindings(Entry, Widget) ? Widget : nullptr;
	}

	bool ReadChildren(const FJsonObject& Entry, UWidget* Widget)
	{
		const TArray<TSharedPtr<FJsonValue>>* Children = nullptr;
		if (!Entry.TryGetArrayField("Children", Children))
		{
			return !Entry.HasField("Children") || Fail(FString::Printf("%s: Children is not a list", *Widget->GetName()));
		}
		UPanelWidget* Panel = Cast<UPanelWidget>(Widget);
		if (!Panel)
		{
			return Fail(FString::Printf("%s: a widget of class %s holds no children", *Widget->GetName(), *Widget->GetClass()->GetName()));
		}
		for (const TSharedPtr<FJsonValue>& Value : *Children)
		{
			const TSharedPtr<FJsonObject>* ChildEntry = nullptr;
			if (!Value->TryGetObject(ChildEntry))
			{
				return Fail(FString::Printf("%s: a child is not a widget", *Widget->GetName()));
			}
			UWidget* Child = ReadWidget(**ChildEntry);
			if (!Child)
			{
				return false;
			}
			Panel->AddChild(Child);
		}
		return true;
	}

	bool ReadBindings(const FJsonObject& Entry, UWidget* Widget)
	{
		const TSharedPtr<FJsonObject>* Bindings = nullptr;
		if (!Entry.TryGetObjectField("Bindings", Bindings))
		{
			return !Entry.HasField("Bindings") || Fail(FString::Printf("%s: Bindings is not an object", *Widget->GetName()));
		}
		for (const auto& Binding : (*Bindings)->Values)
		{
			FString FunctionName, BindError;
			if (!Binding.Value->TryGetString(FunctionName))
			{
				return Fail(FString::Printf("%s: the binding of %s names no function", *Widget->GetName(), *Binding.Key));
			}
			if (!Widget->BindToFunction(FName(Binding.Key), UserWidget, FName(FunctionName), BindError))
			{
				return Fail(FString::Printf("%s: %s", *Widget->GetName(), *BindError));
			}
		}
		return true;
	}

	// The members the class marks as widgets of its tree take the widget of their name.
	bool FillBoundWidgets()
	{
		for (const FProperty* Property : UserWidget->GetClass()->GetProperties())
		{
			const bool bRequired = Property->HasMetaData(WidgetMetaKeys::BindWidget);
			if (!bRequired && !Property->HasMetaData(WidgetMetaKeys::BindWidgetOptional))
			{
				continue;
			}
			const auto* Member = dynamic_cast<const FObjectPropertyBase*>(Property);
			if (!Member || !Member->GetPropertyClass()->IsChildOf(UWidget::StaticClass()))
			{
				return Fail(FString::Printf("%s::%s is bound to a widget of the tree but holds no widget", *UserWidget->GetClass()->GetName(), *Property->GetName()));
			}
			UWidget* Widget = UserWidget->GetWidgetFromName(Property->GetFName());
			if (!Widget)
			{
				if (bRequired)
				{
					return Fail(FString::Printf("%s needs a widget named %s, which its tree lacks", *UserWidget->GetClass()->GetName(), *Property->GetName()));
				}
				continue;
			}
			if (!Member->SetObjectPropertyValue(Member->ContainerPtrToValuePtr(UserWidget), Widget))
			{
				return Fail(FString::Printf("%s needs %s to be of class %s, not %s", *UserWidget->GetClass()->GetName(), *Property->GetName(),
					*Member->GetPropertyClass()->GetName(), *Widget->GetClass()->GetName()));
			}
		}
		return true;
	}

	FString& Error;
	UUserWidget* UserWidget = nullptr;
};
} // namespace

UUserWidget* FWidgetTreeLoader::CreateWidget(FStringView Description, UClass* BaseClass, UObject* Outer, FString& OutError)
{
	TSharedPtr<FJsonObject> Json;
	if (!FJsonSerializer::Deserialize(Description, Json))
	{
		OutError = "the widget description is not a JSON object";
		return nullptr;
	}
	return FWidgetTreeBuilder(OutError).Build(*Json, BaseClass, Outer);
}
