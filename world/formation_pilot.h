// The showcase formation: a group of pilots that keep their places around the group's centre while the group
// circles the battle's carrier at 70 to 90 units. The first member made starts the Formation, every later one
// joins it; the members share it until the last one is destroyed.
#pragma once

#include <memory>
#include <vector>

#include "base/matrix.h"
#include "world/ai_pilot.h"

namespace karvossa {

class FormationPilot;

struct Formation {
  std::vector<FormationPilot*> members;  // in the order they joined
  Vector3 goal;
  Matrix3 frame;  // the group's orientation
  float nextRegroup = 0;
};

class FormationPilot : public AIPilot {
 public:
  // Joins `member`'s formation, or starts one when it is null.
  explicit FormationPilot(FormationPilot* member = nullptr);
  ~FormationPilot() override;

  void think(float time, SteeringWish& wish, AvoidanceSum& avoidance) override;

  const Formation& formation() const { return *formation_; }
  // The place in the group frame (right, up) and the throttle that keeps it.
  float slotX = 0, slotY = 0;
  float slotSpeed = 0;

 private:
  // Every 2 s: the group's centre and frame, each member's place and speed, the next goal.
  void regroup(float time);

  std::shared_ptr<Formation> formation_;
};

}  // namespace karvossa
