/*
 * Keeps one process-wide registry of objects: a creation-ordered list, a lookup by outer and name,
 * each outer's list of inners, and a queue of garbage. StaticConstructObject parks the chosen
 * identity in a thread-local slot, and the UObject constructor consumes it, so an object is
 * registered before its derived constructors run. Finds walk package paths through the name lookup
 * and may load packages through an installed loader. MarkAsGarbage unnames a subtree and queues
 * it; CollectGarbage then clears live references to the queued objects, drops them from every
 * index and deletes them.
 */
#include "UObject/Object.h"

#include "Misc/Transaction.h"
#include "Serialization/Archive.h"
#include "UObject/Reflection.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/StructuralChanges.h"
#include "UObject/UObjectGlobals.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

IMPLEMENT_CLASS(UObject)
{
}

IMPLEMENT_CLASS(UPackage)
{
}

// While set, MarkPackageDirty returns false and dirties nothing.
bool GIsEditorLoadingPackage = false;

// ---------------------------------------------------------------------------------------------
// The object registry

namespace
{
// Key of one name slot: the outer and the name's comparison index. Top-level objects use a null
// outer.
struct FObjectKey
{
	const UObject* Outer;
	uint32 Name;
	bool operator==(const FObjectKey& Other) const { return Outer == Other.Outer && Name == Other.Name; }
};

struct FObjectKeyHash
{
	SIZE_T operator()(const FObjectKey& Key) const { return std::hash<const void*>{}(Key.Outer) ^ (SIZE_T(Key.Name) * 0x9e3779b97f4a7c15ull); }
};

struct FPendingIdentity
{
	FName Name;
	UObject* Outer;
	UClass* Class;
	EObjectFlags Flags;
};

// Points at StaticConstructObject's stack value from just before the class constructor runs until
// the UObject constructor takes it. It is thread-local so that a construction on another thread
// cannot consume it.
thread_local FPendingIdentity* GPendingIdentity = nullptr;

struct FObjectRegistry
{
	// In creation order, so that listings are stable; entries leave only when freed.
	std::vector<UObject*> Objects;
	// A later registration under a key already in use replaces the entry, which is why Unname
	// checks the stored pointer.
	std::unordered_map<FObjectKey, UObject*, FObjectKeyHash> ByName;
	// Direct inners of each outer, in the order they were added by registration or rename. The
	// null key lists top-level objects, and empty lists are removed.
	std::unordered_map<const UObject*, std::vector<UObject*>> Inners;
	// Objects marked but not yet freed; they stay in Objects and Inners until CollectGarbage runs.
	std::vector<UObject*> Garbage;
	FPackageLoader PackageLoader;
};

// Never destroyed: objects may be reached during static destruction, and the process ends anyway.
FObjectRegistry& Registry()
{
	static FObjectRegistry* Instance = new FObjectRegistry();
	return *Instance;
}

// Splits "/Game/A/B.B:Inner" into the package "/Game/A/B" and the rest "B:Inner".
void SplitObjectPath(FStringView Path, FString& OutPackage, FString& OutObject)
{
	// Only the first '.' splits: "/Game/A/B.B:Inner" gives "/Game/A/B" and "B:Inner". Without a
	// '.', the whole path is the package and the text after the last '/' is the object, so
	// "/Game/A/B" gives "B".
	const SIZE_T Dot = Path.find('.');
	if (Dot == FStringView::npos)
	{
		OutPackage = FString(Path);
		const SIZE_T Slash = Path.rfind('/');
		OutObject = FString(Slash == FStringView::npos ? Path : Path.substr(Slash + 1));
		return;
	}
	OutPackage = FString(Path.substr(0, Dot));
	OutObject = FString(Path.substr(Dot + 1));
}
} // namespace

