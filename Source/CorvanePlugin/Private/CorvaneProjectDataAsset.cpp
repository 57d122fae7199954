#include "CorvaneProjectDataAsset.h"

#include "Project/CorvaneXMLReader.h"

IMPLEMENT_CLASS(UCorvaneProjectDataAsset)
{
	constexpr EPropertyFlags Flags = CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly;
	PROPERTY(Project).Flags(Flags).Category("CorvaneProjectDataAsset");
	PROPERTY(ProjectPath).Flags(Flags).Category("CorvaneProjectDataAsset");
}

void UCorvaneProjectDataAsset::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	Super::PostEditChangeProperty(PropertyChangedEvent);
	if (PropertyChangedEvent.GetMemberPropertyName() == FName("ProjectPath"))
	{
		Project = FCorvaneProject();
		// A file that cannot be read has told the user so; the project then stays empty.
		FCorvaneXMLReader::ReadProject(ProjectPath, Project);
	}
}
