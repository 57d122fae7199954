#include "Details/PropertyEdit.h"

#include "Dom/JsonValue.h"
#include "Misc/Transaction.h"
#include "Serialization/Archive.h"
#include "Serialization/JsonSerializer.h"
#include "UObject/Class.h"

namespace
{
// "bFlag" or "!bFlag", naming a bool member of the same container.
bool IsEditConditionMet(const FProperty* Property, const UStruct* ContainerStruct, const void* Container, FString& OutError)
{
	FString Condition = Property->GetMetaData(PropertyMetaKeys::EditCondition).TrimStartAndEnd();
	if (Condition.IsEmpty())
	{
		return true;
	}
	const bool bNegated = Condition.StartsWith("!");
	if (bNegated)
	{
		Condition = Condition.Mid(1).TrimStartAndEnd();
	}
	const FBoolProperty* ConditionProperty = dynamic_cast<const FBoolProperty*>(ContainerStruct->FindPropertyByName(FName(Condition)));
	if (!ConditionProperty)
	{
		return true; // a condition the panel cannot evaluate does not lock the property
	}
	const bool bValue = *ConditionProperty->ContainerPtrToValuePtr<bool>(Container);
	if (bValue == bNegated)
	{
		OutError = FString::Printf("'%s' cannot be edited while '%s' is %s", *Property->GetName(), *Condition, bNegated ? "on" : "off");
		return false;
	}
	return true;
}
// Whether an edited value, and every struct within it, is one the panel could have produced.
bool IsValidEditedValue(const FProperty* Property, const void* Value, FString& OutError)
{
	if (const FStructProperty* StructProperty = dynamic_cast<const FStructProperty*>(Property))
	{
		const UScriptStruct* Struct = StructProperty->GetStruct();
		if (Struct->GetOps().Validate && !Struct->GetOps().Validate(Value, OutError))
		{
			return false;
		}
		for (const FProperty* Member : Struct->GetProperties())
		{
			if (!IsValidEditedValue(Member, Member->ContainerPtrToValuePtr(Value), OutError))
			{
				return false;
			}
		}
	}
	else if (const FArrayProperty* ArrayProperty = dynamic_cast<const FArrayProperty*>(Property))
	{
		for (int32 Index = 0; Index < ArrayProperty->Num(Value); ++Index)
		{
			if (!IsValidEditedValue(ArrayProperty->GetInner(), ArrayProperty->GetElement(Value, Index), OutError))
			{
				return false;
			}
		}
	}
	return true;
}
} // namespace

bool SetPropertyFromJson(UObject* Object, const FString& PropertyPath, const FString& JsonText, FString& OutError)
{
	TArray<FString> Names;
	PropertyPath.ParseIntoArray(Names, ".");
	if (Names.IsEmpty())
	{
		OutError = "no property named";
		return false;
	}

	// Walk from the object down to the edited value, checking each step as the panel would.
	const UStruct* ContainerStruct = Object->GetClass();
	void* Container = Object;
	FProperty* MemberProperty = nullptr;
	FProperty* Property = nullptr;
	// The structs the edited value lies in (a member of a rotation changes the rotation).
	TArray<std::pair<const UScriptStruct*, const void*>> EnclosingStructs;
	for (int32 Index = 0; Index < Names.Num(); ++Index)
	{
		Property = ContainerStruct ? ContainerStruct->FindPropertyByName(FName(Names[Index])) : nullptr;
		if (!Property)
		{
			OutError = FString::Printf("%s has no property '%s'", ContainerStruct ? *ContainerStruct->GetName() : *Names[Index - 1], *Names[Index]);
			return false;
		}
		if (!Property->HasAnyPropertyFlags(CPF_Edit))
		{
			OutError = FString::Printf("'%s' is not shown in the details panel and cannot be edited", *Property->GetName());
			return false;
		}
		if (Property->HasAnyPropertyFlags(CPF_EditConst))
		{
			OutError = FString::Printf("'%s' is read-only", *Property->GetName());
			return false;
		}
		if (!IsEditConditionMet(Property, ContainerStruct, Container, OutError))
		{
			return false;
		}
		MemberProperty = MemberProperty ? MemberProperty : Property;
		if (Index + 1 < Names.Num())
		{
			const FStructProperty* StructProperty = dynamic_cast<const FStructProperty*>(Property);
			ContainerStruct = StructProperty ? StructProperty->GetStruct() : nullptr;
			Container = Property->ContainerPtrToValuePtr(Container);
			if (StructProperty)
			{
				EnclosingStructs.Add({StructProperty->GetStruct(), Container});
			}
		}
	}

	TSharedPtr<FJsonValue> Json;
	if (!FJsonSerializer::Deserialize(JsonText.View(), Json) || !Json.IsValid())
	{
		OutError = FString::Printf("'%s' is not a JSON value (text needs quotes: '\"text\"')", *JsonText);
		return false;
	}

	void* Value = Property->ContainerPtrToValuePtr(Container);
	// Keep the old value so that a refused edit changes nothing.
	TArray<uint8> OldValue;
	FMemoryWriter Backup(OldValue);
	Property->SerializeItem(Backup, Value);

	Object->PreEditChange(MemberProperty);
	FScopedTransaction Transaction(FText::FromString(FString::Printf("Edit %s", *PropertyPath)));
	Object->Modify();
	const auto IsValidResult = [&] {
		for (const auto& [Struct, StructValue] : EnclosingStructs)
		{
			if (Struct->GetOps().Validate && !Struct->GetOps().Validate(StructValue, OutError))
			{
				return false;
			}
		}
		return IsValidEditedValue(Property, Value, OutError);
	};
	if (!Property->ReadJson(*Json, Value, OutError) || !IsValidResult())
	{
		FMemoryReader Restore(OldValue);
		Property->SerializeItem(Restore, Value);
		return false;
	}
	FPropertyChangedEvent Event(Property, FPropertyChangedEvent::EChangeType::ValueSet, MemberProperty);
	Object->PostEditChangeProperty(Event);
	return true;
}

bool CallEditorFunction(UObject* Object, const FString& FunctionName, FString& OutError)
{
	const FReflectedFunction* Function = Object->GetClass()->FindFunctionByName(FName(FunctionName));
	if (!Function || !(Function->Flags & FUNC_CallInEditor))
	{
		OutError = FString::Printf("%s has no button '%s'", *Object->GetClass()->GetName(), *FunctionName);
		return false;
	}
	// As for an edit: the button may change the object, and only a package marked dirty is saved.
	FScopedTransaction Transaction(FText::FromString(FunctionName));
	Object->Modify();
	Function->Invoke(Object);
	return true;
}