struct FObjectRegistryAccess
{
	// Checks nothing itself: StaticConstructObject asserts beforehand that the name is free, and a
	// duplicate here would take over the by-name entry.
	static void Register(UObject* Object, FName Name, UObject* Outer, UClass* Class, EObjectFlags Flags)
	{
		FObjectRegistry& R = Registry();
		Object->NamePrivate = Name;
		Object->OuterPrivate = Outer;
		Object->ClassPrivate = Class;
		Object->FlagsPrivate = Flags;
		R.Objects.push_back(Object);
		R.ByName[FObjectKey{Outer, Name.GetComparisonIndex()}] = Object;
		R.Inners[Outer].push_back(Object);
	}

	// Erases only while the entry still points at this object, so an object that has since taken
	// the same outer and name keeps its entry.
	static void Unname(UObject* Object)
	{
		FObjectRegistry& R = Registry();
		const auto Found = R.ByName.find(FObjectKey{Object->OuterPrivate, Object->NamePrivate.GetComparisonIndex()});
		if (Found != R.ByName.end() && Found->second == Object)
		{
			R.ByName.erase(Found);
		}
	}

	static void RemoveInner(const UObject* Outer, UObject* Object)
	{
		FObjectRegistry& R = Registry();
		const auto Found = R.Inners.find(Outer);
		if (Found != R.Inners.end())
		{
			std::erase(Found->second, Object);
			if (Found->second.empty())
			{
				R.Inners.erase(Found);
			}
		}
	}

	// Both removals look the object up by its current outer and name, so they must run before the
	// fields change.
	static void Rename(UObject* Object, FName NewName, UObject* NewOuter)
	{
		Unname(Object);
		RemoveInner(Object->OuterPrivate, Object);
		Object->NamePrivate = NewName;
		Object->OuterPrivate = NewOuter;
		FObjectRegistry& R = Registry();
		R.ByName[FObjectKey{NewOuter, NewName.GetComparisonIndex()}] = Object;
		R.Inners[NewOuter].push_back(Object);
	}
};

namespace ReflectionPrivate
{
void RegisterNativeObject(UObject* Object, FName Name, UObject* Outer, UClass* Class)
{
	FObjectRegistryAccess::Register(Object, Name, Outer, Class, RF_Public | RF_Standalone);
}
} // namespace ReflectionPrivate

// ---------------------------------------------------------------------------------------------
// UObject

UObject::UObject()
{
	// When the object is not built through StaticConstructObject, no identity is pending and
	// nothing registers. The slot is cleared first so that subobjects made in derived constructors
	// set and consume their own identity.
	if (FPendingIdentity* Identity = GPendingIdentity)
	{
		GPendingIdentity = nullptr;
		FObjectRegistryAccess::Register(this, Identity->Name, Identity->Outer, Identity->Class, Identity->Flags);
	}
}

UObject::~UObject() = default;

FName FPropertyChangedEvent::GetPropertyName() const
{
	return Property ? Property->GetFName() : FName();
}

FName FPropertyChangedEvent::GetMemberPropertyName() const
{
	return MemberProperty ? MemberProperty->GetFName() : FName();
}

UPackage* UObject::GetPackage() const
{
	// Null when the outermost object is not a package.
	const UObject* Top = this;
	while (Top->OuterPrivate)
	{
		Top = Top->OuterPrivate;
	}
	return Cast<UPackage>(const_cast<UObject*>(Top));
}

FString UObject::GetPathName() const
{
	if (!OuterPrivate)
	{
		return GetName();
	}
	// Objects directly in a package follow a '.', their own inner objects a ':'.
	const bool bOuterIsPackage = OuterPrivate->OuterPrivate == nullptr;
	// Example: package P, asset A in P, X in A and Y in X give the paths P, P.A, P.A:X and
	// P.A:X.Y.
	const bool bOuterOuterIsPackage = !bOuterIsPackage && OuterPrivate->OuterPrivate->OuterPrivate == nullptr;
	return OuterPrivate->GetPathName() + (bOuterIsPackage ? "." : bOuterOuterIsPackage ? ":" : ".") + GetName();
}

