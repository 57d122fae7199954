#include "CorvaneProjectActorSpline.h"

#include "Components/ArrowComponent.h"
#include "Components/LightComponent.h"
#include "Components/SplineComponent.h"
#include "Components/StaticMeshComponent.h"
#include "CorvaneDataTableRows.h"
#include "CorvanePluginSettings.h"
#include "CorvaneProjectActorHelpers.h"
#include "CorvaneProjectActorComponent.h"
#include "CorvaneSceneItemActorInterface.h"
#include "CorvaneSceneItemComponent.h"
#include "Logging/MessageLog.h"
#include "Materials/MaterialInstanceDynamic.h"

bool FillSplineLocations(const UCorvaneSceneItemComponent* Component, const FVector& Scale, TArray<FTransform>& OutSamples, USplineComponent*& InOutSpline, TArray<float>& OutTimes)
{
	if (!IsValid(Component) || Component->GetPathFixtureSpline().CountFixtures < 0)
	{
		return false;
	}
	const FCorvaneSceneItem& Item = Component->GetSceneItem();
	const int32 Count = Component->GetPathFixtureSpline().CountFixtures;
	const ESplinePointType::Type PointType = Item.Spline.Type.Equals(TEXT("0"), ESearchCase::IgnoreCase) ? ESplinePointType::Curve : ESplinePointType::Linear;
	const TArray<FCorvanePoint>& Points = Item.Spline.Points;
	const int32 NumPoints = Points.Num();

	FVector Start = FVector::ZeroVector;
	FVector End(0.0, 0.0, Item.Length);
	const bool bCurve = NumPoints >= 3;
	if (NumPoints >= 1)
	{
		Start = Points[0].Transform.GetTransform().GetTranslation();
		End = Points[NumPoints - 1].Transform.GetTransform().GetTranslation();
	}
	if (bCurve)
	{
		InOutSpline = NewObject<USplineComponent>(GetTransientPackage());
		InOutSpline->ClearSplinePoints(true);
		for (const FCorvanePoint& Point : Points)
		{
			InOutSpline->AddSplinePoint(Point.Transform.GetTransform().GetTranslation(), ESplineCoordinateSpace::World, false);
			InOutSpline->SetSplinePointType(InOutSpline->GetNumberOfSplinePoints() - 1, PointType, false);
		}
		InOutSpline->SetDuration(1.0f);
		InOutSpline->UpdateSpline();
	}
	if (!IsValid(InOutSpline))
	{
		InOutSpline = NewObject<USplineComponent>(GetTransientPackage());
		InOutSpline->ClearSplinePoints(true);
		InOutSpline->SetDuration(1.0f);
	}

	// Only translations are ever written: rotation and scale stay all zero.
	const FTransform Zero(FQuat(0.0, 0.0, 0.0, 0.0), FVector::ZeroVector, FVector::ZeroVector);
	OutSamples.assign(Count == 1 ? 2 : Count, Zero);
	OutTimes.assign(Count == 1 ? 2 : Count, 0.0f);
	if (Count == 1)
	{
		OutSamples[0].SetTranslation(Start * Scale);
		OutTimes[0] = 0.0f;
		OutSamples[1].SetTranslation(End * Scale);
		OutTimes[1] = 1.0f;
	}
	else
	{
		for (int32 Index = 0; Index < Count; ++Index)
		{
			const double Alpha = Count >= 2 ? static_cast<double>(Index) / (Count - 1) : 0.0;
			const FVector Position = bCurve ? InOutSpline->GetLocationAtTime(static_cast<float>(Alpha), ESplineCoordinateSpace::World, false) : Start + (End - Start) * Alpha;
			OutSamples[Index].SetTranslation(Position * Scale);
		}
	}

	const FTransform ItemTransform = Item.Transform.GetTransform();
	InOutSpline->SetWorldLocation(ItemTransform.GetTranslation());
	InOutSpline->ClearSplinePoints(true);
	for (const FTransform& Sample : OutSamples)
	{
		InOutSpline->AddSplinePoint(Sample.GetTranslation(), ESplineCoordinateSpace::Local, true);
	}
	InOutSpline->SetWorldRotation(ItemTransform.GetRotation());
	const int32 NumSplinePoints = InOutSpline->GetNumberOfSplinePoints();
	for (int32 Point = 0; Point < NumSplinePoints; ++Point)
	{
		const float Time = Item.Spline.bClosed ? static_cast<float>(2 * Point + 1) / static_cast<float>(2 * NumSplinePoints)
												: (NumSplinePoints > 1 ? static_cast<float>(Point) / static_cast<float>(NumSplinePoints - 1) : 0.0f);
		OutTimes[Point] = Time;
		OutSamples[Point].SetTranslation(InOutSpline->GetLocationAtTime(Time, ESplineCoordinateSpace::World, false));
	}

	if (Component->HasPathFixtureSpline() && Component->GetPathFixtureSpline().CountFixtures <= 1 && OutSamples.Num() > 0)
	{
		OutSamples.SetNum(1);
		OutTimes.SetNum(1);
	}
	return true;
}

