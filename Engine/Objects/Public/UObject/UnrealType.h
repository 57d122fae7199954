#pragma once

#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "UObject/NameTypes.h"
#include "UObject/ObjectMacros.h"

#include <cstring>
#include <functional>

class FArchive;
class FJsonValue;
class FJsonWriter;
class FText;
class UClass;
class UEnum;
class UObject;
class UScriptStruct;
class UStruct;

// Visits the object references held in a value, so that references to destroyed objects can be
// cleared before the objects are freed.
class FReferenceVisitor
{
public:
	virtual ~FReferenceVisitor() = default;
	// Returns the pointer the reference should hold from now on.
	virtual UObject* Visit(UObject* Referenced) = 0;
};

// The metadata keys of properties that the details panel reads.
namespace PropertyMetaKeys
{
inline constexpr const char* Category = "Category";
inline constexpr const char* ToolTip = "ToolTip";
inline constexpr const char* DisplayName = "DisplayName";
inline constexpr const char* EditCondition = "EditCondition";
} // namespace PropertyMetaKeys

// One reflected member of a struct or class: its name, flags and editor metadata, where it lives
// in its container, and everything the system does with its value (compare, copy, clear, save,
// show as JSON, read from JSON, read and write as config text).
class FProperty
{
public:
	FProperty(FName InName, int32 InOffset);
	virtual ~FProperty();
	FProperty(const FProperty&) = delete;
	FProperty& operator=(const FProperty&) = delete;

	FName GetFName() const { return Name; }
	FString GetName() const { return Name.ToString(); }
	UStruct* GetOwnerStruct() const { return Owner; }
	void SetOwnerStruct(UStruct* InOwner) { Owner = InOwner; }

	void SetPropertyFlags(EPropertyFlags InFlags) { Flags |= InFlags; }
	bool HasAnyPropertyFlags(EPropertyFlags Mask) const { return (Flags & Mask) != CPF_None; }
	bool HasAllPropertyFlags(EPropertyFlags Mask) const { return (Flags & Mask) == Mask; }

	bool HasMetaData(FName Key) const { return MetaData.Contains(Key); }
	const FString& GetMetaData(FName Key) const;
	void SetMetaData(FName Key, FString Value) { MetaData.Add(Key, std::move(Value)); }
	FString GetToolTip() const { return GetMetaData(PropertyMetaKeys::ToolTip); }
	FString GetDisplayName() const;

	void* ContainerPtrToValuePtr(void* Container) const { return static_cast<uint8*>(Container) + Offset; }
	const void* ContainerPtrToValuePtr(const void* Container) const { return static_cast<const uint8*>(Container) + Offset; }
	template <typename ValueType>
	ValueType* ContainerPtrToValuePtr(void* Container) const { return static_cast<ValueType*>(ContainerPtrToValuePtr(Container)); }
	template <typename ValueType>
	const ValueType* ContainerPtrToValuePtr(const void* Container) const { return static_cast<const ValueType*>(ContainerPtrToValuePtr(Container)); }

	// The C++ type as written in code ("int32", "TArray<FCorvanePoint>"); also the type tag of
	// saved values, so that a value saved as another type is skipped instead of misread.
	virtual FString GetCPPType() const = 0;
	FName GetTypeTag() const;

	// Equal as saved: names, texts and paths in the same spelling, numbers bit for bit.
	virtual bool Identical(const void* A, const void* B) const = 0;
	virtual void CopyValue(void* Dest, const void* Src) const = 0;
	// The zero value: 0, false, empty text or container, null reference, every member cleared.
	virtual void ClearValue(void* Value) const = 0;

	// Binary payload of the value, both directions (see FArchive::IsLoading).
	virtual void SerializeItem(FArchive& Ar, void* Value) const = 0;
	// Saves a value that differs from Default (null: no default) in a form SerializeItem loads
	// back onto Default: here the whole value.
	virtual void SerializeDifferences(FArchive& Ar, void* Value, const void* Default) const { SerializeItem(Ar, Value); }
	virtual void WriteJson(FJsonWriter& Writer, const void* Value) const = 0;
	// False with a reason when the JSON does not fit the property's type; the value may then be
	// partly written, so callers read into a copy when they must not lose the old value.
	virtual bool ReadJson(const FJsonValue& Json, void* Value, FString& OutError) const = 0;
	// The engine's text form (config files): 12, 1.5, True, "text", (X=1,Y=2), (a,b), ...
	virtual void ExportText(FString& Out, const void* Value) const = 0;
	// Consumes the text form from the front of Buffer.
	virtual bool ImportText(FStringView& Buffer, void* Value, FString& OutError) const = 0;