FString UObject::GetFullName() const
{
	return (ClassPrivate ? ClassPrivate->GetName() : FString("None")) + " " + GetPathName();
}

bool UObject::IsA(const UClass* SomeBase) const
{
	return ClassPrivate && SomeBase && ClassPrivate->IsChildOf(SomeBase);
}

UObject* UObject::GetTypedOuter(const UClass* Target) const
{
	for (UObject* Outer = OuterPrivate; Outer; Outer = Outer->OuterPrivate)
	{
		if (Outer->IsA(Target))
		{
			return Outer;
		}
	}
	return nullptr;
}

void UObject::MarkAsGarbage()
{
	// Repeat calls return here, so each object is queued once.
	if (bGarbage)
	{
		return;
	}
	bGarbage = true;
	FStructuralChanges::Note();
	EndLifetime();
	// From here on the name is free for a new object, even before this one is freed.
	FObjectRegistryAccess::Unname(this);
	Registry().Garbage.push_back(this);
	TArray<UObject*> InnerObjects;
	// Only direct inners are fetched; each recursive call queues the next level, so the whole
	// subtree ends up queued.
	GetObjectsWithOuter(this, InnerObjects, false);
	for (UObject* Inner : InnerObjects)
	{
		Inner->MarkAsGarbage();
	}
}

bool UObject::Modify(bool bAlwaysMarkDirty)
{
	// What is about to change may be something a cache mirrors.
	FStructuralChanges::Note();
	// True only when an undo transaction exists, the object is transactional and the transaction
	// saved it. With no transaction and bAlwaysMarkDirty false, nothing changes and the call
	// returns false.
	const bool bSaved = GUndo && HasAnyFlags(RF_Transactional) && GUndo->SaveObject(this);
	if (bAlwaysMarkDirty || bSaved)
	{
		MarkPackageDirty();
	}
	return bSaved;
}

bool UObject::MarkPackageDirty() const
{
	UPackage* Package = GetPackage();
	if (!Package || GIsEditorLoadingPackage || HasAnyFlags(RF_Transient) || Package == GetTransientPackage() || Package->HasAnyFlags(RF_Transient))
	{
		return false;
	}
	Package->SetDirtyFlag(true);
	return true;
}

bool UObject::Rename(const TCHAR* NewName, UObject* NewOuter)
{
	// Null arguments keep the current name or outer, so Rename(nullptr, Other) only moves the
	// object.
	UObject* TargetOuter = NewOuter ? NewOuter : OuterPrivate;
	const FName TargetName = NewName ? FName(NewName) : NamePrivate;
	// The object's own current key finds the object itself, so the rename succeeds. With no target
	// outer, the check is a path lookup rather than the direct key.
	UObject* Existing = StaticFindObject(nullptr, TargetOuter, TargetName.View());
	if (Existing && Existing != this)
	{
		return false;
	}
	FObjectRegistryAccess::Rename(this, TargetName, TargetOuter);
	FStructuralChanges::Note();
	return true;
}

void UObject::Serialize(FArchive& Ar)
{
	// Only saving archives supply defaults; loading passes none.
	const UObject* Defaults = Ar.IsSaving() ? Ar.GetSavedDefaults(this) : nullptr;
	check(!Defaults || Defaults->GetClass() == ClassPrivate);
	ClassPrivate->SerializeTaggedProperties(Ar, this, Defaults);
}

// ---------------------------------------------------------------------------------------------
// Globals