using CorvaneProjectActor::AddSpawnTag;

namespace
{
// The actor stands where the spline does and keeps the spline when the settings ask for it.
void AdoptSpline(AActor* Actor, USplineComponent* Spline, void (*SetSpawnedTransform)(AActor*, const FTransform&))
{
	if (!IsValid(Spline))
	{
		return;
	}
	FTransform SplineTransform = Spline->GetComponentTransform();
	SplineTransform.SetScale3D(FVector(1.0, 1.0, 1.0));
	Actor->SetActorTransform(SplineTransform);
	SetSpawnedTransform(Actor, Actor->GetActorTransform());
	if (UCorvanePluginSettings::Get()->bSpawnSplineComponent && IsValid(Actor->GetRootComponent()))
	{
		Spline->ClearFlags(RF_Transient);
		AddSpawnTag(Spline);
		Spline->AttachToComponent(Actor->GetRootComponent(), FAttachmentTransformRules::SnapToTargetIncludingScale);
		Spline->Rename(nullptr, Actor);
		Spline->RegisterComponent();
		Actor->AddInstanceComponent(Spline);
	}
}

void AddArrow(AActor* Actor, USceneComponent* Duplicate)
{
	const UCorvanePluginSettings* Settings = UCorvanePluginSettings::Get();
	if (!Settings->bSpawnArrowComponents || !IsValid(Duplicate))
	{
		return;
	}
	UArrowComponent* Arrow = NewObject<UArrowComponent>(Actor);
	Arrow->SetArrowColor(FLinearColor::FromSRGBColor(Settings->SpawnArrowComponentsColor));
	Arrow->RegisterComponent();
	Arrow->AttachToComponent(Duplicate, FAttachmentTransformRules::SnapToTargetIncludingScale);
	Actor->AddInstanceComponent(Arrow);
}

void RemoveTemplate(AActor* Actor, UActorComponent* Template)
{
	Actor->RemoveInstanceComponent(Template);
	Actor->RemoveOwnedComponent(Template);
	Template->DestroyComponent();
}
} // namespace

