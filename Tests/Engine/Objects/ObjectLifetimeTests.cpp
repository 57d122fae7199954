/*
 * Checks object naming and lifetime: path names and lookup, interfaces through a class hierarchy,
 * and garbage that stops resolving at once but is freed only by CollectGarbage. It also covers
 * native references reported to the collector, Modify with transactions and dirty packages, and
 * config files read into class defaults and instances. The config tests point the project
 * directory at a temporary folder and reset GConfig so the ini written there is read, then restore
 * both, since both are global.
 */
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "Misc/Transaction.h"
#include "ReflectionTestTypes.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Holds a reference the reflection does not see, as a table's native rows do.
class UNativeHolder : public UObject
{
	DECLARE_CLASS(UNativeHolder, UObject)

	TArray<UObject*> Held;

	// The collector calls this for references reflection cannot see; Visit returns the value to
	// keep, which is null once the object is freed, so the result must be written back through the
	// reference.
	void AddReferencedObjects(FReferenceVisitor& Visitor) override
	{
		for (UObject*& Object : Held)
		{
			Object = Visitor.Visit(Object);
		}
	}
};
} // namespace

IMPLEMENT_CLASS(UNativeHolder)
{
}

TEST(ObjectTests, NamesPathsAndLookup)
{
	UPackage* Package = CreatePackage("/Game/Tests/Lookup");
	UTestObject* Asset = NewObject<UTestObject>(Package, "Lookup");
	UTestTarget* Inner = NewObject<UTestTarget>(Asset, "Inner");
	UTestTarget* Deeper = NewObject<UTestTarget>(Inner, "Deeper");

	// A path is the package path, then '.' before the asset, ':' before its first inner object and
	// '.' for each level below that.
	EXPECT_EQ(Asset->GetPathName().ToStdString(), "/Game/Tests/Lookup.Lookup");
	EXPECT_EQ(Inner->GetPathName().ToStdString(), "/Game/Tests/Lookup.Lookup:Inner");
	EXPECT_EQ(Deeper->GetPathName().ToStdString(), "/Game/Tests/Lookup.Lookup:Inner.Deeper");
	EXPECT_EQ(Deeper->GetPackage(), Package);

	EXPECT_EQ(StaticFindObject(nullptr, nullptr, "/Game/Tests/Lookup.Lookup:Inner.Deeper"), Deeper);
	EXPECT_EQ(StaticFindObject(nullptr, nullptr, "/game/tests/lookup.LOOKUP"), Asset) << "names ignore case";
	EXPECT_EQ(StaticFindObject(nullptr, nullptr, "/Game/Tests/Lookup"), Asset) << "a package path names its asset";
	EXPECT_EQ(FindObject<UTestTarget>(nullptr, "/Game/Tests/Lookup.Lookup"), nullptr) << "wrong class";
	EXPECT_EQ(UClass::FindByPath("/Script/EngineObjectsTests.TestObject"), UTestObject::StaticClass());

	UObject* Unnamed = NewObject<UTestTarget>(Package);
	// An unnamed object gets its class name without the U prefix, an underscore and a suffix.
	EXPECT_TRUE(Unnamed->GetName().StartsWith("TestTarget_"));
}

TEST(ObjectTests, InterfacesAreImplementedByTheWholeHierarchy)
{
	EXPECT_TRUE(UTestInterface::StaticClass()->HasAnyClassFlags(CLASS_Interface));
	EXPECT_TRUE(UTestTarget::StaticClass()->ImplementsInterface(UTestInterface::StaticClass()));
	EXPECT_TRUE(UTestDerivedTarget::StaticClass()->ImplementsInterface(UTestInterface::StaticClass()));
	EXPECT_TRUE(UTestDerivedTarget::StaticClass()->ImplementsInterface(UInterface::StaticClass()));
	EXPECT_FALSE(UTestObject::StaticClass()->ImplementsInterface(UTestInterface::StaticClass()));
}

