#include "EditorCommand.h"

#include "Components/LightComponentBase.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/Engine.h"
#include "Engine/Level.h"
#include "Engine/TextureLightProfile.h"
#include "EngineUtils.h"
#include "Materials/MaterialInterface.h"
#include "Serialization/JsonWriter.h"
#include "Subsystems/UnrealEditorSubsystem.h"

namespace
{
void WriteTransform(FJsonWriter& Writer, const FTransform& Transform)
{
	const FVector Translation = Transform.GetTranslation();
	const FRotator Rotation = Transform.Rotator();
	const FVector Scale = Transform.GetScale3D();
	Writer.BeginObject();
	Writer.Key("Translation").BeginObject().Key("X").WriteNumber(Translation.X).Key("Y").WriteNumber(Translation.Y).Key("Z").WriteNumber(Translation.Z).EndObject();
	Writer.Key("Rotation").BeginObject().Key("Pitch").WriteNumber(Rotation.Pitch).Key("Yaw").WriteNumber(Rotation.Yaw).Key("Roll").WriteNumber(Rotation.Roll).EndObject();
	Writer.Key("Scale3D").BeginObject().Key("X").WriteNumber(Scale.X).Key("Y").WriteNumber(Scale.Y).Key("Z").WriteNumber(Scale.Z).EndObject();
	Writer.EndObject();
}

void WriteColor(FJsonWriter& Writer, float R, float G, float B, float A)
{
	Writer.BeginObject().Key("R").WriteNumber(R).Key("G").WriteNumber(G).Key("B").WriteNumber(B).Key("A").WriteNumber(A).EndObject();
}

void WriteNames(FJsonWriter& Writer, const TArray<FName>& Names)
{
	Writer.BeginArray();
	for (const FName& Name : Names)
	{
		Writer.WriteString(Name.ToString());
	}
	Writer.EndArray();
}

void WriteLight(FJsonWriter& Writer, const ULightComponentBase* Light)
{
	// The stored colour: the 8-bit values the light keeps.
	Writer.Key("LightColor");
	WriteColor(Writer, Light->LightColor.R, Light->LightColor.G, Light->LightColor.B, Light->LightColor.A);
	Writer.Key("Intensity").WriteNumber(Light->Intensity);
	if (const ULocalLightComponent* Local = Cast<ULocalLightComponent>(Light))
	{
		Writer.Key("AttenuationRadius").WriteNumber(Local->AttenuationRadius);
	}
	if (const USpotLightComponent* Spot = Cast<USpotLightComponent>(Light))
	{
		Writer.Key("InnerConeAngle").WriteNumber(Spot->InnerConeAngle);
		Writer.Key("OuterConeAngle").WriteNumber(Spot->OuterConeAngle);
	}
	if (const ULightComponent* Full = Cast<ULightComponent>(Light))
	{
		Writer.Key("IESTexture");
		if (Full->IESTexture)
		{
			Writer.WriteString(Full->IESTexture->GetPathName());
		}
		else
		{
			Writer.WriteNull();
		}
	}
}

void WriteMaterial(FJsonWriter& Writer, const UMaterialInterface* Material)
{
	if (!IsValid(Material))
	{
		Writer.WriteNull();
		return;
	}
	Writer.BeginObject();
	Writer.Key("Path").WriteString(Material->GetPathName());
	Writer.Key("Class").WriteString(Material->GetClass()->GetPathName());
	Writer.Key("VectorParameters").BeginObject();
	for (const FVectorParameterValue& Parameter : Material->GetVectorParameterValues())
	{
		Writer.Key(Parameter.ParameterInfo.Name.ToString());
		WriteColor(Writer, Parameter.ParameterValue.R, Parameter.ParameterValue.G, Parameter.ParameterValue.B, Parameter.ParameterValue.A);
	}
	Writer.EndObject();
	Writer.EndObject();
}

void WriteComponent(FJsonWriter& Writer, const UActorComponent* Component)
{
	Writer.BeginObject();
	Writer.Key("Name").WriteString(Component->GetName());
	Writer.Key("Class").WriteString(Component->GetClass()->GetPathName());
	Writer.Key("ComponentTags");
	WriteNames(Writer, Component->ComponentTags);
	if (const USceneComponent* Scene = Cast<USceneComponent>(Component))
	{
		Writer.Key("AttachParent");
		if (Scene->GetAttachParent())
		{
			Writer.WriteString(Scene->GetAttachParent()->GetName());
		}
		else
		{
			Writer.WriteNull();
		}
		Writer.Key("RelativeTransform");
		WriteTransform(Writer, Scene->GetRelativeTransform());
	}
	if (const ULightComponentBase* Light = Cast<ULightComponentBase>(Component))
	{
		WriteLight(Writer, Light);
	}
	if (const UStaticMeshComponent* Mesh = Cast<UStaticMeshComponent>(Component))
	{
		Writer.Key("Material");
		WriteMaterial(Writer, Mesh->GetMaterial(0));
	}
	Writer.EndObject();
}

// corvane-editor level: the actors of the editor level as JSON, in level order.
class FLevelCommand : public FEditorCommand
{
public:
	FLevelCommand() : FEditorCommand("level", "The actors of the level as JSON: label, class, folder, tags, transform, components, light and material values") {}
	EProjectAccess GetAccess() const override { return EProjectAccess::ReadOnly; }

	EHostExit Run(FEditorSession*) override
	{
		UUnrealEditorSubsystem* Editor = GEngine ? GEngine->GetEngineSubsystem<UUnrealEditorSubsystem>() : nullptr;
		UWorld* World = Editor ? Editor->GetEditorWorld() : nullptr;
		if (!World)
		{
			PrintError("level: the editor has no world");
			return EHostExit::Failed;
		}
		// A large level's document runs to hundreds of megabytes: it goes out as it is written.
		FJsonWriter Writer(stdout);
		Writer.BeginObject().Key("Actors").BeginArray();
		for (TActorIterator<AActor> It(World); It; ++It)
		{
			const AActor* Actor = *It;
			Writer.BeginObject();
			Writer.Key("Path").WriteString(Actor->GetPathName());
			Writer.Key("Name").WriteString(Actor->GetName());
			Writer.Key("Label").WriteString(Actor->GetActorLabel());
			Writer.Key("Class").WriteString(Actor->GetClass()->GetPathName());
			Writer.Key("FolderPath").WriteString(Actor->GetFolderPath().IsNone() ? FString() : Actor->GetFolderPath().ToString());
			Writer.Key("Tags");
			WriteNames(Writer, Actor->Tags);
			Writer.Key("AttachParent");
			if (const AActor* Parent = Actor->GetAttachParentActor())
			{
				Writer.WriteString(Parent->GetActorLabel());
			}
			else
			{
				Writer.WriteNull();
			}
			Writer.Key("Transform");
			WriteTransform(Writer, Actor->GetActorTransform());
			Writer.Key("Components").BeginArray();
			for (const UActorComponent* Component : Actor->GetComponents())
			{
				WriteComponent(Writer, Component);
			}
			Writer.EndArray();
			Writer.EndObject();
		}
		Writer.EndArray().EndObject();
		// The document ends with an empty line, as it always has.
		PrintLine("");
		return EHostExit::Success;
	}
};
} // namespace

REGISTER_EDITOR_COMMAND(FLevelCommand)
