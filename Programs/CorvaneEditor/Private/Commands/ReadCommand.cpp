#include "EditorCommand.h"

#include "Misc/FileHelper.h"
#include "Misc/MessageDialog.h"
#include "Misc/Paths.h"
#include "Project/CorvaneCVUEData.h"
#include "Project/CorvaneFixturesLibrary.h"
#include "Project/CorvaneProject.h"
#include "Project/CorvaneXMLReader.h"
#include "Serialization/JsonWriter.h"

#include <unistd.h>

namespace
{
// Forwards to the console and remembers whether the reader showed anything, so that a failure
// the reader did not explain gets an explanation from the host.
class FCountingDialogBackend : public IMessageDialogBackend
{
public:
	explicit FCountingDialogBackend(IMessageDialogBackend& InInner) : Inner(InInner) {}
	EAppReturnType::Type Show(EAppMsgType::Type MessageType, const FText& Message, const FText& Title) override
	{
		++Shown;
		return Inner.Show(MessageType, Message, Title);
	}
	int32 Shown = 0;

private:
	IMessageDialogBackend& Inner;
};

template <typename TModel>
void PrintModel(const TModel& Model)
{
	FJsonWriter Writer(stdout, EJsonPrintPolicy::Pretty);
	TModel::StaticStruct()->WriteJsonObject(Writer, &Model);
}

template <typename TModel>
EHostExit ReadXml(const FString& Filename, bool (*Reader)(const FFilePath&, TModel&), const char* Kind)
{
	FCountingDialogBackend Dialogs(FMessageDialog::GetBackend());
	FScopedMessageDialogBackend ScopedDialogs(Dialogs);
	TModel Model;
	if (!Reader(FFilePath{Filename}, Model))
	{
		if (Dialogs.Shown == 0)
		{
			PrintError(FString::Printf("'%s' is not a %s: its root element is not \"%s\".", *Filename, Kind, *FCorvaneProject::XMLTag_head));
		}
		return EHostExit::Failed;
	}
	PrintModel(Model);
	return EHostExit::Success;
}

EHostExit ReadFile(const FString& Filename)
{
	const FString Extension = FPaths::GetExtension(Filename);
	// The readers take a file that is there but cannot be read whole (a pipe, a device, one too
	// large) as one they cannot parse; the person is told what is really wrong with it.
	const FString Problem = ::access(*Filename, F_OK) == 0 ? FFileHelper::GetLoadProblem(*Filename) : FString();
	if (!Problem.IsEmpty() && (Extension == "cv" || Extension == "cvlib" || Extension == "cvue"))
	{
		PrintError(FString::Printf("cannot read '%s': %s", *Filename, *Problem));
		return EHostExit::Failed;
	}
	if (Extension == "cv")
	{
		return ReadXml<FCorvaneProject>(Filename, &FCorvaneXMLReader::ReadProject, "Corvane project file");
	}
	if (Extension == "cvlib")
	{
		return ReadXml<FCorvaneFixturesLibrary>(Filename, &FCorvaneXMLReader::ReadFixturesLibrary, "Corvane fixtures library file");
	}
	if (Extension == "cvue")
	{
		FCorvaneCVUEData Data;
		if (!Data.ParseByFilePath(FFilePath{Filename}))
		{
			PrintError(FString::Printf("'%s' is not a readable CVUE geometry file (see the log above for the reason).", *Filename));
			return EHostExit::Failed;
		}
		PrintModel(Data);
		return EHostExit::Success;
	}
	PrintError(FString::Printf("'%s': read knows .cv, .cvlib and .cvue files.", *Filename));
	return EHostExit::Usage;
}

// corvane-editor read FILE: parses a project (.cv), fixtures library (.cvlib) or geometry (.cvue)
// file with the plugin's readers and prints the model as JSON.
class FReadCommand : public FEditorCommand
{
public:
	FReadCommand() : FEditorCommand("read", "Parse a .cv, .cvlib or .cvue file and print its model as JSON") {}
	EProjectAccess GetAccess() const override { return EProjectAccess::None; }
	EHostExit Run(FEditorSession*) override { return ReadFile(FString(Filename)); }

protected:
	void AddArguments(CLI::App& Command) override { Command.add_option("FILE", Filename, "The file to read")->required(); }

private:
	std::string Filename;
};
} // namespace

REGISTER_EDITOR_COMMAND(FReadCommand)
