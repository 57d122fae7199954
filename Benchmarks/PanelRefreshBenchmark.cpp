// The project editor panel's whole refresh, as a page or a person reads it after a press that
// changed nothing: every text and picture of its tree, the state icons included, on a project with a
// spawned 10,000-item rig and 10 level sequences. Beside it, the cost of finding the meta-data
// asset alone: the refresh should cost about that many lookups, never a load or a save.

#include "AssetRegistry/IAssetRegistry.h"
#include "Blueprint/WidgetTreeLoader.h"
#include "Components/Image.h"
#include "Components/TextBlock.h"
#include "CorvaneEditorPluginSettings.h"
#include "CorvaneProjectActor.h"
#include "CorvaneProjectDataAsset.h"
#include "CorvaneProjectEditorSubsystem.h"
#include "CorvaneProjectEditorUtilityWidget.h"
#include "CorvaneProjectMetaDataAsset.h"
#include "EditorAssetLibrary.h"
#include "EditorUtilityWidgetBlueprint.h"
#include "Engine/Engine.h"
#include "GeneratedProject.h"
#include "LevelSequence.h"
#include "Subsystems/UnrealEditorSubsystem.h"
#include "UObject/Package.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <random>

namespace
{
namespace fs = std::filesystem;

UCorvaneProjectEditorUtilityWidget* Panel = nullptr;

void BM_PanelRefresh(benchmark::State& State)
{
	int64 Shown = 0;
	for (auto _ : State)
	{
		Panel->ForEachWidget<UTextBlock>([&Shown](UTextBlock* Text) { Shown += Text->GetText().ToString().Len(); });
		Panel->ForEachWidget<UImage>([&Shown](UImage* Image) { Shown += Image->GetTexture() != nullptr; });
	}
	benchmark::DoNotOptimize(Shown);
}
BENCHMARK(BM_PanelRefresh)->Unit(benchmark::kMicrosecond);

void BM_FindMetaDataAsset(benchmark::State& State)
{
	for (auto _ : State)
	{
		benchmark::DoNotOptimize(UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(false));
	}
}
BENCHMARK(BM_FindMetaDataAsset)->Unit(benchmark::kMicrosecond);

// The 10,000-item rig spawned, ten sequences in the project, the panel built from the plugin's
// blueprint, constructed and with every step visited (so each icon function reads to its end).
void SetUpPanel()
{
	UCorvaneProjectMetaDataAsset* MetaData = UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(true);
	UCorvaneProjectDataAsset* Project = GeneratedProject::Make(10000);
	MetaData->SetProjectDataAsset(Project);
	FCorvaneProjectHelper::HandleSpawnCorvaneProject({Project});
	for (int32 Index = 0; Index < 10; ++Index)
	{
		const FString Name = FString::Printf("Sequence%d", Index);
		ULevelSequence* Sequence = NewObject<ULevelSequence>(CreatePackage(*("/Game/Sequences/" + Name)), FName(Name), RF_Public | RF_Standalone);
		IAssetRegistry::GetChecked().AssetCreated(Sequence);
	}
	const auto* Blueprint = Cast<UEditorUtilityWidgetBlueprint>(UEditorAssetLibrary::LoadAsset(UCorvaneEditorPluginSettings::ProjectEditorWidgetAssetPath));
	FString Error;
	Panel = Blueprint ? Cast<UCorvaneProjectEditorUtilityWidget>(
						   FWidgetTreeLoader::CreateWidget(Blueprint->WidgetDescription.View(), UEditorUtilityWidget::StaticClass(), GetTransientPackage(), Error))
					  : nullptr;
	const ACorvaneProjectActor* ProjectActor = UCorvaneProjectEditorSubsystem::AcquireProjectActor(GEngine->GetEngineSubsystem<UUnrealEditorSubsystem>()->GetEditorWorld());
	const int32 Spawned = ProjectActor ? ProjectActor->GetSpawnedActors().Num() : 0;
	if (!Panel || Spawned != 10000)
	{
		std::fprintf(stderr, "%d actors spawned; the panel: %s\n", Spawned, Panel ? "built" : Error.IsEmpty() ? "no blueprint" : *Error);
		std::exit(1);
	}
	Panel->Construct();
	MetaData->ProjectDataAssetOpenCounter = MetaData->FixturesLibraryOpenCounter = MetaData->FixturesLibrarySceneItemDataTableOpenCounter = 1;
	MetaData->SpawnProjectCounter = MetaData->ProjectSettingsDataAssetOpenCounter = MetaData->SceneItemActorParamsDataTableOpenCounter = 1;
}
} // namespace

int main(int ArgumentCount, char** Arguments)
{
	std::random_device Random;
	const fs::path Root = fs::temp_directory_path() / ("corvane-panel-benchmark-" + std::to_string(Random()));
	fs::create_directories(Root / "Content");
	GeneratedProject::StartEditor(FString(Root.string()), CORVANE_PLUGIN_DIR);
	SetUpPanel();
	benchmark::Initialize(&ArgumentCount, Arguments);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	std::error_code Ignored;
	fs::remove_all(Root, Ignored);
	return 0;
}
