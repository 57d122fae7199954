#pragma once

#include "Math/Rotator.h"
#include "Math/Vector.h"

struct FLevelViewportInfo;

enum ELevelViewportType : uint8
{
	LVT_OrthoXY,
	LVT_OrthoXZ,
	LVT_OrthoYZ,
	LVT_Perspective,
};

// A viewport's camera: where it stands and where it looks.
class FEditorViewportClient
{
public:
	virtual ~FEditorViewportClient() = default;

	bool IsPerspective() const { return ViewportType == LVT_Perspective; }
	ELevelViewportType GetViewportType() const { return ViewportType; }
	void SetViewportType(ELevelViewportType InViewportType) { ViewportType = InViewportType; }

	FVector GetViewLocation() const;
	FRotator GetViewRotation() const;
	void SetViewLocation(const FVector& NewLocation);
	void SetViewRotation(const FRotator& NewRotation);

protected:
	// Where the camera is kept; null when there is nothing to view.
	virtual FLevelViewportInfo* GetViewInfo() const = 0;

private:
	ELevelViewportType ViewportType = LVT_Perspective;
};

// The level editor's viewport over the editor world. Its camera is kept with the level, so that
// it is where the previous command left it.
class FLevelEditorViewportClient : public FEditorViewportClient
{
protected:
	FLevelViewportInfo* GetViewInfo() const override;
};

// The viewport the user edits the level in.
extern FLevelEditorViewportClient* GCurrentLevelEditingViewportClient;
