#pragma once
// The catalogue manager: which catalogue files make up each message module,
// and registering them the first time a message of the module is raised.

#include "framework/MessageNumbers.h"

#include <list>
#include <map>
#include <string>

namespace toroxa
{

/// Module of this program's own messages.
inline constexpr const char* kDuzuver = AppMessage::kModule;
/// Module of the messages common to the product family.
inline constexpr const char* kVmCommn = CommonMessage::kModule;
/// Module of the program's resource strings (see vmLoadString).
inline constexpr const char* kResourceModule = ResourceString::kModule;

class vmErrorManager
{
public:
    /// The one manager of the process, made on first use and never destroyed.
    static vmErrorManager& GetInstance();

    vmErrorManager(const vmErrorManager&) = delete;
    vmErrorManager& operator=(const vmErrorManager&) = delete;
    virtual ~vmErrorManager() = default;

    /// Registers the module's catalogue files unless the module was requested
    /// before. True when every file registered now succeeded, and when the
    /// module was requested before; false when at least one file failed now
    /// (its reasons were shown in a message box).
    virtual bool LoadModule(const char* module);

    /// Registers one catalogue file of a module; on failure shows the reasons
    /// and returns false.
    virtual bool RegisterCatalog(const char* module, const char* file);

    /// Forgets which modules were loaded, so that the next raise reads their
    /// catalogues again (after the installation root or the language changed).
    void Forget() { m_loaded.clear(); }

    /// The catalogue files of a module in registration order.
    const std::list<std::string>* CatalogueFiles(const std::string& module) const;

protected:
    vmErrorManager();

private:
    std::map<std::string, bool> m_loaded;
    std::map<std::string, std::list<std::string>> m_catalogues;
};

/// Forgets every registered catalogue text and every loaded module.
void vmResetMessageCatalogues();

} // namespace toroxa
