/*
 * Keeps each scene component's transform relative to its attach parent, along with the links
 * between parents and children. World transforms are built by walking up AttachParent and
 * composing each relative transform, so the world setters convert their input back into the
 * parent's space. Attaching, detaching, destruction and RepairAttachment keep AttachParent and the
 * parent's AttachChildren in step, and the attach calls refuse any link that would form a loop.
 * Destruction can hand a root's children to a promoted child so the owner keeps a root.
 * RepairAttachment rebuilds a group's links from AttachParent alone.
 */
#include "Components/SceneComponent.h"

#include "GameFramework/Actor.h"
#include "WorldReflection.h"

#include <unordered_map>
#include <unordered_set>

IMPLEMENT_NAMESPACED_ENUM(EComponentMobility, {{"Static", 0}, {"Stationary", 1}, {"Movable", 2}})

IMPLEMENT_CLASS(USceneComponent)
{
	PROPERTY(RelativeLocation).Flags(CPF_Edit | CPF_BlueprintVisible).Category("Transform").DisplayName("Location");
	PROPERTY(RelativeRotation).Flags(CPF_Edit | CPF_BlueprintVisible).Category("Transform").DisplayName("Rotation");
	PROPERTY(RelativeScale3D).Flags(CPF_Edit | CPF_BlueprintVisible).Category("Transform").DisplayName("Scale");
	PROPERTY(Mobility).Flags(CPF_Edit).Category("Transform");
	PROPERTY(bVisible).Flags(CPF_Edit | CPF_BlueprintVisible).Category("Rendering");
	PROPERTY(bHiddenInGame).Flags(CPF_Edit | CPF_BlueprintVisible).Category("Rendering");
	PROPERTY(AttachParent);
	PROPERTY(AttachSocketName);
	// Children are derived from each child's AttachParent, and RepairAttachment rebuilds them from
	// it.
	PROPERTY(AttachChildren).Flags(CPF_Transient);
}

const FAttachmentTransformRules FAttachmentTransformRules::KeepRelativeTransform(EAttachmentRule::KeepRelative, false);
const FAttachmentTransformRules FAttachmentTransformRules::KeepWorldTransform(EAttachmentRule::KeepWorld, false);
// Location and rotation snap to the parent, while scale keeps its world value.
const FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetNotIncludingScale(EAttachmentRule::SnapToTarget, EAttachmentRule::SnapToTarget, EAttachmentRule::KeepWorld, false);
const FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetIncludingScale(EAttachmentRule::SnapToTarget, false);
const FDetachmentTransformRules FDetachmentTransformRules::KeepRelativeTransform(EDetachmentRule::KeepRelative, true);
const FDetachmentTransformRules FDetachmentTransformRules::KeepWorldTransform(EDetachmentRule::KeepWorld, true);

void USceneComponent::SetRelativeTransform(const FTransform& NewTransform)
{
	RelativeLocation = NewTransform.GetTranslation();
	RelativeRotation = NewTransform.Rotator();
	RelativeScale3D = NewTransform.GetScale3D();
}

FTransform USceneComponent::GetComponentTransform() const
{
	const FTransform Relative = GetRelativeTransform();
	// Relative times parent world applies the child's own transform first and then the parent's.
	// The recursion runs up to the root, so its cost grows with depth.
	return AttachParent ? Relative * AttachParent->GetComponentTransform() : Relative;
}

void USceneComponent::SetWorldLocation(const FVector& NewLocation)
{
	// With a parent, the wanted world point is brought into the parent's space; rotation and scale
	// stay as they were.
	RelativeLocation = AttachParent ? AttachParent->GetComponentTransform().InverseTransformPosition(NewLocation) : NewLocation;
}

void USceneComponent::SetWorldRotation(const FQuat& NewRotation)
{
	// The inverse of the parent's world rotation times the wanted rotation gives the rotation
	// relative to the parent; location and scale are unchanged.
	const FQuat Relative = AttachParent ? AttachParent->GetComponentTransform().GetRotation().Inverse() * NewRotation : NewRotation;
	RelativeRotation = Relative.Rotator();
}

void USceneComponent::SetWorldTransform(const FTransform& NewTransform)
{
	SetRelativeTransform(AttachParent ? NewTransform.GetRelativeTransform(AttachParent->GetComponentTransform()) : NewTransform);
}

