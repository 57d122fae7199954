#pragma once

#include "Render/LevelRender.h"

#include <string>

class UWorld;

// A picture of the level after each frame of a playback, into one folder (frame-00000.png, ...),
// drawn as `render` draws it. Does nothing when no folder is given.
class FFramePictures
{
public:
	FFramePictures(std::string InFolder, int32 InWidth, int32 InHeight) : Folder(std::move(InFolder)), Width(InWidth), Height(InHeight) {}

	bool IsEnabled() const { return !Folder.empty(); }
	// Makes the folder and chooses the camera; false (said after "Command: ") when the folder
	// cannot be made.
	bool Begin(UWorld* InWorld, const TCHAR* Command);
	// The picture of frame Index; false (said) when it cannot be written.
	bool Write(int32 Index, const TCHAR* Command) const;
	// "N pictures in FOLDER, from ...", for the command's last line.
	FString Describe(int32 Count) const;

private:
	std::string Folder;
	int32 Width;
	int32 Height;
	UWorld* World = nullptr;
	FRenderCamera Camera;
	bool bProjectCamera = false;
};
