/*
 * Turns an object into the JSON that a details panel would show, and finds the object a path
 * names. DescribeObject picks one of three writers: a grouped view with categories, flags and
 * buttons; a data table's rows; or the class's own writer limited to edit-marked properties.
 * Lookup first tries an asset or a class default object through ResolveEditableObject.
 * FindDetailsObject then falls back to the level's actors and components through FindLevelObject,
 * and ResolveEditableObjectOrReport prints the reason when both fail.
 */
#include "Details/DetailsView.h"

#include "Details/LevelObjects.h"
#include "HostOutput.h"

#include "Engine/DataTable.h"
#include "Serialization/JsonWriter.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"

namespace
{
// A property without Category metadata is grouped under the name of the struct that declares it.
FString CategoryOf(const FProperty* Property)
{
	const FString& Category = Property->GetMetaData(PropertyMetaKeys::Category);
	return Category.IsEmpty() ? Property->GetOwnerStruct()->GetName() : Category;
}

void WriteFlags(FJsonWriter& Writer, const FProperty* Property)
{
	struct FFlagName
	{
		EPropertyFlags Flag;
		const char* Name;
	};
	// Names come out in this table's order, whatever the flag bits; CPF_EditConst is reported as
	// "ReadOnly".
	static const FFlagName Names[] = {
		{CPF_EditConst, "ReadOnly"},
		{CPF_BlueprintVisible, "BlueprintVisible"},
		{CPF_BlueprintReadOnly, "BlueprintReadOnly"},
		{CPF_Config, "Config"},
		{CPF_Transient, "Transient"},
		{CPF_EditorOnly, "EditorOnly"},
	};
	Writer.Key("Flags").BeginArray();
	for (const FFlagName& Name : Names)
	{
		if (Property->HasAnyPropertyFlags(Name.Flag))
		{
			Writer.WriteString(Name.Name);
		}
	}
	Writer.EndArray();
}

void WriteGrouped(FJsonWriter& Writer, UObject* Object)
{
	UClass* Class = Object->GetClass();
	Writer.BeginObject();
	Writer.Key("Object").WriteString(Object->GetPathName().View());
	Writer.Key("Class").WriteString(Class->GetDisplayName().View());

	// Categories in the order their first property is declared, as the panel lists them.
	TArray<FString> Categories;
	// AddUnique keeps the first occurrence, so properties A (X), B (Y), C (X) give the categories
	// [X, Y].
	for (const FProperty* Property : Class->GetProperties())
	{
		if (Property->HasAnyPropertyFlags(CPF_Edit))
		{
			Categories.AddUnique(CategoryOf(Property));
		}
	}
	Writer.Key("Categories").BeginObject();
	for (const FString& Category : Categories)
	{
		Writer.Key(Category.View()).BeginArray();
		// Each category rescans every property, so properties keep their declaration order within
		// their category.
		for (const FProperty* Property : Class->GetProperties())
		{
			if (!Property->HasAnyPropertyFlags(CPF_Edit) || !CategoryOf(Property).Equals(Category))
			{
				continue;
			}
			Writer.BeginObject();
			Writer.Key("Name").WriteString(Property->GetName().View());
			Writer.Key("DisplayName").WriteString(Property->GetDisplayName().View());
			Writer.Key("Type").WriteString(Property->GetCPPType().View());
			Writer.Key("Value");
			// The key comes first, then the property's own JSON writer emits the value from the
			// object's storage.
			Property->WriteJson(Writer, Property->ContainerPtrToValuePtr(Object));
			if (Property->HasMetaData(PropertyMetaKeys::ToolTip))
			{
				Writer.Key("ToolTip").WriteString(Property->GetToolTip().View());
			}
			if (Property->HasMetaData(PropertyMetaKeys::EditCondition))
			{
				Writer.Key("EditCondition").WriteString(Property->GetMetaData(PropertyMetaKeys::EditCondition).View());
			}
			WriteFlags(Writer, Property);
			Writer.EndObject();
		}
		Writer.EndArray();
	}
	Writer.EndObject();

	Writer.Key("Functions").BeginArray();
	// The class's own functions come first, then those of each super class; only argument-free
	// CallInEditor functions are listed, the same test CallEditorFunction applies.
	for (const UClass* Owner = Class; Owner; Owner = Owner->GetSuperClass())
	{
		for (const FReflectedFunction& Function : Owner->GetFunctions())
		{
			if ((Function.Flags & FUNC_CallInEditor) && !Function.TakesArgument())
			{
				Writer.BeginObject();
				Writer.Key("Name").WriteString(Function.Name.View());
				Writer.Key("Category").WriteString(Function.Category.View());
				Writer.EndObject();
			}
		}
	}
	Writer.EndArray();
	Writer.EndObject();
}

// A data table as its editor shows it: the row struct, then every row in row order with each
// field under its reflected name.
void WriteDataTable(FJsonWriter& Writer, const UDataTable& Table)
{
	Writer.BeginObject();
	Writer.Key("RowStruct").WriteString(Table.GetRowStruct() ? Table.GetRowStruct()->GetPathName().View() : FString().View());
	Writer.Key("Rows").BeginObject();
	// Each row becomes a member keyed by its row name.
	for (const auto& Row : Table.GetRowMap())
	{
		Writer.Key(Row.Key.ToString().View());
		Table.GetRowStruct()->WriteJsonObject(Writer, Row.Value);
	}
	Writer.EndObject();
	Writer.EndObject();
}
} // namespace