	virtual void VisitReferences(void* Value, FReferenceVisitor& Visitor) const {}
	virtual bool ContainsObjectReference() const { return false; }
	// A value that may grow without bound (a container, a struct that may hold one), whose saved
	// size may pass 2 GiB.
	virtual bool IsUnbounded() const { return false; }

private:
	FName Name;
	int32 Offset;
	EPropertyFlags Flags = CPF_None;
	UStruct* Owner = nullptr;
	TMap<FName, FString> MetaData;
	mutable FName TypeTag;
};

// The value operations every property kind implements (see FProperty).
#define DECLARE_PROPERTY_SAVE_AND_TEXT_OPERATIONS() \
	void SerializeItem(FArchive& Ar, void* Value) const override; \
	void WriteJson(FJsonWriter& Writer, const void* Value) const override; \
	bool ReadJson(const FJsonValue& Json, void* Value, FString& OutError) const override; \
	void ExportText(FString& Out, const void* Value) const override; \
	bool ImportText(FStringView& Buffer, void* Value, FString& OutError) const override;

#define DECLARE_PROPERTY_VALUE_OPERATIONS() \
	bool Identical(const void* A, const void* B) const override; \
	void CopyValue(void* Dest, const void* Src) const override; \
	void ClearValue(void* Value) const override; \
	DECLARE_PROPERTY_SAVE_AND_TEXT_OPERATIONS()

template <typename T>
class TNumericProperty : public FProperty
{
public:
	using FProperty::FProperty;
	FString GetCPPType() const override;
	// Bit for bit, so that -0 differs from 0 and a NaN equals itself: the value a save keeps.
	bool Identical(const void* A, const void* B) const override { return std::memcmp(A, B, sizeof(T)) == 0; }
	void CopyValue(void* Dest, const void* Src) const override { *static_cast<T*>(Dest) = *static_cast<const T*>(Src); }
	void ClearValue(void* Value) const override { *static_cast<T*>(Value) = T(0); }
	DECLARE_PROPERTY_SAVE_AND_TEXT_OPERATIONS()
};

using FInt8Property = TNumericProperty<int8>;
using FInt16Property = TNumericProperty<int16>;
using FIntProperty = TNumericProperty<int32>;
using FInt64Property = TNumericProperty<int64>;
using FByteProperty = TNumericProperty<uint8>;
using FUInt16Property = TNumericProperty<uint16>;
using FUInt32Property = TNumericProperty<uint32>;
using FUInt64Property = TNumericProperty<uint64>;
using FFloatProperty = TNumericProperty<float>;
using FDoubleProperty = TNumericProperty<double>;

extern template class TNumericProperty<int8>;
extern template class TNumericProperty<int16>;
extern template class TNumericProperty<int32>;
extern template class TNumericProperty<int64>;
extern template class TNumericProperty<uint8>;
extern template class TNumericProperty<uint16>;
extern template class TNumericProperty<uint32>;
extern template class TNumericProperty<uint64>;
extern template class TNumericProperty<float>;
extern template class TNumericProperty<double>;

class FBoolProperty : public FProperty
{
public:
	using FProperty::FProperty;
	FString GetCPPType() const override { return "bool"; }
	DECLARE_PROPERTY_VALUE_OPERATIONS()
};

class FStrProperty : public FProperty
{
public:
	using FProperty::FProperty;
	FString GetCPPType() const override { return "FString"; }
	DECLARE_PROPERTY_VALUE_OPERATIONS()
};

class FNameProperty : public FProperty
{
public:
	using FProperty::FProperty;
	FString GetCPPType() const override { return "FName"; }
	DECLARE_PROPERTY_VALUE_OPERATIONS()
};

