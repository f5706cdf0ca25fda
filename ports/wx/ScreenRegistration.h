#pragma once
// The one registration of the screens at start-up. Static initialisers in
// static libraries are dropped by the linker, so each screen library
// registers its pages and dialogs from one function that the program calls
// explicitly (app/gui's RegisterScreens). A library defines its function;
// the program calls the functions of the libraries it links.

namespace toroxa
{

/// wizard/views: the step pages, one RegisterStepPage for each StepView,
/// from the table of steps in RegisterWizardScreens.cpp.
void RegisterWizardScreens();

/// dataentry/dialogs: the data-entry dialogs of Tools > Data Entry.
void RegisterDataEntryScreens();

} // namespace toroxa
