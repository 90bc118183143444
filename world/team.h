// The sides of a battle. Every ship starts in `defaultTeam`, which keeps no members; the battle's other teams
// list their member ships in the order they joined, so walks over them do not depend on addresses.
#pragma once

#include <vector>

namespace karvossa {

class Ship;

class Team {
 public:
  void insert(Ship* ship);
  void erase(Ship* ship);
  const std::vector<Ship*>& members() const { return members_; }

 private:
  std::vector<Ship*> members_;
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