FString DescribeObject(UObject* Object, bool bGrouped)
{
	FString Json;
	FJsonWriter Writer(Json, EJsonPrintPolicy::Pretty);
	// bGrouped takes precedence even for a data table, which then shows its properties rather than
	// its rows.
	if (bGrouped)
	{
		WriteGrouped(Writer, Object);
	}
	else if (const UDataTable* Table = Cast<UDataTable>(Object))
	{
		WriteDataTable(Writer, *Table);
	}
	else
	{
		// Only properties with CPF_Edit are written, in the ungrouped form.
		Object->GetClass()->WriteJsonObject(Writer, Object, CPF_Edit);
	}
	return Json;
}

UObject* ResolveEditableObject(const FString& Path)
{
	UObject* Object = StaticLoadObject(nullptr, nullptr, Path);
	if (UClass* Class = Cast<UClass>(Object))
	{
		// A class with no constructor gives null, and FindDetailsObject then searches the level.
		return Class->GetClassConstructor() ? Class->GetDefaultObject() : nullptr;
	}
	// Only an asset and the objects inside it (a sequence's tracks and sections, which the
	// Sequencer's details panel shows) have a details view: objects of a package that is saved. A
	// path may also name a package itself (a trailing dot, a file whose asset has another name,
	// a script or transient package).
	const UObject* Asset = Object;
	// Climbs outers until the outer is a package: for a section inside a track inside a sequence,
	// this stops at the sequence. A package itself has no outer, so Package ends up null and the
	// path is refused.
	while (Asset && Asset->GetOuter() && !Cast<UPackage>(Asset->GetOuter()))
	{
		Asset = Asset->GetOuter();
	}
	const UPackage* Package = Asset ? Cast<UPackage>(Asset->GetOuter()) : nullptr;
	if (!Package || Package == GetTransientPackage() || Package->HasAnyFlags(RF_Transient))
	{
		return nullptr;
	}
	return Object;
}

UObject* FindDetailsObject(const FString& Path, FString& OutError)
{
	if (UObject* Object = ResolveEditableObject(Path))
	{
		return Object;
	}
	UObject* Object = FindLevelObject(Path, true, OutError);
	// FindLevelObject leaves the error empty only when nothing matched, so an ambiguity or
	// missing-component reason passes through unchanged.
	if (!Object && OutError.IsEmpty())
	{
		OutError = FString::Printf("no asset, settings object, actor or component at '%s' (corvane-editor assets and corvane-editor level list them)", *Path);
	}
	return Object;
}

UObject* ResolveEditableObjectOrReport(const FString& Path)
{
	FString Error;
	UObject* Object = FindDetailsObject(Path, Error);
	if (!Object)
	{
		PrintError(Error);
	}
	return Object;
}