TEST(ObjectTests, GarbageStopsResolvingAtOnceAndIsFreedAtTheSafePoint)
{
	UPackage* Package = CreatePackage("/Game/Tests/Garbage");
	UTestTarget* Target = NewObject<UTestTarget>(Package, "Target");
	UTestTarget* Child = NewObject<UTestTarget>(Target, "Child");
	UTestObject* Holder = NewObject<UTestObject>(Package, "Holder");
	Holder->Target = Target;
	Holder->Targets = {Target, Child, nullptr};
	Holder->Point.Count = 1;
	TWeakObjectPtr<UTestTarget> Weak(Target);
	TWeakObjectPtr<UTestTarget> WeakChild(Child);
	TSoftObjectPtr<UTestTarget> Soft(Target);

	// Marking takes effect at once: weak and soft pointers and name lookup stop finding the object
	// and its inner Child, while its memory stays until collection.
	Target->MarkAsGarbage();
	EXPECT_FALSE(IsValid(Target));
	EXPECT_FALSE(IsValid(Child)) << "inner objects go with their outer";
	EXPECT_EQ(Weak.Get(), nullptr);
	EXPECT_EQ(WeakChild.Get(), nullptr);
	EXPECT_EQ(Soft.Get(), nullptr);
	EXPECT_EQ(Holder->Target.Get(), Target) << "hard references stay until the safe point";
	EXPECT_EQ(StaticFindObject(nullptr, Package, "Target"), nullptr);

	UTestTarget* Replacement = NewObject<UTestTarget>(Package, "Target");
	EXPECT_EQ(Soft.Get(), Replacement) << "the name is free again and soft paths find the new object";

	// At least Target and Child are freed; only a lower bound is checked, as other garbage may be
	// pending.
	EXPECT_GE(CollectGarbage(), 2);
	EXPECT_EQ(Holder->Target.Get(), nullptr);
	EXPECT_EQ(Holder->Targets[0].Get(), nullptr);
	EXPECT_EQ(Holder->Targets[1].Get(), nullptr);
	// A second pass frees nothing, so the first left no garbage behind.
	EXPECT_EQ(CollectGarbage(), 0);
}

TEST(ObjectTests, GarbageCollectionClearsNativeReferencesTheObjectReports)
{
	UTestTarget* Doomed = NewObject<UTestTarget>();
	UTestTarget* Kept = NewObject<UTestTarget>();
	UNativeHolder* Holder = NewObject<UNativeHolder>();
	// Held is not a reflected property, so only AddReferencedObjects lets the collector null the
	// freed entry and keep the other.
	Holder->Held = {Doomed, Kept};

	Doomed->MarkAsGarbage();
	CollectGarbage();
	EXPECT_EQ(Holder->Held[0], nullptr);
	EXPECT_EQ(Holder->Held[1], Kept);
}

TEST(ObjectTests, ModifyDirtiesThePackageAndJoinsTheOpenTransaction)
{
	UPackage* Package = CreatePackage("/Game/Tests/Dirty");
	UTestObject* Asset = NewObject<UTestObject>(Package, "Dirty", RF_Transactional);
	EXPECT_FALSE(Package->IsDirty());

	// Modify returns whether the object joined a transaction; with none open it also leaves the
	// package clean.
	EXPECT_FALSE(Asset->Modify(false)) << "no transaction is open";
	EXPECT_FALSE(Package->IsDirty());
	{
		FScopedTransaction Transaction(INVTEXT("Edit"));
		// Closing the scope ends the transaction, which then appears as the last history entry
		// holding Asset, and leaves the package dirty.
		EXPECT_TRUE(Asset->Modify(false));
	}
	EXPECT_TRUE(Package->IsDirty());
	ASSERT_FALSE(FScopedTransaction::GetHistory().IsEmpty());
	EXPECT_EQ(FScopedTransaction::GetHistory().Last().Objects[0].Get(), Asset);

	UTestObject* Transient = NewObject<UTestObject>(nullptr, "TransientThing");
	EXPECT_FALSE(Transient->MarkPackageDirty()) << "the transient package is never dirty";
}

TEST(ObjectTests, ConfigIsReadIntoTheClassDefaultObject)
{
	FTempDirectory Project;
	// Covers a comment line, a value with a space and a comma, a repeated key, array add and
	// remove lines, a map, a struct, a value that must not be logged and a line with no '='.
	Project.WriteFile("Config/TestConfig.ini",
		"; settings\n"
		"[/Script/EngineObjectsTests.TestConfig]\n"
		"Folder=My Folder, with comma\n"
		"Count=5\n"
		"Count=6\n"
		"+Items=one\n"
		"+Items=\"two\"\n"
		"-Items=one\n"
		"Paths=((Second, \"/Game/X\"))\n"
		"Tint=(R=9,G=8,B=7,A=6)\n"
		"Secret=not-logged-value\n"
		"broken line\n");
	const FString PreviousProject = FPaths::ProjectDir();
	FPaths::SetProjectDir(FString(Project.Path().string()));
	// Reset drops anything already read, so the ini in the temporary project is read afresh.
	GConfig->Reset();

	FLogCapture Log;
	// Getting the class default object is what loads its config, so the log capture must be open
	// before it.
	UTestConfig* Defaults = UTestConfig::StaticClass()->GetDefaultObject<UTestConfig>();
	EXPECT_EQ(Defaults->Folder.ToStdString(), "My Folder, with comma");
	EXPECT_EQ(Defaults->Count, 6) << "a later line replaces an earlier one";
	ASSERT_EQ(Defaults->Items.Num(), 1);
	// +Items added one and "two", -Items removed one, and the quotes were stripped.
	EXPECT_EQ(Defaults->Items[0].ToStdString(), "two");
	EXPECT_EQ(Defaults->Paths.FindRef(ETestKind::Second).ToStdString(), "/Game/X");
	EXPECT_EQ(Defaults->Tint, FColor(9, 8, 7, 6));
	EXPECT_EQ(Defaults->Secret.ToStdString(), "not-logged-value");
	EXPECT_TRUE(Log.Contains("expected Key=Value"));
	EXPECT_FALSE(Log.Contains("not-logged-value"));

	FPaths::SetProjectDir(PreviousProject);
	GConfig->Reset();
}

