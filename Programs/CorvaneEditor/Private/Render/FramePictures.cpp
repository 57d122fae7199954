#include "Render/FramePictures.h"

#include "HostOutput.h"

#include <filesystem>

bool FFramePictures::Begin(UWorld* InWorld, const TCHAR* Command)
{
	World = InWorld;
	if (!IsEnabled())
	{
		return true;
	}
	std::error_code Error;
	std::filesystem::create_directories(Folder, Error);
	if (!std::filesystem::is_directory(Folder, Error))
	{
		PrintError(FString::Printf("%s: '%s' is not a folder the pictures can go into", Command, Folder.c_str()));
		return false;
	}
	Camera = ChooseRenderCamera(World, Width, Height, bProjectCamera);
	return true;
}

bool FFramePictures::Write(int32 Index, const TCHAR* Command) const
{
	if (!IsEnabled())
	{
		return true;
	}
	FString Error;
	const FString Path = FString((std::filesystem::path(Folder) / *FString::Printf("frame-%05d.png", Index)).string());
	if (!RenderLevelToPng(World, Camera, Width, Height, Path, Error))
	{
		PrintError(FString::Printf("%s: %s", Command, *Error));
		return false;
	}
	return true;
}

FString FFramePictures::Describe(int32 Count) const
{
	return FString::Printf("%d picture%s in %s, %s", Count, Count == 1 ? "" : "s", Folder.c_str(),
		bProjectCamera ? "from the project's main camera" : "from a camera framing the level");
}
