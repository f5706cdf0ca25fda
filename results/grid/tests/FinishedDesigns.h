#pragma once
// A results document over five slots of finished designs (the shared test
// designs) with a private model folder.

#include "model/WindingData.h"
#include "results/grid/ResultsDocument.h"
#include "testing/designs/TestDesigns.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace toroxa::test
{

/// The kind's text as the document gives it ("Power Transformer", ...).
std::string DesignTypeName(int kind);

class CFakeResultsDocument : public IResultsDocument
{
public:
    CFakeResultsDocument();
    ~CFakeResultsDocument() override;

    CMagComponent* GetComponent(int slot) const override;
    CManufactureReport* GetReport(int slot) const override;
    void SetDesign(int slot, std::unique_ptr<CMagComponent> component,
                   std::unique_ptr<CManufactureReport> report) override;
    int GetDefaultDesign() const override { return defaultDesign; }
    void SetDefaultDesign(int index) override { defaultDesign = index; }
    void SetModifiedFlag() override { modified = true; }
    std::string GetDesignTypeName() const override;
    bool IsCatalogueConnected() const override { return connected; }
    std::shared_ptr<const WireList> CatalogueWires() const override
    {
        return std::make_shared<const WireList>(wires);
    }
    std::shared_ptr<const InsulationList> CatalogueInsulations() const override
    {
        return std::make_shared<const InsulationList>(insulations);
    }
    const CModelFolder* GetModelFolder(std::string& error) override;
    SModelWriteResult WriteSubcircuitFile(int slot) override;
    void OutputError(const std::string& line) override { output.push_back(line); }
    void OutputInfo(const std::string& line) override { output.push_back(line); }
    /// The framework's boxes: a test records them by installing a
    /// CRecordingMessages.
    IMessagePort& Messages() override { return messages; }
    /// The real engines on the fixture catalogue (or on catalogue when set);
    /// status texts go to output.
    SDesignContext GetDesignContext() const override;

    /// Puts a finished design into a slot and writes its model.
    void Put(int slot, SFinishedDesign design);

    int defaultDesign = 0;
    bool modified = false;
    bool connected = true;
    /// The catalogue the engines ask instead of the fixture's (not owned).
    const ICatalogueLookup* catalogue = nullptr;
    /// The catalogue's lists; at first the fixture catalogue's.
    WireList wires;
    InsulationList insulations;
    mutable std::vector<std::string> output;
    CFrameworkMessagePort messages;
    /// The model file writes asked for, by slot.
    std::vector<int> modelWrites;
    /// Makes every model write fail (the old file stays).
    bool failModelWrites = false;

private:
    std::array<SFinishedDesign, kResultsSlotCount> m_slots;
    std::unique_ptr<CModelFolder> m_folder;
};

} // namespace toroxa::test
