// The flight's fixed-step rule: steps of 1/30 s of the flight clock, at most 8 in one frame; a backlog the 8 do
// not catch up is dropped (the flight clock is set back onto the simulation time).
#pragma once

namespace karvossa {

// The single-precision value of 1/30.
constexpr float kFixedStepLength = 1.0f / 30.0f;
constexpr int kMaxFixedStepsPerFrame = 8;

enum class StepDecision {
  Wait,         // the next step is not due yet
  Step,         // run one step
  DropBacklog,  // the frame ran its steps and is still behind
};

// What the frame does next, given the simulation time reached, the flight clock now (read again after every
// step) and the steps the frame has run so far. A step is due once simTime + 1/30 is not above now.
StepDecision nextStepDecision(float simTime, float now, int stepsRun);

}  // namespace karvossa
