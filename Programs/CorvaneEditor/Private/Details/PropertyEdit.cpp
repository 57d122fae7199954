#include "Details/PropertyEdit.h"

#include "DataTableEditorUtils.h"
#include "Dom/JsonValue.h"
#include "Engine/DataTable.h"
#include "Misc/Transaction.h"
#include "MovieSceneSection.h"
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

// The value a property path leads to, checked step by step as the panel checks what it lets the
// user edit.
struct FEditTarget
{
	FProperty* MemberProperty = nullptr;
	FProperty* Property = nullptr;
	// From the member property down to the edited one.
	TArray<FProperty*> Chain;
	void* Value = nullptr;
	// The structs the edited value lies in (a member of a rotation changes the rotation).
	TArray<std::pair<const UScriptStruct*, const void*>> EnclosingStructs;
};

bool FindEditTarget(const UStruct* ContainerStruct, void* Container, const FString& PropertyPath, FEditTarget& OutTarget, FString& OutError)
{
	TArray<FString> Names;
	PropertyPath.ParseIntoArray(Names, ".");
	if (Names.IsEmpty())
	{
		OutError = "no property named";
		return false;
	}
	for (int32 Index = 0; Index < Names.Num(); ++Index)
	{
		FProperty* Property = ContainerStruct ? ContainerStruct->FindPropertyByName(FName(Names[Index])) : nullptr;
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
		OutTarget.MemberProperty = OutTarget.MemberProperty ? OutTarget.MemberProperty : Property;
		OutTarget.Property = Property;
		OutTarget.Chain.Add(Property);
		if (Index + 1 < Names.Num())
		{
			const FStructProperty* StructProperty = dynamic_cast<const FStructProperty*>(Property);
			ContainerStruct = StructProperty ? StructProperty->GetStruct() : nullptr;
			Container = Property->ContainerPtrToValuePtr(Container);
			if (StructProperty)
			{
				OutTarget.EnclosingStructs.Add({StructProperty->GetStruct(), Container});
			}
		}
	}
	OutTarget.Value = OutTarget.Property->ContainerPtrToValuePtr(Container);
	return true;
}

// Why an object refuses edits, as far as the host knows its kinds.
FString DescribeRefusedEdit(const UObject& Object)
{
	if (Object.IsA<UMovieSceneSection>())
	{
		return "the section is locked or its sequence is read-only";
	}
	return FString::Printf("%s refuses edits now", *Object.GetName());
}

bool ParseJsonValue(const FString& JsonText, TSharedPtr<FJsonValue>& OutJson, FString& OutError)
{
	if (!FJsonSerializer::Deserialize(JsonText.View(), OutJson) || !OutJson.IsValid())
	{
		OutError = FString::Printf("'%s' is not a JSON value (text needs quotes: '\"text\"')", *JsonText);
		return false;
	}
	return true;
}

// Writes the value; a value the panel could not have produced is refused and the old one kept.
bool WriteEditedValue(const FEditTarget& Target, const FJsonValue& Json, FString& OutError)
{
	TArray<uint8> OldValue;
	FMemoryWriter Backup(OldValue);
	Target.Property->SerializeItem(Backup, Target.Value);
	const auto IsValidResult = [&] {
		for (const auto& [Struct, StructValue] : Target.EnclosingStructs)
		{
			if (Struct->GetOps().Validate && !Struct->GetOps().Validate(StructValue, OutError))
			{
				return false;
			}
		}
		return IsValidEditedValue(Target.Property, Target.Value, OutError);
	};
	if (!Target.Property->ReadJson(Json, Target.Value, OutError) || !IsValidResult())
	{
		FMemoryReader Restore(OldValue);
		Target.Property->SerializeItem(Restore, Target.Value);
		return false;
	}
	return true;
}
} // namespace