bool ACorvaneProjectActor::TryDuplicateComponents(ACorvaneProjectActor* ProjectActor, AActor* Actor, const FVector& Scale)
{
	if (!IsValid(ProjectActor) || !IsValid(Actor) || !Actor->GetClass()->ImplementsInterface(UCorvaneSceneItemActorInterface::StaticClass()) ||
		!ICorvaneSceneItemActorInterface::Execute_NeedCorvaneComponentsToDuplicate(Actor))
	{
		return false;
	}
	UCorvaneSceneItemComponent* SceneItemComponent = Actor->FindComponentByClass<UCorvaneSceneItemComponent>();
	USceneComponent* Root = Actor->GetRootComponent();
	if (!IsValid(SceneItemComponent) || !IsValid(Root))
	{
		return false;
	}
	const FString FixtureName = SceneItemComponent->GetSceneItem().Name;
	TArray<FTransform> Samples;
	TArray<float> Times;
	USplineComponent* Spline = nullptr;
	if (!FillSplineLocations(SceneItemComponent, Scale, Samples, Spline, Times))
	{
		return false;
	}
	AdoptSpline(Actor, Spline, &ACorvaneProjectActor::SetActorSpawnedTransform);

	UCorvaneProjectActorComponent* Hook = ProjectActor->FindComponentByClass<UCorvaneProjectActorComponent>();
	FCorvaneProjectActorComponent_OnActorComponentsDuplicatedParams Params;
	Params.Actor = Actor;
	Params.FixtureName = FixtureName;
	Params.SplineComponent = Spline;

	const TArray<USceneComponent*> Templates = ICorvaneSceneItemActorInterface::Execute_GetCorvaneComponentsToDuplicate(Actor);
	ICorvaneSceneItemActorInterface::Execute_OnCorvaneComponentsDuplicateBegin(Actor);
	const FCorvaneSceneItemActorParamsDataTableRow* Row = GetSceneItemActorParamsDataTableRow(ProjectActor, FName(FixtureName));
	const bool bGranted = ICorvaneSceneItemActorInterface::Execute_NeedSetByTable(Actor);
	for (int32 Index = 0; Index < Samples.Num(); ++Index)
	{
		TArray<USceneComponent*> Duplicates;
		for (USceneComponent* Template : Templates)
		{
			USceneComponent* Duplicate = IsValid(Template) ? DuplicateObject<USceneComponent>(Template, Actor) : nullptr;
			if (IsValid(Duplicate))
			{
				AddSpawnTag(Duplicate);
				Duplicate->RegisterComponent();
				Actor->AddInstanceComponent(Duplicate);
				// A copy starts detached: it joins the root first, so that the sample's world place
				// is where it ends up.
				Duplicate->AttachToComponent(Root, FAttachmentTransformRules::KeepRelativeTransform);
				Duplicate->SetWorldLocation(Samples[Index].GetTranslation());
				Duplicate->SetWorldRotation(Samples[Index].GetRotation());
			}
			Duplicates.Add(Duplicate);
		}
		if (Row && Row->GetIsSetByTable() && bGranted)
		{
			for (USceneComponent* Duplicate : Duplicates)
			{
				SetSceneItemActorComponentByTableRow(Duplicate, Row);
			}
		}
		const FTransform Relative = Samples[Index].GetRelativeTransform(Spline->GetComponentTransform());
		const float Time = Times.IsValidIndex(Index) ? Times[Index] : 0.0f;
		ICorvaneSceneItemActorInterface::Execute_OnCorvaneComponentsDuplicated(Actor, Duplicates, Relative, Index, Spline, Index == Samples.Num() - 1, Index == 0, Time);
		if (IsValid(Hook))
		{
			Params.Actor = Actor;
			Params.DuplicatedComponents.Reset();
			for (USceneComponent* Duplicate : Duplicates)
			{
				Params.DuplicatedComponents.Add(Duplicate);
			}
			Params.FixtureName = FixtureName;
			Params.DuplicateIndex = Index;
			Hook->OnActorComponentsDuplicated(Params);
		}
		for (USceneComponent* Duplicate : Duplicates)
		{
			AddArrow(Actor, Duplicate);
		}
	}
	ICorvaneSceneItemActorInterface::Execute_OnCorvaneComponentsDuplicateEnd(Actor);
	for (USceneComponent* Template : Templates)
	{
		if (IsValid(Template))
		{
			RemoveTemplate(Actor, Template);
		}
	}
	for (UActorComponent* Component : Actor->GetComponents())
	{
		if (IsValid(Component))
		{
			AddSpawnTag(Component);
		}
	}
	return true;
}

