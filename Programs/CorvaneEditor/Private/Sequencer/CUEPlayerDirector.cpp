#include "Sequencer/CUEPlayerDirector.h"

#include "CorvaneCUEDataAssetPlayerActor.h"

IMPLEMENT_CLASS(UCUEPlayerDirector)
{
	Declare.ClassFlags(CLASS_Transient);
}

const FName UCUEPlayerDirector::CUEPlayerBinding("CUEPlayer");

void UCUEPlayerDirector::OnEvaluated()
{
	if (ACorvaneCUEDataAssetPlayerActor* Player = Cast<ACorvaneCUEDataAssetPlayerActor>(GetBoundObject(CUEPlayerBinding)))
	{
		Player->TickCUEPlayer(this);
	}
}
