/*
 * Checks the due time first, so a frame that catches up on its eighth step waits and drops
 * nothing.
 */
#include "world/fixed_step.h"

namespace karvossa {

StepDecision nextStepDecision(float simTime, float now, int stepsRun) {
  if (simTime + kFixedStepLength > now) return StepDecision::Wait;
  return stepsRun < kMaxFixedStepsPerFrame ? StepDecision::Step : StepDecision::DropBacklog;
}

}  // namespace karvossa