namespace
{
// A duplicate of a template, joined to the actor's root and standing at the sample.
template <typename TComponent>
TComponent* DuplicateAtSample(TComponent* Template, AActor* Actor, const FTransform& Sample)
{
	TComponent* Duplicate = DuplicateObject<TComponent>(Template, Actor);
	if (IsValid(Duplicate))
	{
		Actor->AddInstanceComponent(Duplicate);
		Duplicate->AttachToComponent(Actor->GetRootComponent(), FAttachmentTransformRules::KeepRelativeTransform);
		Duplicate->SetWorldLocation(Sample.GetTranslation());
		Duplicate->SetWorldRotation(Sample.GetRotation());
	}
	return Duplicate;
}

void DuplicateLights(ACorvaneProjectActor* ProjectActor, ULightComponent* Template, AActor* Actor, const TArray<FTransform>& Samples, TArray<USceneComponent*>& OutDuplicates,
	void (*Setup)(ACorvaneProjectActor*, ULightComponent*, const UCorvaneSceneItemComponent&), const UCorvaneSceneItemComponent& SceneItemComponent)
{
	for (const FTransform& Sample : Samples)
	{
		ULightComponent* Duplicate = DuplicateAtSample(Template, Actor, Sample);
		if (!IsValid(Duplicate))
		{
			continue;
		}
		Duplicate->SetVisibility(true, false);
		Duplicate->SetHiddenInGame(false, false);
		Setup(ProjectActor, Duplicate, SceneItemComponent);
		Duplicate->RegisterComponent();
		OutDuplicates.Add(Duplicate);
	}
}

// The material whose colour parameter the pixels get, or null; what is missing goes to the log.
UMaterialInterface* PixelMaterial(const UStaticMeshComponent* Template, const FString& ClassName)
{
	FMessageLog Log(ACorvaneProjectActor::MessageLogName);
	UMaterialInterface* Material = Template->GetMaterial(0);
	if (!IsValid(Material))
	{
		Log.Error(FText::FromString(FString::Printf(TEXT("Add Material to Actor StaticMeshComponent '%s'!"), *ClassName)));
		Log.Open(EMessageSeverity::Warning);
		return nullptr;
	}
	bool bHasColor = false;
	for (const FVectorParameterValue& Parameter : Material->GetVectorParameterValues())
	{
		bHasColor = bHasColor || Parameter.ParameterInfo.Name == UCorvanePluginSettings::ColorVectorParameterName;
	}
	if (!bHasColor)
	{
		Log.Error(FText::FromString(FString::Printf(TEXT("Actor Material has no Parameter '%s':'%s':'%s'!"), *ClassName, *Material->GetName(),
			*UCorvanePluginSettings::ColorVectorParameterName.ToString())));
		Log.Open(EMessageSeverity::Warning);
	}
	return Material;
}

void DuplicateMeshes(UStaticMeshComponent* Template, AActor* Actor, const TArray<FTransform>& Samples, TArray<USceneComponent*>& OutDuplicates)
{
	UMaterialInterface* Material = PixelMaterial(Template, Actor->GetClass()->GetName());
	for (const FTransform& Sample : Samples)
	{
		UStaticMeshComponent* Duplicate = DuplicateAtSample(Template, Actor, Sample);
		if (!IsValid(Duplicate))
		{
			continue;
		}
		Duplicate->RegisterComponent();
		OutDuplicates.Add(Duplicate);
		// Each pixel gets a colour of its own.
		if (UMaterialInstanceDynamic* Instance = Material ? Duplicate->CreateDynamicMaterialInstance(0, Material) : nullptr)
		{
			Instance->SetVectorParameterByIndex(0, FLinearColor::White);
			Duplicate->SetMaterial(0, Instance);
		}
	}
}

// The rotation of duplicate Index relative to the actor. The line's own direction at the
// duplicate's spline point is the base (without a spline, the direction from the first to the last
// duplicate); a pixel faces down from it (pitch -90). A followed line turns its duplicates by the
// beam's rotation instead, with the beam's zero a quarter turn in yaw from the line's direction:
// the beam's X rotation tilts (pitch), while its Y and Z rotations roll and turn the other way
// than the engine's, since the designer's Y axis is the engine's -Y.
FRotator DuplicateRotation(const USplineComponent* Spline, const TArray<USceneComponent*>& Duplicates, int32 Index, bool bFollow, const FCorvaneBeamSettings& Beam)
{
	FRotator Base = IsValid(Spline) ? Spline->GetRotationAtSplinePoint(Index, ESplineCoordinateSpace::Local)
									: (Duplicates.Last()->GetComponentLocation() - Duplicates[0]->GetComponentLocation()).Rotation();
	Base.Pitch = FRotator::NormalizeAxis(Base.Pitch);
	Base.Yaw = FRotator::NormalizeAxis(Base.Yaw);
	Base.Roll = FRotator::NormalizeAxis(Base.Roll);
	return bFollow ? FRotator(Base.Pitch + Beam.RotationX, Base.Yaw - 90.0 - Beam.RotationZ, Base.Roll - Beam.RotationY) : FRotator(Base.Pitch - 90.0, Base.Yaw, Base.Roll);
}

void NotifyHookOfDuplicates(const ACorvaneProjectActor* ProjectActor, AActor* Actor, const TArray<USceneComponent*>& Duplicates, const FString& FixtureName, USplineComponent* Spline)
{
	UCorvaneProjectActorComponent* Hook = ProjectActor->FindComponentByClass<UCorvaneProjectActorComponent>();
	if (!IsValid(Hook))
	{
		return;
	}
	for (int32 Index = 0; Index < Duplicates.Num(); ++Index)
	{
		FCorvaneProjectActorComponent_OnActorComponentsDuplicatedParams Params;
		Params.Actor = Actor;
		Params.DuplicatedComponents.Add(Duplicates[Index]);
		Params.FixtureName = FixtureName;
		Params.DuplicateIndex = Index;
		Params.SplineComponent = Spline;
		Hook->OnActorComponentsDuplicated(Params);
	}
}

void HideAndRemoveTemplate(AActor* Actor, USceneComponent* Template)
{
	if (IsValid(Template))
	{
		Template->SetHiddenInGame(true, false);
		Template->SetVisibility(false, false);
		RemoveTemplate(Actor, Template);
	}
}
} // namespace

