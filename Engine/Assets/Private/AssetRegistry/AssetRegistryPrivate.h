#pragma once

class UPackage;

namespace AssetRegistryPrivate
{
// A package was saved or loaded: the registry's entries for it become the assets it now holds.
void PackageUpdated(const UPackage* Package);
} // namespace AssetRegistryPrivate
