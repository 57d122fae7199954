#pragma once

#include "EditorCommand.h"

// --width and --height of the commands that draw the level (render, play --render-dir).
struct FPictureSizeOptions
{
	// Large enough for a print, small enough that a slip of the keyboard does not ask for gigabytes.
	static constexpr int32 MaxSide = 8192;

	int32 Width = 1280;
	int32 Height = 720;

	void AddTo(CLI::App& Command)
	{
		// The parentheses keep the engine's check() macro off CLI11's Option::check.
		(Command.add_option("--width", Width, "Picture width in pixels")->capture_default_str()->check)(CLI::Range(1, MaxSide));
		(Command.add_option("--height", Height, "Picture height in pixels")->capture_default_str()->check)(CLI::Range(1, MaxSide));
	}
};