UObject* StaticConstructObject(UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags)
{
	check(Class);
	checkf(Class->GetClassConstructor() != nullptr, "%s is abstract and cannot be instantiated", *Class->GetName());
	// Packages stay top-level; any other class without an outer goes into the transient package.
	if (!Outer && !Class->IsChildOf(UPackage::StaticClass()))
	{
		Outer = GetTransientPackage();
	}
	if (Name.IsNone())
	{
		Name = MakeUniqueObjectName(Outer, Class);
	}
	checkf(StaticFindObjectFast(nullptr, Outer, Name) == nullptr, "An object named %s already exists in %s", *Name.ToString(),
		Outer ? *Outer->GetPathName() : "the root");
	// The identity lives on this stack frame, so the pointer is valid only while the class
	// constructor below runs.
	FPendingIdentity Identity{Name, Outer, Class, Flags};
	GPendingIdentity = &Identity;
	UObject* Object = Class->GetClassConstructor()();
	// Confirms that the UObject constructor took the identity and that the object is of exactly
	// this class.
	check(GPendingIdentity == nullptr && Object->GetClass() == Class);
	FStructuralChanges::Note();
	// Runs after registration, so name, outer, class and flags are already set.
	Object->PostInitProperties();
	return Object;
}

UPackage* FindPackage(const TCHAR* PackageName)
{
	const auto Found = Registry().ByName.find(FObjectKey{nullptr, FName(PackageName).GetComparisonIndex()});
	return Found == Registry().ByName.end() ? nullptr : Cast<UPackage>(Found->second);
}

UPackage* CreatePackage(const TCHAR* PackageName)
{
	if (UPackage* Existing = FindPackage(PackageName))
	{
		return Existing;
	}
	// Making the package class may itself create this package (the core's own script package).
	UClass* PackageClass = UPackage::StaticClass();
	if (UPackage* Existing = FindPackage(PackageName))
	{
		return Existing;
	}
	return static_cast<UPackage*>(StaticConstructObject(PackageClass, nullptr, FName(PackageName), RF_Public));
}

UPackage* GetTransientPackage()
{
	static UPackage* Transient = nullptr;
	// Made on the first call; every later call returns the same package.
	if (!Transient)
	{
		Transient = CreatePackage("/Engine/Transient");
		Transient->SetFlags(RF_Transient);
	}
	return Transient;
}

namespace
{
UObject* FilterFound(UObject* Found, UClass* Class)
{
	return !IsValid(Found) || (Class && !Found->IsA(Class)) ? nullptr : Found;
}
} // namespace

UObject* StaticFindObjectFast(UClass* Class, UObject* Outer, FName Name)
{
	const FObjectRegistry& R = Registry();
	const auto It = R.ByName.find(FObjectKey{Outer, Name.GetComparisonIndex()});
	return FilterFound(It == R.ByName.end() ? nullptr : It->second, Class);
}

UObject* StaticFindObject(UClass* Class, UObject* Outer, FStringView Name)
{
	if (Name.empty())
	{
		return nullptr;
	}
	if (Outer)
	{
		return StaticFindObjectFast(Class, Outer, FName(Name));
	}
	FObjectRegistry& R = Registry();
	UObject* Found = nullptr;
	{
		FString PackageName, ObjectPath;
		SplitObjectPath(Name, PackageName, ObjectPath);
		// Example: "/Game/A/B.B:Inner" finds package "/Game/A/B", then B inside it, then Inner
		// inside B. An unknown package gives null.
		UObject* Current = FindPackage(*PackageName);
		if (Current && Name.find('.') != FStringView::npos)
		{
			// Walk "Asset:Inner.Deeper" one name at a time.
			TArray<FString> Parts;
			// ':' is read as '.', so both separators step one level down in the same way.
			ObjectPath.Replace(":", ".").ParseIntoArray(Parts, ".");
			for (const FString& Part : Parts)
			{
				const auto It = R.ByName.find(FObjectKey{Current, FName(Part).GetComparisonIndex()});
				Current = It == R.ByName.end() ? nullptr : It->second;
				if (!Current)
				{
					break;
				}
			}
		}
		else if (Current)
		{
			// A bare package path names the asset of the same name inside it.
			const auto It = R.ByName.find(FObjectKey{Current, FName(ObjectPath).GetComparisonIndex()});
			// If no asset of that name exists, the package itself is the result.
			Current = It == R.ByName.end() ? Current : It->second;
		}
		Found = Current;
	}
	return FilterFound(Found, Class);
}

