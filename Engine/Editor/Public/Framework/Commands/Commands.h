#pragma once

#include "Framework/Commands/UICommandInfo.h"

// A command set of its own type: one instance while it is registered, made by Register and filled
// by its RegisterCommands; Get reaches it.
template <typename CommandContextType>
class TCommands : public FBindingContext
{
public:
	static void Register()
	{
		if (!Instance)
		{
			Instance = MakeShared<CommandContextType>();
			Instance->RegisterCommands();
		}
	}
	static void Unregister() { Instance.Reset(); }
	static bool IsRegistered() { return Instance.IsValid(); }
	// The registered set; calling it unregistered is a mistake (checked).
	static const CommandContextType& Get()
	{
		check(Instance);
		return *Instance;
	}

	virtual void RegisterCommands() = 0;

protected:
	TCommands(FName InContextName, const FText& InContextDesc, FName InContextParent, FName InStyleSetName)
		: FBindingContext(InContextName, InContextDesc, InContextParent, InStyleSetName)
	{
	}

private:
	static inline TSharedPtr<CommandContextType> Instance;
};

// In RegisterCommands: UI_COMMAND(Reimport, "Reimport", "Reimport the file", EUserInterfaceActionType::Button, FInputChord());
#define UI_COMMAND(CommandId, FriendlyName, InDescription, CommandType, InDefaultChord) \
	FUICommandInfo::MakeCommandInfo(*this, CommandId, FName(#CommandId), FText::FromString(FriendlyName), FText::FromString(InDescription), CommandType, InDefaultChord)
