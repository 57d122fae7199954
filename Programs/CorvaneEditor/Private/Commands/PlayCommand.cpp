#include "EditorCommand.h"

#include "CorvaneCUEDataAsset.h"
#include "CorvaneCUEDataAssetPlayerActor.h"
#include "Engine/Engine.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "PictureSizeOptions.h"
#include "Render/FramePictures.h"
#include "Subsystems/UnrealEditorSubsystem.h"
#include "TickStatistics.h"

#include <chrono>
#include <optional>
#include <thread>

namespace
{
// The level's CUE player actor, or a new one when it has none.
ACorvaneCUEDataAssetPlayerActor* PlaceCUEPlayer(UWorld& World)
{
	for (AActor* Actor : World.GetCurrentLevel()->GetActors())
	{
		if (ACorvaneCUEDataAssetPlayerActor* Player = Cast<ACorvaneCUEDataAssetPlayerActor>(Actor); IsValid(Player) && !Player->IsActorBeingDestroyed())
		{
			return Player;
		}
	}
	ACorvaneCUEDataAssetPlayerActor* Player = World.SpawnActor<ACorvaneCUEDataAssetPlayerActor>();
	if (Player)
	{
		Player->SetActorLabel("CUE Player");
	}
	return Player;
}

// corvane-editor play CUE_ASSET [--frames N] [--realtime] [--render-dir DIR]: plays a CUE on the
// level's fixtures through a CUE player actor, one CUE frame per editor tick, with a picture of
// the level after each frame when asked.
class FPlayCommand : public FEditorCommand
{
public:
	FPlayCommand() : FEditorCommand("play", "Play a CUE asset on the level's fixtures, one frame per editor tick") {}

	EHostExit Run(FEditorSession*) override
	{
		if (Frames && *Frames < 1)
		{
			PrintError(FString::Printf("play: the number of frames must be 1 or more, not %d", *Frames));
			return EHostExit::Usage;
		}
		const FString Path(AssetPath);
		UCorvaneCUEDataAsset* Asset = Cast<UCorvaneCUEDataAsset>(StaticLoadObject(nullptr, nullptr, Path));
		if (!Asset || Asset->HasAnyFlags(RF_ClassDefaultObject))
		{
			PrintError(FString::Printf("play: no CUE asset at '%s' (corvane-editor assets lists the assets and their classes)", *Path));
			return EHostExit::Failed;
		}
		if (Asset->Rows.IsEmpty())
		{
			PrintError(FString::Printf("play: the CUE asset '%s' holds no DMX data", *Path));
			return EHostExit::Failed;
		}
		if (bRealtime && !(Asset->FrameRate > 0.0f))
		{
			PrintError(FString::Printf("play: the CUE asset '%s' has no frame rate to play at in real time", *Path));
			return EHostExit::Failed;
		}
		UUnrealEditorSubsystem* Editor = GEngine ? GEngine->GetEngineSubsystem<UUnrealEditorSubsystem>() : nullptr;
		UWorld* World = Editor ? Editor->GetEditorWorld() : nullptr;
		ACorvaneCUEDataAssetPlayerActor* Player = World ? PlaceCUEPlayer(*World) : nullptr;
		if (!Player)
		{
			PrintError("play: the editor has no world to place a CUE player in");
			return EHostExit::Failed;
		}

		FFramePictures Pictures(RenderDir, PictureSize.Width, PictureSize.Height);
		if (!Pictures.Begin(World, "play"))
		{
			return EHostExit::Failed;
		}
		Player->SetAssetToPlay(TSoftObjectPtr<UCorvaneCUEDataAsset>(Asset));
		const int32 FrameCount = Frames.value_or(Asset->FramesNum);
		const float FrameSeconds = Asset->FrameRate > 0.0f ? 1.0f / Asset->FrameRate : 0.0f;
		const auto Start = std::chrono::steady_clock::now();
		FTickStatistics TickTimes;
		// Starting shows the first frame; each editor tick after it shows the next.
		Player->StartCUEPlayer();
		if (!Pictures.Write(0, "play"))
		{
			return EHostExit::Failed;
		}
		for (int32 Frame = 1; Frame < FrameCount; ++Frame)
		{
			if (bRealtime)
			{
				std::this_thread::sleep_until(Start + std::chrono::duration<double>(static_cast<double>(Frame) * FrameSeconds));
			}
			{
				const FScopedTickTimer Timer(TickTimes);
				World->Tick(LEVELTICK_ViewportsOnly, FrameSeconds);
				CollectGarbage();
			}
			if (!Pictures.Write(Frame, "play"))
			{
				return EHostExit::Failed;
			}
		}
		// In the last tick the fixtures' own ticks already asked for the frame after it; show the
		// last frame played once more, then stop, so that the saved level holds its colours and
		// does not go on playing in later ticks.
		const int32 LastShown = Player->GetCurrentFrameIndex() - 1;
		Player->SetCurrentFrameIndex(LastShown);
		Player->TickCUEPlayer(nullptr);
		Player->StopCUEPlayer();
		PrintLine(FString::Printf("played %d frame%s of %s, ending on frame %d", FrameCount, FrameCount == 1 ? "" : "s", *Path, LastShown));
		if (Pictures.IsEnabled())
		{
			PrintLine(Pictures.Describe(FrameCount));
		}
		PrintLine(TickTimes.Describe());
		return EHostExit::Success;
	}

protected:
	void AddArguments(CLI::App& Command) override
	{
		Command.add_option("CUE_ASSET", AssetPath, "Object path of the CUE asset (/Game/Folder/Asset)")->required();
		Command.add_option("--frames", Frames, "How many frames to play (default: the whole CUE once)");
		Command.add_flag("--realtime", bRealtime, "Play at the CUE's frame rate instead of as fast as possible");
		Command.add_option("--render-dir", RenderDir, "Write a picture of the level after each frame into this folder (frame-00000.png, ...), as render draws it");
		PictureSize.AddTo(Command);
	}

private:
	std::string AssetPath;
	std::optional<int32> Frames;
	bool bRealtime = false;
	std::string RenderDir;
	FPictureSizeOptions PictureSize;
};
} // namespace

REGISTER_EDITOR_COMMAND(FPlayCommand)
