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

	// The colours of a block of Channels values known to be 1, 3 or 4: what ConvertToColor and
	// ConvertToLightColor give once they have checked the block.
	static FLinearColor BlockColor(const uint8* Block, int32 Channels);
	static FColor BlockLightColor(const uint8* Block, int32 Channels);

	// Ticks of every DMX component are run by the DMX subsystem's per-fixture arrays while they are
	// on, rather than by the world visiting each component.
	FComponentTickBatch* GetTickBatch() const override;

protected:
	TWeakObjectPtr<UCorvaneSceneItemComponent> ItemComponent;

private:
	friend class FCorvaneDMXFixtureArrays;

	// The tick as every component runs it by itself, from the thinning on: what the subsystem's
	// arrays do for the fixtures they mirror, and what they leave to the component for the rest.
	void TickFixture();
	// Destroys the static mesh and light components that spawning did not make, when the actor
	// has gained components of its own.
	void RemoveForeignComponents(AActor& Owner) const;
	// Whether the owner has such components to destroy, with Item as its scene item component.
	bool HasForeignComponents(const AActor& Owner, const UCorvaneSceneItemComponent* Item) const;
	bool IsForeign(const UActorComponent* Component, const UCorvaneSceneItemComponent* Item) const;
	// The components the DMX colours go to, in order: the class components while the actor has
	// only the two spawned instance components, else its instance components.
	static const TArray<UActorComponent*>& ColorTargetsOf(const AActor& Owner);
	void ApplyToComponents(AActor& Owner, int32 Offset, int32 Channels) const;

	TArray<uint8> DMXCache;
	bool bRegistered = false;
	int32 TickCounter = 0;
};
