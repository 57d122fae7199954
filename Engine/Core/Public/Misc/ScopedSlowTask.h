#pragma once

#include "Containers/UnrealString.h"
#include "Internationalization/Text.h"

#include <iosfwd>

// Draws the progress of the running slow tasks. The host's display is a line on the terminal;
// tests install their own.
class ISlowTaskDisplay
{
public:
	virtual ~ISlowTaskDisplay() = default;
	// Overall progress of the outermost task, 0 to 1, and the message of the innermost one.
	virtual void Update(const FString& Message, float Fraction) = 0;
	// The outermost task ended.
	virtual void Finish() = 0;
};

// One progress line, redrawn in place ("\r") whenever its text or whole percentage changes and
// wiped when the work ends. When the stream is not a terminal nothing is written at all, so that
// output piped to a file or a script stays clean.
class FTerminalSlowTaskDisplay : public ISlowTaskDisplay
{
public:
	// Standard error; drawn only when standard error is a terminal.
	FTerminalSlowTaskDisplay();
	FTerminalSlowTaskDisplay(std::ostream& InOutput, bool bInIsTerminal);

	void Update(const FString& Message, float Fraction) override;
	void Finish() override;

private:
	std::ostream& Output;
	bool bIsTerminal;
	FString DrawnLine;
};

// Long work that reports its progress, as the editor's slow-task dialog shows it. Scopes nest: a
// task made while another one's frame is running fills that frame, so the overall figure only
// grows. Progress is shown once a task of the stack has asked for a dialog (MakeDialog).
//
//   FScopedSlowTask Task(Files.Num(), FText::FromString("Importing"));
//   Task.MakeDialog();
//   for (const FString& File : Files)
//   {
//       Task.EnterProgressFrame(1, FText::FromString(File));
//       ...
//   }
class FScopedSlowTask
{
public:
	explicit FScopedSlowTask(float InAmountOfWork, const FText& InDefaultMessage = FText(), bool bInEnabled = true);
	~FScopedSlowTask();
	FScopedSlowTask(const FScopedSlowTask&) = delete;
	FScopedSlowTask& operator=(const FScopedSlowTask&) = delete;

	void MakeDialog(bool bShowCancelButton = false, bool bAllowInPIE = false);
	// Ends the running frame (its work counts as done) and starts one of ExpectedWorkThisFrame.
	void EnterProgressFrame(float ExpectedWorkThisFrame = 1.0f, const FText& Text = FText());

	// Overall progress of the whole stack of tasks, 0 to 1.
	static float GetOverallProgress();

	// Installs a display, which must outlive its installation; nullptr restores the terminal one.
	// Lets tests watch the progress a task reports.
	static void SetDisplay(ISlowTaskDisplay* Display);

	const float TotalAmountOfWork;
	float CompletedWork = 0.0f;
	float CurrentFrameScope = 0.0f;
	FText DefaultMessage;
	FText FrameMessage;

private:
	float GetProgressOfThisTask(float InnerFraction) const;
	static void Redraw();

	bool bEnabled;
	bool bMadeDialog = false;
	// How much of the running frame is done: all of it once a nested task that filled it ended.
	float CurrentFrameDone = 0.0f;
};
