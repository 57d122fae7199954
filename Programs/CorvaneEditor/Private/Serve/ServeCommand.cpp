#include "EditorCommand.h"

#include "DesktopPlatformModule.h"
#include "EditorSession.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "Framework/Docking/TabManager.h"
#include "HAL/PlatformProcess.h"
#include "HAL/URLLauncher.h"
#include "InterruptHandler.h"
#include "Misc/Paths.h"
#include "Serve/BrowserDialogs.h"
#include "Serve/EditorChangeWatch.h"
#include "Serve/EditorLog.h"
#include "Serve/EditorServer.h"
#include "Serve/GameThreadQueue.h"
#include "Serve/ServerEvents.h"
#include "Subsystems/UnrealEditorSubsystem.h"
#include "TickStatistics.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <optional>

namespace
{
using FClock = std::chrono::steady_clock;

// What the game thread's time went to, reported when the editor closes.
struct FServeStatistics
{
	FTickStatistics Ticks;
	FClock::duration RequestTime{};
	FClock::time_point Start = FClock::now();

	void Print(double TicksPerSecond) const
	{
		const double Seconds = std::chrono::duration<double>(FClock::now() - Start).count();
		const double RequestMilliseconds = std::chrono::duration<double, std::milli>(RequestTime).count();
		PrintLine(FString::Printf("serve: %lld ticks in %.1f s (%.1f a second, set to %g)", static_cast<long long>(Ticks.GetCount()), Seconds,
			Seconds > 0 ? Ticks.GetCount() / Seconds : 0.0, TicksPerSecond));
		PrintLine(Ticks.Describe());
		PrintLine(FString::Printf("serve: requests took %.1f ms of the game thread, %.2f%% of its time", RequestMilliseconds,
			Seconds > 0 ? 100.0 * RequestMilliseconds / (1000.0 * Seconds) : 0.0));
	}
};

// corvane-editor serve: the editor as a page in a browser, one session that runs until closed.
class FServeCommand : public FEditorCommand
{
public:
	FServeCommand() : FEditorCommand("serve", "Run the editor as a page in a browser, ticking until Ctrl-C or the page closes it") {}

	bool KeepsUnmarkedChanges() const override { return true; }

