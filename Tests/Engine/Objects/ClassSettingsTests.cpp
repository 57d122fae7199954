#include "UObject/Reflection.h"

#include <gtest/gtest.h>

// Nothing else touches this class, so its reflection is still undeclared when the test starts.
class UTestLabelledClass : public UObject
{
	DECLARE_CLASS(UTestLabelledClass, UObject)

	int32 Count = 0;
};

IMPLEMENT_CLASS(UTestLabelledClass)
{
	Declare.ClassConfig("TestConfig");
	Declare.ClassDisplayName("Labelled Class");
	Declare.ClassFlags(CLASS_Transient);
	PROPERTY(Count).Flags(CPF_Config);
}

TEST(ClassSettingsTests, ClassSettingsAreKnownBeforeThePropertiesAreAskedFor)
{
	const UClass* Class = UTestLabelledClass::StaticClass();
	EXPECT_EQ(Class->GetDisplayName().ToStdString(), "Labelled Class");
	EXPECT_EQ(Class->GetConfigName(), FName("TestConfig"));
	EXPECT_TRUE(Class->HasAnyClassFlags(CLASS_Transient));
	EXPECT_EQ(Class->GetClassFlags() & CLASS_Config, CLASS_Config);
}
