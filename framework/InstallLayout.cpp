#include "framework/InstallLayout.h"

#include "util/TextCompare.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

namespace toroxa
{

namespace fs = std::filesystem;

namespace
{

bool IsDirectory(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool Exists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

std::string WithoutTrailingSeparator(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string EnvOrEmpty(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string LanguageOrEnglish(bool useSystemLanguage)
{
    return useSystemLanguage ? vmGetSystemLanguage() : std::string("ENU");
}

// Feature switches: the feature answers true unless its variable is set.
struct SFeatureSwitch
{
    const char* feature;
    const char* variable;
};

constexpr SFeatureSwitch kFeatureSwitches[] = {
    {"MessageLog", "TOROXA_DISABLE_MESSAGE_LOG"},
    {"EditorToolbars", "TOROXA_DISABLE_EDITOR_TOOLBARS"},
    {"EditorShortcuts", "TOROXA_DISABLE_EDITOR_SHORTCUTS"},
};

std::map<std::string, bool>& SwitchCache()
{
    static std::map<std::string, bool> cache;
    return cache;
}

int& SharedValue()
{
    static int value = 0;
    return value;
}

} // namespace

std::string vmGetExecutablePath()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

std::string kvsGetInstallRoot()
{
    const std::string overridden = EnvOrEmpty(kInstallRootVariable);
    if (!overridden.empty())
        return WithoutTrailingSeparator(overridden);
    return InstallRootOfExecutable(vmGetExecutablePath());
}

std::string InstallRootOfExecutable(const std::string& exePath)
{
    if (exePath.empty())
        return {};
    const fs::path folder = fs::path(exePath).parent_path();
    fs::path root = folder.parent_path();
    // Helper programs lie one folder deeper, in <root>/libexec/toroxa/.
    if (folder.filename() == "toroxa" && root.filename() == "libexec")
        root = root.parent_path();
    return root.empty() ? std::string() : WithoutTrailingSeparator(root.string());
}

std::vector<std::string> vmSetupSearchFolders()
{
    std::vector<std::string> folders;
    const std::string home = EnvOrEmpty("HOME");
    if (!home.empty())
        folders.push_back(WithoutTrailingSeparator(home) + "/kvssetup");
    const std::string root = kvsGetInstallRoot();
    if (!root.empty())
        folders.push_back(root + "/share/kvssetup");
    return folders;
}

std::string ksfSearch(const std::string& relativeName)
{
    if (relativeName.empty() || relativeName.front() == '/')
        return {};
    for (const auto& folder : vmSetupSearchFolders())
    {
        const std::string candidate = folder + "/" + relativeName;
        if (Exists(candidate))
            return candidate;
    }
    return {};
}

std::vector<std::string> ksfFullSearchDirList(const std::string& name, const std::vector<std::string>& folders)
{
    std::vector<std::string> hits;
    if (name.empty())
        return hits;
    const auto searchFolders = vmSetupSearchFolders();
    for (const auto& relative : folders)
    {
        for (const auto& base : searchFolders)
        {
            // The relative folders name kvssetup themselves; the search folders end in it.
            std::string rel = relative;
            if (rel.rfind("kvssetup/", 0) == 0)
                rel.erase(0, 9);
            const std::string candidate = base + "/" + rel + "/" + name;
            if (Exists(candidate))
                hits.push_back(candidate);
        }
    }
    return hits;
}

std::string vmGetSystemLanguage()
{
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        locale = EnvOrEmpty(name);
        if (!locale.empty())
            break;
    }
    if (locale.size() < 2)
        return "ENU";
    std::string code;
    for (char c : locale.substr(0, 2))
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const std::map<std::string, std::string> kLanguages = {
        {"en", "ENU"}, {"de", "DEU"}, {"fr", "FRA"}, {"it", "ITA"}, {"es", "ESP"}, {"ja", "JPN"},
        {"ko", "KOR"}, {"zh", "CHS"}, {"nl", "NLD"}, {"pt", "PTB"}, {"ru", "RUS"}, {"sv", "SVE"},
    };
    auto it = kLanguages.find(code);
    return it == kLanguages.end() ? std::string("ENU") : it->second;
}

std::string vmGetShareResourcesDir()
{
    std::string root = kvsGetInstallRoot();
    if (root.empty())
    {
        const std::string exe = vmGetExecutablePath();
        root = exe.empty() ? std::string(".") : fs::path(exe).parent_path().string() + "/..";
    }
    return root + "/share/vmResources";
}

std::string vmGetMeskCatalogDir(bool useSystemLanguage)
{
    const std::string root = kvsGetInstallRoot();
    const std::string base = root.empty() ? std::string() : root + "/share/Velmar/MESK/";
    const std::string localised = base + LanguageOrEnglish(useSystemLanguage);
    return Exists(localised) ? localised : base + "ENU";
}

std::string vmFindInstalledCatalogue(const std::string& fileName)
{
    if (fileName.empty() || fileName.find('/') != std::string::npos || kvsGetInstallRoot().empty())
        return {};
    const std::string path = vmGetMeskCatalogDir(true) + "/" + fileName;
    std::error_code ec;
    return fs::is_regular_file(path, ec) ? path : std::string();
}

std::string vmGetModuleIconsDir(const std::string& module)
{
    return vmGetShareResourcesDir() + "/" + module + "/Icons/";
}

std::string vmGetModuleXmlFile(const std::string& module, bool useSystemLanguage)
{
    const std::string moduleFolder = vmGetShareResourcesDir() + "/" + module + "/XML";
    std::string languageFolder = moduleFolder + "/" + LanguageOrEnglish(useSystemLanguage);
    if (!IsDirectory(languageFolder))
        languageFolder = moduleFolder + "/ENU";
    return languageFolder + "/" + module + ".xml";
}

void vmSetToolPaths(const char* installRoot)
{
    const char* path = std::getenv("PATH");
    if (!installRoot || !path)
        return;
    const char* tclOverride = std::getenv("KVS_VELMAR_TCL_PATH");
    const std::string root = installRoot;
    const std::string tcl = (tclOverride && *tclOverride) ? std::string(tclOverride) : root + "/tools/tcltk/8.4/bin";
    const std::string runtime = root + "/tools/jre/bin/client";
    const std::string extended = tcl + ":" + runtime + ":" + path;
    setenv("PATH", extended.c_str(), 1);
    unsetenv("TCL_LIBRARY");
    unsetenv("TK_LIBRARY");
}

bool vmIsDotNetInstalled()
{
    return false;
}

bool vmIsEnvironmentFlagSet(const char* name)
{
    if (!name || !*name)
        return false;
    auto& cache = SwitchCache();
    if (cache.empty())
    {
        for (const auto& entry : kFeatureSwitches)
            cache.emplace(entry.feature, std::getenv(entry.variable) == nullptr);
    }
    if (auto it = cache.find(name); it != cache.end())
        return it->second;
    const char* value = std::getenv(name);
    bool on = false;
    if (value)
    {
        on = EqualsIgnoringCase(value, "TRUE") || EqualsIgnoringCase(value, "YES") || value[0] == '1';
    }
    cache.emplace(name, on);
    return on;
}

bool vmUseNewMenus()
{
    static const bool oldMenus = vmIsEnvironmentFlagSet("VELMAR_USE_OLD_MENU_OBSOLETE");
    return !oldMenus;
}

void vmSplitString(const std::string& text, std::vector<std::string>& parts, const std::string& delimiter)
{
    if (delimiter.empty())
    {
        parts.push_back(text);
        return;
    }
    std::size_t start = 0;
    for (std::size_t at = text.find(delimiter); at != std::string::npos; at = text.find(delimiter, start))
    {
        parts.push_back(text.substr(start, at - start));
        start = at + delimiter.size();
    }
    parts.push_back(text.substr(start));
}

void vmSetSharedValue(int value)
{
    SharedValue() = value;
}

int vmGetSharedValue()
{
    return SharedValue();
}

} // namespace toroxa
