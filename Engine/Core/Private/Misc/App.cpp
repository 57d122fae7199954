#include "Misc/App.h"

namespace
{
bool GProjectReadOnly = false;
}

void FApp::SetProjectReadOnly(bool bReadOnly)
{
	GProjectReadOnly = bReadOnly;
}

bool FApp::IsProjectReadOnly()
{
	return GProjectReadOnly;
}