void SetPackageLoader(FPackageLoader Loader)
{
	Registry().PackageLoader = std::move(Loader);
}

UPackage* LoadPackage(const FString& LongPackageName)
{
	if (UPackage* Existing = FindPackage(*LongPackageName))
	{
		// A registered package is reused only if it has a loaded path or lies under /Script/; any
		// other package still goes to the loader.
		if (!Existing->GetLoadedPath().IsEmpty() || LongPackageName.StartsWith("/Script/"))
		{
			return Existing;
		}
	}
	FObjectRegistry& R = Registry();
	// Without a loader, the result is whatever is already registered, possibly null.
	return R.PackageLoader ? R.PackageLoader(LongPackageName) : FindPackage(*LongPackageName);
}

UObject* StaticLoadObject(UClass* Class, UObject* Outer, FStringView Path)
{
	if (UObject* Found = StaticFindObject(Class, Outer, Path))
	{
		return Found;
	}
	// Only an absolute path with no outer can trigger a load.
	if (Outer || Path.empty() || Path.front() != '/')
	{
		return nullptr;
	}
	FString PackageName, ObjectPath;
	SplitObjectPath(Path, PackageName, ObjectPath);
	if (!LoadPackage(PackageName))
	{
		return nullptr;
	}
	// Searched again after loading, so a load that does not create the requested object still
	// gives null.
	return StaticFindObject(Class, nullptr, Path);
}

UClass* StaticLoadClass(UClass* BaseClass, UObject* Outer, FStringView Path)
{
	UClass* Class = Cast<UClass>(StaticLoadObject(UClass::StaticClass(), Outer, Path));
	return Class && (!BaseClass || Class->IsChildOf(BaseClass)) ? Class : nullptr;
}

FName MakeUniqueObjectName(UObject* Outer, UClass* Class, FName BaseName)
{
	const FString Base = BaseName.IsNone() ? Class->GetName() : BaseName.ToString();
	// Each outer and base name remembers the next suffix to try, so that the ten-thousandth actor
	// of a class gets its name without trying the nine thousand taken ones first. Names freed
	// since are not reused, as in the engine.
	static std::unordered_map<FObjectKey, int32, FObjectKeyHash> NextSuffix;
	int32& Suffix = NextSuffix[FObjectKey{Outer, FName(Base).GetComparisonIndex()}];
	// Example: the first call for base Actor under L returns Actor_0 and leaves the counter at 1.
	// If Actor_1 is taken, the next call returns Actor_2 and leaves the counter at 3.
	for (;; ++Suffix)
	{
		const FName Candidate(FString::Printf("%s_%d", *Base, Suffix));
		if (!StaticFindObject(nullptr, Outer, Candidate.View()))
		{
			++Suffix;
			return Candidate;
		}
	}
}

namespace
{
// Points references to duplicated objects at their copies.
class FDuplicateRemapper : public FReferenceVisitor
{
public:
	explicit FDuplicateRemapper(const std::unordered_map<const UObject*, UObject*>& InCopies) : Copies(InCopies) {}
	UObject* Visit(UObject* Referenced) override
	{
		const auto Found = Copies.find(Referenced);
		// Objects outside the duplicated tree come back unchanged, so those references keep
		// pointing at the originals.
		return Found == Copies.end() ? Referenced : Found->second;
	}

private:
	const std::unordered_map<const UObject*, UObject*>& Copies;
};

UObject* DuplicateTree(const UObject* Source, UObject* Outer, FName Name, std::unordered_map<const UObject*, UObject*>& Copies)
{
	// Default, archetype and loaded flags are dropped, so the copy is an ordinary instance.
	UObject* Copy = StaticConstructObject(Source->GetClass(), Outer, Name, Source->GetFlags() & ~(RF_ClassDefaultObject | RF_ArchetypeObject | RF_WasLoaded));
	// Values are copied after construction, so constructor-made subobjects already exist.
	// References copied here still point into the source tree until the remap pass.
	Source->GetClass()->CopyValues(Copy, Source);
	Copies[Source] = Copy;
	TArray<UObject*> Inners;
	GetObjectsWithOuter(Source, Inners, false);
	for (UObject* Inner : Inners)
	{
		// A constructor may have made the inner object already (a default subobject): copy into it.
		if (UObject* Existing = StaticFindObject(nullptr, Copy, Inner->GetFName().View()); Existing && Existing->GetClass() == Inner->GetClass())
		{
			Inner->GetClass()->CopyValues(Existing, Inner);
			Copies[Inner] = Existing;
			continue;
		}
		DuplicateTree(Inner, Copy, Inner->GetFName(), Copies);
	}
	return Copy;
}
} // namespace