bool USceneComponent::IsAttachedTo(const USceneComponent* Component) const
{
	for (const USceneComponent* Parent = AttachParent; Parent; Parent = Parent->AttachParent)
	{
		if (Parent == Component)
		{
			return true;
		}
	}
	return false;
}

void USceneComponent::SetupAttachment(USceneComponent* InParent, FName InSocketName)
{
	// Only a component with no parent yet is linked. A self link, a link under one of its own
	// descendants, or a second setup returns silently. No transform is adjusted: the current
	// relative values simply apply under InParent.
	if (InParent == this || (InParent && InParent->IsAttachedTo(this)) || AttachParent)
	{
		return;
	}
	AttachParent = InParent;
	AttachSocketName = InSocketName;
	if (InParent)
	{
		// AddUnique keeps the same child from being listed twice.
		InParent->AttachChildren.AddUnique(this);
	}
}

bool USceneComponent::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules, FName SocketName)
{
	// An invalid parent, the component itself, or one of its descendants is refused, because any
	// of these would turn the AttachParent chain into a loop and make the world-transform walk
	// endless.
	if (!IsValid(Parent) || Parent == this || Parent->IsAttachedTo(this))
	{
		return false;
	}
	// With the same parent and socket there is nothing to do, and the transform rules are not
	// applied.
	if (Parent == AttachParent && SocketName == AttachSocketName)
	{
		return true;
	}
	// The world transform is taken before unlinking, so the KeepWorld rules can recompute relative
	// values under the new parent.
	const FTransform WorldBefore = GetComponentTransform();
	if (AttachParent)
	{
		AttachParent->AttachChildren.Remove(this);
	}
	AttachParent = Parent;
	AttachSocketName = SocketName;
	Parent->AttachChildren.Add(this);

	// For example, at world X=100 with the new parent at world X=40 and no rotation or scale, the
	// translation is X=60. KeepWorld writes 60, while SnapToTarget writes 0.
	const FTransform RelativeToParent = WorldBefore.GetRelativeTransform(Parent->GetComponentTransform());
	switch (AttachmentRules.LocationRule)
	{
	case EAttachmentRule::KeepRelative:
		break;
	case EAttachmentRule::KeepWorld:
		RelativeLocation = RelativeToParent.GetTranslation();
		break;
	case EAttachmentRule::SnapToTarget:
		RelativeLocation = FVector::ZeroVector;
		break;
	}
	switch (AttachmentRules.RotationRule)
	{
	case EAttachmentRule::KeepRelative:
		break;
	case EAttachmentRule::KeepWorld:
		RelativeRotation = RelativeToParent.Rotator();
		break;
	case EAttachmentRule::SnapToTarget:
		RelativeRotation = FRotator::ZeroRotator;
		break;
	}
	switch (AttachmentRules.ScaleRule)
	{
	case EAttachmentRule::KeepRelative:
		break;
	case EAttachmentRule::KeepWorld:
		RelativeScale3D = RelativeToParent.GetScale3D();
		break;
	case EAttachmentRule::SnapToTarget:
		// A unit relative scale makes the world scale equal the parent's.
		RelativeScale3D = FVector(1.0, 1.0, 1.0);
		break;
	}
	return true;
}

void USceneComponent::DetachFromComponent(const FDetachmentTransformRules& DetachmentRules)
{
	if (!AttachParent)
	{
		return;
	}
	const FTransform WorldBefore = GetComponentTransform();
	AttachParent->AttachChildren.Remove(this);
	AttachParent = nullptr;
	AttachSocketName = NAME_None;
	// Without a parent the relative transform is the world transform, so KeepWorld copies the
	// earlier world value. KeepRelative leaves the old relative values, which now read as world
	// values.
	if (DetachmentRules.LocationRule == EDetachmentRule::KeepWorld)
	{
		RelativeLocation = WorldBefore.GetTranslation();
	}
	if (DetachmentRules.RotationRule == EDetachmentRule::KeepWorld)
	{
		RelativeRotation = WorldBefore.Rotator();
	}
	if (DetachmentRules.ScaleRule == EDetachmentRule::KeepWorld)
	{
		RelativeScale3D = WorldBefore.GetScale3D();
	}
}

void USceneComponent::SetVisibility(bool bNewVisibility, bool bPropagateToChildren)
{
	bVisible = bNewVisibility;
	if (bPropagateToChildren)
	{
		for (USceneComponent* Child : AttachChildren)
		{
			if (Child)
			{
				Child->SetVisibility(bNewVisibility, true);
			}
		}
	}
}

