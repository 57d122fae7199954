/*
 * Prints a CUE recording as pretty JSON on stdout. By default it prints a summary: frame count,
 * last frame index, frame rate, duration, row count and the sorted distinct universes. With
 * --frame and --universe, it prints the DMX bytes of the one row FindRow returns for them.
 */
#include "EditorCommand.h"

#include "CorvaneCUEDataAsset.h"
#include "Serialization/JsonWriter.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace
{
// corvane-editor cue PATH [--frame F --universe U]: what a CUE recording holds, or the DMX data
// of one universe in one frame as playback finds it.
class FCueCommand : public FEditorCommand
{
public:
	FCueCommand() : FEditorCommand("cue", "Show what a CUE asset holds, or one universe of one frame") {}
	EProjectAccess GetAccess() const override { return EProjectAccess::ReadOnly; }

	EHostExit Run(FEditorSession*) override
	{
		const FString Path(AssetPath);
		const UCorvaneCUEDataAsset* Asset = Cast<UCorvaneCUEDataAsset>(StaticLoadObject(nullptr, nullptr, Path));
		// A class default object is rejected just like a missing asset, so only real recordings
		// are shown.
		if (!Asset || Asset->HasAnyFlags(RF_ClassDefaultObject))
		{
			PrintError(FString::Printf("no CUE asset at '%s' (corvane-editor assets lists the assets and their classes)", *Path));
			return EHostExit::Failed;
		}
		FString Json;
		FJsonWriter Writer(Json, EJsonPrintPolicy::Pretty);
		// Universe is set whenever Frame is, because each option needs the other in AddArguments.
		if (Frame)
		{
			const FCorvaneCUEDataAssetRow* Row = Asset->FindRow(*Frame, *Universe);
			if (!Row)
			{
				PrintError(FString::Printf("universe %d has no data in frame %d of '%s'", *Universe, *Frame, *Path));
				return EHostExit::Failed;
			}
			Writer.BeginObject().Key("Frame").WriteNumber(*Frame).Key("Universe").WriteNumber(*Universe).Key("DMXData").BeginArray();
			for (const uint8 Value : Row->DMXData)
			{
				// Each byte is widened to int32 so the array holds numbers from 0 to 255.
				Writer.WriteNumber(static_cast<int32>(Value));
			}
			Writer.EndArray().EndObject();
		}
		else
		{
			TArray<int32> Universes;
			Universes.Reserve(Asset->Rows.Num());
			for (const FCorvaneCUEDataAssetRow& Row : Asset->Rows)
			{
				Universes.Add(Row.Universe);
			}
			Universes.Sort();
			// Sort followed by unique leaves each universe once: rows with universes 2, 1, 2 give
			// [1, 2].
			Universes.erase(std::unique(Universes.begin(), Universes.end()), Universes.end());

			Writer.BeginObject()
				.Key("FramesNum").WriteNumber(Asset->FramesNum)
				.Key("LastFrameIndex").WriteNumber(Asset->LastFrameIndex)
				.Key("FrameRate").WriteNumber(Asset->FrameRate)
				.Key("DurationSeconds").WriteNumber(Asset->GetDurationSeconds())
				.Key("Rows").WriteNumber(Asset->Rows.Num())
				.Key("Universes").BeginArray();
			for (const int32 Value : Universes)
			{
				Writer.WriteNumber(Value);
			}
			Writer.EndArray().EndObject();
		}
		// The JSON goes to stdout as written, not through PrintLine.
		std::fputs(*Json, stdout);
		return EHostExit::Success;
	}

protected:
	void AddArguments(CLI::App& Command) override
	{
		Command.add_option("PATH", AssetPath, "Object path of the CUE asset (/Game/Folder/Asset)")->required();
		CLI::Option* FrameOption = Command.add_option("--frame", Frame, "Frame index (with --universe)");
		CLI::Option* UniverseOption = Command.add_option("--universe", Universe, "Universe number (with --frame)");
		// Set both ways, so CLI11 rejects either option given without the other before Run is
		// reached.
		FrameOption->needs(UniverseOption);
		UniverseOption->needs(FrameOption);
	}

private:
	std::string AssetPath;
	std::optional<int32> Frame;
	std::optional<int32> Universe;
};
} // namespace

REGISTER_EDITOR_COMMAND(FCueCommand)
