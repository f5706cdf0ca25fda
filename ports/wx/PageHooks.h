#pragma once
// Optional interfaces a step page or a results tab page may implement next
// to its main one. The shell finds them on the page on screen with
// dynamic_cast, so a page takes part in printing or Refresh Design only by
// deriving from the matching interface.

class wxPrintout;

namespace toroxa
{

/// A page that can print what it shows (File > Print and Print Preview).
class IPrintablePage
{
public:
    virtual ~IPrintablePage() = default;

    /// True while the page has something to print.
    virtual bool CanPrint() const = 0;

    /// A new printout of the page; the caller owns it. Null when nothing can
    /// be printed after all.
    virtual wxPrintout* MakePrintout() = 0;
};

/// A results page that offers View > Refresh Design.
class IRefreshDesignPage
{
public:
    virtual ~IRefreshDesignPage() = default;

    /// True while the page holds edits that a refresh would redesign and is
    /// not locked.
    virtual bool CanRefreshDesign() const = 0;

    /// Runs the redesign of the edited values.
    virtual void RefreshDesign() = 0;
};

/// A results page that shows one design slot of its project (the
/// original or a modified copy); the shell's design commands act on it.
class IDesignSlotPage
{
public:
    virtual ~IDesignSlotPage() = default;

    virtual int GetDesignSlot() const = 0;
};

} // namespace toroxa
