/*
 * Builds the list of openings to try, two sizes by four settings, dropping duplicates.
 */
#include "render/window_request.h"

#include <algorithm>

namespace karvossa {

std::vector<WindowRequest> windowRequests(const WindowRequest& asked, Vector2i defaultSize) {
  std::vector<WindowRequest> requests;
  for (const Vector2i size : {asked.size, defaultSize}) {
    for (const WindowRequest request :
         {WindowRequest{size, asked.depthBits, asked.samples}, WindowRequest{size, asked.depthBits, 0},
          WindowRequest{size, 16, asked.samples}, WindowRequest{size, 16, 0}}) {
      // With the default size, 16 bits and no samples asked, all eight candidates are equal and
      // one remains.
      if (std::find(requests.begin(), requests.end(), request) == requests.end()) requests.push_back(request);
    }
  }
  return requests;
}

}  // namespace karvossa
