#include "DMXSubsystem.h"
#include "Engine/Engine.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

TEST(DMXSubsystemTests, TheEngineMakesOneDMXSubsystemThatLivesUntilPreExit)
{
	EXPECT_EQ(UDMXSubsystem::GetDMXSubsystem_Pure(), nullptr) << "no engine, no subsystem";

	GEngine = NewObject<UEngine>();
	GEngine->Init();
	UDMXSubsystem* Subsystem = UDMXSubsystem::GetDMXSubsystem_Pure();
	ASSERT_NE(Subsystem, nullptr);
	EXPECT_TRUE(IsValid(Subsystem));

	GEngine->PreExit();
	EXPECT_EQ(UDMXSubsystem::GetDMXSubsystem_Pure(), nullptr);
	EXPECT_FALSE(IsValid(Subsystem));
	GEngine->MarkAsGarbage();
	GEngine = nullptr;
	CollectGarbage();
}

TEST(DMXSubsystemTests, BytesToIntReadsLittleEndianSigned)
{
	const UDMXSubsystem* Subsystem = UDMXSubsystem::StaticClass()->GetDefaultObject<UDMXSubsystem>();
	const struct
	{
		TArray<uint8> Bytes;
		int32 Expected;
	} Cases[] = {
		{{0x0A, 0x00, 0x00, 0x00}, 10},
		{{0x02, 0x01, 0x00, 0x00}, 258},
		{{0x78, 0x56, 0x34, 0x12}, 0x12345678},
		{{0xFF, 0xFF, 0xFF, 0xFF}, -1},
		{{0x00, 0x00, 0x00, 0x80}, INT32_MIN},
		{{0x01, 0x00, 0x00, 0x00, 0xFF}, 1},
		{{0x01, 0x02}, 0x0201},
		{{}, 0},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(Subsystem->BytesToInt(Case.Bytes), Case.Expected) << "bytes: " << Case.Bytes.Num();
	}
}
