/*
 * Keeps nested progress scopes on a file-level stack and draws one combined progress bar for them.
 * Each enabled task pushes itself when made and pops itself when destroyed, so tasks must end in
 * the reverse order of their making. Work is counted in frames: EnterProgressFrame closes the
 * previous frame and opens the next. The overall fraction is folded from the innermost task
 * outward. Nothing is drawn until some task on the stack has called MakeDialog, and drawing then
 * goes on until the stack empties and the display is told to Finish.
 */
#include "Misc/ScopedSlowTask.h"

#include "Containers/Array.h"
#include "Math/UnrealMathUtility.h"

#include <cmath>
#include <iostream>
#include <unistd.h>

namespace
{
// The running tasks, outermost first. Everything runs on the game thread.
TArray<FScopedSlowTask*> GTaskStack;
ISlowTaskDisplay* GDisplay = nullptr;
// Once set, drawing goes on after the task that asked for a dialog has ended, until the stack is
// empty.
bool GDrawing = false;

ISlowTaskDisplay& GetDisplay()
{
	static FTerminalSlowTaskDisplay TerminalDisplay;
	// A display passed to SetDisplay replaces the built-in terminal one; only the pointer is
	// stored.
	return GDisplay ? *GDisplay : TerminalDisplay;
}

constexpr int32 BarWidth = 30;
} // namespace

// Draws only when stderr is a terminal; otherwise Update and Finish do nothing.
FTerminalSlowTaskDisplay::FTerminalSlowTaskDisplay() : FTerminalSlowTaskDisplay(std::cerr, ::isatty(STDERR_FILENO) == 1)
{
}

FTerminalSlowTaskDisplay::FTerminalSlowTaskDisplay(std::ostream& InOutput, bool bInIsTerminal) : Output(InOutput), bIsTerminal(bInIsTerminal)
{
}

void FTerminalSlowTaskDisplay::Update(const FString& Message, float Fraction)
{
	if (!bIsTerminal)
	{
		return;
	}
	// Fraction 0.456 gives Percent 45 and Filled 45*30/100 = 13 of 30 cells; flooring keeps 100
	// from showing before the work is done.
	const int32 Percent = FMath::Clamp(static_cast<int32>(std::floor(Fraction * 100.0f)), 0, 100);
	const int32 Filled = Percent * BarWidth / 100;
	FString Line = FString::Printf("%3d%% [", Percent);
	for (int32 Index = 0; Index < BarWidth; ++Index)
	{
		Line += Index < Filled ? '#' : '.';
	}
	Line += "] ";
	Line += Message;
	// Skipping an unchanged line keeps repeated updates from rewriting the terminal.
	if (Line == DrawnLine)
	{
		return;
	}
	// Back to the start of the line, the new text, and the rest of a longer old line erased.
	Output << '\r' << *Line << "\x1b[K";
	Output.flush();
	DrawnLine = std::move(Line);
}

void FTerminalSlowTaskDisplay::Finish()
{
	if (!bIsTerminal || DrawnLine.IsEmpty())
	{
		return;
	}
	Output << "\r\x1b[K";
	Output.flush();
	DrawnLine.Empty();
}

FScopedSlowTask::FScopedSlowTask(float InAmountOfWork, const FText& InDefaultMessage, bool bInEnabled)
	: TotalAmountOfWork(InAmountOfWork), DefaultMessage(InDefaultMessage), bEnabled(bInEnabled)
{
	if (bEnabled)
	{
		GTaskStack.Add(this);
		Redraw();
	}
}

FScopedSlowTask::~FScopedSlowTask()
{
	if (!bEnabled)
	{
		return;
	}
	// Scopes end in reverse order of their making.
	check(!GTaskStack.IsEmpty() && GTaskStack.Last() == this);
	GTaskStack.Pop();
	// The work of this task filled its parent's running frame.
	if (!GTaskStack.IsEmpty())
	{
		GTaskStack.Last()->CurrentFrameDone = 1.0f;
	}
	if (GTaskStack.IsEmpty())
	{
		if (GDrawing)
		{
			GetDisplay().Finish();
		}
		GDrawing = false;
	}
	else
	{
		Redraw();
	}
}

void FScopedSlowTask::MakeDialog(bool bShowCancelButton, bool bAllowInPIE)
{
	bMadeDialog = true;
	Redraw();
}

void FScopedSlowTask::EnterProgressFrame(float ExpectedWorkThisFrame, const FText& Text)
{
	// Closing the previous frame credits its whole scope as done. With a total of 10 and 8 done,
	// asking for 5 opens a frame of only 2.
	CompletedWork += CurrentFrameScope;
	// Work beyond the announced total is drawn as done, never as more than done.
	CurrentFrameScope = FMath::Max(0.0f, FMath::Min(ExpectedWorkThisFrame, TotalAmountOfWork - CompletedWork));
	CurrentFrameDone = 0.0f;
	FrameMessage = Text;
	// A disabled task still counts its frames, but it is not on the stack, so it never draws.
	if (bEnabled)
	{
		Redraw();
	}
}

float FScopedSlowTask::GetProgressOfThisTask(float InnerFraction) const
{
	if (TotalAmountOfWork <= 0.0f)
	{
		return 0.0f;
	}
	// Finished frames plus the given share of the open frame: a total of 10, 4 done and a frame of
	// 2 that is half through give (4 + 2*0.5)/10 = 0.5.
	return FMath::Clamp((CompletedWork + CurrentFrameScope * InnerFraction) / TotalAmountOfWork, 0.0f, 1.0f);
}

float FScopedSlowTask::GetOverallProgress()
{
	// Starts from the innermost task's open frame, which is 1 after its child ends. Each task's
	// result becomes the inner fraction for the task outside it.
	float Fraction = GTaskStack.IsEmpty() ? 0.0f : GTaskStack.Last()->CurrentFrameDone;
	for (int32 Index = GTaskStack.Num() - 1; Index >= 0; --Index)
	{
		Fraction = GTaskStack[Index]->GetProgressOfThisTask(Fraction);
	}
	return Fraction;
}

void FScopedSlowTask::SetDisplay(ISlowTaskDisplay* Display)
{
	GDisplay = Display;
}

void FScopedSlowTask::Redraw()
{
	// Without GDrawing, no output appears until some task on the stack has asked for a dialog.
	if (!GDrawing && !GTaskStack.ContainsByPredicate([](const FScopedSlowTask* Task) { return Task->bMadeDialog; }))
	{
		return;
	}
	GDrawing = true;
	FString Message;
	// The innermost task with any text supplies the message, and its frame message is preferred
	// over its default.
	for (int32 Index = GTaskStack.Num() - 1; Index >= 0 && Message.IsEmpty(); --Index)
	{
		const FScopedSlowTask* Task = GTaskStack[Index];
		Message = !Task->FrameMessage.IsEmpty() ? Task->FrameMessage.ToString() : Task->DefaultMessage.ToString();
	}
	GetDisplay().Update(Message, GetOverallProgress());
}
