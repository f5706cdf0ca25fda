#pragma once
// Where the program is installed and the folders below it.
//
// Layout: <root>/bin/<program>, <root>/libexec/toroxa/<helper program>,
// <root>/share/... The root is the folder named by TOROXA_INSTALL_ROOT, or
// else follows from where the running executable lies (see
// InstallRootOfExecutable).

#include <string>
#include <vector>

namespace toroxa
{

/// Environment variable that overrides the installation root.
inline constexpr const char* kInstallRootVariable = "TOROXA_INSTALL_ROOT";

/// The installation root without a trailing separator; empty when neither the
/// variable nor the executable's path gives one.
std::string kvsGetInstallRoot();

/// The installation root of an executable at exePath: the parent of its
/// folder, or, for a helper in <root>/libexec/toroxa/, that <root>.
/// Without a trailing separator; empty for an empty path or one without a
/// folder.
std::string InstallRootOfExecutable(const std::string& exePath);

/// The running executable's full path (from /proc/self/exe); empty when unknown.
std::string vmGetExecutablePath();

/// The folders searched for per-user setup files, in order: $HOME/kvssetup,
/// then <root>/share/kvssetup (each only when it can be formed).
std::vector<std::string> vmSetupSearchFolders();

/// Looks up a relative name in the setup search folders; the full path of
/// the first existing match, or empty.
std::string ksfSearch(const std::string& relativeName);

/// Every match of name below each of the relative folders (in folder order,
/// then search-folder order).
std::vector<std::string> ksfFullSearchDirList(const std::string& name, const std::vector<std::string>& folders);

/// The three-letter language folder name of the user's message locale
/// (LC_ALL, LC_MESSAGES, LANG): "ENU" for English and whenever unknown.
std::string vmGetSystemLanguage();

/// <root>/share/vmResources (without a root: beside the executable's folder).
std::string vmGetShareResourcesDir();

/// <root>/share/Velmar/MESK/<language>, or .../ENU when that folder does not
/// exist; false for the flag always uses ENU. Without a root the path is
/// relative, as the message catalogues then have no installed folder.
std::string vmGetMeskCatalogDir(bool useSystemLanguage);

/// The installed copy of a message catalogue file, or empty when none exists.
std::string vmFindInstalledCatalogue(const std::string& fileName);

/// vmGetShareResourcesDir()/<module>/Icons/ (with a trailing separator).
std::string vmGetModuleIconsDir(const std::string& module);

/// vmGetShareResourcesDir()/<module>/XML/<language>/<module>.xml; only the
/// language folder's existence is tested.
std::string vmGetModuleXmlFile(const std::string& module, bool useSystemLanguage);

/// Puts the tool folders of an installation in front of the search path
/// ("PATH", entries separated by ":"): the Tcl/Tk folder
/// (KVS_VELMAR_TCL_PATH when set and not empty, else
/// <root>/tools/tcltk/8.4/bin), then <root>/tools/jre/bin/client. Removes
/// TCL_LIBRARY and TK_LIBRARY from the environment. Does nothing for a null
/// root or when PATH is not set.
void vmSetToolPaths(const char* installRoot);

/// There is no .NET runtime on this system: always false.
bool vmIsDotNetInstalled();

/// A switch read from the environment and cached for the rest of the run:
/// true when the variable's value is "TRUE" or "YES" (any case) or begins
/// with "1". The names of the feature table answer true unless their
/// variable is set. A null or empty name is false.
bool vmIsEnvironmentFlagSet(const char* name);

/// True unless VELMAR_USE_OLD_MENU_OBSOLETE switches the old menus on.
bool vmUseNewMenus();

/// Splits text at every occurrence of delimiter (which must not be empty);
/// the part after the last one is always appended, even when empty.
void vmSplitString(const std::string& text, std::vector<std::string>& parts, const std::string& delimiter);

void vmSetSharedValue(int value);
int vmGetSharedValue();

} // namespace toroxa
