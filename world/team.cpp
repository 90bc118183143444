/*
 * Keeps a team's ships and the teams it fights, and picks targets among the ships of those teams.
 * Both choosers score eligible ships by distance, facing, a random draw and battle score, and the
 * lowest score wins. chooseTarget() aims at intercept points, scores a current target by its own
 * rule and demands a clear line, while chooseTargetInRange() looks at present positions within a
 * distance band.
 */
#include "world/team.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "base/fast_inverse_sqrt.h"
#include "world/controller.h"
#include "world/pilot_stats.h"
#include "world/ship.h"
#include "world/ship_services.h"
#include "world/world.h"

namespace karvossa {

Team defaultTeam;

namespace {

struct TargetCandidate {
  Ship* ship;
  Vector3 aim;  // relative to the query's origin
};

// Half the battle's best squad score; candidates as good as the best are less of a threat (0.8), those that
// have scored nothing more (1.2). Before anyone has scored there is nothing to compare with: no factor.
float threatFactor(const Ship& candidate, float half) {
  if (!(half > 0) || !std::isfinite(half)) return 1;
  const PilotStats* stats = candidate.pilotStats();
  if (!stats) return 1;
  // With a best score of 200, half is 100: a ship at 200 gets 0.8, one at 100 gets 1 and one at 0
  // gets 1.2.
  return 1 - 0.2f * (stats->enemyDamage - half) / half;
}

float notTargetingFactor(const Ship& candidate, const TargetQuery& query) {
  Controller* pilot = candidate.controller();
  return pilot && pilot->currentTarget() == query.shooter ? 1.0f : query.notTargetingFactor;
}

float halfBestScore() { return shipServices().bestSquadScore() / 2; }

// Aim point, distance and facing of a candidate; false for one sitting on the origin (it has no bearing).
bool aimAt(const Ship& candidate, const TargetQuery& query, Vector3& aim, float& distance, float& facing) {
  aim = interceptPoint(candidate.position() - query.origin, candidate.velocity(), query.projectileSpeed);
  const float squared = lengthSquared(aim);
  // Rejects zero, and NaN as well, before the inverse root is taken.
  if (!(squared > 0)) return false;
  const float inverse = fastInverseSqrt(squared);
  // One inverse root serves both values: a squared length of 25 times 0.2 gives about 5. The
  // facing is a cosine when query.direction has unit length.
  distance = squared * inverse;
  facing = dot(query.direction, aim) * inverse;
  return true;
}

}  // namespace

// Members stay sorted by serial, so the choosers visit them and draw random numbers in an order
// that does not depend on who joined first. The default team takes no members, and a ship already
// present is not added again.
void Team::insert(Ship* ship) {
  if (this == &defaultTeam) return;
  const auto place = std::lower_bound(members_.begin(), members_.end(), ship,
                                      [](const Ship* a, const Ship* b) { return a->serial() < b->serial(); });
  if (place == members_.end() || *place != ship) members_.insert(place, ship);
}

void Team::erase(Ship* ship) { std::erase(members_, ship); }

// One-sided: the other team's own list is not touched.
void Team::addHostile(Team* team) {
  if (!isHostile(team)) hostile_.push_back(team);
}

bool Team::isHostile(const Team* team) const {
  return std::find(hostile_.begin(), hostile_.end(), team) != hostile_.end();
}

Ship* Team::chooseTarget(const TargetQuery& query) const {
  const float half = halfBestScore();
  float best = FLT_MAX;
  // Kept between calls to reuse its storage and shared by all teams, so it must be cleared first.
  static std::vector<TargetCandidate> candidates;
  candidates.clear();

  Vector3 aim;
  float distance = 0, facing = 0;
  if (query.currentTarget && aimAt(*query.currentTarget, query, aim, distance, facing) && facing >= query.minFacing) {
    const Ship& current = *query.currentTarget;
    best = (distance * query.distanceWeight - facing * query.facingWeight) / query.currentTargetDivisor *
           notTargetingFactor(current, query) * threatFactor(current, half);
    candidates.push_back({query.currentTarget, aim});
  }

  for (const Team* team : hostile_) {
    for (Ship* member : team->members_) {
      if (!aimAt(*member, query, aim, distance, facing) || facing < query.minFacing) continue;
      float score = distance * query.distanceWeight - facing * query.facingWeight;
      score = score * score * member->world().random().unsignedUnit() * query.randomWeight;
      score *= notTargetingFactor(*member, query) * threatFactor(*member, half);
      // Only a new best is kept, so scores fall along the list: 9, 12 and 5 leave 9 and 5, and the
      // ship with 12 is not tried even if both others are blocked.
      if (score < best) {
        candidates.push_back({member, aim});
        best = score;
      }
    }
  }

  // Best last: the best one that can be hit.
  for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
    if (it->ship->world().isSegmentClear({query.origin, query.origin + it->aim}, it->ship)) return it->ship;
  }
  return nullptr;
}

Ship* Team::chooseTargetInRange(Vector3 origin, float randomWeight, float minDistance, float maxDistance,
                                float distanceWeight, Vector3 direction, float facingWeight, float minFacing) const {
  const float half = halfBestScore();
  const float middle = (minDistance + maxDistance) / 2;
  float best = FLT_MAX;
  Ship* chosen = nullptr;
  for (const Team* team : hostile_) {
    for (Ship* member : team->members_) {
      const Vector3 delta = member->position() - origin;
      const float squared = lengthSquared(delta);
      if (!(squared > 0)) continue;
      const float inverse = fastInverseSqrt(squared);
      const float distance = squared * inverse;
      if (distance < minDistance || distance > maxDistance) continue;
      const float facing = dot(delta, direction) * inverse;
      if (facing < minFacing) continue;
      // Distance is judged from the middle of the band: for 100 to 500, a ship at 300 adds 0 and
      // one at 150 adds 150 times the weight.
      float score = std::fabs(distance - middle) * distanceWeight - facing * facingWeight;
      score = score * score * member->world().random().unsignedUnit() * randomWeight;
      score *= threatFactor(*member, half);
      if (score < best) {
        best = score;
        chosen = member;
      }
    }
  }
  return chosen;
}

}  // namespace karvossa
