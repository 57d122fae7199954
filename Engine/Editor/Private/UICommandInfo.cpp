#include "Framework/Commands/UICommandInfo.h"

void FUICommandInfo::MakeCommandInfo(const FBindingContext& InContext, TSharedPtr<FUICommandInfo>& OutCommand, FName InCommandName,
	const FText& InCommandLabel, const FText& InCommandDesc, EUserInterfaceActionType InUserInterfaceType, const FInputChord& InDefaultChord)
{
	OutCommand = MakeShared<FUICommandInfo>();
	OutCommand->CommandName = InCommandName;
	OutCommand->BindingContext = InContext.GetContextName();
	OutCommand->Label = InCommandLabel;
	OutCommand->Description = InCommandDesc;
	OutCommand->Icon = FSlateIcon(InContext.GetStyleSetName(), FName(InContext.GetContextName().ToString() + "." + InCommandName.ToString()));
	OutCommand->UserInterfaceType = InUserInterfaceType;
}
