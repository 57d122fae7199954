#pragma once

#include "Components/PanelWidget.h"

// Lays its children out top to bottom.
class UVerticalBox : public UPanelWidget
{
	DECLARE_CLASS(UVerticalBox, UPanelWidget)
};
