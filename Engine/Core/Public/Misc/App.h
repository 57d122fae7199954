#pragma once

#include "HAL/Platform.h"

// What the running editor may do with the project it works on.
class FApp
{
public:
	// An editor session that only looks at a project writes nothing into it: saving a package,
	// the level or a config file of the project is refused, and what would have been saved stays
	// in memory. Anything the session made (a table created on demand, say) is still there to look
	// at; it is simply never written.
	static void SetProjectReadOnly(bool bReadOnly);
	static bool IsProjectReadOnly();
};