UObject* StaticDuplicateObject(const UObject* SourceObject, UObject* Outer, FName Name)
{
	check(SourceObject);
	if (!Outer)
	{
		Outer = GetTransientPackage();
	}
	if (Name.IsNone())
	{
		// Example: duplicating Mesh without a name gives Mesh_0 under the new outer, or a later
		// suffix if that one is taken.
		Name = MakeUniqueObjectName(Outer, SourceObject->GetClass(), SourceObject->GetFName());
	}
	std::unordered_map<const UObject*, UObject*> Copies;
	UObject* Copy = DuplicateTree(SourceObject, Outer, Name, Copies);
	FDuplicateRemapper Remapper(Copies);
	for (const auto& [Original, Duplicate] : Copies)
	{
		Duplicate->GetClass()->VisitReferences(Duplicate, Remapper);
	}
	// A separate pass, so every copy is remapped before any PostDuplicate runs. The map's order is
	// unspecified, so outers need not come before inners.
	for (const auto& [Original, Duplicate] : Copies)
	{
		Duplicate->PostDuplicate(false);
	}
	return Copy;
}

FCoreUObjectDelegates::FOnObjectPreSave FCoreUObjectDelegates::OnObjectPreSave;

void GetObjectsOfClass(const UClass* Class, TArray<UObject*>& OutObjects, bool bIncludeDerivedClasses)
{
	// Scans every object in creation order. With bIncludeDerivedClasses, a null Class matches
	// nothing.
	OutObjects.Reset();
	for (UObject* Object : Registry().Objects)
	{
		if (IsValid(Object) && (bIncludeDerivedClasses ? Object->IsA(Class) : Object->GetClass() == Class))
		{
			OutObjects.Add(Object);
		}
	}
}

void GetObjectsWithOuter(const UObject* Outer, TArray<UObject*>& OutObjects, bool bIncludeNestedObjects)
{
	// With nesting, each inner is followed by its own subtree, depth first. An inner that fails
	// IsValid is left out together with its subtree.
	OutObjects.Reset();
	const auto Found = Registry().Inners.find(Outer);
	if (Found == Registry().Inners.end())
	{
		return;
	}
	for (UObject* Inner : Found->second)
	{
		if (IsValid(Inner))
		{
			OutObjects.Add(Inner);
			if (bIncludeNestedObjects)
			{
				TArray<UObject*> Nested;
				// Uses its own array, because this function resets its output.
				GetObjectsWithOuter(Inner, Nested, true);
				OutObjects.Append(Nested);
			}
		}
	}
}

namespace
{
class FClearGarbageReferences : public FReferenceVisitor
{
public:
	explicit FClearGarbageReferences(const std::unordered_set<UObject*>& InDoomed) : Doomed(InDoomed) {}
	UObject* Visit(UObject* Referenced) override { return Doomed.count(Referenced) ? nullptr : Referenced; }

private:
	const std::unordered_set<UObject*>& Doomed;
};
} // namespace