bool ACorvaneProjectActor::AcquireSceneItemSpline(ACorvaneProjectActor* ProjectActor, AActor* Actor, const FVector& Scale)
{
	UCorvaneSceneItemComponent* SceneItemComponent = CorvaneProjectActor::FindSceneItemComponent(Actor);
	if (!IsValid(ProjectActor) || !SceneItemComponent)
	{
		return false;
	}
	if (!IsValid(Actor->GetRootComponent()))
	{
		USceneComponent* Root = NewObject<USceneComponent>(Actor, FName("RootComponent"));
		Actor->AddInstanceComponent(Root);
		Root->RegisterComponent();
		Actor->SetRootComponent(Root);
	}

	TArray<FTransform> Samples;
	TArray<float> Times;
	USplineComponent* Spline = nullptr;
	if (!FillSplineLocations(SceneItemComponent, Scale, Samples, Spline, Times))
	{
		const FString Text = FString::Printf(TEXT("Failed to FillSplineLocations for Actor '%s'!"), *Actor->GetName());
		FMessageLog Log(MessageLogName);
		Log.Error(FText::FromString(Text));
		Log.Open(EMessageSeverity::Error);
		ensureMsgf(false, TEXT("%s"), *Text);
		return false;
	}
	AdoptSpline(Actor, Spline, &ACorvaneProjectActor::SetActorSpawnedTransform);

	// Lights first, then meshes: one of each template per sample.
	TArray<USceneComponent*> Duplicates;
	ULightComponent* LightTemplate = Actor->FindComponentByClass<ULightComponent>();
	UStaticMeshComponent* MeshTemplate = Actor->FindComponentByClass<UStaticMeshComponent>();
	if (IsValid(LightTemplate))
	{
		const auto Setup = [](ACorvaneProjectActor* InProjectActor, ULightComponent* Light, const UCorvaneSceneItemComponent& Item) {
			if (Item.HasPathFixtureSpline())
			{
				SetupLightComponent(InProjectActor, Light, nullptr, &Item.GetPathFixtureSpline());
			}
		};
		DuplicateLights(ProjectActor, LightTemplate, Actor, Samples, Duplicates, Setup, *SceneItemComponent);
	}
	if (!IsValid(LightTemplate) && !IsValid(MeshTemplate))
	{
		FMessageLog Log(MessageLogName);
		Log.Error(FText::FromString(FString::Printf(TEXT("Add StaticMeshComponent to Actor BP '%s'!"), *Actor->GetClass()->GetName())));
		Log.Open(EMessageSeverity::Warning);
	}
	if (IsValid(MeshTemplate))
	{
		DuplicateMeshes(MeshTemplate, Actor, Samples, Duplicates);
	}

	const FCorvaneSceneItem& Item = SceneItemComponent->GetSceneItem();
	for (int32 Index = 0; Index < Duplicates.Num(); ++Index)
	{
		if (IsValid(Duplicates[Index]))
		{
			Duplicates[Index]->SetRelativeRotation(DuplicateRotation(Spline, Duplicates, Index, Item.bFollow, SceneItemComponent->GetPathFixtureSpline().BeamSettings));
			AddArrow(Actor, Duplicates[Index]);
		}
	}
	SetSceneItemActorByTable(ProjectActor, Actor);
	NotifyHookOfDuplicates(ProjectActor, Actor, Duplicates, Item.Name, Spline);
	HideAndRemoveTemplate(Actor, LightTemplate);
	HideAndRemoveTemplate(Actor, MeshTemplate);
	return true;
}