class FTextProperty : public FProperty
{
public:
	using FProperty::FProperty;
	FString GetCPPType() const override { return "FText"; }
	DECLARE_PROPERTY_VALUE_OPERATIONS()
};

// An enumeration stored in an integer of ElementSize bytes; shown and saved by enumerator name.
class FEnumProperty : public FProperty
{
public:
	FEnumProperty(FName InName, int32 InOffset, UEnum* InEnum, int32 InElementSize, bool bInSigned);
	int64 GetValue(const void* Value) const;
	void SetValue(void* Value, int64 NewValue) const;

	FString GetCPPType() const override;
	DECLARE_PROPERTY_VALUE_OPERATIONS()

private:
	UEnum* Enum;
	int32 ElementSize;
	bool bSigned;
};

class FStructProperty : public FProperty
{
public:
	FStructProperty(FName InName, int32 InOffset, UScriptStruct* InStruct);
	UScriptStruct* GetStruct() const { return Struct; }

	FString GetCPPType() const override;
	DECLARE_PROPERTY_VALUE_OPERATIONS()
	void SerializeDifferences(FArchive& Ar, void* Value, const void* Default) const override;
	void VisitReferences(void* Value, FReferenceVisitor& Visitor) const override;
	bool ContainsObjectReference() const override;
	bool IsUnbounded() const override { return true; }

private:
	UScriptStruct* Struct;
};

// Hard object references (T* and TObjectPtr<T>), saved as the referenced object's path and
// loaded back from it.
class FObjectPropertyBase : public FProperty
{
public:
	FObjectPropertyBase(FName InName, int32 InOffset, UClass* InPropertyClass);
	UClass* GetPropertyClass() const { return PropertyClass; }
	virtual UObject* GetObjectPropertyValue(const void* Value) const = 0;
	// Stores the object if it is of the property's class (or null); false otherwise.
	virtual bool SetObjectPropertyValue(void* Value, UObject* Object) const = 0;
	// The path a null reference keeps of an object that could not be loaded; None when it keeps
	// none. Raw pointers keep none: setting one fails.
	virtual FName GetUnresolvedPath(const void* Value) const { return NAME_None; }
	virtual bool SetUnresolvedPath(void* Value, FName Path) const { return false; }

	FString GetCPPType() const override;
	DECLARE_PROPERTY_VALUE_OPERATIONS()
	void VisitReferences(void* Value, FReferenceVisitor& Visitor) const override;
	bool ContainsObjectReference() const override { return true; }

protected:
	bool ResolvePath(const FString& Path, void* Value, FString& OutError) const;
	// What the property holds, for messages: "a Texture".
	virtual FString DescribeAllowed() const;

private:
	UClass* PropertyClass;
};

// A class reference (TSubclassOf<T> or UClass*) limited to subclasses of MetaClass.
class FClassProperty : public FObjectPropertyBase
{
public:
	FClassProperty(FName InName, int32 InOffset, UClass* InMetaClass);
	FString GetCPPType() const override;

protected:
	FString DescribeAllowed() const override;

private:
	UClass* MetaClass;
};

// Soft references (TSoftObjectPtr<T>, TSoftClassPtr<T>): a path that loads on request.
class FSoftObjectPropertyBase : public FProperty
{
public:
	FSoftObjectPropertyBase(FName InName, int32 InOffset, UClass* InPropertyClass);
	UClass* GetPropertyClass() const { return PropertyClass; }
	virtual FString GetPath(const void* Value) const = 0;
	virtual void SetPath(void* Value, const FString& Path) const = 0;

	DECLARE_PROPERTY_VALUE_OPERATIONS()

private:
	UClass* PropertyClass;
};

// Containers. The element handling is shared; the typed subclasses (made by the property
// declarer) only know how to reach and resize the C++ container.
class FArrayProperty : public FProperty
{
public:
	FArrayProperty(FName InName, int32 InOffset, FProperty* InInner);
	~FArrayProperty() override;
	FProperty* GetInner() const { return Inner; }

	virtual int32 Num(const void* Array) const = 0;
	virtual void* GetElement(void* Array, int32 Index) const = 0;
	const void* GetElement(const void* Array, int32 Index) const { return GetElement(const_cast<void*>(Array), Index); }
	// New elements are default-constructed.
	virtual void Resize(void* Array, int32 Count) const = 0;

