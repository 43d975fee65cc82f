#pragma once
// A stand-in for the map service in a temporary folder: a script at the service's script path that implements just
// what the map page uses (maps, positions, a marker), so that the page runs without a network.
#include <string>

#include "map/map_service.h"
#include "support/temp_dir.h"

namespace tarvix::test {

class MapServiceStandIn {
 public:
  MapServiceStandIn();
  // A service whose script address points into the folder.
  MapService Service() const;

 private:
  TempDir folder_;
};

}  // namespace tarvix::test
