#include "CorvaneButtonStateIconType.h"

IMPLEMENT_ENUM(ECorvaneButtonStateIconType, CORVANE_BUTTON_STATE_ICON_TYPE_ENUMERATORS)

IMPLEMENT_CLASS(UCorvaneButtonStateIconTypeInterface)
{
	Declare.ClassFlags(CLASS_Interface | CLASS_Abstract);
}
