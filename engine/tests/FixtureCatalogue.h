#pragma once
// The engine tests' and benchmarks' catalogue: a few real-looking ferrite E, PQ
// and ETD cores and ferrite and powder toroids, materials with loss curves
// in both vendor units, AWG and SWG wire tables, two insulation materials,
// bobbins for some parts and none for others; requirement builders.
//
// Core data: effective parameters of the makers' data sheets (E, PQ, ETD)
// or from the dimensions by IEC 60205 (toroids); windows as the catalogue
// importer takes them (E-type: height 2·D, width (E − F)/2). Loss curves are
// generated from the materials' published Steinmetz fits (OpenMagnetics MAS
// data), ferrites at 100 °C in W/kg, the powder in mW/cm³ (vendor
// "Magnetics"). Wires: AWG 10–44 (NEMA heavy build) and SWG 10–46.

#include "catalogue/CatalogueLookup.h"
#include "catalogue/CoreRecords.h"
#include "model/DesignRequirements.h"
#include "model/EngineInputs.h"
#include "model/ManufactureReport.h"
#include "model/WindingData.h"

#include <string>
#include <vector>

namespace toroxa::test
{

// Vendors, families and materials of the fixture.
inline const std::string kTdk = "TDK";
inline const std::string kFerroxcube = "Ferroxcube";
inline const std::string kMagnetics = "Magnetics";
inline const std::string kEE = "EE";
inline const std::string kPQ = "PQ";
inline const std::string kETD = "ETD";
inline const std::string kToroid = "TOROID";
inline const std::string kN87 = "N87";
inline const std::string kN27 = "N27"; ///< one loss curve only (25 kHz)
inline const std::string k3C90 = "3C90";
inline const std::string kKoolMu60 = "Kool M\xc2\xb5 60";
inline const std::string kKapton = "Kapton HN";
inline const std::string kNomex = "Nomex 410";

/// The shared fixture catalogue.
const CMemoryCatalogue& FixtureCatalogue();
/// Its wires and insulation materials (what a catalogue port hands out).
SCatalogueLists FixtureLists();

/// A catalogue core (geometry, material with loss data, AL/gap table, no
/// bobbin), as the wizard hands it over after the part was chosen.
CCore CatalogueCore(const std::string& vendor, const std::string& family, const std::string& material,
                    const std::string& part);
/// The same core with the catalogue's first bobbin (or a derived one for a
/// part without bobbins, as the driver does).
CCore CoreWithBobbin(const std::string& vendor, const std::string& family, const std::string& material,
                     const std::string& part, double wall = 1.0);

/// Gives the core a single AL/gap row without gap: the part's own AL (nH/turn²), as a maker's
/// data sheet quotes it, under the core's maker, material and part number.
void SetUngappedAl(CCore& core, double al);

CTransformerCoreInputs TransformerCoreInputs(const std::string& vendor, const std::string& family,
                                             const std::string& material);
CInductorCoreInputs InductorCoreInputs(const std::string& vendor, const std::string& family,
                                       const std::string& material);

/// Requirements with sound defaults (Ku 0.4, J 4 A/mm², η 0.9, α 0.05).
CPowerTransformerDesignSpecs PowerSpecs(double power, double primaryVoltage, double secondaryVoltage,
                                        double frequency, WAVEFORMTYPE waveform = SINE_WAVEFORM,
                                        double duty = 1.0);
CForwardTransformerDesignSpecs ForwardSpecs(double power, double inputVoltage, double outputVoltage,
                                            double frequency, double duty, TOPOLOGY topology, bool reset);
CFlybackTransformerDesignSpecs FlybackSpecs(double power, double inputVoltage, double outputVoltage,
                                            double frequency, double duty);
/// A flyback with several outputs: lowest input, outputs (V, A), frequency and duty cycle; the
/// power is the outputs' sum.
CFlybackTransformerDesignSpecs MultiOutputFlyback(double vin, std::vector<std::pair<double, double>> outputs,
                                                  double frequency, double duty);
/// A power transformer with several outputs: primary voltage, outputs (V, A) and frequency; the
/// power is the outputs' sum.
CPowerTransformerDesignSpecs MultiOutputPower(double vin, std::vector<std::pair<double, double>> outputs,
                                              double frequency, WAVEFORMTYPE waveform = SINE_WAVEFORM,
                                              double duty = 1.0);
CInductorDesignSpecs InductorSpecs(double inductance, double dcCurrent, double ripple, double frequency);

CTransformerWindingInputs TransformerWindingInputs(WIRE wire = SINGLE_WIRE, STANDARD standard = AWG);
CInductorWindingInputs InductorWindingInputs(WIRE wire = SINGLE_WIRE, STANDARD standard = AWG);

/// The final step's winding data made from a proposal's records, as the
/// driver makes them from a component that took the proposal: the
/// record's turns, currents and wire (looked up by gauge), its insulation
/// distances, the insulation material and the core's bobbin. chooseWire
/// hands over no wire, 0 strands and foil height 0; chooseInsulation −1 for
/// both insulation distances. catalogue: where wires and insulation are
/// looked up (none: the fixture catalogue).
std::vector<SWindingData> WindingDataFrom(const CManufactureReport& proposal, const CCore& core,
                                          double currentDensity, bool chooseWire = false,
                                          bool chooseInsulation = false,
                                          const ICatalogueLookup* catalogue = nullptr);

/// The report's records; throws when the report holds none.
const WindingDetails& Records(const CManufactureReport& report);

} // namespace toroxa::test
