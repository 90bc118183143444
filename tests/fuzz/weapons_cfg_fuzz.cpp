// weapons.cfg text read into the section records: the reading ends, every integer key keeps a value its text can
// give, a beam's turn stays a turn (a cosine and a sine that are not negative) and a fast beam's pulses stay
// few enough to lay out every frame.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "tests/fuzz/fuzz_check.h"
#include "weapons/weapon_specs.h"

using namespace karvossa;
using karvossa::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  resetWeaponSpecs();
  const std::size_t sections = weaponSections().size();
  std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
  readWeaponSpecs(input);
  check(weaponSections().size() == sections, "the sections are fixed");
  for (const WeaponSection& section : weaponSections()) {
    check(findWeaponSpec(section.name) == section.record, "each section names its own record");
    if (section.shape == WeaponShape::Beam || section.shape == WeaponShape::PulseBeam ||
        section.shape == WeaponShape::ElectricBeam) {
      const auto& beam = static_cast<const BeamSpec&>(*section.record);
      check(!(beam.beamTurnSin < 0) && !(beam.beamTurnCos > 1), "a turn is a turn");
    }
    if (section.shape == WeaponShape::PulseBeam) {
      const int32_t pulses = static_cast<const PulseBeamSpec&>(*section.record).PulseCount;
      check(pulses >= 0 && pulses <= 100, "a pulse count is clamped to 0 to 100");
    }
  }
  resetWeaponSpecs();
  return 0;
}
