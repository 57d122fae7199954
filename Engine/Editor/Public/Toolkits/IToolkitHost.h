#pragma once

// Where an asset editor docks when it is not a window of its own (the level editor).
class IToolkitHost
{
public:
	virtual ~IToolkitHost() = default;
};

namespace EToolkitMode
{
enum Type
{
	// A window of its own.
	Standalone,
	// Docked inside the level editor.
	WorldCentric,
};
} // namespace EToolkitMode
