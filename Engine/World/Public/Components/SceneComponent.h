#pragma once

#include "Components/ActorComponent.h"
#include "Math/Transform.h"
#include "UObject/ObjectPtr.h"

enum class EAttachmentRule : uint8
{
	// The relative value stays; the world value follows the new parent.
	KeepRelative,
	// The world value stays; the relative value is computed against the new parent.
	KeepWorld,
	// The relative value is reset: zero location and rotation, unit scale.
	SnapToTarget,
};

struct FAttachmentTransformRules
{
	static const FAttachmentTransformRules KeepRelativeTransform;
	static const FAttachmentTransformRules KeepWorldTransform;
	static const FAttachmentTransformRules SnapToTargetNotIncludingScale;
	static const FAttachmentTransformRules SnapToTargetIncludingScale;

	FAttachmentTransformRules(EAttachmentRule InRule, bool bInWeldSimulatedBodies)
		: LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bWeldSimulatedBodies(bInWeldSimulatedBodies)
	{
	}
	FAttachmentTransformRules(EAttachmentRule InLocationRule, EAttachmentRule InRotationRule, EAttachmentRule InScaleRule, bool bInWeldSimulatedBodies)
		: LocationRule(InLocationRule), RotationRule(InRotationRule), ScaleRule(InScaleRule), bWeldSimulatedBodies(bInWeldSimulatedBodies)
	{
	}

	EAttachmentRule LocationRule;
	EAttachmentRule RotationRule;
	EAttachmentRule ScaleRule;
	bool bWeldSimulatedBodies;
};

enum class EDetachmentRule : uint8
{
	KeepRelative,
	KeepWorld,
};

struct FDetachmentTransformRules
{
	static const FDetachmentTransformRules KeepRelativeTransform;
	static const FDetachmentTransformRules KeepWorldTransform;

	FDetachmentTransformRules(EDetachmentRule InRule, bool bInCallModify) : LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bCallModify(bInCallModify) {}

	EDetachmentRule LocationRule;
	EDetachmentRule RotationRule;
	EDetachmentRule ScaleRule;
	bool bCallModify;
};

namespace EComponentMobility
{
enum Type : uint8
{
	Static,
	Stationary,
	Movable,
};
}

// A component with a place: a transform relative to the component it is attached to (or to the
// world when it has no parent). World transforms are worked out from the chain of parents when
// asked, so a parent's move is seen by every child at once.
class USceneComponent : public UActorComponent
{
	DECLARE_CLASS(USceneComponent, UActorComponent)

	FTransform GetRelativeTransform() const { return FTransform(RelativeRotation, RelativeLocation, RelativeScale3D); }
	const FRotator& GetRelativeRotation() const { return RelativeRotation; }
	const FVector& GetRelativeScale3D() const { return RelativeScale3D; }
	void SetRelativeLocation(const FVector& NewLocation) { RelativeLocation = NewLocation; }
	void SetRelativeRotation(const FRotator& NewRotation) { RelativeRotation = NewRotation; }
	void SetRelativeScale3D(const FVector& NewScale3D) { RelativeScale3D = NewScale3D; }
	void SetRelativeTransform(const FTransform& NewTransform);

	FTransform GetComponentTransform() const;
	FVector GetComponentLocation() const { return GetComponentTransform().GetTranslation(); }
	FVector GetForwardVector() const { return GetComponentTransform().GetUnitAxis(EAxis::X); }

	void SetWorldLocation(const FVector& NewLocation);
	void SetWorldRotation(const FQuat& NewRotation);
	void SetWorldTransform(const FTransform& NewTransform);

	// Attaches before the component is in use: no transform rule applies.
	void SetupAttachment(USceneComponent* InParent, FName InSocketName = NAME_None);
	// False (and nothing changes) for a null parent, the component itself or one of its
	// descendants.
	bool AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules, FName SocketName = NAME_None);
	void DetachFromComponent(const FDetachmentTransformRules& DetachmentRules);
	USceneComponent* GetAttachParent() const { return AttachParent; }
	const TArray<TObjectPtr<USceneComponent>>& GetAttachChildren() const { return AttachChildren; }
	bool IsAttachedTo(const USceneComponent* Component) const;

	bool IsVisible() const { return bVisible; }
	void SetVisibility(bool bNewVisibility, bool bPropagateToChildren = false);
	void SetHiddenInGame(bool bNewHidden, bool bPropagateToChildren = false);

	// Promoted children move to this component's parent keeping their world transform; others
	// are detached keeping it.
	void DestroyComponent(bool bPromoteChildren = false) override;
	void PostDuplicate(bool bDuplicateForPIE) override;
	// Puts the attachment back together after loading: the saved parents are trusted only where
	// they form a tree, and each parent's child list is rebuilt from them.
	static void RepairAttachment(const TArray<USceneComponent*>& Components);

	FVector RelativeLocation = FVector::ZeroVector;
	FRotator RelativeRotation = FRotator::ZeroRotator;
	FVector RelativeScale3D = FVector(1.0, 1.0, 1.0);
	bool bVisible = true;
	bool bHiddenInGame = false;
	EComponentMobility::Type Mobility = EComponentMobility::Movable;

private:
	TObjectPtr<USceneComponent> AttachParent;
	FName AttachSocketName;
	// Not saved: rebuilt from the children's parents when a level loads.
	TArray<TObjectPtr<USceneComponent>> AttachChildren;
};