TEST(ObjectTests, AConfigMapEntryThatDoesNotReadIsLeftOutAlone)
{
	FTempDirectory Project;
	Project.WriteFile("Config/TestConfig.ini",
		"[/Script/EngineObjectsTests.TestConfig]\n"
		"Paths=((Second, \"/Game/Config\"), (Unknown, \"/Game/A\"), (First \"/Game/B\"), (First, \"/Game/C\" extra), (\"(First)\", \"x\"))\n");
	const FString PreviousProject = FPaths::ProjectDir();
	FPaths::SetProjectDir(FString(Project.Path().string()));
	GConfig->Reset();

	UTestConfig* Config = NewObject<UTestConfig>();
	// Max is set here but not named in the file, which shows that config merges into the map
	// rather than replacing it.
	Config->Paths = {{ETestKind::First, "/Game/Default"}, {ETestKind::Max, "/Game/Max"}};
	FLogCapture Log;
	Config->LoadConfig();
	// First keeps its default, Second comes from the file and Max is untouched; entries 2 to 5 are
	// all refused.
	EXPECT_EQ(Config->Paths.Num(), 3);
	EXPECT_EQ(Config->Paths.FindRef(ETestKind::First).ToStdString(), "/Game/Default") << "each bad entry for First keeps its default";
	EXPECT_EQ(Config->Paths.FindRef(ETestKind::Second).ToStdString(), "/Game/Config");
	EXPECT_EQ(Config->Paths.FindRef(ETestKind::Max).ToStdString(), "/Game/Max") << "a key the config does not name keeps its default";

	// One warning per entry left out, naming the entry and what is wrong with it.
	std::vector<std::string> Warnings;
	for (const FLogCapture::FLine& Line : Log.Lines)
	{
		if (Line.Verbosity == ELogVerbosity::Warning)
		{
			Warnings.push_back(Line.Message);
		}
	}
	// Entry 1 is valid, so the four warnings belong to entries 2 to 5, in file order.
	ASSERT_EQ(Warnings.size(), 4u);
	const char* const Expected[][2] = {
		{"entry 2 (Unknown, \"/Game/A\") left out", "Unknown"},
		{"entry 3 (First \"/Game/B\") left out", "expects ((Key,Value),...)"},
		{"entry 4 (First, \"/Game/C\" extra) left out", "unexpected 'extra' after the value"},
		{"entry 5 (\"(First)\", \"x\") left out", "(First)"},
	};
	for (SIZE_T Index = 0; Index < Warnings.size(); ++Index)
	{
		EXPECT_NE(Warnings[Index].find("[/Script/EngineObjectsTests.TestConfig] Paths: "), std::string::npos) << Warnings[Index];
		EXPECT_NE(Warnings[Index].find(Expected[Index][0]), std::string::npos) << Warnings[Index];
		// The reason is searched only after the ': ' that follows "left out", so it must appear in
		// the message tail, not just inside the quoted entry.
		EXPECT_NE(Warnings[Index].find(Expected[Index][1], Warnings[Index].find(": ", Warnings[Index].find("left out"))), std::string::npos) << Warnings[Index];
	}

	// A value that is no map at all changes nothing and says so.
	Project.WriteFile("Config/TestConfig.ini", "[/Script/EngineObjectsTests.TestConfig]\nPaths=Second\n");
	// Reset again so the rewritten file is read instead of the cached values.
	GConfig->Reset();
	FLogCapture NotAMapLog;
	Config->LoadConfig();
	EXPECT_EQ(Config->Paths.Num(), 3);
	EXPECT_TRUE(NotAMapLog.Contains("Paths expects ((Key,Value),...)"));

	FPaths::SetProjectDir(PreviousProject);
	GConfig->Reset();
}
