// The sides of a battle. Every ship starts in `defaultTeam`, which keeps no members; the battle's other teams
// list their member ships in creation order (WorldObject::serial), so every walk over them, and the random draws
// made along it, is the same from run to run whatever the addresses. A team also lists the teams it is hostile
// to, and chooses targets among their members for the weapons of its ships. Teams own neither their members nor
// the teams they are hostile to.
#pragma once

#include <vector>

#include "base/vector.h"
#include "world/free_position.h"
#include "world/intercept_point.h"

namespace karvossa {

class Ship;

// What a weapon asks Team::chooseTarget.
struct TargetQuery {
  Vector3 origin;  // where the shots start
  float projectileSpeed = 0;
  float randomWeight = 0;
  float distanceWeight = 0;
  Vector3 direction;  // unit aiming axis
  float facingWeight = 0;
  float minFacing = 0;  // the least cosine between direction and a candidate's aim point
  Ship* currentTarget = nullptr;
  float currentTargetDivisor = 1;
  Ship* shooter = nullptr;
  float notTargetingFactor = 1;  // scales the score of a candidate that does not target the shooter
};

class Team {
 public:
  Team() = default;
  Team(const Team&) = delete;
  Team& operator=(const Team&) = delete;

  // Kept by the ships' TeamMember::setTeam; the default team takes no members.
  void insert(Ship* ship);
  void erase(Ship* ship);
  const std::vector<Ship*>& members() const { return members_; }

  // Appends unless already listed.
  void addHostile(Team* team);
  void clearHostiles() { hostile_.clear(); }
  bool isHostile(const Team* team) const;
  const std::vector<Team*>& hostiles() const { return hostile_; }

  // The best-scoring hostile ship (lower is better) in the facing cone with a clear line of fire to its
  // intercept point, or null. Scores draw from the World's generator.
  Ship* chooseTarget(const TargetQuery& query) const;
  // The best-scoring hostile ship between the two distances and in the facing cone, without leading and without
  // a line-of-fire test (mine launchers), or null.
  Ship* chooseTargetInRange(Vector3 origin, float randomWeight, float minDistance, float maxDistance,
                            float distanceWeight, Vector3 direction, float facingWeight, float minFacing) const;

 private:
  std::vector<Ship*> members_;  // ascending serial
  std::vector<Team*> hostile_;  // in order of addition
};

class TeamMember {
 public:
  virtual void setTeam(Team* team) = 0;
  virtual Team* team() const = 0;

 protected:
  ~TeamMember() = default;
};

extern Team defaultTeam;

}  // namespace karvossa
