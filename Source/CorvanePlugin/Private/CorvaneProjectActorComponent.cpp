#include "CorvaneProjectActorComponent.h"

#include "UObject/Reflection.h"

IMPLEMENT_CLASS(UCorvaneProjectActorComponent)
{
	Declare.ClassConfig("Engine");
}