	FString GetCPPType() const override;
	bool Identical(const void* A, const void* B) const override;
	void CopyValue(void* Dest, const void* Src) const override;
	void ClearValue(void* Value) const override { Resize(Value, 0); }
	DECLARE_PROPERTY_SAVE_AND_TEXT_OPERATIONS()
	void VisitReferences(void* Value, FReferenceVisitor& Visitor) const override;
	bool ContainsObjectReference() const override { return Inner->ContainsObjectReference(); }
	bool IsUnbounded() const override { return true; }

protected:
	// Contiguous byte arrays are saved as one block.
	virtual uint8* GetBytes(void* Array) const { return nullptr; }

private:
	FProperty* Inner;
};

class FSetProperty : public FProperty
{
public:
	FSetProperty(FName InName, int32 InOffset, FProperty* InElement);
	~FSetProperty() override;

	virtual int32 Num(const void* Set) const = 0;
	virtual void ForEachElement(const void* Set, const std::function<void(const void*)>& Visit) const = 0;
	virtual void Empty(void* Set) const = 0;
	// Makes a default element, lets Fill write it, and adds it when Fill returns true.
	virtual bool AddElement(void* Set, const std::function<bool(void*)>& Fill) const = 0;

	FString GetCPPType() const override;
	bool Identical(const void* A, const void* B) const override;
	void CopyValue(void* Dest, const void* Src) const override;
	void ClearValue(void* Value) const override { Empty(Value); }
	DECLARE_PROPERTY_SAVE_AND_TEXT_OPERATIONS()
	bool IsUnbounded() const override { return true; }

private:
	FProperty* Element;
};

class FMapProperty : public FProperty
{
public:
	FMapProperty(FName InName, int32 InOffset, FProperty* InKey, FProperty* InValue);
	~FMapProperty() override;

	virtual int32 Num(const void* Map) const = 0;
	virtual void ForEachPair(void* Map, const std::function<void(const void* Key, void* Value)>& Visit) const = 0;
	virtual void Empty(void* Map) const = 0;
	// Makes a default key and value, lets Fill write them, and adds the pair when Fill returns true.
	virtual bool AddPair(void* Map, const std::function<bool(void* Key, void* Value)>& Fill) const = 0;

	FString GetCPPType() const override;
	bool Identical(const void* A, const void* B) const override;
	void CopyValue(void* Dest, const void* Src) const override;
	void ClearValue(void* Value) const override { Empty(Value); }
	DECLARE_PROPERTY_SAVE_AND_TEXT_OPERATIONS()
	void VisitReferences(void* Value, FReferenceVisitor& Visitor) const override;
	bool ContainsObjectReference() const override { return KeyProp->ContainsObjectReference() || ValueProp->ContainsObjectReference(); }
	bool IsUnbounded() const override { return true; }

	// Reads the text form ((Key,Value),...) into the map as it is, entry by entry, each entry
	// replacing the value of its key. An entry that does not read is passed to OnBadEntry with
	// its 1-based position, its text and what is wrong; reading goes on with the next entry while
	// OnBadEntry returns true. False when OnBadEntry stopped it or the text is no map at all
	// (then OutError says why).
	using FOnBadEntry = std::function<bool(int32 Position, FStringView EntryText, const FString& Error)>;
	bool ImportTextEntries(FStringView& Buffer, void* Value, const FOnBadEntry& OnBadEntry, FString& OutError) const;

private:
	FProperty* KeyProp;
	FProperty* ValueProp;
};

// Helpers of the engine's text form shared by the property kinds.
namespace FPropertyText
{
void SkipWhitespace(FStringView& Buffer);
// Consumes an optionally quoted token (quotes with backslash escapes) up to , ) or white space.
bool ReadToken(FStringView& Buffer, FString& OutToken);
void WriteQuoted(FString& Out, FStringView Text);
bool Expect(FStringView& Buffer, char Char);
// Consumes a parenthesised group (nested groups and quoted text inside it included) and returns
// it with its brackets; empty, consuming nothing but white space, when Buffer does not start
// with a group that closes.
FStringView TakeGroup(FStringView& Buffer);
} // namespace FPropertyText
