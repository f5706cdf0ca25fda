#pragma once
// A catalogue service for the tests of the application's start: each step
// does what the test scripted and counts its calls.

#include "app/core/CatalogueService.h"

#include <deque>
#include <optional>
#include <string>

namespace toroxa::test
{

class CScriptedCatalogue : public ICatalogueService
{
public:
    /// The next scripted claim; the last one again once the script ends (a
    /// claim held when none was scripted).
    SCatalogueClaim ClaimCatalogue() override
    {
        ++claimsMade;
        if (claims.size() > 1)
        {
            SCatalogueClaim next = claims.front();
            claims.pop_front();
            return next;
        }
        return claims.empty() ? SCatalogueClaim() : claims.front();
    }
    SCataloguePreparation PrepareDefault() override { return preparation; }
    void TestConnection() override
    {
        ++tests;
        if (!connects)
            throw 53U;
    }
    std::string DescribeConnectionProblem() const override { return reason; }
    std::string DescribeLoadProblem() const override { return advice; }
    void SetStatusCallback(CatalogueStatusCallback callback) override
    {
        callbackInstalled = static_cast<bool>(callback);
    }
    void LoadDatabase() override
    {
        ++loads;
        if (loadFailure)
            throw *loadFailure;
    }
    bool LeavesCatalogueUnusable(int status) const override { return status == 17 || status == 54; }
    void FreeCaches() override { ++frees; }
    std::string LoadedSummary() const override { return summary; }

    std::string summary;
    std::string reason;
    std::string advice;
    int tests = 0;
    SCataloguePreparation preparation;
    bool connects = true;
    std::optional<unsigned> loadFailure;
    bool callbackInstalled = false;
    int loads = 0;
    int frees = 0;
    std::deque<SCatalogueClaim> claims;
    int claimsMade = 0;
};

} // namespace toroxa::test
