#pragma once

// The keyboard commands a menu may map to actions. No command is ever bound here: menus are
// driven by pressing their entries, so a menu only carries the list it was built with.
class FUICommandList
{
};
