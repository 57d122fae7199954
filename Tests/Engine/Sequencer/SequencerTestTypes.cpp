#include "SequencerTestTypes.h"

#include "EntitySystem/MovieSceneEntitySystemLinker.h"

IMPLEMENT_CLASS(UTestSection)
{
	PROPERTY(Label).Flags(CPF_Edit);
	Declare.Implements(UMovieSceneEntityProvider::StaticClass());
}

IMPLEMENT_CLASS(USilentSection)
{
}

IMPLEMENT_CLASS(UTestTrack)
{
	PROPERTY(Sections);
}

IMPLEMENT_CLASS(UTestTrackInstance)
{
}

void UTestSection::ImportEntityImpl(UMovieSceneEntitySystemLinker* EntityLinker, const UE::MovieScene::FEntityImportParams& Params, UE::MovieScene::FImportedEntity* OutImportedEntity)
{
	using namespace UE::MovieScene;
	const FBuiltInComponentTypes* Components = FBuiltInComponentTypes::Get();
	const FGuid Binding = Params.GetObjectBindingID();
	OutImportedEntity->AddBuilder(FEntityBuilder()
			.Add(Components->TrackInstance, FMovieSceneTrackInstanceComponent{this, UTestTrackInstance::StaticClass()})
			.AddConditional(Components->GenericObjectBinding, Binding, Binding.IsValid())
			.AddTagConditional(Components->Tags.Root, !Binding.IsValid()));
}

std::vector<std::string>& UTestTrackInstance::Journal()
{
	static std::vector<std::string> Lines;
	return Lines;
}

namespace
{
std::string LabelOf(const UMovieSceneSection* Section)
{
	const UTestSection* TestSection = Cast<UTestSection>(Section);
	return TestSection ? std::string(*TestSection->Label) : std::string("?");
}
} // namespace

void UTestTrackInstance::OnInputAdded(const FMovieSceneTrackInstanceInput& InInput)
{
	Journal().push_back("added " + LabelOf(InInput.Section));
}

void UTestTrackInstance::OnInputRemoved(const FMovieSceneTrackInstanceInput& InInput)
{
	Journal().push_back("removed " + LabelOf(InInput.Section));
}

void UTestTrackInstance::OnAnimate()
{
	// The time of each input's sequence instance, as a track instance reads it from the linker.
	std::string Line = "animate";
	for (const FMovieSceneTrackInstanceInput& Input : GetInputs())
	{
		const FMovieSceneContext& Context = GetLinker()->GetInstanceRegistry()->GetInstance(Input.InstanceHandle).GetContext();
		Line += " " + LabelOf(Input.Section) + "@" + std::to_string(Context.GetTime().FloorToFrame().Value);
	}
	Journal().push_back(Line);
}

void UTestTrackInstance::OnDestroyed()
{
	Journal().push_back("destroyed");
}

IMPLEMENT_CLASS(UTestDirector) {}

void UTestDirector::OnEvaluated()
{
	const UTestSection* Watched = Cast<UTestSection>(GetBoundObject(FName("Watched")));
	LastTime = GetCurrentTime();
	UTestTrackInstance::Journal().push_back("director at " + std::to_string(LastTime.Time.GetFrame().Value) + " sees " + (Watched ? std::string(*Watched->Label) : std::string("nothing")));
}