bool SetPropertyFromJson(UObject* Object, const FString& PropertyPath, const FString& JsonText, FString& OutError)
{
	FEditTarget Target;
	TSharedPtr<FJsonValue> Json;
	if (!FindEditTarget(Object->GetClass(), Object, PropertyPath, Target, OutError) || !ParseJsonValue(JsonText, Json, OutError))
	{
		return false;
	}
	if (!Object->CanEditChange(Target.MemberProperty))
	{
		OutError = FString::Printf("'%s' cannot be edited: %s", *Target.MemberProperty->GetName(), *DescribeRefusedEdit(*Object));
		return false;
	}
	Object->PreEditChange(Target.MemberProperty);
	FScopedTransaction Transaction(FText::FromString(FString::Printf("Edit %s", *PropertyPath)));
	Object->Modify();
	if (!WriteEditedValue(Target, *Json, OutError))
	{
		return false;
	}
	// The panel tells the object about every edit with the chain of properties down to the edited
	// one; an object that does not look at the chain hears it as a plain edit.
	FPropertyChangedChainEvent Event(Target.Chain, FPropertyChangedEvent(Target.Property, FPropertyChangedEvent::EChangeType::ValueSet, Target.MemberProperty));
	Object->PostEditChangeChainProperty(Event);
	return true;
}

bool SetRowFieldFromJson(UDataTable* Table, const FString& RowAndField, const FString& JsonText, FString& OutError)
{
	// A row name may hold dots itself: the longest leading part that names a row is the row.
	FName RowName;
	FString FieldPath;
	for (int32 Dot = RowAndField.Len() - 1; Dot > 0; --Dot)
	{
		if (RowAndField[Dot] == '.' && Table->FindRowUnchecked(FName(RowAndField.Left(Dot))))
		{
			RowName = FName(RowAndField.Left(Dot));
			FieldPath = RowAndField.Mid(Dot + 1);
			break;
		}
	}
	if (RowName.IsNone())
	{
		OutError = FString::Printf("%s has no row that '%s' starts with (ROW.FIELD)", *Table->GetName(), *RowAndField);
		return false;
	}
	FEditTarget Target;
	TSharedPtr<FJsonValue> Json;
	if (!FindEditTarget(Table->GetRowStruct(), Table->FindRowUnchecked(RowName), FieldPath, Target, OutError) || !ParseJsonValue(JsonText, Json, OutError))
	{
		return false;
	}
	FScopedTransaction Transaction(FText::FromString(FString::Printf("Edit %s", *RowAndField)));
	Table->Modify();
	if (!WriteEditedValue(Target, *Json, OutError))
	{
		return false;
	}
	// As the table editor does after an edit: the table and whoever listens to it hear of it.
	FDataTableEditorUtils::BroadcastPostChange(Table, EDataTableChangeInfo::RowData);
	return true;
}

bool EditObjectFromJson(UObject* Object, const FString& PropertyPath, const FString& JsonText, FString& OutError)
{
	if (Object->HasAnyFlags(RF_ClassDefaultObject))
	{
		// Settings come from the config file at start-up; an edit here would be lost at exit.
		OutError = FString::Printf("%s is a settings class: its values are read from Config/%s.ini; edit them there", *Object->GetClass()->GetName(),
			*Object->GetClass()->GetConfigName().ToString());
		return false;
	}
	FString Reason;
	UDataTable* Table = Cast<UDataTable>(Object);
	if (Table ? !SetRowFieldFromJson(Table, PropertyPath, JsonText, Reason) : !SetPropertyFromJson(Object, PropertyPath, JsonText, Reason))
	{
		OutError = FString::Printf("cannot set %s on %s: %s", *PropertyPath, *Object->GetPathName(), *Reason);
		return false;
	}
	return true;
}

bool CallEditorFunction(UObject* Object, const FString& FunctionName, FString& OutError)
{
	const FReflectedFunction* Function = Object->GetClass()->FindFunctionByName(FName(FunctionName));
	if (!Function || !(Function->Flags & FUNC_CallInEditor) || Function->TakesArgument())
	{
		OutError = FString::Printf("%s has no button '%s'", *Object->GetClass()->GetName(), *FunctionName);
		return false;
	}
	// As for an edit: the button may change the object, and only a package marked dirty is saved.
	FScopedTransaction Transaction(FText::FromString(FunctionName));
	Object->Modify();
	Function->Invoke(Object, std::any());
	return true;
}
