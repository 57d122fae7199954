#pragma once

#include "Components/PanelWidget.h"

// Lays its children out left to right.
class UHorizontalBox : public UPanelWidget
{
	DECLARE_CLASS(UHorizontalBox, UPanelWidget)
};