int32 CollectGarbage()
{
	FObjectRegistry& R = Registry();
	if (R.Garbage.empty())
	{
		return 0;
	}
	std::vector<UObject*> Garbage;
	// The swap empties the queue, so objects marked during this pass wait for the next one.
	Garbage.swap(R.Garbage);
	const std::unordered_set<UObject*> Doomed(Garbage.begin(), Garbage.end());

	// Live objects must not keep pointers to memory about to be freed. The walk goes over a copy:
	// asking a class for its references may declare it, and declaring registers new objects.
	FClearGarbageReferences Clearer(Doomed);
	const std::vector<UObject*> Objects = R.Objects;
	for (UObject* Object : Objects)
	{
		if (Doomed.count(Object) || !Object->GetClass())
		{
			continue;
		}
		// The reflected walk runs only for classes that hold object references;
		// AddReferencedObjects runs for every surviving object.
		if (Object->GetClass()->ContainsObjectReference())
		{
			Object->GetClass()->VisitReferences(Object, Clearer);
		}
		Object->AddReferencedObjects(Clearer);
	}

	const auto IsDoomed = [&Doomed](UObject* Object) { return Doomed.count(Object) != 0; };
	std::erase_if(R.Objects, IsDoomed);
	// Each outer's list of inners is swept once, not once per inner that goes: a level losing its
	// actors would otherwise be scanned once per actor.
	std::unordered_set<const UObject*> OutersOfGarbage;
	// Each freed object's own inner list is removed, and its outer is kept for the sweep below.
	for (UObject* Object : Garbage)
	{
		OutersOfGarbage.insert(Object->GetOuter());
		R.Inners.erase(Object);
	}
	for (const UObject* Outer : OutersOfGarbage)
	{
		const auto Found = R.Inners.find(Outer);
		if (Found == R.Inners.end())
		{
			continue;
		}
		std::erase_if(Found->second, IsDoomed);
		if (Found->second.empty())
		{
			R.Inners.erase(Found);
		}
	}
	// Freed last, once no index and no cleared reference still points at them.
	for (UObject* Object : Garbage)
	{
		delete Object;
	}
	return static_cast<int32>(Garbage.size());
}

// ---------------------------------------------------------------------------------------------
// Soft paths

FSoftObjectPath::FSoftObjectPath(const FString& InPath) : Path(InPath == "None" ? FString() : InPath)
{
}

FSoftObjectPath::FSoftObjectPath(const UObject* Object) : Path(Object ? Object->GetPathName() : FString())
{
}

FString FSoftObjectPath::GetLongPackageName() const
{
	FString PackageName, ObjectPath;
	SplitObjectPath(Path, PackageName, ObjectPath);
	return PackageName;
}

FString FSoftObjectPath::GetAssetName() const
{
	FString PackageName, ObjectPath;
	SplitObjectPath(Path, PackageName, ObjectPath);
	FString AssetName;
	// Cuts at the first ':', so "B:Inner" gives "B"; a bare "/Game/A/B" also gives "B".
	return ObjectPath.Split(":", &AssetName, nullptr) ? AssetName : ObjectPath;
}

UObject* FSoftObjectPath::ResolveObject() const
{
	// Only finds; TryLoad may load.
	return Path.IsEmpty() ? nullptr : StaticFindObject(nullptr, nullptr, Path);
}

UObject* FSoftObjectPath::TryLoad() const
{
	return Path.IsEmpty() ? nullptr : StaticLoadObject(nullptr, nullptr, Path);
}

bool SoftObjectPtrPrivate::IsObjectOfClass(const UObject* Object, const UClass* Class)
{
	return Object && Object->IsA(Class);
}

FSoftObjectPath SoftObjectPtrPrivate::PathOfClass(const UClass* Class)
{
	return FSoftObjectPath(static_cast<const UObject*>(Class));
}

UClass* SoftObjectPtrPrivate::AsSubclassOf(UObject* Object, const UClass* Base)
{
	UClass* Class = Cast<UClass>(Object);
	// Null for a null object, a non-class object, or a class outside Base.
	return Class && Class->IsChildOf(Base) ? Class : nullptr;
}
