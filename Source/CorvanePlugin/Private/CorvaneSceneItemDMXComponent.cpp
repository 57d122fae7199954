#include "CorvaneSceneItemDMXComponent.h"

#include "UObject/Reflection.h"

IMPLEMENT_CLASS(UCorvaneSceneItemDMXComponent)
{
	Declare.ClassConfig("Engine");
}
