#pragma once

#include "Components/ActorComponent.h"
#include "Math/Color.h"
#include "UObject/WeakObjectPtr.h"

class UCorvaneSceneItemComponent;

// Every spawned scene item actor carries one; it turns its fixture's DMX channels into light.
// Each tick that passes the thinning fetches the channels the fixture is patched to and, when they
// changed, hands them to the actor (when it asks for raw DMX) or colours its lights and the
// slot-0 material of its meshes, one block of channels per component.
class UCorvaneSceneItemDMXComponent : public UActorComponent
{
	DECLARE_CLASS(UCorvaneSceneItemDMXComponent, UActorComponent)

public:
	UCorvaneSceneItemDMXComponent();

	void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

	// The colour of the Channels values at Offset: 1 channel grey, 3 red-green-blue, 4 red-green-
	// blue with the fourth as dimmer; alpha 1. False, with an ensure, for any other channel count
	// or a block outside the values.
	static bool ConvertToColor(const TArray<uint8>& Values, int32 Offset, int32 Channels, FLinearColor& OutColor);
	// The same colour as a light stores it, 8-bit sRGB: the bytes the light's own conversion of
	// ConvertToColor's colour gives, looked up rather than computed.
	static bool ConvertToLightColor(const TArray<uint8>& Values, int32 Offset, int32 Channels, FColor& OutColor);

	// A walk over thousands of fixtures asks for what each tick will read a few fixtures ahead of
	// it, in steps some places apart; each step reads only what the steps before asked for.
	enum class EPrefetchStep : uint8
	{
		// This component's fields, its owner, the scene item component's lifetime and the DMX cache.
		OwnData,
		// The scene item component's patch and the owner's list of components.
		PatchAndComponentList,
		// The owner's components, for a walk whose ticks colour the fixtures.
		Components,
	};
	void PrefetchForTick(EPrefetchStep Step) const;
	// The engine's walk asks in one go: the first two steps.
	void PrefetchTickData() const override;

protected:
	TWeakObjectPtr<UCorvaneSceneItemComponent> ItemComponent;

private:
	// Destroys the static mesh and light components that spawning did not make, when the actor
	// has gained components of its own.
	void RemoveForeignComponents(AActor& Owner) const;
	void ApplyToComponents(AActor& Owner, int32 Offset, int32 Channels) const;

	TArray<uint8> DMXCache;
	bool bRegistered = false;
	int32 TickCounter = 0;
};
