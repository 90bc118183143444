// How the turret beams look: the fast beam's faint tracer and bright pulses, the steady beams' charge (growing
// tracer, converging sparks) and their continuous beam with its muzzle glow.
#include <algorithm>

#include "render/draw_context.h"
#include "weapons/beam_gun.h"
#include "world/race.h"

namespace karvossa {

// Pulse i leaves the muzzle at StartDuration + i * pulseSpacing and covers BeamLength in
// PulseDuration. With a start of 0.5 and a spacing of 0.2, at age 1 the first three have been out
// for 0.5, 0.3 and 0.1 s. The loop ends at the first pulse that has not left yet, since later ones
// cannot have left either.
std::vector<BeamPulse> fastBeamPulses(const PulseBeamSpec& spec, float age) {
  std::vector<BeamPulse> pulses;
  if (!(age > spec.StartDuration) || !(spec.PulseDuration > 0)) return pulses;
  const float speed = spec.BeamLength / spec.PulseDuration;
  const float fadeStart = spec.PulseDuration - spec.EndDuration;
  float out = age - spec.StartDuration;
  for (int32_t i = 0; i < spec.PulseCount && out > 0; ++i, out -= spec.pulseSpacing) {
    // Skips rather than stops: earlier pulses finish first, and later ones may still be on their
    // way.
    if (out >= spec.PulseDuration) continue;
    const float head = out * speed;
    // With an EndDuration of 0 the fade would start at PulseDuration, which the check above has
    // already excluded, so the division is not reached.
    const float alpha = out > fadeStart ? 1 - (out - fadeStart) / spec.EndDuration : 1;
    // The tail waits at the muzzle until the whole pulse is out: with a length of 30 and the head
    // at 20 it is 0, not -10.
    pulses.push_back({head, std::max(head - spec.PulseLength, 0.0f), alpha});
  }
  return pulses;
}

void BeamFastGun::drawPulses(const DrawContext& context) const {
  const TextureHandle& texture = race().beamFastTexture;
  for (const BeamPulse& pulse : fastBeamPulses(*pulseSpec_, context.time - fireTime)) {
    drawSegment(context.view, renderPosition + renderDirection * pulse.head,
                renderPosition + renderDirection * pulse.tail, pulseSpec_->BeamWidth, pulse.alpha, texture);
  }
}

void BeamFastGun::draw(const DrawContext& context) {
  const PulseBeamSpec& spec = *pulseSpec_;
  const float age = context.time - fireTime;
  // Climbs to 1 during the charge, then sinks to 0 at beamEndTime. With a charge of 1 s and a beam
  // of 4 s, age 3 gives 0.5 and a tracer alpha of 0.25.
  const float strength =
      age < spec.StartDuration ? age / spec.StartDuration : 1 - (age - spec.StartDuration) / spec.BeamDuration;
  drawTracer(context.view, renderDirection * spec.BeamLength, spec.StartTracerWidth, 0.5f * strength,
             race().beamFastTexture);
  drawPulses(context);
}

// The pulses are drawn in this pass as well as in draw(), so both must use the same time and
// render pose to coincide.
void BeamFastGun::drawGlow(const DrawContext& context) { drawPulses(context); }

float SteadyBeamGun::onFactor(float age) const {
  const BeamSpec& spec = levelSpec();
  // Negative until the beam time has run out, which keeps the factor at 1 for the charge and the
  // beam.
  const float over = age - spec.StartDuration - spec.BeamDuration;
  return over >= 0 ? 1 - over / spec.EndDuration : 1;
}

void SteadyBeamGun::draw(const DrawContext& context) {
  const BeamSpec& spec = levelSpec();
  const float age = context.time - fireTime;
  const Vector3 beam = renderDirection * spec.BeamLength;
  // The charge look and the beam exclude each other here. The factor f scales both width and
  // intensity, while flicker scales the intensity alone and changes per think(), not per frame.
  if (age > spec.StartDuration) {
    const float f = onFactor(age);
    drawBeam(context.view, beam, f * spec.BeamWidth, f * flicker, 0.9f, texture());
    return;
  }
  const float charge = age / spec.StartDuration;
  drawTracer(context.view, beam, charge * spec.StartTracerWidth, 0.5f * charge, texture());
  drawChargeSparks(context.view, renderPosition, context.time * 1.4285715f, 1.5f * spec.StartPowerupRadius,
                   0.1f * spec.StartPowerupRadius, charge, texture());
}

void SteadyBeamGun::drawGlow(const DrawContext& context) {
  const BeamSpec& spec = levelSpec();
  const float age = context.time - fireTime;
  // The halo peaks at the moment the beam starts and then dims over the whole BeamDuration,
  // although the beam itself keeps its width.
  const float brightness =
      age < spec.StartDuration ? age / spec.StartDuration : 1 - (age - spec.StartDuration) / spec.BeamDuration;
  drawMuzzleHalo(context.view, renderPosition, spec.StartPowerupRadius, brightness, colour());
  if (age > spec.StartDuration) {
    const float f = onFactor(age);
    drawBeam(context.view, renderDirection * spec.BeamLength, f * spec.BeamWidth, f * flicker, 0.9f, texture());
  }
}

}  // namespace karvossa
