/*
 * Registers the reflection data for the test types: enumerator lists, the properties each struct
 * and class exposes with their flags, category and tooltip, the interface UTestTarget implements
 * and the config name UTestConfig reads. Only members named by PROPERTY are reflected.
 */
#include "ReflectionTestTypes.h"

IMPLEMENT_ENUM(ETestKind, TEST_KIND_ENUMERATORS)
IMPLEMENT_ENUM(ETestWide, TEST_WIDE_ENUMERATORS)

IMPLEMENT_STRUCT(FTestPoint)
{
	PROPERTY(Count).Flags(CPF_Edit);
	PROPERTY(Label).Flags(CPF_Edit);
	PROPERTY(Values).Flags(CPF_Edit);
}

IMPLEMENT_STRUCT(FTestShapeBase)
{
	PROPERTY(Id);
	PROPERTY(Tag);
}

IMPLEMENT_STRUCT(FTestShape)
{
	PROPERTY(Size);
}

IMPLEMENT_CLASS(UTestInterface)
{
}

IMPLEMENT_CLASS(UTestTarget)
{
	// Declared on UTestTarget only; UTestDerivedTarget inherits it.
	Declare.Implements(UTestInterface::StaticClass());
	PROPERTY(Value);
}

IMPLEMENT_CLASS(UTestDerivedTarget)
{
}

IMPLEMENT_CLASS(UTestObject)
{
	PROPERTY(bFlag).Flags(CPF_Edit).Category("Basics");
	PROPERTY(Number).Flags(CPF_Edit).Category("Basics").ToolTip("a number");
	PROPERTY(Ratio);
	PROPERTY(Precise);
	PROPERTY(Text);
	PROPERTY(Name);
	PROPERTY(Kind);
	PROPERTY(Wide);
	PROPERTY(Guid);
	PROPERTY(Location);
	PROPERTY(Transform);
	PROPERTY(Point);
	PROPERTY(Shape);
	PROPERTY(Points);
	PROPERTY(Bytes);
	PROPERTY(Names);
	PROPERTY(ByKind);
	PROPERTY(Target);
	PROPERTY(Targets);
	PROPERTY(SoftTarget);
	PROPERTY(TargetClass);
	// Transient, so tagged saves leave it out.
	PROPERTY(NotSaved).Flags(CPF_Transient);
}

IMPLEMENT_CLASS(UTestConfig)
{
	// The config name matches the Config/TestConfig.ini file the config tests write.
	Declare.ClassConfig("TestConfig");
	PROPERTY(Folder).Flags(CPF_Config);
	PROPERTY(Count).Flags(CPF_Config);
	PROPERTY(Items).Flags(CPF_Config);
	PROPERTY(Paths).Flags(CPF_Config);
	PROPERTY(Tint).Flags(CPF_Config);
	PROPERTY(Secret).Flags(CPF_Config);
}
