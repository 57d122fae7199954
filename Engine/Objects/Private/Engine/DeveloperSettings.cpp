#include "Engine/DeveloperSettings.h"

#include "UObject/Reflection.h"

IMPLEMENT_CLASS(UDeveloperSettings)
{
}

UDeveloperSettings::~UDeveloperSettings() = default;

FName UDeveloperSettings::GetContainerName() const
{
	return FName("Editor");
}

FName UDeveloperSettings::GetCategoryName() const
{
	return CategoryName.IsNone() ? GetClass()->GetConfigName() : CategoryName;
}

FName UDeveloperSettings::GetSectionName() const
{
	return SectionName.IsNone() ? GetClass()->GetFName() : SectionName;
}

FText UDeveloperSettings::GetSectionText() const
{
	return FText::FromString(GetClass()->GetDisplayName());
}