void USceneComponent::SetHiddenInGame(bool bNewHidden, bool bPropagateToChildren)
{
	bHiddenInGame = bNewHidden;
	if (bPropagateToChildren)
	{
		for (USceneComponent* Child : AttachChildren)
		{
			if (Child)
			{
				Child->SetHiddenInGame(bNewHidden, true);
			}
		}
	}
}

void USceneComponent::DestroyComponent(bool bPromoteChildren)
{
	if (IsBeingDestroyed())
	{
		return;
	}
	AActor* Owner = GetOwner();
	// This is a copy, because the loops below attach and detach children and so change
	// AttachChildren.
	const TArray<TObjectPtr<USceneComponent>> Children = AttachChildren;
	// The root's first living child takes its place, so that the actor keeps a root.
	USceneComponent* Promoted = nullptr;
	if (bPromoteChildren && Owner && Owner->GetRootComponent() == this)
	{
		for (USceneComponent* Child : Children)
		{
			if (IsValid(Child) && !Child->IsBeingDestroyed())
			{
				Promoted = Child;
				break;
			}
		}
		if (Promoted)
		{
			Promoted->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
			Owner->SetRootComponent(Promoted);
		}
	}
	// The other children go under the promoted child, or else under this component's parent. If
	// neither exists, or bPromoteChildren is false, or the attach fails, they are detached and
	// keep their world transform.
	USceneComponent* NewParent = Promoted ? Promoted : AttachParent.Get();
	for (USceneComponent* Child : Children)
	{
		if (!IsValid(Child) || Child == Promoted)
		{
			continue;
		}
		if (!(bPromoteChildren && IsValid(NewParent) && Child->AttachToComponent(NewParent, FAttachmentTransformRules::KeepWorldTransform)))
		{
			Child->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
		}
	}
	// This component is unlinked from its own parent last, and its relative transform is left as
	// it is.
	DetachFromComponent(FDetachmentTransformRules::KeepRelativeTransform);
	Super::DestroyComponent(bPromoteChildren);
}

void USceneComponent::PostDuplicate(bool bDuplicateForPIE)
{
	Super::PostDuplicate(bDuplicateForPIE);
	// A copy starts on its own; the caller attaches it where it belongs.
	AttachParent = nullptr;
	AttachSocketName = NAME_None;
	AttachChildren.Reset();
}

void USceneComponent::RepairAttachment(const TArray<USceneComponent*>& Components)
{
	const std::unordered_set<const USceneComponent*> Known(Components.begin(), Components.end());
	enum class EState : uint8
	{
		OnPath,
		Done,
	};
	std::unordered_map<const USceneComponent*, EState> States;
	for (USceneComponent* Component : Components)
	{
		Component->AttachChildren.Reset();
		// Parents outside the group, or no longer valid, are dropped, so the later steps follow
		// links only within Components.
		if (Component->AttachParent && (!Known.count(Component->AttachParent.Get()) || !IsValid(Component->AttachParent)))
		{
			Component->AttachParent = nullptr;
		}
	}
	for (USceneComponent* Component : Components)
	{
		TArray<USceneComponent*> Path;
		USceneComponent* Current = Component;
		// The walk goes up until it reaches a component already seen, marking the path OnPath.
		// Take A with parent B, B with parent C, and C with parent A. Walking from A marks A, B
		// and C, then meets A while it is OnPath, so C, the last on the path, loses its parent and
		// the result is the chain A, B, C.
		while (Current && !States.count(Current))
		{
			States[Current] = EState::OnPath;
			Path.Add(Current);
			Current = Current->AttachParent;
		}
		// Back on the path just walked: a loop, which the last link closes.
		if (Current && States[Current] == EState::OnPath)
		{
			Path.Last()->AttachParent = nullptr;
		}
		for (USceneComponent* Visited : Path)
		{
			// Components marked Done are never walked again, so each one is visited once. A walk
			// that ends at a Done component found no loop.
			States[Visited] = EState::Done;
		}
	}
	for (USceneComponent* Component : Components)
	{
		if (Component->AttachParent)
		{
			// Children lists are rebuilt in the order of Components, from the links that remain.
			Component->AttachParent->AttachChildren.Add(Component);
		}
	}
}