	EHostExit Run(FEditorSession* Session) override
	{
		if (Port < 0 || Port > 65535)
		{
			PrintError(FString::Printf("serve: --port must be from 0 (any free port) to 65535, not %d", Port));
			return EHostExit::Usage;
		}
		unsigned char Parsed[16];
		if (inet_pton(AF_INET, BindAddress.c_str(), Parsed) != 1 && inet_pton(AF_INET6, BindAddress.c_str(), Parsed) != 1)
		{
			PrintError(FString::Printf("serve: --bind must be an IPv4 or IPv6 address, not '%s'", BindAddress.c_str()));
			return EHostExit::Usage;
		}
		UUnrealEditorSubsystem* Editor = GEngine ? GEngine->GetEngineSubsystem<UUnrealEditorSubsystem>() : nullptr;
		if (!Editor || !Editor->GetEditorWorld())
		{
			PrintError("serve: the editor has no world");
			return EHostExit::Failed;
		}
		const FScopedInterruptHandler Interrupts;
		std::atomic<bool> bQuitRequested{false};
		const auto ShouldClose = [&bQuitRequested] { return bQuitRequested || FScopedInterruptHandler::WasInterrupted(); };

		FGameThreadQueue Queue;
		FServerEvents Events;
		FBrowserDialogs Dialogs(Queue, Events, ShouldClose);
		const FScopedMessageDialogBackend MessageBoxes(Dialogs);
		const FScopedDesktopPlatform FileDialogs(Dialogs);
		const FScopedSaveAssetDialog SaveAssetDialogs(Dialogs);
		BeginEditorLog();
		Session->SetMessageListener([&Events](FName LogName, const FTokenizedMessage& Message) {
			RecordLogMessage(LogName, Message.Severity, Message.Text);
			Events.Publish("log", {{"log", LogName.ToString().ToStdString()}, {"severity", EMessageSeverity::ToString(Message.Severity)},
									  {"text", Message.Text.ToString().ToStdString()}});
		});

		FEditorChangeWatch Changes(Events);
		FEditorServer::FHooks Hooks;
		Hooks.Save = [Session] {
			return Session->SaveOnExit() ? FApiReply::Json({{"ok", true}}) : FApiReply::Error(500, "Some changes could not be saved: see the message log.");
		};
		Hooks.Quit = [&bQuitRequested] { bQuitRequested = true; };
		Hooks.NoteChange = [&Changes] { Changes.NoteChangeRequest(); };
		Hooks.SessionInfo = {{"project", FPaths::ProjectDir().ToStdString()}, {"tickRate", TicksPerSecond}};
		FEditorServer Server(Queue, Events, Dialogs, FPaths::Combine(Session->GetOptions().PluginDir, "Content/Editor/Web").ToStdString(), std::move(Hooks));
		std::string Error;
		if (!Server.Start(BindAddress, Port, Error))
		{
			PrintError("serve: " + FString(Error));
			return EHostExit::Failed;
		}
		if (BindAddress != "127.0.0.1")
		{
			PrintError(FString::Printf("serve: warning: listening on %s: other machines on the network can reach this editor (the session token still guards it)",
				BindAddress.c_str()));
		}
		PrintLine(FString(Server.GetAddressToOpen()));
		PrintError("serve: open the address above in a browser; Ctrl-C saves and closes the editor");
		// The page, and every address the editor opens while it runs (the panel's help), go to
		// the desktop's browser, unless told not to.
		FDesktopURLLauncher DesktopBrowser;
		std::optional<FScopedURLLauncher> UseDesktopBrowser;
		if (!bNoBrowser)
		{
			UseDesktopBrowser.emplace(DesktopBrowser);
			OpenInBrowser(Server.GetAddressToOpen());
		}

		const FServeStatistics Statistics = RunEditorLoop(*Editor->GetEditorWorld(), Queue, Changes, ShouldClose);
		Events.Publish("closing", nlohmann::json::object());
		Queue.Close();
		Events.Close();
		Server.Stop();
		Session->SetMessageListener(nullptr);
		Statistics.Print(TicksPerSecond);
		return EHostExit::Success;
	}

protected:
	void AddArguments(CLI::App& Command) override
	{
		Command.add_option("--port", Port, "The port to listen on (default 0: any free port)");
		Command.add_option("--bind", BindAddress, "The address to listen on (default 127.0.0.1; another one lets other machines connect)");
		Command.add_flag("--no-browser", bNoBrowser, "Do not open the page in the desktop's browser");
	}

private:
	static constexpr double TicksPerSecond = 30.0;

	static void OpenInBrowser(const std::string& Address)
	{
		FString Error;
		if (!FPlatformProcess::LaunchURL(*FString(Address), nullptr, &Error))
		{
			PrintError("serve: the page could not be opened (" + Error + "); open the address above yourself");
		}
	}

	// The editor's loop: a tick of the level and its open tabs at the set rate, and the page's
	// requests between ticks, until Ctrl-C or the page closes the editor.
	static FServeStatistics RunEditorLoop(UWorld& World, FGameThreadQueue& Queue, FEditorChangeWatch& Changes, const std::function<bool()>& ShouldClose)
	{
		const FClock::duration TickPeriod = std::chrono::duration_cast<FClock::duration>(std::chrono::duration<double>(1.0 / TicksPerSecond));
		FServeStatistics Statistics;
		// What loading the level left behind is collected now, not in the first timed tick.
		CollectGarbage();
		FClock::time_point NextTick = FClock::now();
		while (!ShouldClose())
		{
			{
				const FScopedTickTimer Timer(Statistics.Ticks);
				World.Tick(LEVELTICK_ViewportsOnly, static_cast<float>(1.0 / TicksPerSecond));
				FGlobalTabmanager::Get().TickLiveTabs(static_cast<float>(1.0 / TicksPerSecond));
				// The end of a tick is a safe point: what was destroyed during it is freed.
				CollectGarbage();
			}
			// Once a tick: what the tick and the requests since the last one changed.
			Changes.Publish();
			NextTick += TickPeriod;
			// A tick that ran late does not make the next ones hurry to catch up.
			NextTick = std::max(NextTick, FClock::now());
			while (!ShouldClose() && FClock::now() < NextTick)
			{
				Queue.WaitForWork(NextTick);
				Statistics.RequestTime += Queue.RunPending(/*bDialogOpen=*/false, NextTick);
			}
		}
		return Statistics;
	}

	int Port = 0;
	std::string BindAddress = "127.0.0.1";
	bool bNoBrowser = false;
};
} // namespace

REGISTER_EDITOR_COMMAND(FServeCommand)
