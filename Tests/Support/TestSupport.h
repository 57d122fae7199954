#pragma once

#include "CoreMinimal.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// Records every failed ensure while it lives (also repeats of a site that no longer logs).
class FEnsureCapture
{
public:
	FEnsureCapture();
	~FEnsureCapture();
	FEnsureCapture(const FEnsureCapture&) = delete;
	FEnsureCapture& operator=(const FEnsureCapture&) = delete;

	int32 Count() const { return static_cast<int32>(Messages.size()); }
	const std::vector<std::string>& GetMessages() const { return Messages; }

private:
	std::vector<std::string> Messages;
	int32 Handle;
};

// Records every log line while it lives; the console stays quiet meanwhile.
class FLogCapture : public FOutputDevice
{
public:
	FLogCapture();
	~FLogCapture() override;
	void Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity, const TCHAR* Category) override;

	bool Contains(const std::string& Text) const;
	int32 CountAtOrAbove(ELogVerbosity::Type Verbosity) const;

	struct FLine
	{
		std::string Category;
		ELogVerbosity::Type Verbosity;
		std::string Message;
	};
	std::vector<FLine> Lines;
};

// A fresh directory under the system temporary folder, removed with everything in it.
class FTempDirectory
{
public:
	FTempDirectory();
	~FTempDirectory();
	const std::filesystem::path& Path() const { return Root; }
	FString operator/(const char* Relative) const { return FString((Root / Relative).string()); }
	// Writes a file (creating folders) and returns its full path.
	FString WriteFile(const char* Relative, const std::string& Bytes) const;

private:
	std::filesystem::path Root;
};

// For a child process of a test (a death test, say): takes away this process's right to change
// Folder, as a read-only folder does for its user. Root, whom permissions do not stop, becomes the
// user nobody (for whom Folder, like everything root made, is read-only); anyone else makes the
// folder read-only, which outlasts the process: the test gives the write bit back afterwards.
// False when neither works.
bool LoseWriteAccessTo(const std::filesystem::path& Folder);

// Path of a file under Tests/Data.
FString TestDataPath(const char* Relative);

// Readable failure output for the math types; gtest finds these through ::testing::PrintToString.
void PrintTo(const FVector& V, std::ostream* Os);
void PrintTo(const FRotator& R, std::ostream* Os);
void PrintTo(const FQuat& Q, std::ostream* Os);
void PrintTo(const FTransform& T, std::ostream* Os);
void PrintTo(const FColor& C, std::ostream* Os);
void PrintTo(const FLinearColor& C, std::ostream* Os);

// Exact equality of the math values, for assertions: the product compares with tolerances.
bool operator==(const FRotator& A, const FRotator& B);
bool operator==(const FColor& A, const FColor& B);
bool operator==(const FLinearColor& A, const FLinearColor& B);

// Whether two rotators turn the same way: each angle compared modulo 360 within Tolerance, so that
// 0 matches 360 and -180 matches 180.
bool SameRotation(const FRotator& A, const FRotator& B, double Tolerance);
