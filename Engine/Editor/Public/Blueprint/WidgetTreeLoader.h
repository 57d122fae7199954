#pragma once

#include "Blueprint/UserWidget.h"

// Builds a user widget from its description, the JSON a widget blueprint keeps of it:
//
//   {
//     "Class": "/Script/MyModule.MyPanel",              the user widget class to make
//     "Properties": {"TabDisplayName": "My Panel"},     optional: set on the user widget
//     "Root": {                                         the tree; every widget has
//       "Name": "Rows", "Class": "/Script/UnrealEd.VerticalBox",   a name unique in the tree and a class,
//       "Children": [                                   children, for panels only,
//         {"Name": "Title", "Class": "/Script/UnrealEd.TextBlock",
//          "Properties": {"Text": "None"},              reflected properties,
//          "Bindings": {"Text": "GetTitleText"}},       and slots bound to the user widget's functions
//         {"Name": "Run", "Class": "/Script/UnrealEd.EditorUtilityButton",
//          "Properties": {"Label": "Run"}, "Bindings": {"OnClicked": "HandleRunClicked"}}
//       ]
//     }
//   }
//
// Members of the class marked BindWidget or BindWidgetOptional are filled with the widget of
// their name. Bindings name reflected functions of the user widget (see UWidget::BindToFunction).
struct FWidgetTreeLoader
{
	// The new widget, inside Outer, of a class derived from BaseClass; null, with the reason, when
	// the description cannot be read, names an unknown class, function or property, or lacks a
	// widget the class requires. Nothing of a failed build is left behind.
	static UUserWidget* CreateWidget(FStringView Description, UClass* BaseClass, UObject* Outer, FString& OutError);
};
