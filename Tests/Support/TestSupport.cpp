/*
 * Test helpers: objects that record failed ensures or log lines while they live, a temporary
 * directory deleted with its contents, a way for a process to lose write access to a folder, and
 * gtest printers, exact equality and wrap-aware rotation comparison for the math types. Each
 * capture registers itself in its constructor and unregisters in its destructor, so it must
 * outlive the code whose output it records.
 */
#include "TestSupport.h"

#include <fstream>
#include <grp.h>
#include <random>
#include <unistd.h>

FEnsureCapture::FEnsureCapture()
{
	Handle = FDebug::AddEnsureListener([this](const char* Expression, const char* Message) {
		// A null or empty message falls back to the failed expression's text.
		Messages.push_back(Message && *Message ? Message : Expression);
	});
}

FEnsureCapture::~FEnsureCapture()
{
	FDebug::RemoveEnsureListener(Handle);
}

FLogCapture::FLogCapture()
{
	// Console output is switched off before this device is added, so captured lines do not also
	// reach the console.
	FLog::SetConsoleOutputEnabled(false);
	FLog::AddOutputDevice(this);
}

FLogCapture::~FLogCapture()
{
	FLog::RemoveOutputDevice(this);
	FLog::SetConsoleOutputEnabled(true);
}

void FLogCapture::Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity, const TCHAR* Category)
{
	Lines.push_back({Category, Verbosity, Message});
}

bool FLogCapture::Contains(const std::string& Text) const
{
	for (const FLine& Line : Lines)
	{
		if (Line.Message.find(Text) != std::string::npos)
		{
			return true;
		}
	}
	return false;
}

int32 FLogCapture::CountAtOrAbove(ELogVerbosity::Type Verbosity) const
{
	int32 Count = 0;
	for (const FLine& Line : Lines)
	{
		// Lower verbosity values are more severe, so for Warning this counts Warning, Error and
		// Fatal lines.
		Count += Line.Verbosity <= Verbosity ? 1 : 0;
	}
	return Count;
}

FTempDirectory::FTempDirectory()
{
	std::random_device Random;
	// Two random numbers make the folder name, so concurrent test processes are unlikely to pick
	// the same one.
	Root = std::filesystem::temp_directory_path() / ("corvane-test-" + std::to_string(Random()) + std::to_string(Random()));
	std::filesystem::create_directories(Root);
}

FTempDirectory::~FTempDirectory()
{
	// The error_code overload keeps a failed removal from throwing out of the destructor.
	std::error_code Ignored;
	std::filesystem::remove_all(Root, Ignored);
}

FString FTempDirectory::WriteFile(const char* Relative, const std::string& Bytes) const
{
	const std::filesystem::path FilePath = Root / Relative;
	// Missing parent folders are made first, so a Relative like "a/b/c.bin" works.
	std::filesystem::create_directories(FilePath.parent_path());
	std::ofstream Stream(FilePath, std::ios::binary);
	Stream.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
	return FString(FilePath.string());
}

FString TestDataPath(const char* Relative)
{
	return FString((std::filesystem::path(CORVANE_TEST_DATA_DIR) / Relative).string());
}

bool LoseWriteAccessTo(const std::filesystem::path& Folder)
{
	if (::geteuid() == 0)
	{
		constexpr uid_t Nobody = 65534;
		// Supplementary groups and the group id are dropped while still root; once the user id
		// changes, these calls would be refused.
		return ::setgroups(0, nullptr) == 0 && ::setresgid(Nobody, Nobody, Nobody) == 0 && ::setresuid(Nobody, Nobody, Nobody) == 0;
	}
	std::error_code Error;
	// Only the write bits are removed; read and execute bits stay as they were.
	std::filesystem::permissions(Folder, std::filesystem::perms::owner_write | std::filesystem::perms::group_write | std::filesystem::perms::others_write,
		std::filesystem::perm_options::remove, Error);
	return !Error;
}

void PrintTo(const FVector& V, std::ostream* Os)
{
	*Os << *FString::Printf("(%.12g, %.12g, %.12g)", V.X, V.Y, V.Z);
}

void PrintTo(const FRotator& R, std::ostream* Os)
{
	*Os << *FString::Printf("(P=%.12g Y=%.12g R=%.12g)", R.Pitch, R.Yaw, R.Roll);
}

void PrintTo(const FQuat& Q, std::ostream* Os)
{
	*Os << *FString::Printf("(X=%.12g Y=%.12g Z=%.12g W=%.12g)", Q.X, Q.Y, Q.Z, Q.W);
}

void PrintTo(const FTransform& T, std::ostream* Os)
{
	*Os << "{R";
	// The output looks like {R(X=0 Y=0 Z=0 W=1) T(0, 0, 0) S(1, 1, 1)}.
	PrintTo(T.Rotation, Os);
	*Os << " T";
	PrintTo(T.Translation, Os);
	*Os << " S";
	PrintTo(T.Scale3D, Os);
	*Os << "}";
}

void PrintTo(const FColor& C, std::ostream* Os)
{
	*Os << *FString::Printf("(R=%d,G=%d,B=%d,A=%d)", C.R, C.G, C.B, C.A);
}

void PrintTo(const FLinearColor& C, std::ostream* Os)
{
	*Os << *FString::Printf("(R=%.6f,G=%.6f,B=%.6f,A=%.6f)", C.R, C.G, C.B, C.A);
}

bool operator==(const FRotator& A, const FRotator& B)
{
	// No tolerance and no wrap-around, so 0 and 360 differ here.
	return A.Pitch == B.Pitch && A.Yaw == B.Yaw && A.Roll == B.Roll;
}

bool operator==(const FColor& A, const FColor& B)
{
	return A.R == B.R && A.G == B.G && A.B == B.B && A.A == B.A;
}

bool operator==(const FLinearColor& A, const FLinearColor& B)
{
	return A.R == B.R && A.G == B.G && A.B == B.B && A.A == B.A;
}

bool SameRotation(const FRotator& A, const FRotator& B, double Tolerance)
{
	// NormalizeAxis brings each difference into ±180: Yaw 359 against 1 gives 358, then -2, which
	// passes a Tolerance of 2.
	return FMath::Abs(FRotator::NormalizeAxis(A.Pitch - B.Pitch)) <= Tolerance && FMath::Abs(FRotator::NormalizeAxis(A.Yaw - B.Yaw)) <= Tolerance
		&& FMath::Abs(FRotator::NormalizeAxis(A.Roll - B.Roll)) <= Tolerance;
}
