#include "model/ManufactureReport.h"

namespace toroxa
{

void CManufactureReport::resetValues()
{
    // The constructor values, kept in one place.
    struct SBlank final : CManufactureReport
    {
        void clone(std::unique_ptr<CManufactureReport>&) const override {}
        void Accept(IReportVisitor&) override {}
        void Accept(IConstReportVisitor&) const override {}
    };
    CManufactureReport::operator=(SBlank());
}

void CTransformerManufactureReport::resetValues()
{
    *this = CTransformerManufactureReport();
}

void CTransformerManufactureReport::clone(std::unique_ptr<CManufactureReport>& out) const
{
    out = std::make_unique<CTransformerManufactureReport>(*this);
}

void InductorManufactureReport::resetValues()
{
    *this = InductorManufactureReport();
}

void InductorManufactureReport::clone(std::unique_ptr<CManufactureReport>& out) const
{
    out = std::make_unique<InductorManufactureReport>(*this);
}

} // namespace toroxa
