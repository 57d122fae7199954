#pragma once

#include "UObject/Interface.h"
#include "UObject/Reflection.h"

class UTexture2D;

// The state a workflow step shows beside its button: nothing to say, done, the next step to take,
// or something missing. MAX is the count.
#define CORVANE_BUTTON_STATE_ICON_TYPE_ENUMERATORS(Enumerator) \
	Enumerator(None, 0) Enumerator(Ok, 1) Enumerator(Attention, 2) Enumerator(Error, 3) Enumerator(MAX, 4)
DECLARE_ENUM(ECorvaneButtonStateIconType, uint8, CORVANE_BUTTON_STATE_ICON_TYPE_ENUMERATORS)

class UCorvaneButtonStateIconTypeInterface : public UInterface
{
	DECLARE_CLASS(UCorvaneButtonStateIconTypeInterface, UInterface)
};

// For button widgets of a panel that show their own state icon; a blueprint answers these.
class ICorvaneButtonStateIconTypeInterface
{
public:
	virtual ~ICorvaneButtonStateIconTypeInterface() = default;

protected:
	virtual void SetButtonStateIconType_Implementation(ECorvaneButtonStateIconType InType) {}
	virtual void SetButtonStateIconTexture_Implementation(UTexture2D* InTexture) {}
};
