#pragma once

#include "CoreMinimal.h"

class UDataTable;
class UObject;

// Edits one property the way the details panel does: only what the panel shows and lets the
// user change (not read-only, edit condition met) can be set. PropertyPath is a member name, or
// member.field... to reach into structs. The value is JSON. On success the object is marked
// modified in an undo transaction and told through PostEditChangeProperty, with the member
// property that holds the change; on failure nothing changes and OutError says why.
bool SetPropertyFromJson(UObject* Object, const FString& PropertyPath, const FString& JsonText, FString& OutError);

// Edits one field of a data table row as the table editor does: RowAndField is ROW.FIELD (the
// field may reach into structs: ROW.Member.Field); the same checks as above apply to the row's
// properties. On success the table is marked modified and its change is broadcast to the table's
// listeners; on failure nothing changes.
bool SetRowFieldFromJson(UDataTable* Table, const FString& RowAndField, const FString& JsonText, FString& OutError);

// What `set PATH PROPERTY VALUE` does: a data table is edited in its rows (PROPERTY is ROW.FIELD),
// any other object in its properties; a settings object (a class's default object) is refused, as
// its values come from its config file. On failure OutError is the whole message for the user.
bool EditObjectFromJson(UObject* Object, const FString& PropertyPath, const FString& JsonText, FString& OutError);

// Presses one of the object's details-panel buttons (a function callable in the editor). The object
// is marked modified first, in an undo transaction, as for an edit.
bool CallEditorFunction(UObject* Object, const FString& FunctionName, FString& OutError);
