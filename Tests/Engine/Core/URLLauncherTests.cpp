#include "HAL/PlatformProcess.h"
#include "HAL/URLLauncher.h"

#include <gtest/gtest.h>
#include <sstream>

TEST(FPlatformProcessLaunchURLTest, AnAddressReachesTheInstalledLauncherAndABadOneIsRefusedWithAReason)
{
	struct FCase
	{
		const TCHAR* URL;
		const TCHAR* Parms;
		const char* Launched;
		const char* Error;
	};
	FRecordingURLLauncher Launcher;
	FScopedURLLauncher Scoped(Launcher);
	for (const FCase& Case : {FCase{"https://example.com/help", nullptr, "https://example.com/help", ""},
			 FCase{"  https://example.com/a?b=c  ", "", "https://example.com/a?b=c", ""}, FCase{"", nullptr, nullptr, "no address was given"},
			 FCase{nullptr, nullptr, nullptr, "no address was given"}, FCase{"https://a\nrm -rf", nullptr, nullptr, "spans several lines"},
			 FCase{"https://a", "x\ny", nullptr, "spans several lines"}})
	{
		const int32 Before = Launcher.GetLaunches().Num();
		FString Error;
		EXPECT_EQ(FPlatformProcess::LaunchURL(Case.URL, Case.Parms, &Error), Case.Launched != nullptr) << Case.Error;
		EXPECT_TRUE(Error.Contains(Case.Error)) << *Error;
		ASSERT_EQ(Launcher.GetLaunches().Num(), Before + (Case.Launched ? 1 : 0));
		if (Case.Launched)
		{
			EXPECT_EQ(Launcher.GetLaunches().Last().URL, Case.Launched);
		}
	}
	EXPECT_FALSE(FPlatformProcess::LaunchURL("", nullptr, nullptr)) << "no error asked for";
}

TEST(FPlatformProcessLaunchURLTest, TheConsoleLauncherPrintsOneLinePerAddress)
{
	std::ostringstream Output;
	FConsoleURLLauncher Console(Output);
	FScopedURLLauncher Scoped(Console);
	EXPECT_TRUE(FPlatformProcess::LaunchURL("https://example.com/help", nullptr, nullptr));
	EXPECT_TRUE(FPlatformProcess::LaunchURL("https://example.com/search", "q=dmx", nullptr));
	EXPECT_EQ(Output.str(), "https://example.com/help\nhttps://example.com/search q=dmx\n");
}

TEST(FPlatformProcessLaunchURLTest, RemovingTheInstalledLauncherRestoresTheConsoles)
{
	FRecordingURLLauncher Launcher;
	{
		FScopedURLLauncher Scoped(Launcher);
		EXPECT_EQ(&FPlatformProcess::GetURLLauncher(), &Launcher);
	}
	EXPECT_NE(dynamic_cast<FConsoleURLLauncher*>(&FPlatformProcess::GetURLLauncher()), nullptr);
}
