/*
 * Registers the interface base class, flagged both as an interface and as abstract.
 */
#include "UObject/Interface.h"

#include "UObject/Reflection.h"

IMPLEMENT_CLASS(UInterface)
{
	Declare.ClassFlags(CLASS_Interface | CLASS_Abstract);
}
