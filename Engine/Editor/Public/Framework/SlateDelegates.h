#pragma once

#include "Widgets/SWidget.h"

// Makes the content of a menu or pop-up when it opens.
DECLARE_DELEGATE_RetVal(TSharedRef<SWidget>, FOnGetContent);
