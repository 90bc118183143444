#include "world/asteroid_field.h"

namespace karvossa {

void AsteroidField::activateRegion(const Sphere&) {}

void AsteroidField::deactivateRegion(const Sphere&) {}

void AsteroidField::moveRegion(const Sphere&, const Sphere&) {}

void AsteroidField::removeInSphere(const Sphere&) {}

void AsteroidField::beginSphereQuery(SphereQuery& query, const Sphere&) { query.current = nullptr; }

FieldAsteroid* AsteroidField::nextInSphere(SphereQuery&) { return nullptr; }

void AsteroidField::removeCurrent(SphereQuery& query) { query.current = nullptr; }

bool AsteroidField::isSegmentClear(const Segment&, float) const { return true; }

void AsteroidField::forEachVisible(Vector3, const Matrix3&, float, float, float, VisibleCallback, void*) {}

}  // namespace karvossa
