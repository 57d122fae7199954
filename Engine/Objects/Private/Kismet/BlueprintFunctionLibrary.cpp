#include "Kismet/BlueprintFunctionLibrary.h"

#include "UObject/Reflection.h"

IMPLEMENT_CLASS(UBlueprintFunctionLibrary)
{
}
