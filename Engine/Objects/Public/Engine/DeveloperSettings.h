#pragma once

#include "UObject/Object.h"

// Base of the settings classes. A settings class's default object holds the settings: its config
// properties are read from the class's config file when the default object is made (the class
// declares Declare.ClassConfig("EditorConfig")). The host finds every settings class with
// GetDerivedClasses and shows each concrete one's default object.
class UDeveloperSettings : public UObject
{
	DECLARE_CLASS(UDeveloperSettings, UObject)

	// Pure, so that the class is abstract while its subclasses are concrete without more ado.
	~UDeveloperSettings() override = 0;

	// The settings viewer the class is listed in.
	virtual FName GetContainerName() const;
	// The group inside the viewer: CategoryName, or the class's config name when it is not set.
	virtual FName GetCategoryName() const;
	// The page of the class: SectionName, or the class name when it is not set.
	virtual FName GetSectionName() const;
	// The page's title: the class's display name.
	virtual FText GetSectionText() const;

protected:
	// Set by a subclass's constructor to list the class elsewhere.
	FName CategoryName;
	FName SectionName;
};
