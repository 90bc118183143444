#include "world/flight_camera.h"

#include "world/message.h"
#include "world/world_object.h"

namespace karvossa {

void FlightCamera::setTarget(WorldObject* object) {
  WorldObject* old = target.object();
  if (object == old && (object || target.empty())) return;
  target.reset(object);
  if (old) old->handleMessage(Message::cameraLeaves());
  if (object) object->handleMessage(Message::cameraFollows());
}

}  // namespace karvossa
