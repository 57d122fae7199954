#include "Project/CorvaneXMLReader.h"

#include "Misc/MessageDialog.h"
#include "Project/CorvaneProject.h"
#include "XmlParser/XmlFile.h"

namespace
{
// The "head" element every designer file starts with, or null. A file that is no XML at all is
// worth telling the user about; well-formed XML of some other program is simply not ours.
const FXmlNode* FindHeadNode(const FXmlFile& File)
{
	const FXmlNode* Root = File.GetRootNode();
	if (!Root)
	{
		FMessageDialog::Open(EAppMsgType::Ok, INVTEXT("Invalid dataflow xml-markup."));
		return nullptr;
	}
	return Root->GetTag() == FCorvaneProject::XMLTag_head ? Root : nullptr;
}
} // namespace

bool FCorvaneXMLReader::ReadProject(const FFilePath& FilePath, FCorvaneProject& OutProject)
{
	OutProject = FCorvaneProject();
	if (FilePath.FilePath.IsEmpty())
	{
		return true;
	}
	const FXmlFile File(FilePath.FilePath);
	const FXmlNode* Head = FindHeadNode(File);
	return Head && OutProject.ParseXML(Head);
}

bool FCorvaneXMLReader::ReadFixturesLibrary(const FFilePath& FilePath, FCorvaneFixturesLibrary& InOutLibrary)
{
	if (FilePath.FilePath.IsEmpty())
	{
		return true;
	}
	const FXmlFile File(FilePath.FilePath);
	const FXmlNode* Head = FindHeadNode(File);
	return Head && InOutLibrary.ParseXML(Head);
}
